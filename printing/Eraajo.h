// Batch printing: the stored documents of one side picked in frmEraAjoRajaus, each loaded
// into the order window as it would be opened and printed without questions.
#pragma once
#include <QString>
#include <QStringList>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Eraajo {

// The Tunniste of every header of the side's table that the range (its numeric value from
// the first, rounded half to even, to the last number) or the condition picks, in table
// order. The condition runs as one read-only statement; a condition the database cannot
// evaluate throws.
QStringList rajatutTunnisteet(bool osto, bool numerolla, const QString& eka, const QString& vika,
                              const QString& ehto);

// "Tulosta eräajona..." of the window.
void TulostaEraajona(frmMyyntitilaus& w);
void TulostaEraajona(frmOstotilaus& w);

void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

} // namespace Eraajo
