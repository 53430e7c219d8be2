/*
 * One table of paper numbers serves lookups both ways, from number to twips and from a Qt page
 * size back to a number, and both scans stop at the first row that fits.
 */
#include "platform/print/PageSizes.h"

namespace print {

namespace {

struct Paper {
    int number;
    double w, h;
    bool mm; // millimetres, else inches
};

// The classic printer's paper numbers.
constexpr Paper kPapers[] = {
    {1, 8.5, 11, false},      {2, 8.5, 11, false},     {3, 11, 17, false},        {4, 17, 11, false},
    {5, 8.5, 14, false},      {6, 5.5, 8.5, false},    {7, 7.25, 10.5, false},    {8, 297, 420, true},
    {9, 210, 297, true},      {10, 210, 297, true},    {11, 148, 210, true},      {12, 257, 364, true},
    {13, 182, 257, true},     {14, 8.5, 13, false},    {15, 215, 275, true},      {16, 10, 14, false},
    {17, 11, 17, false},      {18, 8.5, 11, false},    {19, 3.875, 8.875, false}, {20, 4.125, 9.5, false},
    {21, 4.5, 10.375, false}, {22, 4.75, 11, false},   {23, 5, 11.5, false},      {24, 17, 22, false},
    {25, 22, 34, false},      {26, 34, 44, false},     {27, 110, 220, true},      {28, 162, 229, true},
    {29, 324, 458, true},     {30, 229, 324, true},    {31, 114, 162, true},      {32, 114, 229, true},
    {33, 250, 353, true},     {34, 176, 250, true},    {35, 176, 125, true},      {36, 110, 230, true},
    {37, 3.875, 7.5, false},  {38, 3.625, 6.5, false}, {39, 14.875, 11, false},   {40, 8.5, 12, false},
    {41, 8.5, 13, false},
};

} // namespace

QSizeF paperTwips(int paperSize) {
    for (const Paper& p : kPapers)
        if (p.number == paperSize) {
            // Twips per unit of the row: A4's 210 mm become about 11905.5 twips, Letter's 8.5
            // inches 12240; fractions are kept.
            const double k = p.mm ? 1440.0 / 25.4 : 1440.0;
            return {p.w * k, p.h * k};
        }
    return {};
}

// Dividing by 20 turns 12240 by 15840 twips into 612 by 792 points.
QPageSize pageSizeOf(const QSizeF& twips) {
    // Points are twentieths of twips; an exact size keeps the PDF's media box true.
    return QPageSize(QSizeF(twips.width() / 20.0, twips.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::FuzzyMatch);
}

// Table order decides between numbers sharing a size: Letter gives 1, not 2 or 18, and A4 gives 9,
// not 10. Width and height aren't swapped, so 11 by 17 inches gives 3 and 17 by 11 gives 4.
int paperNumberOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    for (const Paper& p : kPapers) {
        const double k = p.mm ? 1.0 : 25.4;
        // The tolerance absorbs rounding to whole points: 595 by 842 points is about 209.9 by
        // 297.0 mm, still A4.
        if (std::abs(p.w * k - mm.width()) < 1.0 && std::abs(p.h * k - mm.height()) < 1.0) return p.number;
    }
    return 256;
}

} // namespace print
