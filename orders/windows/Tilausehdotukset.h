// Reorder proposals of the purchase window: the five replenishment rules that fill the
// proposal table "Tilataan" of "tilataan.tmp", the supplier lookups of the proposal window,
// and the purchase orders made from the proposals, one per supplier, with the plain-text
// summary "~ostot.txt" opened in the text editor.
#pragma once
#include <QString>
#include <QStringList>

#include <optional>

class frmOstotilaus;

namespace Tilausehdotukset {

enum class Menetelma {
    Tilauspiste,         // stock below the reorder point: the batch size
    Tilausvali,          // order interval passed: up to the maximum stock
    EnnusteKiintea,      // lowest forecast below a typed limit: the difference
    EnnusteTilauspiste,  // lowest forecast below the reorder point: the batch size
    YhdeltaToimittajalta // every product of one supplier, quantity typed by the user
};

struct Toimittaja {
    QString numero;
    QString nimi;
};

// "tilataan.tmp" in the temporary folder.
QString tietokanta();
// "~ostot.txt" in the company folder.
QString yhteenveto();

// The proposal table's columns for the method, in order.
QStringList sarakkeet(Menetelma m);
// The columns the user may not edit in the proposal window.
QStringList lukitut(Menetelma m);

// Makes "tilataan.tmp" anew with the method's proposals (one transaction) and returns how
// many there are. `raja` is the fixed limit, `toimittaja` the supplier of the one-supplier
// method. Failures reach the caller.
int luo(Menetelma m, double raja = 0, const Toimittaja& toimittaja = {});

// The supplier with this number; the first supplier (register order) whose name holds the
// text as a literal part, without regard to case.
std::optional<Toimittaja> toimittajaNumerolla(const QString& numero);
std::optional<Toimittaja> toimittajaNimenOsalla(const QString& osa);

// The whole menu command: the method's question, the proposals, the proposal window and,
// unless it was cancelled, the orders. Failures: 8304 to 8307, "frmOstotilaus".
void Tilaa(frmOstotilaus& w, Menetelma m);

// One purchase order per supplier from the open proposal table, typed into the purchase
// window and saved in batch mode; proposals without a supplier are not ordered and are
// listed in the summary. The unsaved-changes question comes first. Failures: 8308; the
// orders saved before a failure stay and the summary written so far is kept.
void LuoOstotilaukset(frmOstotilaus& w);

} // namespace Tilausehdotukset
