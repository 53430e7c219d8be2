// Printer object: the verbs that put output on pages, and the job's life.
#include "platform/print/Fonts.h"
#include "platform/print/Printer.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace print {

using korvio::raise;
namespace err = korvio::err;

namespace {
// A print zone is 14 columns wide, as in the classic Print statement.
constexpr int kZoneColumns = 14;

// The CRLF pair is replaced before the lone CR; the other way round, each pair would become two
// line ends and leave an empty line between. Empty parts are kept, so an empty text gives one
// empty line and "a\n" gives two lines.
QStringList splitLines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}
} // namespace

// --- Jobs ---------------------------------------------------------------------

// Output opens the job and any pages up to the current one, so a job starts on its
// first output and a NewPage with nothing after it leaves no blank page.
void Printer::startOutput() {
    // The job stays bound to the backend that accepted beginJob, and later pages and items go
    // there through m_job. It is stored only after beginJob returns, so a backend that raises
    // leaves no job marked open.
    if (!m_job) {
        auto backend = activeBackend();
        if (!backend) raise(err::PrinterError);
        backend->beginJob(pageSetup(), m_docName);
        m_job = backend;
        m_jobPages = 1;
    }
    // beginJob has already opened page 1, so only the rest is opened here. With two NewPage calls
    // before the first output, m_page is 3: the loop opens pages 2 and 3, and pages 1 and 2 come
    // out blank. Each page takes the set-up in force when it is opened, not when NewPage was
    // called.
    while (m_jobPages < m_page) {
        m_job->beginPage(pageSetup());
        ++m_jobPages;
    }
    m_pageStarted = true;
}

// The way items reach the backend. startOutput must come first, because m_job is null until the
// job has been opened.
void Printer::output(Item item) {
    startOutput();
    item.page = m_page;
    m_job->draw(item);
}

// Only counts the page and moves to its top left corner; the backend hears of it at the next
// output. Font, pen and paper settings carry over.
void Printer::NewPage() {
    requireDevice();
    ++m_page;
    m_pageStarted = false;
    m_s.currentX = 0;
    m_s.currentY = 0;
}

// The job is taken out and the counters are reset before endJob runs, so the printer is ready for
// a new job even when the backend raises. With no job open this still returns to page 1 and the
// top left corner.
void Printer::EndDoc() {
    auto job = std::move(m_job);
    m_job.reset();
    m_jobPages = 0;
    m_page = 1;
    m_pageStarted = false;
    m_s.currentX = 0;
    m_s.currentY = 0;
    if (job) job->endJob();
}

// Takes the same steps in the same order as EndDoc, but the backend is told to abort the job.
void Printer::KillDoc() {
    auto job = std::move(m_job);
    m_job.reset();
    m_jobPages = 0;
    m_page = 1;
    m_pageStarted = false;
    m_s.currentX = 0;
    m_s.currentY = 0;
    if (job) job->abortJob();
}

// --- Items --------------------------------------------------------------------

QPoint Printer::toDevice(QPointF t) const {
    return toDevice(t, geometry());
}

// Divides by twips per pixel and rounds to the nearest pixel: at 2.4 twips per pixel, 1440 twips
// becomes pixel 600. Callers that already hold a Geometry pass it in and save working it out
// again.
QPoint Printer::toDevice(QPointF t, const Geometry& g) {
    return QPoint(int(std::lround(t.x() / g.tppx)), int(std::lround(t.y() / g.tppy)));
}

// Copies the pen, fill and font as they are now, so changing them later does not alter items
// already drawn. The caller adds the position, and a colour argument if one was given; output sets
// the page.
Item Printer::baseItem(ItemKind kind) const {
    Item it;
    it.kind = kind;
    it.font = m_s.font;
    it.transparent = m_s.fontTransparent;
    it.color = m_s.foreColor;
    it.drawWidth = m_s.drawWidth;
    it.drawStyle = m_s.drawStyle;
    it.drawMode = m_s.drawMode;
    it.fillStyle = m_s.fillStyle;
    it.fillColor = m_s.fillColor;
    return it;
}

// --- Text ---------------------------------------------------------------------

namespace {
bool oneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}
} // namespace

// Measures in twips and divides by the twips in one scale unit: 1440 twips in a scale of 20 twips
// per unit is 72. A text without line breaks is measured directly, without being split.
double Printer::TextWidth(const QString& text) const {
    double w = 0;
    if (oneLine(text)) {
        w = fonts::textWidth(m_s.font, text);
    } else {
        for (const QString& line : splitLines(text))
            w = std::max(w, fonts::textWidth(m_s.font, line));
    }
    return w / unitX();
}

// An empty text counts as one line, and a closing line break adds one more: "a\n" is two lines
// high.
double Printer::TextHeight(const QString& text) const {
    const qsizetype lines = oneLine(text) ? 1 : std::max<qsizetype>(1, splitLines(text).size());
    return lines * fonts::metrics(m_s.font).height / unitY();
}

// Prints one line, which must hold no line breaks; Print splits the text first. Only CurrentX
// moves on, so the next text lands right behind this one until lineEnd is called.
void Printer::printText(const QString& text) {
    const fonts::Metrics m = fonts::metrics(m_s.font);
    const Geometry g = geometry();
    // Text that would run past the bottom of the page continues on a new page, as
    // the classic printer did.
    if (m_s.currentY > 0 && m_s.currentY + m.height > g.ph + 0.5) {
        const double x = m_s.currentX;
        NewPage();
        // NewPage has set CurrentX to 0, but the text must go on in the column it had reached.
        m_s.currentX = x;
    }
    Item it = baseItem(ItemKind::Text);
    it.text = text;
    it.at = QPointF(m_s.currentX, m_s.currentY);
    it.atDevice = toDevice(it.at, g);
    it.widthTwips = fonts::textWidth(m_s.font, text);
    it.heightTwips = m.height;
    it.ascentTwips = m.ascent;
    it.to = it.at + QPointF(it.widthTwips, m.height);
    it.toDevice = toDevice(it.to, g);
    // An empty text still opens the page: the classic way to start a job.
    if (text.isEmpty())
        startOutput();
    else
        output(it);
    m_s.currentX += it.widthTwips;
}

// The step down follows the font set at this moment, not the tallest text on the line.
void Printer::lineEnd() {
    m_s.currentX = 0;
    m_s.currentY += fonts::metrics(m_s.font).height;
}

// A column already passed is taken on the next line. The small slack keeps a rounding error from
// causing a line end when the position is already at that column.
void Printer::moveToColumn(double twips) {
    if (twips < m_s.currentX - 1e-6) {
        lineEnd();
    }
    m_s.currentX = twips;
}

void Printer::Print(const QString& text, End end) {
    Print({PrintItem(text)}, end);
}

void Printer::Print(std::initializer_list<PrintItem> items, End end) {
    requireDevice();
    // Columns are measured in the font's average character width, taken once for the whole list.
    const double column = fonts::metrics(m_s.font).averageCharWidth;
    const double zone = column * kZoneColumns;
    auto nextZone = [&] {
        // Moves to the start of the next zone, even from exactly on a boundary. With zones of 1400
        // twips, 1500 goes to 2800 and 1400 also goes to 2800. The 1e-9 makes a position a hair
        // below a boundary count as being on it.
        const double z = zone > 0 ? std::floor(m_s.currentX / zone + 1e-9) + 1 : 1;
        m_s.currentX = z * zone;
    };
    bool printedAny = false;
    for (const PrintItem& item : items) {
        if (const QString* s = std::get_if<QString>(&item)) {
            const QStringList lines = splitLines(*s);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Line ends go between the lines of a text only; what follows the last line is
                // decided by the end argument.
                if (i > 0) lineEnd();
                printText(lines[i]);
            }
            printedAny = true;
        } else if (const Tab* t = std::get_if<Tab>(&item)) {
            // Columns count from 1: with an average width of 100 twips, Tab(1) is 0 and Tab(20) is
            // 1900.
            if (t->column <= 0)
                nextZone();
            else
                moveToColumn((t->column - 1) * column);
        } else if (const Spc* sp = std::get_if<Spc>(&item)) {
            // Spaces only move the position; no item is drawn for them, and a count of zero or
            // less does nothing.
            if (sp->count > 0) m_s.currentX += sp->count * fonts::textWidth(m_s.font, QStringLiteral(" "));
        } else if (std::holds_alternative<NextZone>(item)) {
            nextZone();
        }
    }
    if (!printedAny && end == End::Line) startOutput(); // a bare Print still opens the page and ends a line
    switch (end) {
    case End::Line:
        lineEnd();
        break;
    case End::Continue:
        break;
    case End::Zone:
        nextZone();
        break;
    }
}

// --- Drawing ------------------------------------------------------------------

void Printer::Line(Pt from, Pt to, int color, LineShape shape) {
    requireDevice();
    // Points are worked out in scale units first and turned into twips afterwards. From (200,
    // 200), Step(100, 50) gives (300, 250), and a second point Step(10, 0) gives (310, 250).
    const double fx = from.step ? CurrentX() + from.x : from.x;
    const double fy = from.step ? CurrentY() + from.y : from.y;
    const double tx = to.step ? fx + to.x : to.x;
    const double ty = to.step ? fy + to.y : to.y;
    const ItemKind kind = shape == LineShape::Line  ? ItemKind::Line
                          : shape == LineShape::Box ? ItemKind::Box
                                                    : ItemKind::FilledBox;
    Item it = baseItem(kind);
    if (color != kForeColor) it.color = color;
    it.at = QPointF(toTwipsX(fx), toTwipsY(fy));
    it.to = QPointF(toTwipsX(tx), toTwipsY(ty));
    it.atDevice = toDevice(it.at);
    it.toDevice = toDevice(it.to);
    output(it);
    // The position moves to the second point, for boxes as well, so that LineTo calls can be
    // chained.
    m_s.currentX = it.to.x();
    m_s.currentY = it.to.y();
}

void Printer::LineTo(Pt to, int color, LineShape shape) {
    Line(Pt{CurrentX(), CurrentY()}, to, color, shape);
}

void Printer::PSet(Pt at, int color) {
    requireDevice();
    const double x = at.step ? CurrentX() + at.x : at.x;
    const double y = at.step ? CurrentY() + at.y : at.y;
    Item it = baseItem(ItemKind::FilledBox);
    if (color != kForeColor) it.color = color;
    // A point is a filled box whose two corners coincide.
    it.at = it.to = QPointF(toTwipsX(x), toTwipsY(y));
    it.atDevice = it.toDevice = toDevice(it.at);
    output(it);
    m_s.currentX = it.at.x();
    m_s.currentY = it.at.y();
}

void Printer::Circle(Pt centre, double radius, int color, std::optional<double> start,
                     std::optional<double> end, double aspect) {
    requireDevice();
    // Refused before anything is drawn, so the page and the position stay as they were.
    if (aspect <= 0) raise(err::InvalidProcedureCall);
    const double cx = centre.step ? CurrentX() + centre.x : centre.x;
    const double cy = centre.step ? CurrentY() + centre.y : centre.y;
    const Geometry g = geometry();
    // The radius is measured along x; the aspect shortens the other axis.
    const double r = std::fabs(radius * unitX(g));
    // The longer half axis keeps the full radius. With a radius of 1000 twips, aspect 2 gives 500
    // by 1000 and aspect 0.5 gives 1000 by 500.
    const double rx = aspect > 1 ? r / aspect : r;
    const double ry = aspect > 1 ? r : r * aspect;
    Item it = baseItem(ItemKind::Ellipse);
    if (color != kForeColor) it.color = color;
    it.at = QPointF(toTwipsX(cx), toTwipsY(cy));
    // For an ellipse the second point holds the half axes, not a corner; toDevice below holds the
    // same in pixels.
    it.to = QPointF(rx, ry);
    it.atDevice = toDevice(it.at);
    it.toDevice = QPoint(int(std::lround(rx / g.tppx)), int(std::lround(ry / g.tppy)));
    // One angle is enough to make an arc; the other defaults to 0 or a full turn. Angles are in
    // radians, at most one full turn either way, and a negative sign is passed on in the item.
    if (start || end) {
        it.arc = true;
        it.startAngle = start.value_or(0.0);
        it.endAngle = end.value_or(2 * M_PI);
        if (std::fabs(it.startAngle) > 2 * M_PI || std::fabs(it.endAngle) > 2 * M_PI)
            raise(err::InvalidProcedureCall);
    }
    output(it);
    m_s.currentX = it.at.x();
    m_s.currentY = it.at.y();
}

void Printer::PaintPicture(const QImage& picture, double x, double y, std::optional<double> width,
                           std::optional<double> height, std::optional<double> srcX,
                           std::optional<double> srcY, std::optional<double> srcWidth,
                           std::optional<double> srcHeight) {
    requireDevice();
    if (picture.isNull()) raise(err::InvalidPicture);
    // A picture's natural size follows its own resolution; pictures that carry none
    // are taken as screen pictures of 96 dots per inch.
    auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 400 ? dotsPerMeter * 0.0254 : 96.0; };
    const double tpxX = 1440.0 / dpi(picture.dotsPerMeterX());
    const double tpxY = 1440.0 / dpi(picture.dotsPerMeterY());
    const Geometry g = geometry();
    const double ux = unitX(g), uy = unitY(g);

    // Source rectangle in the picture's pixels; its coordinates are given in the
    // printer's scale, as the classic verb took them.
    QRect src = picture.rect();
    // At 96 dpi in a twips scale, a srcX of 1500 is pixel 100. A size left out reaches to the
    // picture's far edge, and the result is clipped to the picture.
    if (srcX || srcY || srcWidth || srcHeight) {
        const double sx = srcX.value_or(0) * ux / tpxX;
        const double sy = srcY.value_or(0) * uy / tpxY;
        const double sw = srcWidth ? *srcWidth * ux / tpxX : picture.width() - sx;
        const double sh = srcHeight ? *srcHeight * uy / tpxY : picture.height() - sy;
        src = QRect(int(std::lround(sx)), int(std::lround(sy)), int(std::lround(sw)), int(std::lround(sh)))
                  .intersected(picture.rect());
    }
    // A size left out follows the clipped source part, not the whole picture: 200 pixels at 15
    // twips each are 3000 twips.
    const double wTw = width ? *width * ux : src.width() * tpxX;
    const double hTw = height ? *height * uy : src.height() * tpxY;

    Item it = baseItem(ItemKind::Picture);
    it.picture = picture;
    it.source = src;
    it.at = QPointF(toTwipsX(x), toTwipsY(y));
    it.to = it.at + QPointF(wTw, hTw);
    it.atDevice = toDevice(it.at);
    it.toDevice = toDevice(it.to);
    // Unlike Line, PSet and Circle, this leaves the current position where it was.
    output(it);
}

QImage LoadPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) rt::raiseFileError(err::FileNotFound, path, ENOENT);
    QImageReader reader(path);
    // Applies the rotation or mirroring stored in the file's metadata, so a photo is printed
    // upright.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull()) raise(err::InvalidPicture);
    return img;
}

} // namespace print
