// Fitting text on the page: a long text word-wrapped between a given x and the right edge
// of the page, and a value fitted to a column by making its font smaller.
#pragma once
#include <QString>
#include <QVariant>

namespace EuroBasYht2 {

// The text (blanks at both ends dropped) as lines at x, each as long as fits the width from
// the print position to the right edge, broken at its last blank that lets it fit (a word
// wider than the width is broken where it fits, at least one character to a line); each
// line after the first 1.2 text heights lower. The print position ends behind the last line.
// A print position right of the page only says "Sisäinen virhe: x ulkona paperilta!".
// Failures: (8270, "EuroBasYht2", "se_TulostaPaperilleMahtuen"); the job stays open.
void se_TulostaPaperilleMahtuen(const QString& teksti, double x);

// The value at the print position in the largest size (from the current one down, not below
// 4 points) at which it fits the width; below 8 points it is broken into two lines instead
// (at the last blank of its first half, or in the middle of a word without one), the first
// 0.3 text heights higher, the pair standing in for one row. The size is put back. Nothing
// for Null. Failures end the job and are reported (9401, "EuroBasYht2",
// "se_TulostaSaraanMahtuenFonttiaPienentaen").
void se_TulostaSaraanMahtuenFonttiaPienentaen(const QVariant& arvo, double leveys);

} // namespace EuroBasYht2
