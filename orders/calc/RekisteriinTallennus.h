// Registers updated from an order: new row products into Tuotteet when a document is
// saved, the billing customer or goods supplier offered to its register before printing or
// saving, the "vie kortistoon" button, the customer window's refresh, the purchase name of
// a product and the layout files copied into a new company.
#pragma once
#include <QString>

#include <optional>

namespace db {
class Recordset;
}

namespace LsTiedosto {

// Adds the products of the open document's rows that Tuotteet lacks (unless chkTallenna of
// talltuot.oma is "0"); in stage "os" the purchase twin runs instead. With the mode given
// ("silmukassa", a save inside a batch) the sales rows are read from the window's
// datTuoterivit and the cards go into the product window's recordset. Failures: (4022,
// "LsTiedosto", "TallennaUudetTuotteet"); the cards added before the failure stay.
void TallennaUudetTuotteet(const std::optional<QString>& tila = std::nullopt);
void TallennaUudetTuotteetOsTi();

// The order window's "vie kortistoon": the billing customer / goods supplier typed into
// the block becomes a new card under the next free number (failures 4012 / 4512).
void TallennaUusiAsiakas();
void TallennaUusiToimittaja();
// The same for the invoice window's delivery party, here the sales window's delivery block
// (txtToimAsno, gToimOs): a typed number is refused with a message, the new customer's
// number drawn under a write lock. Failures: (4912, "LsTiedosto", "TallennaUusiToimAsiakas").
void TallennaUusiToimAsiakas();

// The purchase name of the recordset's current product: Ostonimike, else Nimike2, else
// Nimike, trimmed. A failure is reported (8372) and gives "".
QString fkvx_Ostonimike(db::Recordset& tuote);

// Copies every "*.lom" of the source folder into the target folder, replacing files of
// the same name; a failure stops the copying (8358).
void KopioiLomakesovituksetYrityksenKansioon(const QString& lahde, const QString& kohde);

} // namespace LsTiedosto

namespace Syotto {

// Before a sales document is printed or saved: offers the billing block to the customer
// register (new card, or the changed card). No error handling of their own: a failure
// reaches the calling print or save command.
void TallennaAsiakasKortistoon();
// The purchase twin: the goods-supplier block to the supplier register.
void TallennaToimittajaKortistoon();
// Rebinds the customer window to Asiakkaat of the company database, keeps its current
// customer, reads its column widths again and gives the focus back (7310).
void UudistaAsiakkaatIkkuna();

} // namespace Syotto
