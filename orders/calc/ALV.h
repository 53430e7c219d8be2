// VAT of the open order and of the company: the breakdown by rate scaled to the final sum
// (for printing), one rate's value of it, and the company's VAT accounts file
// "perusalv.oma" (table AlvTilit: Prosentti, Oletustili).
#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace ALV {

// The breakdown of the last print (one row per rate: alvPros, Peruste, Vero, Verollinen)
// and its totals (Perusteet, Verot, Verolliset), kept by the print routines. The next
// breakdown closes the one it replaces.
extern db::Recordset gAlvErittely;
extern db::Recordset gAlvYhteissummat;
// The last step mark of the breakdown, for the print routine's own error report.
extern QString gPaikka;

// The breakdown of the open document of the current stage ("os" purchase, else sales),
// built in a scratch database of the worker folder. Without an argument the rows by rate
// (largest rate first); with any argument (the print passes "yhteissummat") the one row
// of their sums. Nothing after a failure (reported to the error logger).
db::Recordset alv_RsTamaLaskuSuhteutettuna();
db::Recordset alv_RsTamaLaskuSuhteutettuna(const QVariant& laji);
// The breakdown on plain inputs: the side and the final sum the amounts must add up to.
db::Recordset alvErittely(bool osto, double loppusumma, bool yhteissummat);

// One document's rows of a breakdown (alvPros, Peruste, Vero, Verollinen, largest rate
// first) made to add up to its final sum: each amount scaled by the factor and rounded to
// cents, the cent left over put on the rate with the largest amount with tax (by size, so a
// credit document adds up too; of equal ones the first, the higher rate), then each amount
// with tax split into base and tax by its rate. The document's rows start at `alku` and go
// on while `kuuluu` holds (to the end when it is empty). `jalki` is told each step.
void suhteutaAsiakirja(db::Recordset& rs, const db::Bookmark& alku, const std::function<bool()>& kuuluu,
                       double loppusumma, double kerroin, const std::function<void(const QString&)>& jalki = {});

// The value of a column ("Peruste", "Vero", "Verollinen", any case) of the rate's row in
// gAlvErittely, formatted "###########0.00"; "" when the rate has no row; for the column
// "alvPros" the rate itself.
QString alv_KannanArvo(const QVariant& kanta, const QString& sarake);

// Creates perusalv.oma of the company folder with its table when missing and seeds an
// empty table once from the rates and accounts of perus.oma.
void alv_AlustaPerusAlv();
// Binds the main window's datALV to the company's perusalv.oma (record source AlvTilit)
// and moves it to its last row; the order stages call it after alv_AlustaPerusAlv.
void sidoPaaikkunanAlv();

// Installs alv_AlustaPerusAlv into the company opening (Aloitus::liitokset()).
void asenna();

} // namespace ALV
