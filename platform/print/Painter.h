// The one routine that puts printer items on a QPainter. The PDF, system-printer and
// preview backends all draw through it, so what a test records is what prints.
#pragma once
#include "platform/print/Item.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QTransform>
#include <optional>

class QPainter;

namespace print {

// Classic &HBBGGRR colour as a QColor (system colours print black).
QColor toQColor(int classicColor);

// Draws the items of one page, one after another, on a painter. The painter's transform,
// pen, brush, font and hints are set only where an item needs other ones than the item
// before it: a PDF or a printer writes each change into the page, and a page of many texts
// in one font would otherwise carry its state once per text.
// While it draws, the painter's state is its own; it does not put the state back.
class PagePainter {
  public:
    // `device` maps the painter's units, counted from the paper's top-left corner, onto its
    // device; a job pixel is `unitsPerPixel` of those units. The items are placed from the
    // printable area's corner.
    PagePainter(QPainter& painter, const PageSetup& setup, const QTransform& device = QTransform(),
                int unitsPerPixel = 1);

    // The painter units per job pixel that let a PDF of a job at `jobDpi` draw its texts and
    // its lines under one transform: a unit is then one pixel of the fonts' own size (100 a
    // point), where texts are drawn unscaled and lines and boxes at whole units. 1 when the
    // job's pixels do not divide that size.
    static int pdfUnitsPerPixel(int jobDpiX, int jobDpiY);

    void draw(const Item& item);

  private:
    void text(const Item& it);
    void line(const Item& it);
    void box(const Item& it);
    void ellipse(const Item& it);
    void picture(const Item& it);

    // The painter's units (job pixels are drawn as whole units of them), or a text font's
    // pixels.
    void useUnits() { useScale(1, 1); }
    void useScale(double sx, double sy);
    // A place or area in job pixels from the printable area's corner, in painter units from
    // the paper's; a length in painter units.
    QRect units(const QRect& pixels) const;
    QPointF units(const QPointF& pixels) const { return (pixels + m_corner) * m_k; }
    int length(int pixels) const { return pixels * m_k; }

    void usePen(const QPen& pen);
    void useBrush(const QBrush& brush);
    // Antialiasing of shapes and smoothing of pictures; every other item draws with the
    // painter's own, as it had them when the page began.
    void useHints(bool antialiasing, bool smoothPictures);
    void useDefaultHints() { useHints(m_antialiasing, m_smoothPictures); }
    // A rectangle filled and nothing drawn round it, in the current units.
    template <class R, class B> void fill(const R& r, const B& brush);

    QPainter& m_p;
    int m_dpiX, m_dpiY;
    int m_k;               // painter units per job pixel
    QPoint m_corner;       // the printable area's corner on the paper, job pixels
    QTransform m_device;   // painter units onto the device
    bool m_rasterFill;     // the engine fills rectangles without touching pen and brush
    bool m_antialiasing;   // the painter's hints when the page began
    bool m_smoothPictures;

    double m_sx = 0, m_sy = 0; // the scale of the transform set on the painter; 0 before the first
    std::optional<QPen> m_pen;
    std::optional<QBrush> m_brush;
    std::optional<FontSpec> m_font;
};

// Draws a recorded page onto a painter whose units are the job's device pixels and
// whose origin is the paper's top-left corner (the printable area's offset is added).
// The painter's state is put back afterwards.
void paintPage(QPainter& painter, const RecordedPage& page);

// A page of a recording rendered to an image at `scale` image pixels per job pixel,
// the whole paper in white with the items on it.
QImage renderPage(const RecordedPage& page, double scale = 1.0);

} // namespace print
