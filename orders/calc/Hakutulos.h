// Search-result picking of the order windows: the search-result database (xa_hakutulo.tmp in
// the worker folder, the next numbered name while it is busy), the party and product
// searches that fill it, and the pickers that put the chosen hit into a party block or
// the current product row. The window listing the hits is frmLsHakutulos.
//
//   // Enter in the billing grid of the sales window, after its cell is in gLaskOs:
//   Hakutulos::HaeOsapuolta(QStringLiteral("lask.os."));
//   // F8 in the product column of the row grid:
//   Hakutulos::HaeTuotetta(0, typedText);
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Recordset;
}

namespace LsGlobaalit {
// True while a pick from the search-result window is under way: the header grids of the
// order windows then do not take the focus back.
extern bool gPoimintaKesken;
} // namespace LsGlobaalit

namespace Syotto {

// The pickers of the search-result window, one per search kind (gHakuKohde): each takes
// the current hit of frmLsHakutulos.datHakutulos and reports its own failure.
void HakutulosLaskOsGridiin();    // "lask.os."  (5019)
void HakutulosToimOsGridiin();    // "toim.os."  (5018)
void HakutulosTilOsGridiin();     // "til.os."   (9008)
void HakutulosTavToimGridiin();   // "tav.toim." (5019)
void HakutulosNoutoGridiin();     // "nouto"     (5018)
void HakutulosTuoteriviGridiin(); // "tuoterivi" (5017)

} // namespace Syotto

namespace Hakutulos {

// The six search kinds.
inline const QStringList kHakukohteet = {QStringLiteral("lask.os."), QStringLiteral("toim.os."),
                                         QStringLiteral("til.os."),  QStringLiteral("tav.toim."),
                                         QStringLiteral("nouto"),    QStringLiteral("tuoterivi")};

// The purchase VAT option of the dialog frmOstonALVpros "Määritä oston oletus-alv-prosentti",
// installed by the order windows: true and the constant when purchase rows take the
// constant VAT percent. Unset, a loaded dialog of that name is read (else the card's VAT).
std::function<bool(QString& vakioarvo)>& ostonVakioAlv();

// Runs the picker of the kind on a hit; false for a kind that has no picker.
bool poimi(const QString& kohde, db::Recordset& osuma);

// The name of the search-result file on the n-th try: "xa_hakutulo.tmp" first, then
// "xa_hakutu01.tmp" .. "xa_hakutu19.tmp", then "xa_hakutu00.tmp" and round again.
QString tiedostonimi(int yritys);

// The columns of table Hakutulos for a search kind, in order (Pikavalinta first).
QStringList sarakkeet(const QString& kohde);

// Creates the search-result database for the kind in the worker folder and copies into
// Hakutulos the cards of the register table (in the database file lahdeKanta) that meet
// the criterion. A busy file (in use by another program, or refused with error 70 or 75)
// makes it try the next name. Returns the path of the database written.
QString luoHakutulos(const QString& kohde, const QString& lahdeKanta, const QString& lahdeTaulu,
                     const QString& ehto);

// The criterion "[field] LIKE '*value*'" of a typed value, the value taken literally
// (quotes doubled, the pattern characters * ? # [ bracketed).
QString sisaltaa(const QString& kentta, const QString& arvo);

// The name search of a party block of the open order window ("lask.os.", "toim.os.",
// "til.os.", "tav.toim.", "nouto"): every non-blank row of the block must be contained in
// its register column. No hit changes nothing; one hit fills the party at once; two or
// more list the hits in frmLsHakutulos with the quick keys "Ctrl A" .. "Ctrl Z".
// Failures go to the error logger (5073, "Hakutulos", "HaeOsapuolta"). Returns the number of
// hits (0 also for an empty block), -1 after a failure.
int HaeOsapuolta(const QString& kohde);

// The product search of the row grid: sarake 0 finds the product numbers that begin with
// the value, 1 the product groups and 2 the names that contain it. Any hit is listed in
// frmLsHakutulos for the pick. Failures: (5075, "Hakutulos", "HaeTuotetta").
void HaeTuotetta(int sarake, const QString& arvo);

} // namespace Hakutulos
