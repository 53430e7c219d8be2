// Stock postings of the order side: dispatch and cash sales lower Tuotteet.[Varastossa kpl]
// (recipe products through their parts too), re-saved or deleted sales documents give
// their delivered quantities back, and arrived purchase orders move the stock and the
// weighted average price Keskihinta varastossa in and out. Every change is logged in
// the stock-change log, in the same transaction as the stock.
#pragma once
#include "orders/calc/SyottoSummat.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace db {
class Recordset;
}

namespace Varastokirjaus {

// Average in: T units at P join stock S at average K (K kept when S + T = 0).
double keskihintaSisaan(double K, double S, double T, double P);
// Average out: T units bought at P leave stock S at average K (K kept when S = T).
double keskihintaUlos(double K, double S, double T, double P);

// What the unit price of an arriving purchase row depends on besides the row itself.
struct Hintaperusteet {
    bool rivikohtaisetKulut = false; // some row carries its own freight, customs or costs
    Syotto::Rivijako jako;           // the factor of a row: rate x final total in currency / rows' total
};
// From plain numbers: the rows' total R, the final total in the currency C and the rate r
// (0 counts as 1).
Hintaperusteet hintaperusteet(bool rivikohtaisetKulut, double riviSumma, double loppusummaValuutassa,
                              double kurssi);
// From the purchase window: any working row with RahtiEur, TulliEur or MuutKulutEur not 0,
// row 0 of gOsSummat, row 3 column 2 of gRahti and txtValuuttakurssi; the discount and the
// costs reach the rows as Syotto::rivijako shares them over these rows.
Hintaperusteet hintaperusteetIkkunasta(db::Recordset rivit);
// The same when the caller has read the working rows: whether some row carries costs of
// its own, the rows' size (gross amounts added whatever their sign) and whether they mix
// signs or sum to 0.
Hintaperusteet hintaperusteetIkkunasta(bool rivikohtaisetKulut, double rivienKoko, bool sekaTaiNolla);
// The net euro unit price P of one purchase row (4 decimals; 0 when Määrä is 0), of the
// gross amount `brutto` in the currency.
double yksikkohinta(const Hintaperusteet& perusteet, double maara, double alvProsValuutassa,
                    double yhteensaEur, double nettoValuutassa, double brutto = 0);

// One working row of an arriving purchase order as its posting needs it: the product, the
// arrived quantity (Toimitettu kpl) and the unit price it enters stock at (yksikkohinta,
// not used when the quantity is 0).
struct Saapuva {
    QString tuotenumero;
    double toimitettu = 0;
    double hinta = 0;
};
// One working row as its posting reads it, its fields given by name by `kentta` (numbers:
// Null as 0, else CDbl), priced by `perusteet`.
Saapuva saapuva(const Hintaperusteet& perusteet, const std::function<QVariant(const QString&)>& kentta);

// Which documents correct stock when edited or deleted (maarvkor.oma of the company
// folder): delivery notes (the default) or dispatched sales orders.
bool lahetettaKorjattaessa();
bool lahetettyaMyyntitilaustaKorjattaessa();

// The product window read again on its current product once a business operation has
// changed stock or taken its change back, with its widths and the role's price hiding.
void paivitaTuoteikkuna();

// Messages of postings that ran inside a caller's transaction (a missing product at a
// dispatch) wait until the caller has committed, so that no other workstation waits on a
// message box: the caller shows them after its commit, or forgets them when it rolled back.
void naytaOdottavatViestit();
void unohdaOdottavatViestit();

} // namespace Varastokirjaus

// The postings below raise on failure and leave reporting to the business operation that
// runs them (a save, a delete, a dispatch): inside that operation's transaction they are
// part of it, so a failure anywhere rolls back the stock, the log rows and the documents
// together; run on their own, each is one transaction. The number after "Failures" is the
// code the caller reports a posting's own failure with.

namespace Tilasto {
// Before an opened sales document is saved again: its stored rows (gAvattuTunniste;
// Läheterivit when the stored document is a delivery note) give back what they took, by
// the same rule as PienennaVarastomaaraa takes it. Failures: 5005.
void KasvataVarastomaaraa();
// After a sales save: every working row with a delivered quantity takes its Määrä out of
// stock; the product window is refreshed outside batch mode. Failures: 5002.
void PienennaVarastomaaraa();
} // namespace Tilasto

namespace Myyntitilaus {
// The dispatch of the sales window: every working row whose Toimitettu kpl is not 0 lowers
// its recipe parts and its own product; a missing product is named in a message after the
// posting. Failures: 7303.
void PienennaTuotetilastoaLahetetyilla();
// The same on rows the caller holds, in their order: `kentta(rivi, nimi)` gives field
// `nimi` of row `rivi` (0 to riveja - 1) as it is stored in the working rows.
void PienennaTuotetilastoaLahetetyilla(int riveja,
                                       const std::function<QVariant(int, const QString&)>& kentta);
// Before a stored sales document (by Tunniste) or delivery note (by Laskuntunniste, table
// "Läheteotsikot") is deleted: asks and gives the delivered quantities back. A delete asks
// first (VarastomaaraanLisataankoPoistettavat, before its transaction, so that no other
// workstation waits on the question) and posts inside its transaction
// (LisaaPoistettavatVarastoon, which asks nothing). Failures: 4994.
void VarastomaaraanLisaaPoistettavatRivit(const QString& tunniste, const QString& taulu);
bool VarastomaaraanLisataankoPoistettavat(const QString& tunniste, const QString& taulu);
void LisaaPoistettavatVarastoon(const QString& tunniste, const QString& taulu);
} // namespace Myyntitilaus

namespace Ostotilaus {
// Before an opened arrived purchase order is saved again: its stored rows leave stock and
// average. Failures: 4392.
void KeskihinnastaPoisVanhatRivit();
// During a purchase save in the state "Saapunut ostotilaus": the working rows enter stock
// and average at their unit price, which is also written into the row's todellinen
// netto-a-hinta and the product's Viimeisin ostohinta. Failures: 4393.
void KeskihintaanLisaaUudetRivit();
// The first posting of an arrival, when the purchase window turns an order into an arrived
// one: the working rows, as the caller has just read them in their stored order, enter
// stock and average as above, whatever kind the window shows, logged with the phase
// "saapunut ostotilaus". Failures: 1006.
void KirjaaSaapuneetVarastoon(const QVector<Varastokirjaus::Saapuva>& rivit);
// Before a stored arrived purchase order is deleted: asks, then its rows leave stock and
// average; split for a delete as the sales twin above. Failures: 4394.
void KeskihinnastaPoisPoistettavatRivit(const QString& tunniste);
bool KeskihinnastaPoistetaankoPoistettavat(const QString& tunniste);
void PoistaPoistettavatKeskihinnasta(const QString& tunniste);
} // namespace Ostotilaus
