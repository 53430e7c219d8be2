#include "platform/print/Painter.h"

#include "platform/print/Fonts.h"

#include <QPaintDevice>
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

// Axis-aligned solid lines are filled as whole-pixel rectangles: a line covers the
// pixels from its start up to, not including, its end, as the classic device drew.
void paintLine(QPainter& p, const Item& it) {
    if (it.drawStyle == 5) return;
    const int w = qMax(1, it.drawWidth);
    const QPoint a = it.atDevice, b = it.toDevice;
    const QColor c = penColor(it);
    if (solid(it) && (a.x() == b.x() || a.y() == b.y())) {
        if (a == b) return;
        if (a.x() == b.x()) {
            const int y0 = qMin(a.y(), b.y()), y1 = qMax(a.y(), b.y());
            p.fillRect(QRect(bandStart(a.x(), w), y0, w, y1 - y0), c);
        } else {
            const int x0 = qMin(a.x(), b.x()), x1 = qMax(a.x(), b.x());
            p.fillRect(QRect(x0, bandStart(a.y(), w), x1 - x0, w), c);
        }
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(c, w, penStyle(it.drawStyle), Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.drawLine(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
    p.restore();
}

// A box covers its corner pixels: its edges run through the pixels of both corners.
void paintBox(QPainter& p, const Item& it) {
    const int w = qMax(1, it.drawWidth);
    const int x0 = qMin(it.atDevice.x(), it.toDevice.x()), x1 = qMax(it.atDevice.x(), it.toDevice.x());
    const int y0 = qMin(it.atDevice.y(), it.toDevice.y()), y1 = qMax(it.atDevice.y(), it.toDevice.y());
    const QColor c = penColor(it);
    // The border is centred on the corner pixels, or lies inside them with the
    // inside-solid style.
    const bool inside = it.drawStyle == 6;
    const QRect outer = inside ? QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
                               : QRect(bandStart(x0, w), bandStart(y0, w), x1 - x0 + w, y1 - y0 + w);
    if (it.kind == ItemKind::FilledBox) {
        // The box is filled with its line colour, border included.
        p.fillRect(outer, c);
        return;
    }
    const QBrush brush = fillBrush(it);
    if (brush.style() != Qt::NoBrush) {
        const QRect inner(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1);
        if (inner.isValid()) p.fillRect(inner, brush);
    }
    if (it.drawStyle == 5) return;
    if (solid(it)) {
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), c);
        p.fillRect(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w), c);
        p.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), c);
        p.fillRect(QRect(outer.right() + 1 - w, outer.top(), w, outer.height()), c);
        return;
    }
    p.save();
    p.setPen(QPen(c, w, penStyle(it.drawStyle), Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0));
    p.restore();
}

void paintEllipse(QPainter& p, const Item& it) {
    const QPointF c = QPointF(it.atDevice) + QPointF(0.5, 0.5);
    const double rx = it.toDevice.x(), ry = it.toDevice.y();
    const QRectF r(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(penColor(it), qMax(1, it.drawWidth), penStyle(it.drawStyle), Qt::FlatCap, Qt::MiterJoin);
    p.setPen(it.drawStyle == 5 ? QPen(Qt::NoPen) : pen);
    p.setBrush(fillBrush(it));
    if (!it.arc) {
        p.drawEllipse(r);
    } else {
        // Classic angles run counter-clockwise from three o'clock, as Qt's do.
        const double a0 = std::fabs(it.startAngle), a1 = std::fabs(it.endAngle);
        double span = a1 - a0;
        if (span <= 0) span += 2 * M_PI;
        const int qa0 = qRound(a0 * 180 / M_PI * 16), qspan = qRound(span * 180 / M_PI * 16);
        QPainterPath path;
        const bool pieStart = it.startAngle < 0, pieEnd = it.endAngle < 0;
        if (pieStart || pieEnd) {
            path.moveTo(c);
            path.arcTo(r, a0 * 180 / M_PI, span * 180 / M_PI);
            path.closeSubpath();
            p.drawPath(path);
        } else {
            p.drawArc(r, qa0, qspan);
        }
    }
    p.restore();
}

void paintText(QPainter& p, const Item& it, int jobDpiX, int jobDpiY) {
    if (it.text.isEmpty()) return;
    const double tppY = 1440.0 / jobDpiY;
    const double x = it.atDevice.x(), y = it.atDevice.y();
    if (!it.transparent) {
        const double tppX = 1440.0 / jobDpiX;
        p.fillRect(QRectF(x, y, it.widthTwips / tppX, it.heightTwips / tppY), Qt::white);
    }
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(fonts::drawingFont(it.font));
    p.setPen(it.drawMode == 16 ? QColor(Qt::white) : toQColor(it.color));
    p.translate(x, y + it.ascentTwips / tppY);
    p.scale(fonts::drawingScale(it.font, jobDpiX), fonts::drawingScale(it.font, jobDpiY));
    p.drawText(QPointF(0, 0), it.text);
    p.restore();
}

void paintPicture(QPainter& p, const Item& it) {
    if (it.picture.isNull()) return;
    const QRect target = QRect(it.atDevice, it.toDevice).normalized();
    if (target.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(target), it.picture, QRectF(it.source.isValid() ? it.source : it.picture.rect()));
    p.restore();
}

} // namespace

void paintItem(QPainter& p, const Item& it, int jobDpiX, int jobDpiY) {
    switch (it.kind) {
    case ItemKind::Text:
        paintText(p, it, jobDpiX, jobDpiY);
        break;
    case ItemKind::Line:
        paintLine(p, it);
        break;
    case ItemKind::Box:
    case ItemKind::FilledBox:
        paintBox(p, it);
        break;
    case ItemKind::Ellipse:
        paintEllipse(p, it);
        break;
    case ItemKind::Picture:
        paintPicture(p, it);
        break;
    }
}

void paintPage(QPainter& p, const RecordedPage& page) {
    const PageSetup& s = page.setup;
    p.save();
    p.translate(std::round(s.marginsTwips.left() / s.twipsPerPixelX()),
                std::round(s.marginsTwips.top() / s.twipsPerPixelY()));
    for (const Item& it : page.items)
        paintItem(p, it, s.dpiX, s.dpiY);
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
