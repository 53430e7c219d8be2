// Totals of the open order: the column sums of its working rows in the sum panels, the
// order discount and the company's final-sum rounding in the totals block, and on the
// purchase side the freight, customs and other costs of the document and of every row.
#pragma once
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>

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
// same full-precision percent, unless the run gives a part its share of an amount below.
void AlennusProsentteina();
// From here on the order discount of the side (purchase when `osto`) counts as this
// amount: the part of a split document that is given its share of a discount amount.
void AlennusSummana(bool osto, double summa);
// The same of cost row `rivi` (0 freight, 1 customs, 2 other costs), in the currency, with
// its euro figure at the rate `kurssi`: the parts' euro figures are set so that they add up
// to the whole's, which their own amounts at the rate, each rounded, need not do. The figure
// holds while the cost counts as that very amount at that rate.
void KulunOsuus(int rivi, double summa, double kurssi, double euroina);
// The euro figure of cost row `rivi` for the amount `summa` in the currency at the rate
// `kurssi`, the cost counting as it did (a percent stays a percent): the part of a split
// cost whose euro figure is the whole's less the other part's. It holds while the cost comes
// to that very amount at that rate.
void KulunEurot(int rivi, double summa, double kurssi, double euroina);
// The purchase window's rate as the freight block takes it (none or 0 counts as 1).
double ostokurssi();
// True when the order discount now counts as an amount (the percent follows it); the side
// (purchase when `osto`) is the open window's.
bool alennusSummana(bool osto);
// True when cost row `rivi` now counts as an amount in the currency.
bool kuluSummanaNyt(int rivi);

// How the user gave the order discount or a purchase cost: typed as a percent, typed as an
// amount, or not known (nothing given, or a document stored before this was recorded).
enum class Annettu { EiTiedossa, Prosenttina, Summana };
// How one of them was given, and for an amount the amount that stays where the rows mix
// returned and sold rows or sum to 0: there a percent of the rows' sum has no bound, so
// such an amount is kept as it is through reopening, row edits and splits.
struct Syottotapa {
    Annettu annettu = Annettu::EiTiedossa;
    std::optional<double> summa;
};
// The document header column that records how the discount and the costs were given:
// one character each, the discount first and on the purchase side then the freight,
// customs and other costs; "S" an amount, "%" a percent, "-" not known.
QString syottotapaSarake();
// The open document's record for that column.
QString syottotapa(bool osto);
// A stored document opened: how its header recorded its discount and costs (the column's
// text, empty when the header has none: nothing known), with the amounts it stored (the
// discount, then the costs in the currency and in euros at the rate `kurssi`; the sales
// side has no costs). A cost that comes to the amount stored at that rate shows the euro
// figure stored.
void tallennettuSyottotapa(bool osto, const QString& tapa, double alennus,
                           const std::array<double, 3>& kulut = {}, const std::array<double, 3>& eurot = {},
                           double kurssi = 1);

// A purchase cost of the freight block as it now counts: as an amount in the currency that
// stays while the final sum changes, or as a percent of the final sum (full precision);
// the text last written into its percent cell, and how it was given.
struct Kulutila {
    bool summana = false;
    double summa = 0;
    double prosentti = 0;
    QString kirjoitettu;
    Syottotapa tapa;
    // A euro figure given for the amount `summa` at the rate `kurssi` (a part of a split
    // cost, or a stored one), shown instead of that amount at the rate rounded while the
    // cost comes to that very amount at that rate.
    struct Euroina {
        double summa = 0;
        double kurssi = 1;
        double euroina = 0;
    };
    std::optional<Euroina> euroina;
};
// What the totals and freight blocks keep beside their cells: the percent text each side
// last wrote, how each side's discount and each cost was given, and how the costs count
// now. A run that computes a part of a document in the blocks keeps it aside and puts it
// back with the blocks.
struct Syottotila {
    std::array<QString, 2> kirjoitettuProsentti;
    std::array<Syottotapa, 2> alennus;
    std::array<Kulutila, 3> kulut;
};
Syottotila syottotila();
void palautaSyottotila(const Syottotila& tila);

// How what a document comes to beyond its rows' gross sum (its discount and rounding, on
// the purchase side its costs too) reaches each row's real net unit price, as a factor of
// the row's net amount (with the rate). Each part goes by the rows' value: a row takes the
// share its gross amount is of the rows' sum. But a discount or cost that counts as an
// amount, on rows that mix signs or sum to 0, goes by the rows' size: a row takes the share
// its gross amount is of the gross amounts added whatever their sign, with the sign of its
// own, so that the rows' shares add up to the amount and none is more than it.
struct Rivijako {
    double kerroin = 1;      // every row's factor while everything goes by value
    bool koonMukaan = false; // some part goes by the rows' size
    double kurssi = 1;
    double arvonOsuus = 0; // the parts that go by value, per unit of the rows' sum
    double koonOsuus = 0;  // the parts that go by size, per unit of the rows' size
    // The factor of a row of this gross amount.
    double riville(double brutto) const;
};
// From plain numbers: the rows' gross sum and size, the final sum with the costs (the final
// sum where there are none), the rate (0 counts as 1) and the amount of the parts that go
// by size.
Rivijako rivijako(double riviSumma, double rivienKoko, double kuluineen, double kurssi, double koolla);
// From the side's totals block, the purchase side's freight block and the rate, for the
// rows priced: their size (gross amounts added whatever their sign) and whether they mix
// signs or sum to 0. The discount and each cost go by size when they count as amounts now.
Rivijako rivijako(bool osto, double kurssi, double rivienKoko, bool sekaTaiNolla);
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
// costs. A rate of 0 counts as 1. `sekaTaiNolla`, when given, tells whether the document's
// rows mix signs or sum to 0 (asked only when it matters): a cost given as an amount then
// counts as that amount again.
void laskeRahtitaulu(Tilausikkunat::Otsikkotaulu& rahti, double loppusumma, double kurssi,
                     const std::function<bool()>& sekaTaiNolla = {});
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
