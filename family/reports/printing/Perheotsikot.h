// The family's page headers and rules as the recordset printers call them inside their own
// job: each raises its failure, so that the printer that runs it ends the job once and
// reports once. The public routines of the same names catch for themselves.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace perheotsikot {

// EuroBasYhteinen::se_RsPaperilleOtsikkoEriPvk.
void eriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
            const QString& otsikot, const QString& leveydet, const QString& muodot);
// EuroBasYhteinen::se_RsPaperilleOtsikkoIsTod (the bold state is put back on every way out).
void isTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
           const QString& otsikot, const QString& leveydet, const QString& muodot, double pituus);
// EuroBasYhteinen::PaperilleKatkoviiva (the draw style is put back on every way out).
void katkoviiva(double x, double pituus = -1);
// EuroBasYht2::se_RsPaperilleOtsikkoRivi.
void otsikkoRivi(db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot);
// EuroBasYht2::se_RsPaperilleOtsikkoRiviIsTod (the bold state is put back on every way out).
void otsikkoRiviIsTod(db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot,
                      double pituus);

} // namespace perheotsikot
