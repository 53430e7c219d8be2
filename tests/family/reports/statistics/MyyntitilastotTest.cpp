// Sales by product, a seller's sales by product, and a seller's invoices and payments.
#include "family/reports/statistics/Tilastot.h"
#include "output/frmRuudulle.h"
#include "platform/os/FakeOs.h"
#include "tests/family/reports/statistics/TilastoFixture.h"

using namespace tilastotesti;

namespace {

class Myyntitilastot : public TilastoTest {
  protected:
    // The screen window's rows: the named columns, sorted.
    QList<QStringList> ruudulla(const QStringList& sarakkeet) {
        QList<QStringList> out;
        frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
        if (!ruutu) return out;
        db::Recordset rs = ruutu->datRuudulle.Recordset();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (const QString& s : sarakkeet) r << (rs.Fields(s).isNull() ? "-" : rs.Fields(s).text());
            out << r;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Myyntitilastot, SalesByProductTheThreeRoutinesSideBySide) {
    struct Tapaus {
        const char* nimi;
        void (*rutiini)();
        QList<QStringList> odotettu; // Koodi, Nimike, m kpl, veroton yht, veroll yht
    };
    // L2's header discount scales its rows by 135 / 150 in the first two; the third counts the
    // rows as stored. Only the first lists D4 (no card) and the rows without a product number.
    const QList<QStringList> kortilliset = {{"A1", "Kynä", "8", "102", "127,5"},
                                            {"B2", "Vihko", "1", "90", "111,6"},
                                            {"C3", "Kansio", "1", "8", "10"}};
    const Tapaus tapaukset[] = {
        {"MyyntiTuotteittain", &Tilasto::MyyntiTuotteittain,
         QList<QStringList>{{"-", "-", "1", "4", "5"}} + kortilliset + QList<QStringList>{{"D4", "-", "2", "36", "45"}}},
        {"MyyntiTuotteittainKortilliset", &Tilasto::MyyntiTuotteittainKortilliset, kortilliset},
        {"MyyntiTuotteittainSuoraan", &Tilasto::MyyntiTuotteittainSuoraan,
         {{"A1", "Kynä", "8", "110", "137,5"}, {"B2", "Vihko", "1", "90", "111,6"}, {"C3", "Kansio", "1", "8", "10"}}},
    };
    for (const Tapaus& t : tapaukset) {
        kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
        t.rutiini();
        ASSERT_TRUE(reports.isEmpty()) << t.nimi;
        EXPECT_EQ(ruudulla({"Koodi", "Nimike", "m kpl", "veroton yht", "veroll yht"}), t.odotettu) << t.nimi;
    }
}

TEST_F(Myyntitilastot, SalesByProductGroupPatternAndAnEmptyPeriodOnEveryOutput) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optTuoteryhma);
        h->type(w.txtTuoteryhma, "10*");
        h->click(w.optLeikepoydalle);
    });
    Tilasto::MyyntiTuotteittainSuoraan();
    ASSERT_TRUE(reports.isEmpty());
    const QStringList rivit = fake.clipboard.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rivit.size(), 2); // groups 10A and 10b, not 20
    EXPECT_TRUE(rivit[0].startsWith("A1\t10A\tKynä\t8\t"));
    EXPECT_FALSE(Tilasto::tilastokanta().hasTable("zzTilasto"));

    // An empty period: every output reports it, and only the screen keeps its tables.
    for (auto valinta : {&frmTilastokysely::optRuudulle, &frmTilastokysely::optKirjoittimelle,
                         &frmTilastokysely::optLevylle, &frmTilastokysely::optLeikepoydalle}) {
        kysy("1.1.2030", "31.1.2030", [this, valinta](frmTilastokysely& w) { h->click(w.*valinta); });
        h->expectMsgBox("Ei tulostettavia rivejä.");
        Tilasto::MyyntiTuotteittain();
        EXPECT_TRUE(h->pendingExpectations().isEmpty());
    }
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Myyntitilastot, SellersSalesByProductForEverySellerOnPaper) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optKirjoittimelle); });
    Tilasto::MyyjanMyyntiTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    // One printout per seller with sales: Liisa, Matti (any letter case, one group) and
    // O'Brien; none for the invoice without a seller, no message for anyone.
    QStringList osapuolet;
    for (const print::Recording& job : laser->jobs())
        for (const print::Item* t : job.texts())
            if (t->text.startsWith("Myyjä: ")) osapuolet << t->text.toLower();
    osapuolet.removeDuplicates();
    osapuolet.sort();
    EXPECT_EQ(osapuolet, (QStringList{"myyjä: liisa", "myyjä: matti", "myyjä: o'brien"}));
    EXPECT_EQ(viestit(), QStringList());
}

TEST_F(Myyntitilastot, SellersSalesByProductSpreadsTheInvoiceTotalAndCountsGrossCosts) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optYksiMyyja);
        h->type(w.txtMyyja, "MA*");
        h->click(w.optRuudulle);
    });
    Tilasto::MyyjanMyyntiTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(forms::loadedInstance<frmRuudulle>()->Caption(), "Myyjä ma*");
    // Koodi, Ostohinta, m kpl, veroton yht, kate yht: L2's rows lowered by 0.9, B2 bought at
    // 124 with 24 % counts 100; D4 has no card, so no purchase price and no margin.
    EXPECT_EQ(ruudulla({"Koodi", "Ostohinta", "m kpl", "veroton yht", "kate yht"}),
              (QList<QStringList>{{"A1", "8", "5", "72", "32"}, {"B2", "100", "1", "90", "-10"}, {"D4", "-", "2", "36", "-"}}));
}

TEST_F(Myyntitilastot, AnInvoiceWhoseRowsTotalZeroIsRoundedToCentsToo) {
    // A sale and its credit on one invoice: the rows total 0, so the factor is 1 and the
    // amounts only come out rounded to cents.
    lasku("L8", "8", "12.1.2024", "100", "Zeta", 0, 0);
    rivi("L8", "A1", "10A", 1, 7.004, 25, 8.755);
    rivi("L8", "B2", "10b", -1, -7.004, 25, -8.755);
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optYksiMyyja);
        h->type(w.txtMyyja, "Zeta");
        h->click(w.optRuudulle);
    });
    Tilasto::MyyjanMyyntiTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(ruudulla({"Koodi", "veroton yht"}), (QList<QStringList>{{"A1", "7"}, {"B2", "-7"}}));
}

TEST_F(Myyntitilastot, AnInvoiceWhoseRowsTotalIsEmptyKeepsItsAmountsAsTheyAre) {
    // A discounted invoice whose rows carry no gross amount: there is nothing to spread the
    // final total over, so its rows are neither scaled nor rounded.
    lasku("L12", "12", "6.5.2024", "100", "Matti", 1, 50);
    rivi("L12", "A1", "10A", 1, 7.004, 25, 8.755);
    rivi("L12", "B2", "10b", 2, 3.333, 25, 4.166);
    kanta.Execute("UPDATE Tuoterivit SET [brutto mk] = NULL WHERE Laskuntunniste = 'L12'");

    kysy("1.5.2024", "31.5.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    Tilasto::MyyntiTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(ruudulla({"Koodi", "m kpl", "veroton yht", "vero", "veroll yht"}),
              (QList<QStringList>{{"A1", "1", "7,004", "1,751", "-"}, {"B2", "2", "3,333", "0,833", "-"}}));
}

TEST_F(Myyntitilastot, SpreadRoundsEachRowToCentsAndLeavesRowsWithoutAHeader) {
    // March only. L9: a discount of 1 on 37,20, spread as 36,2 / 37,2 over three equal rows,
    // each rounded on its own (the rows then total 36,21). L10: rows without a header keep
    // their amounts unrounded. L11: a discount with a final total of 0 keeps the factor 1,
    // so its amounts are only rounded to cents, a half cent up as the decimal form shows it
    // (4,005 and 1,115 lie a hair below the half in binary), and an empty amount becomes 0.
    lasku("L9", "9", "2.3.2024", "100", "Matti", 1, 36.2);
    for (int i = 0; i < 3; ++i) rivi("L9", "A1", "10A", 1, 10, 24, 12.4);
    lasku("L10", "10", "3.3.2024", "100", "Matti", 0, 0);
    kanta.Execute("DELETE FROM Laskuotsikot WHERE Laskuntunniste = 'L10'");
    rivi("L10", "B2", "10b", 1, 3.333, 24, 4.133);
    lasku("L11", "11", "4.3.2024", "100", "Matti", 5, 0);
    rivi("L11", "C3", "20", 1, 4.005, 25, 5.005);
    rivi("L11", "C3", "20", 1, 1.115, 0, 1.115);
    kanta.Execute("UPDATE Tuoterivit SET [yhteensä mk] = NULL WHERE Laskuntunniste = 'L11' AND [netto mk] < 2");

    kysy("1.3.2024", "31.3.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    Tilasto::MyyntiTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(ruudulla({"Koodi", "m kpl", "yhteensä", "veroton yht", "vero", "veroll yht"}),
              (QList<QStringList>{{"A1", "3", "29,19", "29,19", "7,02", "36,21"},
                                  {"B2", "1", "3,333", "3,333", "0,8", "4,133"},
                                  {"C3", "2", "4,01", "5,13", "1", "6,13"}}));
}

TEST_F(Myyntitilastot, CopyAndSpreadAreOneTransaction) {
    db::Database& k = Tilasto::tilastokanta();
    const qint64 ennen = db::commitCount(k.path());
    Tilasto::se_KopioiJaLevita({QDate(2024, 1, 1), QDate(2024, 1, 31)}, "zzRivit", "zzOtsikot", {"netto mk"}, false);
    EXPECT_EQ(db::commitCount(k.path()) - ennen, 1);
    // L2's rows lowered by 135 / 150; L3's final total of 0 keeps the factor 1.
    EXPECT_EQ(tulos("SELECT Laskuntunniste, [netto mk] FROM zzRivit WHERE Laskuntunniste IN ('L2', 'L3')"),
              (QList<QStringList>{{"L2", "72"}, {"L2", "36"}, {"L3", "8"}, {"L3", "4"}}));
    EXPECT_FALSE(k.hasTable("zzKertoimet"));
}

TEST_F(Myyntitilastot, SellersInvoicesAndPayments) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optYksiMyyja);
        h->type(w.txtMyyja, "MATTI");
        h->click(w.optRuudulle);
    });
    Tilasto::MyyjanMyyntiLaskuittain();
    ASSERT_TRUE(reports.isEmpty());
    // L1, L2 and L4 are Matti's in three spellings; each has its VAT breakdown row.
    EXPECT_EQ(ruudulla({"Laskunnumero", "Yhteensä: peruste"}),
              (QList<QStringList>{{"1", "120"}, {"2", "120"}, {"4", "-30"}}));

    // The payments list compares the seller as typed: "*" is no pattern there.
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optYksiMyyja);
        h->type(w.txtMyyja, "Ma*");
        h->click(w.optRuudulle);
    });
    Tilasto::SuorituksetMyyjittain();
    EXPECT_EQ(forms::loadedInstance<frmRuudulle>(), nullptr);
    EXPECT_EQ(viestit(), QStringList());

    // Every seller: the list ends with the last seller who had payments in the period; an
    // empty payment date is never listed, nor one outside the period. The window keeps the
    // last run's answers, so the user picks every seller again.
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optKaikkiMyyjat);
        h->click(w.optRuudulle);
    });
    Tilasto::SuorituksetMyyjittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(ruudulla({"Laskunnumero", "Viimeisin suorituspäivä"}), (QList<QStringList>{{"3", "20.1.2024"}}));

    // A typed date that is no date ends the payments loop in the entry's logger.
    kysy("ei pvm", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    Tilasto::SuorituksetMyyjittain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().koodi, 4097);
    EXPECT_EQ(reports.first().rutiini, "SuorituksetMyyjittain");
}

} // namespace
