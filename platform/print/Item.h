// What the printer object hands to its backends: the page set-up of a job and the
// items drawn on a page, each with its place in twips and in device pixels.
#pragma once
#include <QImage>
#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

namespace print {

struct FontSpec {
    QString name = QStringLiteral("Arial");             // as the routines named it
    QString family = QStringLiteral("Liberation Sans"); // installed family drawn with
    double size = 10.0;                                 // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;

    bool operator==(const FontSpec&) const = default;
};

struct PageSetup {
    int paperSize = 9;      // classic paper number (A4)
    int orientation = 1;    // 1 portrait, 2 landscape
    QSizeF paperTwips;      // the page as it lies (orientation applied)
    QMarginsF marginsTwips; // the device's unprintable edges
    int dpiX = 600;
    int dpiY = 600;
    int copies = 1;

    QSizeF printableTwips() const {
        return {paperTwips.width() - marginsTwips.left() - marginsTwips.right(),
                paperTwips.height() - marginsTwips.top() - marginsTwips.bottom()};
    }
    double twipsPerPixelX() const { return 1440.0 / dpiX; }
    double twipsPerPixelY() const { return 1440.0 / dpiY; }
};

enum class ItemKind { Text, Line, Box, FilledBox, Ellipse, Picture };

// One drawn thing. Positions are from the top-left corner of the printable area,
// in twips as the routine asked and in whole device pixels as drawn; the device
// position is what every backend paints, so they cannot disagree.
struct Item {
    ItemKind kind = ItemKind::Text;
    int page = 1;
    QPointF at; // text cell top-left, line start, box corner, ellipse centre, picture top-left
    QPointF to; // line end, opposite box corner, picture bottom-right; ellipse: radii
    QPoint atDevice;
    QPoint toDevice;

    // Text
    QString text;
    FontSpec font;
    bool transparent = true;
    double widthTwips = 0;  // printed width of the text
    double heightTwips = 0; // height of the text cell
    double ascentTwips = 0; // from the cell top to the baseline

    // Drawing state
    int color = 0;     // classic &HBBGGRR
    int drawWidth = 1; // device pixels
    int drawStyle = 0;
    int drawMode = 13;
    int fillStyle = 1;
    int fillColor = 0;

    // Ellipse arcs (radians; a negative angle joins that end to the centre)
    bool arc = false;
    double startAngle = 0;
    double endAngle = 0;

    // Picture
    QImage picture;
    QRect source; // part of the picture drawn
};

struct RecordedPage {
    PageSetup setup;
    std::vector<Item> items;
};

// One print job as a backend received it.
struct Recording {
    QString deviceName;
    QString docName;
    PageSetup setup; // set-up of the first page
    std::vector<RecordedPage> pages;
    bool ended = false; // EndDoc reached (a killed job is not kept)

    int pageCount() const { return int(pages.size()); }
    // Text items in drawing order, over all pages.
    std::vector<const Item*> texts() const;
};

} // namespace print
