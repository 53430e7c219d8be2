// What a chosen party or product brings into the open order: the unit price and row
// discount of a product for a customer (customer price list, discount groups, product-group
// discounts, quantity bands), the payment term, seller, discount and memo of a customer or
// supplier, the booking account of a row and the per-customer product register.
#pragma once
#include <QString>

namespace Syotto {

// The unit price and the row discount percent of a sales row.
struct HintaJaAlennus {
    double hinta = 0;
    double alennusprosentti = 0;
};
// Price and discount of product P for customer C at quantity Q from the price tables of
// the company database, falling back to the product's Myyntihinta.
HintaJaAlennus HintaJaAle(const QString& tuotenumero, const QString& asiakasnumero, double maara);
// The quantity-band price of the product, else its Myyntihinta, else 0.
double KappalehintaTuotteelle(const QString& tuotenumero, double maara);
// The quantity-band price of the product, 0 when no band holds the quantity.
double KappalehintaTuotteelle2(const QString& tuotenumero, double maara);

// The party just chosen into the open order (current card of the customer or supplier
// window): payment term, seller, order discount, memo and the header rows taken from its
// card. On the purchase stage the supplier twin runs.
void AsiakkaanAlennusLaskulle();
void ToimittajakohtainenAlennusOstotilaukselle();
// Header rows filled from the current customer (supplier) card by the header-field
// settings. A failure reaches the caller.
void TaytaMyOts1Kortista();
void TaytaOsOts1Kortista();
// The seller row by the orderer or by the delivery-address customer, when the seller
// option says so. A failure reaches the caller.
void AsetaMyyjammeTilaajanMukaan();
void AsetaMyyjammeToimitusosoitteenMukaan();

// The booking account (kp-tili) of the current row of the stage's order window: the
// product's Tiliöintikoodi, else the default account of the row's VAT rate.
void KpTiliksiTuotteenTiliointikoodi(const QString& tuotenumero);
void KpTiliksiKannanOletustili();
void KpTiliksiKannanOletustiliOsTi();

// The database the product is taken from: the billing customer's own product register
// "<company folder><customer number>.kvt" when it holds the product (sales side), else
// the company database.
QString ValittuTuotekortisto(const QString& tuotenumero);
// Rebinds the product window to ValittuTuotekortisto(P), unless the per-customer register
// is switched off (astuote.oma) or a batch run is on.
void AsiakaskohtainenTuotekortistoKayttoon(const QString& tuotenumero);

} // namespace Syotto
