#include "platform/print/Painter.h"

#include "platform/print/Fonts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace print {

QColor toQColor(int c) {
    if (c < 0) // system colours (&H80000000 and up) have no meaning on paper
        return Qt::black;
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

QColor penColor(const Item& it) {
    if (it.drawMode == 1) return Qt::black;
    if (it.drawMode == 16) return Qt::white;
    return toQColor(it.color);
}

Qt::PenStyle penStyle(int drawStyle) {
    switch (drawStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QBrush fillBrush(const Item& it) {
    const QColor c = it.drawMode == 1    ? QColor(Qt::black)
                     : it.drawMode == 16 ? QColor(Qt::white)
                                         : toQColor(it.fillColor);
    switch (it.fillStyle) {
    case 0:
        return QBrush(c, Qt::SolidPattern);
    case 2:
        return QBrush(c, Qt::HorPattern);
    case 3:
        return QBrush(c, Qt::VerPattern);
    case 4:
        return QBrush(c, Qt::BDiagPattern);
    case 5:
        return QBrush(c, Qt::FDiagPattern);
    case 6:
        return QBrush(c, Qt::CrossPattern);
    case 7:
        return QBrush(c, Qt::DiagCrossPattern);
    default:
        return Qt::NoBrush;
    }
}

// A pen of width w centred on a pixel p covers the pixels [p - w/2, p - w/2 + w).
int bandStart(int p, int w) {
    return p - w / 2;
}

bool solid(const Item& it) {
    return it.drawStyle == 0 || it.drawStyle == 6;
}

} // namespace

PagePainter::PagePainter(QPainter& painter, const PageSetup& setup, const QTransform& device, int unitsPerPixel)
    : m_p(painter), m_dpiX(setup.dpiX), m_dpiY(setup.dpiY), m_k(qMax(1, unitsPerPixel)),
      m_corner(int(std::round(setup.marginsTwips.left() / setup.twipsPerPixelX())),
               int(std::round(setup.marginsTwips.top() / setup.twipsPerPixelY()))),
      m_device(device),
      m_rasterFill(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster),
      m_antialiasing(painter.testRenderHint(QPainter::Antialiasing)),
      m_smoothPictures(painter.testRenderHint(QPainter::SmoothPixmapTransform)) {}

int PagePainter::pdfUnitsPerPixel(int jobDpiX, int jobDpiY) {
    const int fontPixels = fonts::kReferencePixelsPerInch;
    if (jobDpiX != jobDpiY || jobDpiX <= 0 || fontPixels % jobDpiX != 0) return 1;
    return fontPixels / jobDpiX;
}

void PagePainter::useScale(double sx, double sy) {
    if (sx == m_sx && sy == m_sy) return;
    m_p.setWorldTransform(QTransform::fromScale(sx, sy) * m_device);
    m_sx = sx;
    m_sy = sy;
}

QRect PagePainter::units(const QRect& r) const {
    return QRect((r.x() + m_corner.x()) * m_k, (r.y() + m_corner.y()) * m_k, r.width() * m_k, r.height() * m_k);
}

void PagePainter::usePen(const QPen& pen) {
    if (m_pen && *m_pen == pen) return;
    m_p.setPen(pen);
    m_pen = pen;
}

void PagePainter::useBrush(const QBrush& brush) {
    if (m_brush && *m_brush == brush) return;
    m_p.setBrush(brush);
    m_brush = brush;
}

void PagePainter::useHints(bool antialiasing, bool smoothPictures) {
    // Each change of a hint makes a PDF write the fill state again.
    if (m_p.testRenderHint(QPainter::Antialiasing) != antialiasing)
        m_p.setRenderHint(QPainter::Antialiasing, antialiasing);
    if (m_p.testRenderHint(QPainter::SmoothPixmapTransform) != smoothPictures)
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, smoothPictures);
}

template <class R, class B> void PagePainter::fill(const R& r, const B& brush) {
    useDefaultHints();
    // The raster engine fills without touching the painter's pen and brush. Elsewhere a
    // fill sets both and puts them back, and the engine writes each of those changes:
    // there the rectangle is drawn with the pen and brush kept here.
    if (m_rasterFill) {
        m_p.fillRect(r, brush);
        return;
    }
    usePen(QPen(Qt::NoPen));
    useBrush(QBrush(brush));
    m_p.drawRect(QRectF(r));
}

// Axis-aligned solid lines are filled as whole-pixel rectangles: a line covers the
// pixels from its start up to, not including, its end, as the classic device drew.
void PagePainter::line(const Item& it) {
    if (it.drawStyle == 5) return;
    const int w = qMax(1, it.drawWidth);
    const QPoint a = it.atDevice, b = it.toDevice;
    const QColor c = penColor(it);
    useUnits();
    if (solid(it) && (a.x() == b.x() || a.y() == b.y())) {
        if (a == b) return;
        if (a.x() == b.x()) {
            const int y0 = qMin(a.y(), b.y()), y1 = qMax(a.y(), b.y());
            fill(units(QRect(bandStart(a.x(), w), y0, w, y1 - y0)), c);
        } else {
            const int x0 = qMin(a.x(), b.x()), x1 = qMax(a.x(), b.x());
            fill(units(QRect(x0, bandStart(a.y(), w), x1 - x0, w)), c);
        }
        return;
    }
    useHints(true, m_smoothPictures);
    usePen(QPen(c, length(w), penStyle(it.drawStyle), Qt::FlatCap, Qt::MiterJoin));
    m_p.drawLine(units(QPointF(a) + QPointF(0.5, 0.5)), units(QPointF(b) + QPointF(0.5, 0.5)));
}

// A box covers its corner pixels: its edges run through the pixels of both corners.
void PagePainter::box(const Item& it) {
    const int w = qMax(1, it.drawWidth);
    const int x0 = qMin(it.atDevice.x(), it.toDevice.x()), x1 = qMax(it.atDevice.x(), it.toDevice.x());
    const int y0 = qMin(it.atDevice.y(), it.toDevice.y()), y1 = qMax(it.atDevice.y(), it.toDevice.y());
    const QColor c = penColor(it);
    useUnits();
    // The border is centred on the corner pixels, or lies inside them with the
    // inside-solid style.
    const bool inside = it.drawStyle == 6;
    const QRect outer = inside ? QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
                               : QRect(bandStart(x0, w), bandStart(y0, w), x1 - x0 + w, y1 - y0 + w);
    if (it.kind == ItemKind::FilledBox) {
        // The box is filled with its line colour, border included.
        fill(units(outer), c);
        return;
    }
    const QBrush brush = fillBrush(it);
    if (brush.style() != Qt::NoBrush) {
        const QRect inner(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1);
        if (inner.isValid()) fill(units(inner), brush);
    }
    if (it.drawStyle == 5) return;
    if (solid(it)) {
        fill(units(QRect(outer.left(), outer.top(), outer.width(), w)), c);
        fill(units(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w)), c);
        fill(units(QRect(outer.left(), outer.top(), w, outer.height())), c);
        fill(units(QRect(outer.right() + 1 - w, outer.top(), w, outer.height())), c);
        return;
    }
    useDefaultHints();
    usePen(QPen(c, length(w), penStyle(it.drawStyle), Qt::SquareCap, Qt::MiterJoin));
    useBrush(QBrush(Qt::NoBrush));
    m_p.drawRect(QRectF(units(QPointF(x0 + 0.5, y0 + 0.5)), QSizeF(x1 - x0, y1 - y0) * m_k));
}

void PagePainter::ellipse(const Item& it) {
    const QPointF c = units(QPointF(it.atDevice) + QPointF(0.5, 0.5));
    const double rx = length(it.toDevice.x()), ry = length(it.toDevice.y());
    const QRectF r(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    useUnits();
    useHints(true, m_smoothPictures);
    usePen(it.drawStyle == 5 ? QPen(Qt::NoPen)
                             : QPen(penColor(it), length(qMax(1, it.drawWidth)), penStyle(it.drawStyle), Qt::FlatCap,
                                    Qt::MiterJoin));
    useBrush(fillBrush(it));
    if (!it.arc) {
        m_p.drawEllipse(r);
        return;
    }
    // Classic angles run counter-clockwise from three o'clock, as Qt's do.
    const double a0 = std::fabs(it.startAngle), a1 = std::fabs(it.endAngle);
    double span = a1 - a0;
    if (span <= 0) span += 2 * M_PI;
    const int qa0 = qRound(a0 * 180 / M_PI * 16), qspan = qRound(span * 180 / M_PI * 16);
    const bool pieStart = it.startAngle < 0, pieEnd = it.endAngle < 0;
    if (pieStart || pieEnd) {
        QPainterPath path;
        path.moveTo(c);
        path.arcTo(r, a0 * 180 / M_PI, span * 180 / M_PI);
        path.closeSubpath();
        m_p.drawPath(path);
    } else {
        m_p.drawArc(r, qa0, qspan);
    }
}

// Text is drawn in its font's own pixels (the font is the metrics font, far larger than the
// device's), placed where it starts, so that consecutive texts share one transform.
void PagePainter::text(const Item& it) {
    if (it.text.isEmpty()) return;
    const double tppX = 1440.0 / m_dpiX, tppY = 1440.0 / m_dpiY;
    useScale(fonts::drawingScale(it.font, m_dpiX * m_k), fonts::drawingScale(it.font, m_dpiY * m_k));
    // Font pixels per job pixel.
    const double kx = m_k / m_sx, ky = m_k / m_sy;
    const double x = (it.atDevice.x() + m_corner.x()) * kx, y = (it.atDevice.y() + m_corner.y()) * ky;
    if (!it.transparent)
        fill(QRectF(x, y, it.widthTwips / tppX * kx, it.heightTwips / tppY * ky), QColor(Qt::white));
    useDefaultHints();
    if (!m_p.testRenderHint(QPainter::TextAntialiasing)) m_p.setRenderHint(QPainter::TextAntialiasing, true);
    if (!m_font || !(*m_font == it.font)) {
        m_p.setFont(fonts::drawingFont(it.font));
        m_font = it.font;
    }
    usePen(QPen(it.drawMode == 16 ? QColor(Qt::white) : toQColor(it.color)));
    m_p.drawText(QPointF(x, (it.atDevice.y() + m_corner.y() + it.ascentTwips / tppY) * ky), it.text);
}

void PagePainter::picture(const Item& it) {
    if (it.picture.isNull()) return;
    const QRect target = QRect(it.atDevice, it.toDevice).normalized();
    if (target.isEmpty()) return;
    useUnits();
    useHints(m_antialiasing, true);
    m_p.drawImage(QRectF(units(target)), it.picture, QRectF(it.source.isValid() ? it.source : it.picture.rect()));
}

void PagePainter::draw(const Item& it) {
    switch (it.kind) {
    case ItemKind::Text:
        text(it);
        break;
    case ItemKind::Line:
        line(it);
        break;
    case ItemKind::Box:
    case ItemKind::FilledBox:
        box(it);
        break;
    case ItemKind::Ellipse:
        ellipse(it);
        break;
    case ItemKind::Picture:
        picture(it);
        break;
    }
}

void paintPage(QPainter& p, const RecordedPage& page) {
    p.save();
    PagePainter painter(p, page.setup, p.worldTransform());
    for (const Item& it : page.items)
        painter.draw(it);
    p.restore();
}

QImage renderPage(const RecordedPage& page, double scale) {
    const PageSetup& s = page.setup;
    const QSize size(qMax(1, int(std::ceil(s.paperTwips.width() / s.twipsPerPixelX() * scale))),
                     qMax(1, int(std::ceil(s.paperTwips.height() / s.twipsPerPixelY() * scale))));
    QImage img(size, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(s.dpiX * scale / 0.0254));
    img.setDotsPerMeterY(qRound(s.dpiY * scale / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    // Off the device's own grid a one-pixel rule can fall between image pixels and
    // vanish; smoothing keeps it visible. At scale 1 pixels stay exact.
    p.setRenderHint(QPainter::Antialiasing, scale != 1.0);
    p.scale(scale, scale);
    paintPage(p, page);
    p.end();
    return img;
}

} // namespace print
