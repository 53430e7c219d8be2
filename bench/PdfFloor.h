// The floor of the print cases: recorded pages drawn straight with QPainter on a QPdfWriter,
// as a program that knows its pages draws them. Each page gets two transforms, one in the
// job's pixels for lines, boxes and pictures and one in the fonts' own pixels for texts,
// set when the kind of item changes; the font and the pen are set when they change, an
// opaque text's cell is filled white (fillRect) before its text. The fonts are the program's
// (the family it resolved, at 100 pixels a point, hinting off), the texts, places and sizes
// those recorded, the paper that of each page. The file is written through a QSaveFile and
// committed, as every writer of the program puts its files in place.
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
    int pages = 0;
    {
        QPdfWriter writer(&out);
        const print::PageSetup& first = job.pages.front().setup;
        writer.setResolution(first.dpiY);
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
            const QTransform pixels = QTransform::fromTranslate(std::round(s.marginsTwips.left() / tppX),
                                                                std::round(s.marginsTwips.top() / tppY));
            bool inPixels = false;
            double textScale = 0; // job pixels per font pixel of the text transform set
            const print::FontSpec* font = nullptr;
            auto toPixels = [&] {
                if (!inPixels) p.setWorldTransform(pixels);
                inPixels = true;
            };
            for (const print::Item& it : page.items) {
                const QColor colour(it.color & 0xFF, (it.color >> 8) & 0xFF, (it.color >> 16) & 0xFF);
                switch (it.kind) {
                case print::ItemKind::Text: {
                    if (it.text.isEmpty()) break;
                    const int px = std::max(1, int(std::lround(it.font.size * 100)));
                    const double k = it.font.size * 20.0 / px / tppX;
                    if (inPixels || k != textScale) p.setWorldTransform(QTransform::fromScale(k, k) * pixels);
                    inPixels = false;
                    textScale = k;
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
                    const double x = it.atDevice.x() / k, y = it.atDevice.y() / k;
                    if (!it.transparent)
                        p.fillRect(QRectF(x, y, it.widthTwips / tppX / k, it.heightTwips / tppY / k), Qt::white);
                    p.setPen(colour);
                    p.drawText(QPointF(x, y + it.ascentTwips / tppY / k), it.text);
                    break;
                }
                case print::ItemKind::Line: {
                    toPixels();
                    const QPoint a = it.atDevice, b = it.toDevice;
                    const int w = std::max(1, it.drawWidth);
                    if (a.x() == b.x())
                        p.fillRect(QRect(a.x() - w / 2, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), colour);
                    else if (a.y() == b.y())
                        p.fillRect(QRect(std::min(a.x(), b.x()), a.y() - w / 2, std::abs(b.x() - a.x()), w), colour);
                    else {
                        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
                        p.drawLine(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
                    }
                    break;
                }
                case print::ItemKind::Box:
                case print::ItemKind::FilledBox: {
                    toPixels();
                    const int w = std::max(1, it.drawWidth);
                    const QRect r = QRect(it.atDevice, it.toDevice).normalized();
                    const QRect outer(r.left() - w / 2, r.top() - w / 2, r.width() - 1 + w, r.height() - 1 + w);
                    if (it.kind == print::ItemKind::FilledBox) {
                        p.fillRect(outer, colour);
                        break;
                    }
                    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), colour);
                    p.fillRect(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w), colour);
                    p.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), colour);
                    p.fillRect(QRect(outer.right() + 1 - w, outer.top(), w, outer.height()), colour);
                    break;
                }
                case print::ItemKind::Ellipse: {
                    toPixels();
                    const QPointF c = QPointF(it.atDevice) + QPointF(0.5, 0.5);
                    p.setPen(QPen(colour, std::max(1, it.drawWidth)));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(c, it.toDevice.x(), it.toDevice.y());
                    break;
                }
                case print::ItemKind::Picture:
                    toPixels();
                    p.drawImage(QRectF(QRect(it.atDevice, it.toDevice).normalized()), it.picture,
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
