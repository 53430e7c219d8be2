// Sizes of the classic paper numbers and their Qt page sizes.
#pragma once
#include <QPageSize>
#include <QSizeF>

namespace print {

// Portrait size in twips of a classic paper number; an invalid size for an unknown
// number (and for 256, the user-defined size).
QSizeF paperTwips(int paperSize);

// The Qt page size of a paper given in twips as it lies.
QPageSize pageSizeOf(const QSizeF& paperTwips);

// The classic paper number of a Qt page size, 256 when it has none.
int paperNumberOf(const QPageSize& size);

} // namespace print
