// The invoice statistics of the family's invoicing program: sales, sellers' sales and
// payments, margins by product and by seller, and the customer statistics. Each runs from
// its question window (frmTilastokysely) to the output chosen there; none returns anything.
#pragma once
#include <QString>

class frmTilastokysely;

namespace Tilasto {

// Sales by product: invoice discounts spread, every product invoiced (also one without a
// card); the same over products with a card; the rows as stored over products with a card.
void MyyntiTuotteittain();
void MyyntiTuotteittainKortilliset();
void MyyntiTuotteittainSuoraan();

// A seller's sales by product, for one seller or every seller in turn; the worker spreads
// invoice totals over the net amounts, its twin works on the rows as stored.
void MyyjanMyyntiTuotteittain();
void MyyjanMyyntiTuotteittain2(frmTilastokysely& kysely, const QString& myyja,
                               const QString& merkki = QString());
void MyyjanMyyntiTuotteittainSuoraan(frmTilastokysely& kysely, const QString& myyja);

// Margin calculations by product and by seller.
void KatelaskelmaTuotteittain();
void KatelaskelmaMyyjittain();

// A seller's invoices of the period, and the payments received on a seller's invoices.
void MyyjanMyyntiLaskuittain();
void MyyjanMyyntiLaskuittain2(frmTilastokysely& kysely, const QString& myyja);
void SuorituksetMyyjittain();
void SuorituksetMyyjittain2(frmTilastokysely& kysely, const QString& myyja);

// The customer statistics.
void Asiakasyhteenveto();
void AsiakkaanOstotTuotteittain();
void AsiakkaanKateTuotteittain();
void TuotteenMyyntiAsiakkaittain();
void AsiakkaanViimeaikaisetOstot();

} // namespace Tilasto
