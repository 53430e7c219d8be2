// The classic printer object: page state (scale, position, font, pen, fill, paper)
// and the verbs that draw (Print, Line, Circle, PaintPicture) and run jobs (NewPage,
// EndDoc, KillDoc). Output goes to a Backend; the system's routines use the one
// current printer through print::printer().
#pragma once
#include "platform/print/Backend.h"
#include "platform/print/Constants.h"
#include "platform/print/Item.h"

#include <QImage>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace print {

// Everything a routine may change on the printer, to be taken and put back whole.
// Positions are kept in twips, so a restored state points at the same spot.
struct PrinterState {
    int scaleMode = vbTwips;
    double scaleLeft = 0, scaleTop = 0, scaleWidth = 0, scaleHeight = 0; // user scale
    double currentX = 0, currentY = 0;                                   // twips
    FontSpec font;
    bool fontTransparent = true;
    int foreColor = vbBlack;
    int drawWidth = 1;
    int drawStyle = vbSolid;
    int drawMode = vbCopyPen;
    int fillStyle = vbFSTransparent;
    int fillColor = vbBlack;
    int orientation = vbPRORPortrait;
    int paperSize = vbPRPSA4;
    QSizeF userPaperTwips; // with paper size 256
    int copies = 1;
    int colorMode = vbPRCMMonochrome;
    int duplex = 1;
    int paperBin = 7;      // automatic
    int printQuality = -4; // high
    int zoom = 0;
    bool trackDefault = true;
};

// Items of a print list: text, Tab(n), Spc(n) and the comma's next print zone.
struct Tab {
    int column = 0; // 1 = the left edge; 0 = the next print zone
};
struct Spc {
    int count = 0;
};
struct NextZone {};
inline constexpr NextZone Zone{};
using PrintItem = std::variant<QString, Tab, Spc, NextZone>;

// How a print list ends: with a line end, with ";" (stay behind the text) or with
// "," (stay on the line at the next print zone).
enum class End { Line, Continue, Zone };

// A point of Line and Circle; Step(x, y) is relative (to the current position for
// the first point, to the first point for the second).
struct Pt {
    double x = 0, y = 0;
    bool step = false;
};
inline Pt Step(double x, double y) {
    return {x, y, true};
}

enum class LineShape { Line, Box, FilledBox };
inline constexpr LineShape B = LineShape::Box;
inline constexpr LineShape BF = LineShape::FilledBox;
// The colour argument left out: ForeColor.
constexpr int kForeColor = -1;

class Printer {
  public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // --- Device -------------------------------------------------------------
    // The chosen device; output goes to the innermost redirection when one is set.
    void setDevice(std::shared_ptr<Backend> device);
    std::shared_ptr<Backend> device() const { return m_device; }
    void pushRedirect(std::shared_ptr<Backend> target);
    void popRedirect();
    std::shared_ptr<Backend> activeBackend() const;
    bool hasDevice() const { return activeBackend() != nullptr; }

    QString DeviceName() const;
    QString DriverName() const;
    QString Port() const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    bool TrackDefault() const { return m_s.trackDefault; }
    void setTrackDefault(bool on);
    // Title of the jobs in the printer queue / PDF metadata.
    QString docName() const { return m_docName; }
    void setDocName(const QString& name) { m_docName = name; }

    // --- Paper ----------------------------------------------------------------
    int Orientation() const { return m_s.orientation; }
    void setOrientation(int orientation);
    int PaperSize() const { return m_s.paperSize; }
    void setPaperSize(int paperSize);
    int Copies() const { return m_s.copies; }
    void setCopies(int copies);
    // The page as it lies, in twips; setting one makes the paper user-defined (256).
    double Width() const;
    double Height() const;
    void setWidth(double twips);
    void setHeight(double twips);
    int ColorMode() const { return m_s.colorMode; }
    void setColorMode(int mode) { m_s.colorMode = mode; }
    int Duplex() const { return m_s.duplex; }
    void setDuplex(int d) { m_s.duplex = d; }
    int PaperBin() const { return m_s.paperBin; }
    void setPaperBin(int bin) { m_s.paperBin = bin; }
    int PrintQuality() const { return m_s.printQuality; }
    void setPrintQuality(int q) { m_s.printQuality = q; }
    int Zoom() const { return m_s.zoom; }
    void setZoom(int z) { m_s.zoom = z; }
    bool RightToLeft() const { return false; }
    int hDC() const { return 0; } // no device context exists here

    // --- Scale ----------------------------------------------------------------
    int ScaleMode() const { return m_s.scaleMode; }
    void setScaleMode(int mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // Scale (x1, y1)-(x2, y2): a user scale; Scale() with nothing back to twips.
    void Scale(double x1, double y1, double x2, double y2);
    void Scale();
    // A width or height converted between two scale modes (vbUser = this printer's).
    double ScaleX(double width, int fromMode, int toMode) const;
    double ScaleY(double height, int fromMode, int toMode) const;

    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // --- Font -----------------------------------------------------------------
    QString FontName() const { return m_s.font.name; }
    // An unknown name raises 380 (invalid property value) and keeps the font; an
    // empty name keeps the font as it is.
    void setFontName(const QString& name);
    double FontSize() const { return m_s.font.size; }
    void setFontSize(double points); // 380 unless 0 < points <= 2048
    bool FontBold() const { return m_s.font.bold; }
    void setFontBold(bool on) { m_s.font.bold = on; }
    bool FontItalic() const { return m_s.font.italic; }
    void setFontItalic(bool on) { m_s.font.italic = on; }
    bool FontUnderline() const { return m_s.font.underline; }
    void setFontUnderline(bool on) { m_s.font.underline = on; }
    bool FontStrikethru() const { return m_s.font.strikethru; }
    void setFontStrikethru(bool on) { m_s.font.strikethru = on; }
    bool FontTransparent() const { return m_s.fontTransparent; }
    void setFontTransparent(bool on) { m_s.fontTransparent = on; }
    const FontSpec& font() const { return m_s.font; }
    QStringList Fonts() const;
    int FontCount() const;

    // --- Pen and fill ----------------------------------------------------------
    int ForeColor() const { return m_s.foreColor; }
    void setForeColor(int color) { m_s.foreColor = color; }
    int DrawWidth() const { return m_s.drawWidth; }
    void setDrawWidth(int pixels); // 380 unless 1..32767
    int DrawStyle() const { return m_s.drawStyle; }
    void setDrawStyle(int style); // 0..6
    int DrawMode() const { return m_s.drawMode; }
    void setDrawMode(int mode); // 1..16
    int FillStyle() const { return m_s.fillStyle; }
    void setFillStyle(int style); // 0..7
    int FillColor() const { return m_s.fillColor; }
    void setFillColor(int color) { m_s.fillColor = color; }

    // --- Text -----------------------------------------------------------------
    // Print "text": the text at the current position, then the line ends: CurrentX
    // goes back to the left edge and CurrentY down by the font's line height.
    void Print(const QString& text = QString(), End end = End::Line);
    // Print a; Tab(20); b, c; ... — items in order, then the given ending.
    void Print(std::initializer_list<PrintItem> items, End end = End::Line);
    double TextWidth(const QString& text) const;  // current scale units; widest line
    double TextHeight(const QString& text) const; // line height times the lines

    // --- Drawing ---------------------------------------------------------------
    void Line(Pt from, Pt to, int color = kForeColor, LineShape shape = LineShape::Line);
    void Line(Pt from, Pt to, LineShape shape) { Line(from, to, kForeColor, shape); }
    // Line -(x2, y2): from the current position.
    void LineTo(Pt to, int color = kForeColor, LineShape shape = LineShape::Line);
    void Circle(Pt centre, double radius, int color = kForeColor, std::optional<double> start = {},
                std::optional<double> end = {}, double aspect = 1.0);
    void PSet(Pt at, int color = kForeColor);
    // PaintPicture picture, x, y[, width, height[, srcX, srcY, srcWidth, srcHeight]]:
    // a size left out is the picture's natural size (its own resolution, else 96 dpi).
    void PaintPicture(const QImage& picture, double x, double y, std::optional<double> width = {},
                      std::optional<double> height = {}, std::optional<double> srcX = {},
                      std::optional<double> srcY = {}, std::optional<double> srcWidth = {},
                      std::optional<double> srcHeight = {});

    // --- Pages and jobs -----------------------------------------------------------
    int Page() const { return m_page; }
    void NewPage();
    void EndDoc();
    void KillDoc();
    bool jobOpen() const { return m_job != nullptr; }
    // The current page already holds output.
    bool pageStarted() const { return m_pageStarted; }

    // --- State ------------------------------------------------------------------
    PrinterState SaveState() const { return m_s; }
    void RestoreState(const PrinterState& state);
    // Back to a fresh printer's properties (the device stays); an open job is killed.
    void reset();

    // The page set-up the next page would get.
    PageSetup pageSetup() const;

  private:
    struct Geometry {
        double pw, ph;     // printable area, twips
        double tppx, tppy; // twips per device pixel
    };
    Geometry geometry() const;
    double unitX(const Geometry& g) const; // twips per scale unit
    double unitY(const Geometry& g) const;
    double unitX() const; // the same, the page looked at only where the scale needs it
    double unitY() const;
    double toTwipsX(double x) const;
    double toTwipsY(double y) const;
    double fromTwipsX(double t) const;
    double fromTwipsY(double t) const;
    double twipsPerMode(int mode, bool vertical) const;
    void enterUserScale();
    void requireDevice() const;
    void startOutput();
    void output(Item item);
    Item baseItem(ItemKind kind) const;
    QPoint toDevice(QPointF twips) const;
    static QPoint toDevice(QPointF twips, const Geometry& g);
    void printText(const QString& text);
    void lineEnd();
    void moveToColumn(double twips);

    PrinterState m_s;
    std::shared_ptr<Backend> m_device;
    std::vector<std::shared_ptr<Backend>> m_redirects;
    std::shared_ptr<Backend> m_job; // backend of the open job
    int m_jobPages = 0;             // pages opened on the backend
    int m_page = 1;
    bool m_pageStarted = false;
    QString m_docName = QStringLiteral("Korvio");
};

// --- The current printer ----------------------------------------------------------

// The printer object the system's routines use as Printer.
Printer& printer();

// The installed printers, in the system's order.
QList<PrinterInfo> Printers();
// Device name of the default printer; empty when none is installed.
QString DefaultPrinterName();
// Makes the installed printer of that device name (letter case ignored) current;
// false, and the printer unchanged, when no printer has that name. An open job on
// the previous printer is ended first.
bool SetPrinter(const QString& deviceName);
// Makes the default printer current (the classic "follow the default printer").
void UseDefaultPrinter();
// Where Printers() and SetPrinter() look; tests install RecordingDevices. Setting a
// provider makes its default printer current and resets the printer's properties.
void setDeviceProvider(std::shared_ptr<DeviceProvider> provider);
std::shared_ptr<DeviceProvider> deviceProvider();

// Sends everything the current printer draws to `target` while it lives, whatever
// printer the routines choose meanwhile; a job still open when it ends is ended.
class Redirect {
  public:
    explicit Redirect(std::shared_ptr<Backend> target);
    ~Redirect();
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

  private:
    std::shared_ptr<Backend> m_target;
};

// Reads a picture file for PaintPicture: 53 when it is missing, 481 when it is not
// a picture Qt can read (BMP, JPEG, PNG, GIF, ...).
QImage LoadPicture(const QString& path);

} // namespace print
