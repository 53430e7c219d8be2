// Row arithmetic of the order windows: a product row's total, discount, VAT, net and gross
// amounts computed forward from quantity, unit and price, or backward from a typed net,
// VAT rate or gross amount, on the current record of the window's working rows.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace Syotto {

// The current row of the sales window's working rows after the grid column `sarake`
// (index in the working table) changed. eiSummia: the caller recomputes the document
// totals itself after a batch of rows.
void LaskeTuoterivinLuvut(int sarake, bool eiSummia = false);
// The same for the purchase window (the "valuutassa" columns).
void LaskeTuoterivinLuvutOsTi(int sarake, bool eiSummia = false);
// Back-calculation after the net (9), VAT rate (10) or gross (12) of the current row was
// typed: the unit price is kept and the difference becomes a row discount.
void LaskeTuoterivinLuvutALV(int sarake);
void LaskeTuoterivinLuvutALVosTi(int sarake);

// The settings that every recalculation reads anew from the company folder.
struct RiviAsetukset {
    bool netto = true;             // HINNOITTELUTAPA is "netto": prices without VAT
    QString oletusAlv;             // OLETUSALVKOODI without "%" signs
    QString oletusYksikko;         // OLETUSYKSIKKÖKOODI
    bool tekstiriviNolla = true;   // a free-text row gets VAT 0 (alvkaytt.oma)
    bool kolmenKertolasku = false; // the unit is a third factor (kolmkert.oma)
    bool nettoAHinta = false;      // write the net unit price into a column (ntoahin.oma)
    QString nettoAHintaKentta;     // that column's name
    int nettoAHintaDesimaalit = 0; // its decimals; -1 the unrounded value
};
RiviAsetukset lueRiviAsetukset();

// The calculations on the current record of a working-row recordset (sales or purchase:
// the columns 3 to 12 have the same places in both tables). Every value is computed before
// the record is edited, so a failure (a discount amount on a row whose total is 0) throws
// and leaves the row as it was. They do not recompute the totals.
void laskeRiviEteenpain(db::Recordset& rivit, int sarake, const RiviAsetukset& asetukset);
// The same into the fields of the record being edited or added, without its Update: the
// caller sets what else the row needs and updates it (rows written and computed in one pass).
void laskeRiviEteenpainKenttiin(db::Recordset& rivit, int sarake, const RiviAsetukset& asetukset);
void laskeRiviTaaksepain(db::Recordset& rivit, int sarake, bool netto);

} // namespace Syotto
