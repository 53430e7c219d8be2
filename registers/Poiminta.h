// A double-clicked register row into the order window open beside it: a customer becomes
// the billing party of the sales order, a supplier the goods supplier of the purchase order,
// a product a new order row with its price, VAT and booking account. The order calculation
// (a higher layer) installs the hooks through which these routines hand over to it.
//
//   // frmAsiakas, grid DblClick:
//   grdAsiakas.DblClick = [this] { Poiminta::AsiakasTilaukseen(datAsiakas); };
#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

namespace db {
class Recordset;
}
namespace forms {
class DataControl;
}

namespace Poiminta {

// Chain guards of the order windows: the delivery customer (sales) or the pick-up point
// (purchase) is being looked up through its number box. A double-click made while one
// runs does not start it again. Cleared by resetSharedState().
extern bool gHaetaanToimOs;
extern bool gHaetaanNouto;

// What the order calculation puts in: each unset hook is skipped.
struct Liitokset {
    // Syotto::AsiakkaanAlennusLaskulle: the party's payment term, seller, discount, memo
    // and card fields, from the register window's current card (purchase branch in "os").
    std::function<void()> asiakkaanAlennusLaskulle;
    // Syotto::HintaJaAle (product, customer number, quantity): unit price and discount %.
    std::function<std::pair<double, double>(const QString& tuote, const QString& asiakas, double maara)>
        hintaJaAle;
    // LsTiedosto::fkvx_Ostonimike: the purchase name of the product recordset's current row.
    std::function<QString(db::Recordset& tuote)> ostonimike;
    // Syotto::LaskeTuoterivinLuvut (sales) and Syotto::LaskeTuoterivinLuvutOsTi (purchase):
    // recompute the current working row after an entry in the column.
    std::function<void(int sarake)> laskeTuoterivinLuvut;
    std::function<void(int sarake)> laskeTuoterivinLuvutOsTi;
};
Liitokset& liitokset();

// Customer row double-clicked (sales stage): the current record of datAsiakas becomes the
// billing party of frmMyyntitilaus. Failures go to the error logger (5003, "frmAsiakas",
// "grdAsiakas_DblClick").
void AsiakasTilaukseen(forms::DataControl& datAsiakas);
// Supplier row double-clicked (purchase stage) into frmOstotilaus. An invalid call (error 5,
// such as focusing a disabled control) is passed over for the viewer role; other failures
// are reported (5003, "frmToimittaja", "grdToimittaja_DblClick").
void ToimittajaTilaukseen(forms::DataControl& datToimittaja);
// Product row double-clicked: a new row of the order window of the stage ("my" sales,
// "os" purchase). Failures, and a stage without an order window, are reported (5003,
// "frmTuote", "grdTuote_DblClick").
void TuoteTilaukseen(forms::DataControl& datTuote);

// ---- Shared with the search-result picking of the order calculation ----------------------
// Whether the option check box of a form-state file in the company folder is on: "0" is
// off, any other value, a missing key and a missing file are on.
bool fe_OptioPaalla(const QString& tiedosto, const QString& avain);
// OLETUSALVKOODI of the basic settings without its trailing "%" signs.
QString fe_OletusAlvKoodi();
// The booking account of a product without its own: the VAT-account table (the main
// window's datALV when it is bound, refreshed; else perusalv.oma of the company folder)
// by the VAT code. Code "0": the Oletustili of the row with Prosentti 0, "" when none.
// Any other code: the Oletustili of the last row whose Prosentti equals the code; a
// code that no row holds has no account (""), as a rate whose row has none.
QString fe_KpTiliAlvKoodilla(const QString& alvKoodi);
// A VAT rate typed on a product or an order row that the company's VAT table
// (perusalv.oma) does not hold is named to the user; the value stays as typed. Nothing is
// said of an empty text or when the table holds no rates at all.
void se_VaroitaAlvKannanPuuttuessa(const QString& teksti);
// Whether the product window's data control reads another file than the company database
// (a customer's own product register).
bool fe_OmaTuotekortisto(const forms::DataControl& datTuote);

} // namespace Poiminta
