// The one routine that puts printer items on a QPainter. The PDF, system-printer and
// preview backends all draw through it, so what a test records is what prints.
#pragma once
#include "platform/print/Item.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace print {

// Classic &HBBGGRR colour as a QColor (system colours print black).
QColor toQColor(int classicColor);

// Draws one item. The painter's units are the job's device pixels with the origin at
// the printable area's top-left corner; jobDpiX/Y are the job's resolution.
void paintItem(QPainter& painter, const Item& item, int jobDpiX, int jobDpiY);

// Draws a recorded page onto a painter whose units are the job's device pixels and
// whose origin is the paper's top-left corner (the printable area's offset is added).
void paintPage(QPainter& painter, const RecordedPage& page);

// A page of a recording rendered to an image at `scale` image pixels per job pixel,
// the whole paper in white with the items on it.
QImage renderPage(const RecordedPage& page, double scale = 1.0);

} // namespace print
