// An order discount and the purchase costs stay as the user gave them, percent or amount,
// on orders whose rows mix returned and sold rows or sum to 0: through saving, opening
// again, row edits, dispatches and arrivals and the back orders of back orders. Played in
// the real order windows: rows and the discount typed, the order saved and opened again
// from the menu, delivered quantities typed and the button clicked.
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "registers/Tilausikkunat.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QProcess>

using namespace Globaalit;
using namespace LsGlobaalit;
using Tilausikkunat::gMySummat;
using Tilausikkunat::gOsSummat;
using Tilausikkunat::gRahti;

namespace {

class SyottotapaTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        // 10,00 and 20,00 a piece on both sides, 24 % VAT: 12,40 and 24,80 gross.
        tuote("E", 100, 10, 10, 10);
        tuote("F", 100, 20, 20, 20);
    }

    // ---- Playing the user ----------------------------------------------------------------
    void soluun(forms::UnboundGrid& g, int rivi, int sarake, const QString& arvo) {
        g.SetFocus();
        g.setRow(rivi);
        g.setCol(sarake);
        h->type(g, arvo);
        h->press(forms::vbKeyReturn);
    }
    // Rows typed ("product", "quantity") and the discount typed into row `aleRivi` of the
    // totals (1 percent, 2 amount); saved with the button, the window cleared. Returns the
    // stored number.
    template <class W>
    QString tallenna(W& w, const QList<std::pair<QString, QString>>& rivit, int aleRivi, const QString& ale) {
        for (const auto& [tuote, maara] : rivit)
            rivi(w.grdTuoterivit, tuote, maara);
        if (!ale.isEmpty()) soluun(w.grdSummat, aleRivi, 1, ale);
        return tallennaJaTyhjenna(w);
    }
    template <class W> QString tallennaJaTyhjenna(W& w) {
        const QString numero = (w.liitos.osto ? gOsOts1 : gMyOts1)(0, 1).toString();
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->click(w.cmdTallenna);
        return numero;
    }
    // Delivered quantities typed row by row, then the dispatch or the arrival button.
    void kirjaa(frmMyyntitilaus& w, const QStringList& toimitetut) {
        for (int i = 0; i < toimitetut.size(); ++i)
            rivinSolu(w, i, "Toimitettu kpl", toimitetut[i]);
        h->click(w.cmdKirjaaLahetetyksi);
    }
    void kirjaa(frmOstotilaus& w, const QStringList& toimitetut) {
        for (int i = 0; i < toimitetut.size(); ++i)
            rivinSolu(w, i, "Toimitettu kpl", toimitetut[i]);
        h->click(w.cmdKirjaaSaapuneeksi);
    }

    // ---- Reading ---------------------------------------------------------------------------
    // The totals block's discount and final sum as the window shows them.
    static QString ikkunassa(bool osto) {
        const Otsikkotaulu& s = osto ? gOsSummat : gMySummat;
        return s(2, 1).toString() + "|" + s(5, 1).toString();
    }
    // The stored header of an order (or back order) number: discount | final sum.
    static QString otsikko(bool osto, const QString& numero) {
        return kyselynRivit(QString(osto ? "SELECT Ale, Loppusumma FROM Ostotilausotsikot"
                                         : "SELECT [Ale e], Loppusumma FROM Myyntitilausotsikot") +
                            " WHERE Tilausnumero = '" + numero + "'")
            .join(";");
    }
    // What went to the customer or came from the supplier, one line for each dispatch or
    // arrival: discount | final sum (for a dispatch, of its delivery note).
    static QStringList osat(bool osto) {
        return kyselynRivit(
            osto ? "SELECT Ale, Loppusumma FROM Ostotilausotsikot WHERE Tila = 'saapunut "
                   "ostotilaus' ORDER BY Val(Tunniste)"
                 : "SELECT [Ale e], Loppusumma FROM Läheteotsikot ORDER BY Val(Laskuntunniste)");
    }
    static double luku(const QString& teksti) { return rt::Val(QString(teksti).replace(',', '.')); }
    // The record of how the discount and costs were given ("?" where the header has none).
    static QString syottotapa(bool osto, const QString& numero) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(QString("SELECT * FROM ") +
                                                   (osto ? "Ostotilausotsikot" : "Myyntitilausotsikot") +
                                                   " WHERE Tilausnumero = '" + numero + "'",
                                               db::dbOpenSnapshot);
        return rs.Eof() || rs.getFields().indexOf("Syöttötapa") < 0 ? "?" : rs["Syöttötapa"].text();
    }
    // A statement of another program on the company file, as an older release would run it.
    static void toinenOhjelma(const QString& lause) {
        QProcess p;
        p.start("sqlite3", {gdbkvx, lause});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Runs `aja` on the sales window and then on the purchase window.
    template <class F> void molemmat(F&& aja) {
        {
            SCOPED_TRACE("sales");
            aja(myynti(), false);
        }
        {
            SCOPED_TRACE("purchase");
            aja(osto(), true);
        }
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    }
};

// A percent typed stays a percent of every part. E -5 returned (-62,00) and F 5 sold
// (124,00), 10 % typed (6,20 off 62,00), saved, opened again and F 5 sent: the part sent
// gets 10 % of 124,00 and the back order 10 % of -62,00. The whole percent comes back
// whole however its amount came out in cents, and the back order opened again is 10 %.
TEST_F(SyottotapaTest, ATypedPercentStaysAPercentOfEveryPart) {
    molemmat([&](auto& w, bool osto) {
        const QString n = tallenna(w, {{"E", "-5"}, {"F", "5"}}, 1, "10");
        avaa(w, n);
        EXPECT_EQ(ikkunassa(osto), "6,20|55,80");
        kirjaa(w, {"0", "5"});
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        EXPECT_EQ(osat(osto), QStringList{"12,4|111,6"});
        EXPECT_EQ(otsikko(osto, n + "/2"), "-6,2|-55,8");
        h->pick(w.mnuTiedostoTyhjennaLasku);
        avaa(w, n + "/2");
        EXPECT_EQ((osto ? gOsSummat : gMySummat)(1, 1).toString(), "10,0");
        EXPECT_EQ(ikkunassa(osto), "-6,20|-55,80");
        h->pick(w.mnuTiedostoTyhjennaLasku);
        EXPECT_EQ(syottotapa(osto, n + "/2"), osto ? "%---" : "%");
    });
}

// An amount typed on rows that mix signs or sum to 0 stays that amount when the order is
// opened again, after a row edit and through a second save; a percent stays a percent.
// Where the rows sum to 0 the percent stored is 0, and where they mix signs a percent of
// their small sum would make of 1,00 off 11,00 once F 3 becomes F 8 (sum 12,40 to 136,40).
TEST_F(SyottotapaTest, AnAmountOnRowsThatMixSignsOrSumToZeroStaysThatAmount) {
    const struct {
        const char* nimi;
        QList<std::pair<QString, QString>> rivit;
        int aleRivi; // of the totals block: 1 percent, 2 amount
        const char* ale;
        const char* avattuna;   // discount | final sum, opened again
        const char* muokattuna; // after F's quantity is typed over with 8
        const char* tapa;       // the record of how it was given
    } tapaukset[] = {
        {"an exchange of 0 with 2,00 off",
         {{"E", "-10"}, {"F", "5"}},
         2,
         "2",
         "2,00|-2,00",
         "2,00|72,40",
         "S"},
        {"mixed rows with 1,00 off", {{"E", "-5"}, {"F", "3"}}, 2, "1", "1,00|11,40", "1,00|135,40", "S"},
        {"mixed rows with 10 %", {{"E", "-5"}, {"F", "3"}}, 1, "10", "1,24|11,16", "13,64|122,76", "%"},
    };
    molemmat([&](auto& w, bool osto) {
        for (const auto& t : tapaukset) {
            SCOPED_TRACE(t.nimi);
            const QString n = tallenna(w, t.rivit, t.aleRivi, t.ale);
            avaa(w, n);
            EXPECT_EQ(ikkunassa(osto), t.avattuna);
            rivinSolu(w, 1, "Määrä", "8");
            EXPECT_EQ(ikkunassa(osto), t.muokattuna);
            tallennaJaTyhjenna(w);
            avaa(w, n);
            EXPECT_EQ(ikkunassa(osto), t.muokattuna);
            h->pick(w.mnuTiedostoTyhjennaLasku);
            EXPECT_EQ(syottotapa(osto, n), QString(t.tapa) + (osto ? "---" : ""));
        }
    });
}

// A company file whose headers cannot record how the discount was given (an older release
// shares the folder and the column is gone) keeps the percent rule: the amount typed on
// mixed rows comes back as its percent, which a row edit applies to the new sum.
TEST_F(SyottotapaTest, AFileWithoutTheRecordKeepsThePercentRule) {
    toinenOhjelma("ALTER TABLE Myyntitilausotsikot DROP COLUMN Syöttötapa;");
    frmMyyntitilaus& w = myynti();
    const QString n = tallenna(w, {{"E", "-5"}, {"F", "3"}}, 2, "1");
    avaa(w, n);
    EXPECT_EQ(ikkunassa(false), "1,00|11,40");
    rivinSolu(w, 1, "Määrä", "8");
    EXPECT_EQ(ikkunassa(false), "11,00|125,40");
    h->pick(w.mnuTiedostoTyhjennaLasku);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// 2,00 off typed on E -10, F 5 and F 2 (sum 49,60) reaches the customer in full over three
// dispatches, or the supplier's in full over three arrivals. F 2 goes first and the back
// order E -10, F 5 (sum 0) takes 1,67: the share its rows' size (248,00) is of the order's
// (297,60). Opened again it still is 1,67 off, and F 5 goes next: the back order of the back
// order, E -10, takes half of it. That one goes last with its share. Every part's discount
// is between 0 and 2,00, and they add up to 2,00; the final sums to 47,60.
TEST_F(SyottotapaTest, ABackOrderWhoseRowsSumToZeroPassesOnItsShareInFull) {
    molemmat([&](auto& w, bool osto) {
        const QString n = tallenna(w, {{"E", "-10"}, {"F", "5"}, {"F", "2"}}, 2, "2");
        avaa(w, n);
        EXPECT_EQ(ikkunassa(osto), "2,00|47,60");
        kirjaa(w, {"0", "0", "2"});
        EXPECT_EQ(otsikko(osto, n + "/2"), "1,67|-1,67");
        h->pick(w.mnuTiedostoTyhjennaLasku);
        avaa(w, n + "/2");
        EXPECT_EQ(ikkunassa(osto), "1,67|-1,67");
        kirjaa(w, {"0", "5"});
        h->pick(w.mnuTiedostoTyhjennaLasku);
        avaa(w, n + "/3");
        kirjaa(w, {"-10"});
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

        const QStringList o = osat(osto);
        EXPECT_EQ(o, (QStringList{"0,33|49,27", "0,83|123,17", "0,84|-124,84"}));
        double ale = 0, loppusumma = 0;
        for (const QString& osa : o) {
            const double a = luku(osa.section('|', 0, 0));
            EXPECT_TRUE(a >= 0 && a <= 2) << osa.toStdString();
            ale += a;
            loppusumma += luku(osa.section('|', 1, 1));
        }
        EXPECT_DOUBLE_EQ(Syotto::KaksDes(ale), 2);
        EXPECT_DOUBLE_EQ(Syotto::KaksDes(loppusumma), 47.6);
        h->pick(w.mnuTiedostoTyhjennaLasku);
    });
}

// A dispatch that fails puts back how the discount counts, not only the figures shown: 1,00
// typed off the opened order E -5 and F 3 (12,40) stays 1,00 when a row is edited after a
// failed dispatch of F 3, where the percent shown (8,1) would make of it 11,05 once F 8
// brings the rows to 136,40.
TEST_F(SyottotapaTest, AFailedDispatchKeepsTheDiscountAsGiven) {
    frmMyyntitilaus& w = myynti();
    const QString n = tallenna(w, {{"E", "-5"}, {"F", "3"}}, 2, "");
    avaa(w, n);
    soluun(w.grdSummat, 2, 1, "1");
    toinenOhjelma(
        "CREATE TRIGGER vika BEFORE INSERT ON Läheteotsikot BEGIN SELECT RAISE(ABORT, 'vika'); END;");
    kirjaa(w, {"0", "3"});
    ASSERT_EQ(raportit.size(), 1);
    raportit.clear();
    EXPECT_EQ(ikkunassa(false), "1,00|11,40");
    rivinSolu(w, 1, "Määrä", "8");
    EXPECT_EQ(ikkunassa(false), "1,00|135,40");
    toinenOhjelma("DROP TRIGGER vika;");
    h->pick(w.mnuTiedostoTyhjennaLasku);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The rows of a delivery note take their shares of an amount discount by their size too,
// so that no row takes more of it than there is. E -5 (-62,00, net -50,00) and F 3 (74,40,
// net 60,00) with 1,00 off, all sent: of 136,40 in size F takes 74,40 and E's return 62,00,
// each off its net at 1 - 1,00 / 136,40 for F and 1 + 1,00 / 136,40 for E: F's real net
// unit price 19,8534 and E's 10,0733. Between them 0,81 (1,00 without VAT) less.
TEST_F(SyottotapaTest, TheRowsOfAMixedNoteShareAnAmountDiscountByTheirSize) {
    frmMyyntitilaus& w = myynti();
    const QString n = tallenna(w, {{"E", "-5"}, {"F", "3"}}, 2, "1");
    avaa(w, n);
    kirjaa(w, {"-5", "3"});
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(
        kyselynRivit("SELECT Tuotenumero, [todellinen netto-a-hinta] FROM Läheterivit WHERE Tuotenumero "
                     "<> '' ORDER BY Val(Järjestys)"),
        (QStringList{"E|10,0733", "F|19,8534"}));
    EXPECT_EQ(kyselynRivit("SELECT [Ale e], Loppusumma FROM Läheteotsikot"), QStringList{"1|11,4"});
}

// The euro figures of the costs of an everyday purchase (rows of one sign, so each part
// takes its percent of its own sum) add up to the whole's. X 20, 21 and 59 at 1,00 (1,24
// gross, 124,00 in all) at rate 0,5, customs typed as 3,00 in the currency (1,50 EUR) and
// freight as 1,00 (0,50 EUR); 20 and 21 arrive (50,84, 41 %). The back order takes its
// percent: customs 1,77 and freight 0,59, in euros its share at the rate, 0,89 and 0,30.
// The arrived part's amounts are 1,23 and 0,41, whose own euro figures 0,62 and 0,21 would
// make 1,51 and 0,51: it gets the rest of the whole's, 0,61 and 0,20, and shows them opened
// again. The back order arriving later brings each cost to its whole in both. At the rate
// 1 every euro figure is its amount, as before.
TEST_F(SyottotapaTest, TheEuroFiguresOfAnEverydayPurchasesCostsAddUpToTheWholes) {
    tuote("X", 0, 0, 30, 1);
    const struct {
        const char* kurssi;
        const char* saapunut; // freight | EUR | customs | EUR of the arrived part, then of the back order
        const char* jalki;
        const char* kaikki; // all arrived: sums of freight | customs | freight EUR | customs EUR
    } tapaukset[] = {
        {"0,5", "0,41|0,2|1,23|0,61", "0,59|0,3|1,77|0,89", "1|3|0,5|1,5"},
        {"", "0,41|0,41|1,23|1,23", "0,59|0,59|1,77|1,77", "1|3|1|3"},
    };
    frmOstotilaus& w = osto();
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kurssi);
        for (const char* maara : {"20", "21", "59"})
            rivi(w.grdTuoterivit, "X", maara);
        w.txtValuuttakurssi.SetFocus();
        h->type(w.txtValuuttakurssi, t.kurssi);
        soluun(w.grdRahti, 0, 2, "1");
        soluun(w.grdRahti, 1, 2, "3");
        const QString n = tallennaJaTyhjenna(w);
        avaa(w, n);
        kirjaa(w, {"20", "21", "0"});
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        const QString kulut = "SELECT [Rahti valuutassa], [Rahti e], [Tulli valuutassa], [Tulli e] "
                              "FROM Ostotilausotsikot WHERE Tilausnumero = '";
        EXPECT_EQ(kyselynRivit(kulut + n + "'").join(";"), t.saapunut);
        EXPECT_EQ(kyselynRivit(kulut + n + "/2'").join(";"), t.jalki);
        // Opened again, the arrived order shows its figures as stored.
        h->pick(w.mnuTiedostoTyhjennaLasku);
        h->onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) {
            v.datOstotilaukset.Recordset().FindFirst("Tilausnumero = '" + n + "'");
            h->click(v.cmdAvaaOstotilaus);
        });
        h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        h->pick(w.mnuAvaaSaapunutOstotilaus);
        const QStringList osat = QString(t.saapunut).split('|');
        EXPECT_EQ(gRahti(0, 3).toString(), rt::Format(luku(osat[1]), "0.00"));
        EXPECT_EQ(gRahti(1, 3).toString(), rt::Format(luku(osat[3]), "0.00"));
        h->pick(w.mnuTiedostoTyhjennaLasku);
        avaa(w, n + "/2");
        kirjaa(w, {"59"});
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        EXPECT_EQ(kyselynRivit("SELECT Sum([Rahti valuutassa]), Sum([Tulli valuutassa]), Sum([Rahti e]), "
                               "Sum([Tulli e]) FROM Ostotilausotsikot WHERE Tila = 'saapunut ostotilaus' "
                               "AND Tilausnumero IN ('" +
                               n + "', '" + n + "/2')"),
                  QStringList{t.kaikki});
        h->pick(w.mnuTiedostoTyhjennaLasku);
    }
}

// Freight typed as an amount on a purchase that mixes bought and returned rows is shared
// by the rows' size, as an amount discount is. P1 10 x 10,1234 and Q1 -4 x 25,5555 at rate
// 0,5 (125,53 and -126,75 gross, -1,22 together, 252,28 in size) with 5,00 freight typed in
// the currency and customs typed as 1,00 EUR (2,00 in the currency); the other costs 1 %, a
// percent, stay a percent of each part. P1 6 and Q1 -1 arrive first (75,32 and -31,69, size
// 107,01) and the back order (size 145,28) takes 2,88 of the freight and 1,15 of the
// customs; it arrives later. The parts of each amount add up to it and neither is more.
// The euro figures of each amount add up to its whole's too: the back order's is its share
// at the rate (1,15 x 0,5 = 0,58 of the customs), the arrived part's the rest (0,42, where
// its own share at the rate would be 0,43 and the two 1,01), and so they stay opened again.
// The arrived rows' prices carry their shares: the 2,12 + 0,85 of the first arrival by size
// (P1 75,32 / 107,01 of it, Q1 31,69 / 107,01 taken off its return) and its 0,44 by value,
// without VAT at the rate: P1 0,5 x 60,74 x (1 + 0,44 / 43,63 + 2,97 / 107,01) / 6 =
// 5,2532 and Q1 0,5 x 25,56 x (1 + 0,44 / 43,63 - 2,97 / 107,01) = 12,5542.
TEST_F(SyottotapaTest, CostsTypedAsAmountsOnBoughtAndReturnedRowsAreSharedByTheirSize) {
    tuote("P1", 0, 0, 30, 10.1234);
    tuote("Q1", 0, 0, 60, 25.5555);
    frmOstotilaus& w = osto();
    rivi(w.grdTuoterivit, "P1", "10");
    rivi(w.grdTuoterivit, "Q1", "-4");
    w.txtValuuttakurssi.SetFocus();
    h->type(w.txtValuuttakurssi, "0,5");
    soluun(w.grdRahti, 0, 2, "5");
    soluun(w.grdRahti, 1, 3, "1");
    soluun(w.grdRahti, 2, 1, "1");
    const QString n = tallennaJaTyhjenna(w);
    // Rows 0 to 3 of the freight block, in the currency | in euros.
    auto rahti = [] {
        QStringList t;
        for (int r = 0; r < 4; ++r)
            t << gRahti(r, 2).toString() + "|" + gRahti(r, 3).toString();
        return t.join(" ");
    };
    avaa(w, n);
    EXPECT_EQ(rahti(), "5,00|2,50 2,00|1,00 -0,01|-0,01 5,77|2,89");
    kirjaa(w, {"6", "-1"});
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString kulut = "SELECT [Rahti valuutassa], [Rahti e], [Tulli valuutassa], [Tulli e], "
                          "[Muut kustannukset valuutassa], [Lopullinen kokonaishinta valuutassa] "
                          "FROM Ostotilausotsikot WHERE Tilausnumero = '";
    const QString saapunut = kyselynRivit(kulut + n + "'").join(";"),
                  jalki = kyselynRivit(kulut + n + "/2'").join(";");
    EXPECT_EQ(saapunut, "2,12|1,06|0,85|0,42|0,44|47,04");
    EXPECT_EQ(jalki, "2,88|1,44|1,15|0,58|-0,45|-41,28");
    // Columns of each amount: freight and customs, in the currency and in euros.
    for (const auto& [sarake, summa] : {std::pair{0, 5.0}, {1, 2.5}, {2, 2.0}, {3, 1.0}}) {
        const double a = luku(saapunut.section('|', sarake, sarake)),
                     b = luku(jalki.section('|', sarake, sarake));
        EXPECT_DOUBLE_EQ(Syotto::KaksDes(a + b), summa) << sarake;
        EXPECT_TRUE(a >= 0 && a <= summa && b >= 0 && b <= summa) << a << " " << b;
    }
    const QString hinnat =
        "SELECT r.Tuotenumero, r.Määrä, r.[todellinen netto-a-hinta] FROM Ostotilausrivit r, "
        "Ostotilausotsikot o WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '";
    EXPECT_EQ(kyselynRivit(hinnat + n + "' ORDER BY r.Järjestys"),
              (QStringList{"P1|6|5,2532", "Q1|-1|12,5542"}));
    h->pick(w.mnuTiedostoTyhjennaLasku);
    h->onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) {
        v.datOstotilaukset.Recordset().FindFirst("Tilausnumero = '" + n + "'");
        h->click(v.cmdAvaaOstotilaus);
    });
    h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    h->pick(w.mnuAvaaSaapunutOstotilaus);
    EXPECT_EQ(rahti(), "2,12|1,06 0,85|0,42 0,44|0,22 47,04|23,52");

    // The back order opened again keeps its shares, and arrives with them.
    h->pick(w.mnuTiedostoTyhjennaLasku);
    avaa(w, n + "/2");
    EXPECT_EQ(rahti(), "2,88|1,44 1,15|0,58 -0,45|-0,23 -41,28|-20,64");
    kirjaa(w, {"4", "-3"});
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(kyselynRivit("SELECT Sum([Rahti valuutassa]), Sum([Tulli valuutassa]), Sum([Rahti e]), "
                           "Sum([Tulli e]) FROM Ostotilausotsikot WHERE Tila = 'saapunut ostotilaus'"),
              QStringList{"5|2|2,5|1"});
    EXPECT_EQ(kyselynRivit(hinnat + n + "/2' ORDER BY r.Järjestys"),
              (QStringList{"P1|4|5,2524", "Q1|-3|12,5521"}));
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, [Varastossa kpl], [Keskihinta varastossa] FROM Tuotteet "
                           "WHERE Tuotenumero IN ('P1', 'Q1') ORDER BY Tuotenumero"),
              (QStringList{"P1|10|5,2529", "Q1|-4|12,5526"}));
    // Recorded: no discount given, freight and customs amounts, other costs a percent.
    EXPECT_EQ(syottotapa(true, n), "-SS%");
}

} // namespace
