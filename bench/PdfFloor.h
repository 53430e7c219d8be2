// The floor of the print cases: recorded pages drawn straight with QPainter on a QPdfWriter,
// as a program that knows its pages draws them. The writer's unit is a pixel of the fonts
// (7,200 an inch, 100 a point), each page has one transform (its printable area's corner)
// under which texts are drawn unscaled and lines and boxes in whole units (another scale
// only for a text of a size that is not a whole hundredth of a point); the font is set when
// it changes, the pen for each text, an opaque text's cell filled white (fillRect) before
// its text. The fonts are the program's (the family it resolved, at 100 pixels a point,
// hinting off), the texts, places and sizes those recorded, the paper that of each page.
// The file is written through a QSaveFile and committed, as every writer of the program
// puts its files in place.
#pragma once
#include "platform/print/Item.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace bench {

// The pages of a PDF file: its page objects counted.
inline int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    int pages = 0;
    for (qsizetype at = data.indexOf("/Type /Page"); at >= 0; at = data.indexOf("/Type /Page", at + 1))
        pages += at + 11 >= data.size() || data.at(at + 11) != 's';
    return pages;
}

// Draws a recorded job into a PDF file; returns the pages written, -1 when it could not.
inline int drawPdf(const print::Recording& job, const QString& file) {
    if (job.pages.empty()) return 0;
    auto layout = [](const QSizeF& twips) {
        const bool landscape = twips.width() > twips.height();
        const QSizeF upright = landscape ? twips.transposed() : twips;
        return QPageLayout(QPageSize(upright / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Point);
    };
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return -1;
    const print::PageSetup& first = job.pages.front().setup;
    const int k = first.dpiX == first.dpiY && 7200 % first.dpiX == 0 ? 7200 / first.dpiX : 1; // units a pixel
    int pages = 0;
    {
        QPdfWriter writer(&out);
        writer.setResolution(first.dpiY * k);
        writer.setTitle(job.docName);
        writer.setPageLayout(layout(first.paperTwips));
        QPainter p(&writer);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (const print::RecordedPage& page : job.pages) {
            const print::PageSetup& s = page.setup;
            if (pages++ > 0) {
                writer.setPageLayout(layout(s.paperTwips));
                writer.newPage();
            }
            const double tppX = 1440.0 / s.dpiX, tppY = 1440.0 / s.dpiY;
            const QTransform corner = QTransform::fromTranslate(std::round(s.marginsTwips.left() / tppX) * k,
                                                                std::round(s.marginsTwips.top() / tppY) * k);
            p.setWorldTransform(corner);
            double scale = 1;
            auto setScale = [&](double q) {
                if (q != scale) p.setWorldTransform(QTransform::fromScale(q, q) * corner);
                scale = q;
            };
            const print::FontSpec* font = nullptr;
            for (const print::Item& it : page.items) {
                const QColor colour(it.color & 0xFF, (it.color >> 8) & 0xFF, (it.color >> 16) & 0xFF);
                switch (it.kind) {
                case print::ItemKind::Text: {
                    if (it.text.isEmpty()) break;
                    const int px = std::max(1, int(std::lround(it.font.size * 100)));
                    setScale(it.font.size * 20.0 / px * s.dpiX * k / 1440.0);
                    if (!font || !(*font == it.font)) {
                        QFont f(it.font.family);
                        f.setPixelSize(px);
                        f.setBold(it.font.bold);
                        f.setItalic(it.font.italic);
                        f.setUnderline(it.font.underline);
                        f.setStrikeOut(it.font.strikethru);
                        f.setHintingPreference(QFont::PreferNoHinting);
                        f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
                        p.setFont(f);
                        font = &it.font;
                    }
                    const double u = k / scale; // font pixels a job pixel
                    const double x = it.atDevice.x() * u, y = it.atDevice.y() * u;
                    if (!it.transparent)
                        p.fillRect(QRectF(x, y, it.widthTwips / tppX * u, it.heightTwips / tppY * u), Qt::white);
                    p.setPen(colour);
                    p.drawText(QPointF(x, y + it.ascentTwips / tppY * u), it.text);
                    break;
                }
                case print::ItemKind::Line: {
                    setScale(1);
                    const QPoint a = it.atDevice * k, b = it.toDevice * k;
                    const int w = std::max(1, it.drawWidth);
                    if (a.x() == b.x())
                        p.fillRect(QRect(a.x() - w / 2 * k, std::min(a.y(), b.y()), w * k, std::abs(b.y() - a.y())),
                                   colour);
                    else if (a.y() == b.y())
                        p.fillRect(QRect(std::min(a.x(), b.x()), a.y() - w / 2 * k, std::abs(b.x() - a.x()), w * k),
                                   colour);
                    else {
                        p.setPen(QPen(colour, w * k, Qt::SolidLine, Qt::FlatCap));
                        p.drawLine(QPointF(a) + QPointF(k, k) / 2, QPointF(b) + QPointF(k, k) / 2);
                    }
                    break;
                }
                case print::ItemKind::Box:
                case print::ItemKind::FilledBox: {
                    setScale(1);
                    const int w = std::max(1, it.drawWidth);
                    const QRect r = QRect(it.atDevice, it.toDevice).normalized();
                    const QRect o(r.left() - w / 2, r.top() - w / 2, r.width() - 1 + w, r.height() - 1 + w);
                    const QRect outer(o.topLeft() * k, o.size() * k);
                    if (it.kind == print::ItemKind::FilledBox) {
                        p.fillRect(outer, colour);
                        break;
                    }
                    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w * k), colour);
                    p.fillRect(QRect(outer.left(), outer.bottom() + 1 - w * k, outer.width(), w * k), colour);
                    p.fillRect(QRect(outer.left(), outer.top(), w * k, outer.height()), colour);
                    p.fillRect(QRect(outer.right() + 1 - w * k, outer.top(), w * k, outer.height()), colour);
                    break;
                }
                case print::ItemKind::Ellipse: {
                    setScale(1);
                    const QPointF c = QPointF(it.atDevice * k) + QPointF(k, k) / 2;
                    p.setPen(QPen(colour, std::max(1, it.drawWidth) * k));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(c, it.toDevice.x() * k, it.toDevice.y() * k);
                    break;
                }
                case print::ItemKind::Picture:
                    setScale(1);
                    p.drawImage(QRectF(QRect(it.atDevice * k, it.toDevice * k).normalized()), it.picture,
                                QRectF(it.source.isValid() ? it.source : it.picture.rect()));
                    break;
                }
            }
        }
        if (!p.end()) return -1;
    }
    return out.commit() ? pages : -1;
}

} // namespace bench
