// The customer statistics over the shared invoice fixture.
#include "family/reports/statistics/Tilastot.h"
#include "output/frmRuudulle.h"
#include "platform/os/FakeOs.h"
#include "tests/family/reports/statistics/TilastoFixture.h"

#include <QRegularExpression>

#include <algorithm>

using namespace tilastotesti;

namespace {

class Asiakastilastot : public TilastoTest {};

// asiakasnumero, nimi, veroton, verollinen, kate, avoinna, erääntynyt
const QStringList kAalto = {"100", "Aalto", "90", "111,6", "-10", "125", "105"};
const QStringList kBerg = {"150ab", "Berg", "120", "150", "40", "135", "0"};
const QStringList kCedergren = {"199", "Cedergren", "12", "15", "-", "30", "0"};
const QStringList kDahl = {"99", "Dahl", "10", "12,5", "2", "0", "0"};
const QStringList kEka = {"1000", "Eka", "20", "25", "4", "0", "0"};

TEST_F(Asiakastilastot, SummaryOpenAndOverdueAmountsRangeSortAndCut) {
    struct Tapaus {
        const char* nimi;
        std::function<void(frmTilastokysely&)> valinnat;
        QList<QStringList> odotettu;
        // How many leading rows the sort puts in a fixed place; the rows after them tie on
        // the sort key, and the database may return ties in any order.
        int kiinteat = -1; // all
    };
    const std::vector<Tapaus> tapaukset = {
        // Open: states 1, 2 and 7 with something left, whatever their date; overdue: due
        // before the reference date (not on it, not without a due date).
        {"by name", [](frmTilastokysely&) {}, {kAalto, kBerg, kCedergren, kDahl, kEka}},
        {"range 100-199 with 150ab",
         [this](frmTilastokysely& w) {
             h->click(w.optAsnoVali);
             h->type(w.txtAsnoAla, "100");
             h->type(w.txtAsnoYla, "199");
         },
         {kAalto, kBerg, kCedergren}},
        // The cut applies to the sorted rows.
        {"two largest buyers",
         [this](frmTilastokysely& w) {
             h->click(w.optOstos);
             h->click(w.optAsiakasta);
             h->type(w.txtAsiakasta, "2,7");
         },
         {kBerg, kAalto}},
        {"overdue first, one page",
         [this](frmTilastokysely& w) {
             h->click(w.optEraantynyt);
             h->click(w.optSivua);
             h->type(w.txtSivua, "1");
         },
         {kAalto, kBerg, kCedergren, kDahl, kEka},
         1}, // the other four tie at 0 overdue
    };
    for (const Tapaus& t : tapaukset) {
        // Each case from a fresh window: it keeps the last answers otherwise.
        if (frmTilastokysely* vanha = forms::loadedInstance<frmTilastokysely>()) vanha->Unload();
        kysy("1.1.2024", "31.1.2024", [this, &t](frmTilastokysely& w) {
            h->type(w.txtEraantynytPvm, "15.1.2024");
            h->click(w.optRuudulle);
            t.valinnat(w);
        });
        Tilasto::Asiakasyhteenveto();
        ASSERT_TRUE(reports.isEmpty()) << t.nimi << reports.first().virhe << " " << reports.first().rutiini.toStdString();
        frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
        ASSERT_NE(ruutu, nullptr) << t.nimi;
        QList<QStringList> rivit;
        db::Recordset rs = ruutu->datRuudulle.Recordset();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) r << (rs.Fields(i).isNull() ? "-" : rs.Fields(i).text());
            rivit << r;
        }
        if (t.kiinteat < 0) {
            EXPECT_EQ(rivit, t.odotettu) << t.nimi;
        } else {
            EXPECT_EQ(rivit.mid(0, t.kiinteat), t.odotettu.mid(0, t.kiinteat)) << t.nimi;
            QList<QStringList> loput = rivit.mid(t.kiinteat), odotetutLoput = t.odotettu.mid(t.kiinteat);
            std::sort(loput.begin(), loput.end());
            std::sort(odotetutLoput.begin(), odotetutLoput.end());
            EXPECT_EQ(loput, odotetutLoput) << t.nimi;
        }
    }
}

TEST_F(Asiakastilastot, SummaryEndsInTheLoggerOnADueDateThatIsNoDate) {
    reskontra("L1", "1", "100", "ei pvm", 1, QVariant(), QVariant());
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtEraantynytPvm, "15.1.2024");
        h->click(w.optKirjoittimelle);
    });
    Tilasto::Asiakasyhteenveto();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().koodi, 4031);
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Asiakastilastot, SummaryOnPaperAndAnEmptyPeriod) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtEraantynytPvm, "15.1.2024");
        h->click(w.optKirjoittimelle);
    });
    Tilasto::Asiakasyhteenveto();
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_NE(etsi("Asiakasyhteenveto"), nullptr);
    EXPECT_NE(etsi("Erääntymispäivä: 15.1.2024"), nullptr);
    EXPECT_NE(viimeinen("252,00"), nullptr); // the net sales' sum
    EXPECT_FALSE(Tilasto::tilastokanta().hasTable("zzTilasto3"));

    kysy("1.1.2025", "31.1.2025", [this](frmTilastokysely& w) {
        h->type(w.txtEraantynytPvm, "15.1.2025");
        h->click(w.optKirjoittimelle);
    });
    h->expectMsgBox("Ei tulostettavia rivejä.");
    Tilasto::Asiakasyhteenveto();
    EXPECT_EQ(laser->jobs().size(), 1u);
}

TEST_F(Asiakastilastot, CustomersPurchasesAndMarginByProduct) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtAsno, "100");
        h->click(w.optRuudulle);
    });
    Tilasto::AsiakkaanOstotTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    // Koodi, Ryhmä, Nimike, ost kpl, .., veroton yht, .., veroll yht: the credit on L4 nets A1
    // to 0; "1000" and L5 (outside the period) are not counted.
    QList<QStringList> rivit = tulos(
        "SELECT zTuotenumero, zMääräYht, zNettoYht, zBruttoYht FROM zzTilasto ORDER BY zTuotenumero");
    EXPECT_EQ(rivit, (QList<QStringList>{{"A1", "0", "0", "0"}, {"B2", "1", "90", "111,6"}}));

    // The margin with a group chosen names only the group.
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtAsno, "150ab");
        h->click(w.optTuoteryhma);
        h->type(w.txtTuoteryhma, "10*");
        h->click(w.optKirjoittimelle);
    });
    Tilasto::AsiakkaanKateTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_NE(etsi("Tuoteryhmä: 10*"), nullptr);
    for (const print::Item* teksti : laser->lastJob().texts())
        EXPECT_FALSE(teksti->text.contains("Asiakas:"));
    EXPECT_NE(etsi("Keskikate: 50 %"), nullptr); // 80 net, cost 5 x 8
}

TEST_F(Asiakastilastot, ProductsSalesByCustomerAndRecentPurchases) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optTuote);
        h->type(w.txtTuotenumero, "A*");
        h->click(w.optRuudulle);
    });
    Tilasto::TuotteenMyyntiAsiakkaittain();
    ASSERT_TRUE(reports.isEmpty());
    // asno, as nimi, ost kpl, veroton k-hinta (empty for quantity 0), veroton yht, veroll yht
    QList<QStringList> rivit = tulos("SELECT * FROM zzTilasto2 ORDER BY asno");
    EXPECT_EQ(rivit, (QList<QStringList>{{"100", "Aalto", "0", "-", "0", "0"},
                                         {"1000", "Eka", "2", "10", "20", "25"},
                                         {"150ab", "Berg", "5", "16", "80", "100"},
                                         {"99", "Dahl", "1", "10", "10", "12,5"}}));

    // Recent purchases: newest first, the same date by the invoice number's numeric part,
    // captions in euros on the screen.
    Globaalit::gRahayksikko = "EURO";
    lasku("L8", "10", "15.1.2024", "199", "Matti", 0, 1);
    rivi("L8", "A1", "10A", 1, 1, 0, 1);
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtAsno, "199");
        h->click(w.optRuudulle);
    });
    Tilasto::AsiakkaanViimeaikaisetOstot();
    ASSERT_TRUE(reports.isEmpty());
    frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
    ASSERT_NE(ruutu, nullptr);
    db::Recordset rs = ruutu->datRuudulle.Recordset();
    QStringList numerot;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) numerot << rs.Fields("Laskunnumero").text();
    EXPECT_EQ(numerot, (QStringList{"123K", "123K", "10"}));
    EXPECT_EQ(ruutu->grdRuudulle.Columns(17).Caption(), "brutto euro");
    EXPECT_FALSE(ruutu->grdRuudulle.Columns(9).Visible());
}

// "At most so many pages": the recent purchases stop on the last page allowed, which has its
// footer, without the sums; the whole part of the typed count counts. Printed without the
// limit afterwards, the same list runs on to its sums, so the limit did not outlive its run.
TEST_F(Asiakastilastot, RecentPurchasesPrintAtMostTheTypedNumberOfPages) {
    kanta.BeginTrans();
    for (int i = 0; i < 120; ++i) {
        const QString tunniste = QStringLiteral("M%1").arg(i);
        lasku(tunniste, QString::number(200 + i), QStringLiteral("%1.1.2024").arg(1 + i % 28), "199", "Matti", 0, 10);
        rivi(tunniste, "A1", "10A", 1, 8, 25, 10);
    }
    kanta.CommitTrans();
    // The gross column's sum: the 120 rows and the fixture's two rows of customer 199.
    const auto summa = [this] {
        for (const print::Item* t : laser->lastJob().texts())
            if (QString(t->text).remove(QRegularExpression("\\s")) == "1215,00") return t;
        return static_cast<const print::Item*>(nullptr);
    };
    struct Tapaus {
        const char* sivua;
        int sivuja;
    };
    for (const Tapaus& c : {Tapaus{"2", 2}, Tapaus{"1,7", 1}}) {
        SCOPED_TRACE(c.sivua);
        kysy("1.1.2024", "31.1.2024", [this, &c](frmTilastokysely& w) {
            h->type(w.txtAsno, "199");
            h->click(w.optEnintaan);
            h->type(w.txtSivua, c.sivua);
        });
        Tilasto::AsiakkaanViimeaikaisetOstot();
        ASSERT_TRUE(reports.isEmpty());
        EXPECT_EQ(laser->lastJob().pageCount(), c.sivuja);
        EXPECT_NE(etsi(QStringLiteral("Sivu %1").arg(c.sivuja), c.sivuja), nullptr);
        EXPECT_EQ(summa(), nullptr);
    }
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->type(w.txtAsno, "199");
        h->click(w.optKirjoittimelle);
    });
    Tilasto::AsiakkaanViimeaikaisetOstot();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_GT(laser->lastJob().pageCount(), 2);
    EXPECT_NE(summa(), nullptr);
}

// One question window serves every statistic: one without a caption of its own shows the
// plain caption, not the one of the statistic before it.
TEST_F(Asiakastilastot, QuestionWindowShowsTheStatisticsOwnCaptionOrThePlainOne) {
    h->onModal<frmTilastokysely>([this](frmTilastokysely& w) { h->click(w.cmdPeruuta); });
    Tilasto::KatelaskelmaTuotteittain();
    Tilasto::Asiakasyhteenveto();
    EXPECT_EQ(h->shownBoxes(), (QStringList{"Katelaskelma tuotteittain | frmTilastokysely",
                                            "Tilasto | frmTilastokysely"}));
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
