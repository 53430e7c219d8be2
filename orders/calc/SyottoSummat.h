// Totals of the open order: the column sums of its working rows in the sum panels, the
// order discount and the company's final-sum rounding in the totals block, and on the
// purchase side the freight, customs and other costs of the document and of every row.
#pragma once
#include <QHash>
#include <QString>

namespace db {
class FieldList;
class Recordset;
} // namespace db
namespace Tilausikkunat {
class Otsikkotaulu;
}

namespace Syotto {

// The six sums of the working rows into the sum panels, then the final sum with the order
// discount as it was given (an amount stays that amount, a percent that percent, both at
// full precision; a percent put into the totals block since counts as given).
// On the purchase stage (gTyovaihe "os") the purchase twin runs.
void LaskeSummat();
void LaskeSummatOsTi();
// The order discount just given (by percent from row 1 of the totals block, else by amount
// from row 2), the rounding and the final sum into the totals block and gAlennusPros.
void LaskeLoppusummat(bool prosentein);
void LaskeLoppusummatOsTi(bool prosentein);
// From here on the order discount and the purchase costs count as their percents: a
// document that a dispatch or an arrival splits shares them by value, each part by the
// same full-precision percent.
void AlennusProsentteina();
// From here on the order discount counts as this amount: the part of a split document
// that is given its share of a discount amount.
void AlennusSummana(double summa);
// True when the order discount of the side (purchase when `osto`) was given as an amount:
// typed into the totals block, or opened with a stored document whose percent is exactly
// the share of its rows that its stored amount makes (the way an amount is stored).
bool alennusSummana(bool osto);
// Purchase costs: the freight block from its percentages of the final sum, and the euro
// costs and totals of every purchase row.
void LaskeRahtiProsenttienPerusteella();

// The discount step on plain numbers: the gross sum of the rows, the typed percent or
// amount (the one not used is ignored) and the basic setting PENNINPYÖRISTYS.
struct Loppusummat {
    double summa = 0;      // gross sum of the rows, to cents
    double prosentti = 0;  // discount percent (not rounded when computed from an amount)
    double alennus = 0;    // discount amount
    double alennettu = 0;  // discounted sum
    double pyoristys = 0;  // final sum - discounted sum
    double loppusumma = 0; // final sum
};
Loppusummat laskeLoppusummat(double summa, bool prosentein, double prosentti, double alennus,
                             const QString& penninpyoristys);

// The freight block's amounts from its costs as given (a percent of the final sum, or an
// amount typed, which stays while the final sum changes): rows 0 to 2 in currency and
// euros, their percents with two decimals (none when 0), row 3 the final sum with the
// costs. A rate of 0 counts as 1.
void laskeRahtitaulu(Tilausikkunat::Otsikkotaulu& rahti, double loppusumma, double kurssi);
// Cost row `rivi` (0 freight, 1 customs, 2 other costs) given as an amount in the currency;
// returns the text of its percent of the final sum for the percent cell ("" when the final
// sum is 0).
QString kuluSummana(int rivi, double valuutassa, double loppusumma);
// Cost row `rivi` given as the percent typed (`teksti`, kept as typed).
void kuluProsenttina(int rivi, const QString& teksti);
// The full-precision percent of cost row `rivi` as the freight block now gives it, for
// storing with the document.
double kuluProsentti(const Tilausikkunat::Otsikkotaulu& rahti, int rivi);
// Every purchase working row's euro costs and its totals with costs (from the first row).
void laskeRivienKulut(db::Recordset rivit, double kurssi);

// The costs of one purchase row at a time, its fields found by name once: the freight,
// customs and other costs in the currency and in euros, and the totals with them.
class Rivikulut {
  public:
    // A missing field fails as reading it by name does. A rate of 0 counts as 1.
    Rivikulut(const db::Recordset& rivit, double kurssi);
    // The costs of the current record (being edited or added, or as stored) computed; true
    // when the record already holds these very amounts.
    bool laske(const db::Recordset& rivi);
    // The costs last computed into the record being edited or added.
    void aseta(db::Recordset& rivi) const;

  private:
    double arvo(const db::FieldList& rivi, int kentta);
    double m_kurssi;
    int m_brutto;
    int m_pros[3], m_val[3], m_kulut[8];
    double m_arvot[8] = {};
    // The rows of an order mostly share their percentages and amounts: each distinct
    // stored number is read once.
    QHash<quint64, double> m_luetut;
};

} // namespace Syotto
