// Fonts of the printer: the installed families, the classic Windows names mapped to
// their metric twins, and text metrics that do not depend on the device, so every
// backend lays out text to the same twip.
#pragma once
#include "platform/print/Item.h"

#include <QFont>
#include <QStringList>

namespace print::fonts {

// The family drawn for a font name: Arial, Times New Roman and Courier New (and a few
// other classic names) map to Liberation Sans, Serif and Mono; any installed family
// is itself (case ignored). Empty when the name is neither.
QString resolveFamily(const QString& name);

// The spelling of a known font name as the printer reports it back ("arial" gives
// "Arial"); empty when unknown.
QString canonicalName(const QString& name);

// Installed families plus the mapped classic names, sorted without regard to case.
QStringList installed();

// The metrics fonts are taken at 100 pixels a point: 7,200 of their pixels make an inch.
constexpr int kReferencePixelsPerInch = 7200;

// Metrics of a font, in twips.
struct Metrics {
    double ascent = 0;
    double descent = 0;
    double height = 0; // ascent + descent: one printed line
    double averageCharWidth = 0;
};
Metrics metrics(const FontSpec& font);
double textWidth(const FontSpec& font, const QString& text);

// The font to draw with: the metrics font itself (underline and strike-through
// added), to be drawn under a painter scaled by drawingScale. Drawing at a device's
// own font size would round it to whole pixels and make text shorter than measured.
QFont drawingFont(const FontSpec& font);
// Painter scale that brings drawingFont to its true size in pixels of jobDpi.
double drawingScale(const FontSpec& font, double jobDpi);

} // namespace print::fonts
