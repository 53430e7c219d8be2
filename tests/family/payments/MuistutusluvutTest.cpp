// Row and page figures of reminder and statement templates.
#include "ReskontraTestiapu.h"

#include "family/payments/Muistutusluvut.h"

using namespace reskontra;

namespace {

// Checks how many item rows a template holds on its first and following pages, how many rows are
// reserved besides the items, and how many pages result. Both inputs come from the fixture: pohja
// writes a template file, and rivit fills the global recordset gLomakeRivit, which must be set
// before an Alusta routine runs. The tests read the results from KoRsTulosta's globals, which can
// keep a value from an earlier call. Failures appear as entries in reports and not as exceptions.
class MuistutuslukuTesti : public ReskontraTest {
  protected:
    // A template of `rivit` lines, written as the ledger keeps its templates.
    QString pohja(const QStringList& rivit) {
        // The running number gives each template of a test its own file: pohja1.lom, pohja2.lom
        // and so on.
        const QString polku = company + "pohja" + QString::number(++m_pohjia) + ".lom";
        rt::writeLines(polku, rivit);
        return polku;
    }
    // gLomakeRivit with n item rows.
    void rivit(int n) {
        QList<QVariantList> r;
        for (int i = 0; i < n; ++i)
            r << QVariantList{i};
        // Each call uses a new table name, because one test calls this several times. With n = 0
        // the result is an open recordset without rows, which is not the same as having no
        // recordset.
        KoRsTulosta::gLomakeRivit = taulu("Nro LONG", r, "Rivit" + QString::number(++m_tauluja));
    }
    static QStringList toista(const QString& rivi, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << rivi;
        return out;
    }
    int m_pohjia = 0;
    int m_tauluja = 0;
};

TEST_F(MuistutuslukuTesti, PageFiguresOfTheTemplates) {
    // Only the ten marker lines count as rows, not the heading or @LOPPU. Without a block,
    // following pages hold as many rows as the first.
    const QStringList kymmenen = QStringList{"Maksumuistutus @PVM"} + toista("  @MUISTUTUSRIVI", 10) + QStringList{"@LOPPU"};
    // Statement: three row lines, then a block of 12 lines between two markers, which
    // holds one row line of its own (counted again on following pages).
    const QStringList tiliote = toista("@TILIOTERIVI", 3) + QStringList{"@000TILIOTERIVI"} +
                                toista("rivi", 11) + QStringList{"@TILIOTERIVI x", "@000TILIOTERIVI", "loppu"};
    // The expected page count is the first p where first + (p - 1) * following reaches rows +
    // reserved + 1 + 2 * (p - 1). For the statement with 30 rows, page 3 gives 4 + 2 * 16 = 36
    // against 37, and page 4 gives 52 against 39. Its 16 is the block's 12 lines plus all 4 row
    // lines.
    const struct {
        const char* nimi;
        bool muistutus;
        QStringList pohja;
        int rivit;
        int ensimmaisella, seuraavilla, lisarivit, sivuja;
    } tapaukset[] = {
        {"10 lines, 5 rows: 10 >= 5 + 4 + 1", true, kymmenen, 5, 10, 10, 4, 1},
        {"10 lines, 8 rows: 10 < 13, 20 >= 15", true, kymmenen, 8, 10, 10, 4, 2},
        {"statement with a row line inside its block: 4, 20, 36 short, 52 >= 39", false, tiliote, 30, 4, 16, 2, 4},
        {"a marker line is no row line", true, QStringList{"@000MUISTUTUSRIVI", "@MUISTUTUSRIVI", "@000MUISTUTUSRIVI"},
         0, 1, 2, 0, 1},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        rivit(t.rivit);
        const QString p = pohja(t.pohja);
        if (t.muistutus)
            KoRsTulosta::AlustaMuistutusLuvut(p);
        else
            KoRsTulosta::AlustaTilioteLuvut(p);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_EQ(KoRsTulosta::gRivejaEnsimmaisella, t.ensimmaisella);
        EXPECT_EQ(KoRsTulosta::gRivejaSeuraavilla, t.seuraavilla);
        // With no rows the reserved figure is not set, so it may still be an earlier case's value
        // and is not compared.
        if (t.rivit > 0) EXPECT_EQ(KoRsTulosta::gLisarivit, t.lisarivit);
        EXPECT_EQ(KoRsTulosta::gSivujaYhteensa, t.sivuja);
    }
}

TEST_F(MuistutuslukuTesti, TheStatementOfTheEdgeCaseListTakesFourPages) {
    // Three row lines and a block of 12 lines: following pages hold 15 rows.
    rivit(30);
    // Here the block has no row line of its own, so a following page holds 3 + 12 = 15. Three
    // pages give 3 + 2 * 15 = 33 against 37 needed; four give 48 against 39.
    KoRsTulosta::AlustaTilioteLuvut(pohja(toista("@TILIOTERIVI", 3) + QStringList{"@000TILIOTERIVI"} +
                                          toista("x", 12) + QStringList{"@000TILIOTERIVI"}));
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(KoRsTulosta::gRivejaSeuraavilla, 15);
    EXPECT_EQ(KoRsTulosta::gSivujaYhteensa, 4);
}

TEST_F(MuistutuslukuTesti, NoRowsLeavesTheReservedRowsAsTheyWere) {
    rivit(3);
    KoRsTulosta::AlustaTilioteLuvut(pohja(toista("@TILIOTERIVI", 10)));
    ASSERT_EQ(KoRsTulosta::gLisarivit, 2);
    rivit(0);
    // A reminder with rows would reserve 4, so the 2 found below can only be left from the
    // statement call.
    KoRsTulosta::AlustaMuistutusLuvut(pohja(toista("@MUISTUTUSRIVI", 10)));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(KoRsTulosta::gSivujaYhteensa, 1);
    EXPECT_EQ(KoRsTulosta::gLisarivit, 2);
}

TEST_F(MuistutuslukuTesti, FailuresEndThroughTheLoggerWithTheFiguresReached) {
    // Following pages of 2 rows never catch up with the 2 rows each page adds: the count
    // used to loop for ever.
    rivit(10);
    // The first page holds 1 row against 10 + 4 + 1 = 15 needed. Each further page adds 2 to both
    // sides, so the shortfall stays at 14.
    const QString ikuinen = pohja({"@MUISTUTUSRIVI", "@000MUISTUTUSRIVI", "x", "@000MUISTUTUSRIVI"});
    KoRsTulosta::AlustaMuistutusLuvut(ikuinen);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 288);
    EXPECT_EQ(reports[0].rutiini, "AlustaMuistutusLuvut");
    EXPECT_EQ(KoRsTulosta::gRivejaEnsimmaisella, 1);
    EXPECT_EQ(KoRsTulosta::gRivejaSeuraavilla, 2);
    EXPECT_EQ(KoRsTulosta::gLisarivit, 4);
    reports.clear();

    // The same template is fine when the first page takes all rows.
    rivit(0);
    KoRsTulosta::AlustaMuistutusLuvut(ikuinen);
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    const struct {
        const char* nimi;
        bool muistutus;
        bool pohjaOn;
        bool rivitOn;
        int koodi;
        const char* rutiini;
    } virheet[] = {
        {"missing template", true, false, true, 288, "AlustaMuistutusLuvut"},
        {"missing template", false, false, true, 286, "AlustaTilioteLuvut"},
        {"no recordset", false, true, false, 286, "AlustaTilioteLuvut"},
    };
    for (const auto& v : virheet) {
        SCOPED_TRACE(v.nimi);
        // Cleared in each round, so that the single report expected below belongs to this case.
        reports.clear();
        if (v.rivitOn)
            rivit(2);
        else
            KoRsTulosta::gLomakeRivit = db::Recordset();
        const QString p = v.pohjaOn ? pohja({"@TILIOTERIVI"}) : company + "puuttuu.lom";
        if (v.muistutus)
            KoRsTulosta::AlustaMuistutusLuvut(p);
        else
            KoRsTulosta::AlustaTilioteLuvut(p);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, v.koodi);
        EXPECT_EQ(reports[0].moduuli, "KoRsTulosta");
        EXPECT_EQ(reports[0].rutiini, v.rutiini);
    }
    reports.clear();
}

} // namespace
