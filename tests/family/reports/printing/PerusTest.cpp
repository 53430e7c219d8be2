// The family's whole recordset report on the recording printer: its lists and format codes,
// page breaks, the sums row, closing lines and the company-name flag, and the same cases
// printed by the live report, which differs from it in five points only.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/printing/RsPaperillePerus.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

class Perus : public PerhetulosteTest {
  protected:
    void perus(db::Recordset& rs, QString otsikot, QString leveydet, QString muodot, const QString& loppu2 = {},
               bool ilmanYritysta = false) {
        EuroBasYht2::se_RsPaperillePerus(rs, "Lista", "", "", "", loppu2, "", otsikot, leveydet, muodot, "", 10, "",
                                         ilmanYritysta);
    }
    // One line step and the text height of the report font, in cm.
    static double hDq() { return print::printer().TextHeight("dq"); }
    static double askel() { return 1.1 * hDq(); }

    // The y (cm) of every row text "Rivi n" of a run over n rows on a page as tall as given.
    QList<QVariantList> rivit(int n) {
        QList<QVariantList> r;
        for (int i = 1; i <= n; ++i)
            r << QVariantList{QString("Rivi %1").arg(i), 1.0};
        return r;
    }
};

TEST_F(Perus, EmptyRecordsetPrintsNothingAndSaysNothing) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {});
    perus(rs, "", "", "");
    EXPECT_TRUE(laser->jobs().empty());
    EXPECT_FALSE(laser->jobOpen());
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Perus, HiddenColumnTakesNoRoomAndEmptyListsGetTheirDefaultsWrittenBack) {
    db::Recordset rs = taulu("A TEXT(5), B DOUBLE, C TEXT(5)", {{"a1", 7.0, "c1"}, {"a2", 7.0, "c2"}});
    perus(rs, "", "2;0;3", "v;0.00;v");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    for (const char* poissa : {"B", "7,00", "14,00"})
        EXPECT_FALSE(etsi(poissa)) << poissa;
    EXPECT_NEAR(vasenReuna(etsi("C")), 3.6, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("c1")), 3.6, 0.01);

    // Four fields on a page 19 cm wide: (19 - 1.5 - 4 x 0.1) / 4 = 4.275 each, written "4,28".
    db::Recordset nelja = taulu("A TEXT(5), B TEXT(5), C TEXT(5), D DOUBLE", {{"a", "b", "c", 1.0}}, "N");
    sivukoko(19, 27);
    QString otsikot, leveydet, muodot;
    EuroBasYht2::se_RsPaperillePerus(nelja, "Lista", "", "", "", "", "", otsikot, leveydet, muodot, "", 10, "");
    EXPECT_EQ(leveydet, "4,28;4,28;4,28;4,28;");
    EXPECT_EQ(muodot, "v;v;v;0.00;");
    EXPECT_NEAR(vasenReuna(etsi("b")), 1.5 + 4.28 + 0.1, 0.01);

    db::Recordset kaksi = taulu("Hinta DOUBLE, Nimi TEXT(5)", {{2.5, "x"}}, "K");
    QString l2 = "3;3;", m2;
    EuroBasYht2::se_RsPaperillePerus(kaksi, "Lista", "", "", "", "", "", otsikot, l2, m2, "", 10, "");
    EXPECT_EQ(m2, "0.00;v;");
}

struct Koodi {
    const char* koodi;
    QVariant a1, a2;   // two records; a third record is all Null
    const char* solu1; // the first record's cell
    const char* summa; // the sums row's cell, "" when the code does not sum
    bool oikealle;
};

TEST_F(Perus, FormatCodesGiveCellsSumsAndAlignments) {
    const Koodi tapaukset[] = {
        // The printed, rounded values are summed: 0,00 + 0,00, not 0,008.
        {"0.00", 0.004, 0.004, "0,00", "0,00", true},
        {".", 2, 3, "2", " 5", true},
        {"r", 1.256, 1, "1,26", "", true},
        {"y", 1.26, 1, "1,3", "", true},
        {"0.0", 0.04, 0.04, "0,0", "0,0", true},
        {"0", 2.4, 2.4, "2", "4", true},
        {"o", 1.5, 1, "1.5", "", true},
        {"v", 1.5, 1, "1.5", "", false},
        {"p", 1.5, 1, "1,5", "", false},
        // No code "0.00##" here: it is an unknown code, the value as plain text.
        {"0.00##", 1.23456, 1, "1.23456", "", false},
    };
    int n = 0;
    for (const Koodi& k : tapaukset) {
        SCOPED_TRACE(k.koodi);
        db::Recordset rs = taulu("Arvo DOUBLE, Nimi TEXT(20)", {{k.a1, "x"}, {QVariant(), QVariant()}, {k.a2, "y"}},
                                 QString("T%1").arg(n++));
        perus(rs, "Arvo;Nimi;", "3;4;", QString(k.koodi) + ";v;");
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        const print::Item* solu = etsi(k.solu1);
        ASSERT_TRUE(solu);
        if (k.oikealle)
            EXPECT_NEAR(oikeaReuna(solu), 4.5, 0.01);
        else
            EXPECT_NEAR(vasenReuna(solu), 1.5, 0.01);
        // The all-Null row prints nothing and takes one line step.
        const print::Item* x = etsi("x");
        const print::Item* y = etsi("y");
        ASSERT_TRUE(x && y);
        EXPECT_NEAR(cm(y->at.y()) - cm(x->at.y()), 2 * askel(), 0.01);
        if (*k.summa) {
            const print::Item* summa = etsiAlempaa(k.summa, cm(y->at.y()) + 0.1);
            ASSERT_TRUE(summa);
            EXPECT_NEAR(oikeaReuna(summa), 4.5, 0.01);
        } else {
            // Nothing but the row texts and the footer below the last row.
            for (const print::Item* t : tekstit(laser->lastJob(), 1))
                if (t->at.y() > y->at.y() + 10) EXPECT_TRUE(t->text.isEmpty() || t->text == "Sivu 1") << t->text.toStdString();
        }
    }
}

TEST_F(Perus, WideCellsAreCutAndMarksBecomeEurosInAEuroCompany) {
    db::Recordset rs = taulu("Arvo DOUBLE, Hinta TEXT(20)", {{123456789.5, "12 mk/kpl"}});
    Globaalit::gRahayksikko = "EURO";
    perus(rs, "", "1;4;", "0.00;v;");
    const print::Item* arvo = nullptr;
    for (const print::Item* t : tekstit(laser->lastJob(), 1))
        if (t->text.startsWith("1234") && cm(t->at.y()) > cm(etsi("Arvo")->at.y()) + 0.1) arvo = t;
    ASSERT_TRUE(arvo);
    EXPECT_NEAR(vasenReuna(arvo), 1.5, 0.01);
    EXPECT_LE(cm(arvo->widthTwips), 1.0);
    EXPECT_LT(arvo->text.size(), QString("123456789,50").size());
    EXPECT_TRUE(etsi("12 €"));
    EXPECT_FALSE(etsi("12 mk/kpl"));

    Globaalit::gRahayksikko = "mk";
    perus(rs, "", "1;4;", "0.00;v;");
    EXPECT_TRUE(etsi("12 mk/kpl"));
}

TEST_F(Perus, PageBreaksFollowTheWorkedExample) {
    // A first run on a tall page gives where the rows stand; then the page is made so that a
    // row ends 0.082 cm past the break limit (as a row at 25.2 does on a page of 28.5 cm with
    // a text height of 0.42), or 0.118 cm before it (a row at 25.0).
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", rivit(30));
    sivukoko(20, 60);
    perus(rs, "", "5;3;", "v;0.00;");
    const double y10 = cm(etsi("Rivi 10")->at.y());
    const double limitSpan = 2.5 + hDq();
    struct {
        double yli;     // the row's next line minus the break limit
        int viimeinen;  // the last row on page 1
    } tapaukset[] = {{0.082, 10}, {-0.118, 11}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.yli);
        sivukoko(20, y10 + askel() - t.yli + limitSpan);
        perus(rs, "", "5;3;", "v;0.00;");
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_TRUE(etsi(QString("Rivi %1").arg(t.viimeinen), 1));
        EXPECT_TRUE(etsi(QString("Rivi %1").arg(t.viimeinen + 1), 2));
        EXPECT_TRUE(etsi("Sivu 1", 1));
        EXPECT_TRUE(etsi("Lista", 2)); // the header again on the new page
    }
}

TEST_F(Perus, SumsWithoutRoomGoUnderTheNextPagesHeaderWithoutARule) {
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", rivit(12));
    sivukoko(20, 60);
    perus(rs, "", "5;3;", "v;0.00;");
    const int viivojaYhdella = int(viivat(laser->lastJob()).size());
    EXPECT_EQ(viivojaYhdella, 4); // two header rules, the rule over the sums, the footer's
    // The next line after the last row lies 1.5 text heights above the bottom margin.
    const double y12 = cm(etsi("Rivi 12")->at.y());
    sivukoko(20, y12 + askel() + 2.5 + 1.5 * hDq());
    perus(rs, "", "5;3;", "v;0.00;");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const print::Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Rivi 12", 1));
    const print::Item* summa = etsi("12,00", 2);
    ASSERT_TRUE(summa);
    const std::vector<const print::Item*> toinen = viivat(job, 2);
    ASSERT_EQ(toinen.size(), 3u); // the header's two rules and the footer's
    EXPECT_NEAR(cm(summa->at.y()), cm(toinen[1]->at.y()) + 0.2 * hDq(), 0.01);
}

TEST_F(Perus, OnlyTheSecondClosingLineFollowsOneLineUnderTheSums) {
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", {{"a", 1.0}, {"b", 2.0}});
    perus(rs, "", "5;3;", "v;0.00;", "Loppusana");
    const print::Item* summa = etsi("3,00");
    const print::Item* loppu = etsi("Loppusana");
    ASSERT_TRUE(summa && loppu);
    EXPECT_NEAR(cm(loppu->at.y()) - cm(summa->at.y()), askel(), 0.01);
    EXPECT_NEAR(vasenReuna(loppu), 1.5, 0.01);
}

TEST_F(Perus, CompanyNameOnEveryPageUnlessLeftOut) {
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", rivit(120));
    for (const bool ilman : {false, true}) {
        perus(rs, "", "5;3;", "v;0.00;", {}, ilman);
        const print::Recording& job = laser->lastJob();
        ASSERT_GE(job.pageCount(), 2);
        for (int s = 1; s <= job.pageCount(); ++s)
            EXPECT_EQ(etsi("Testi Oy", s) != nullptr, !ilman) << s;
    }
}

// ---- The same cases on the live report ----------------------------------------------------

class PerusJaElava : public Perus {
  protected:
    void SetUp() override {
        Perus::SetUp();
        // As the program starts every paper report.
        EuroBasYhteinen::tulostuksenAloitus() = [] { return EuroBasYht2::fe_AloitaTulostus(); };
    }
    QStringList elava(db::Recordset& rs, QString o, QString l, QString m, bool vaaka = false) {
        EuroBasYht2::se_RsPaperille(rs, "Lista", "Ala", "", "Loppu 1", "", "Loppu 3", o, l, m, "", 10, "", false,
                                    vaaka);
        return laser->jobs().empty() ? QStringList() : kuvaus(laser->lastJob());
    }
    QStringList perusKuvaus(db::Recordset& rs, QString o, QString l, QString m, bool ilman = false) {
        EuroBasYht2::se_RsPaperillePerus(rs, "Lista", "Ala", "", "Loppu 1", "", "Loppu 3", o, l, m, "", 10, "",
                                         ilman);
        return laser->jobs().empty() ? QStringList() : kuvaus(laser->lastJob());
    }
};

TEST_F(PerusJaElava, SameCasesPrintTheSameItems) {
    QList<QVariantList> r;
    for (int i = 1; i <= 90; ++i)
        r << QVariantList{QString("Rivi %1").arg(i), i * 1.25, i % 5 ? QVariant(i) : QVariant(), "12 mk", 0.004};
    db::Recordset rs = taulu("Nimi TEXT(20), Hinta DOUBLE, Kpl LONG, Yksikko TEXT(10), Pieni DOUBLE", r);
    Globaalit::gRahayksikko = "EURO";
    const struct {
        const char* otsikot;
        const char* leveydet;
        const char* muodot;
    } tapaukset[] = {
        {"Nimi;Hinta;*;;Pieni;", "4;3;2;3;2;", "v;0.00;.;o;0.0;"},
        {"", "3;0;-1;4;2,5;", "p;r;y;v;0;"},
        {"", "", ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.muodot);
        const QStringList a = elava(rs, t.otsikot, t.leveydet, t.muodot);
        const QStringList b = perusKuvaus(rs, t.otsikot, t.leveydet, t.muodot);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        ASSERT_GT(a.size(), 100);
        EXPECT_EQ(a, b);
    }
}

TEST_F(PerusJaElava, NeverTurnsThePaper) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {{"a"}});
    elava(rs, "", "", "", true);
    EXPECT_EQ(laser->lastJob().setup.orientation, print::vbPRORLandscape);
    print::printer().setOrientation(print::vbPRORPortrait);
    perusKuvaus(rs, "", "", "");
    EXPECT_EQ(laser->lastJob().setup.orientation, print::vbPRORPortrait);
}

TEST_F(PerusJaElava, SaysNothingOfAnEmptyRecordset) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {});
    h->expectMsgBox("Ei tulostettavia rivejä.");
    elava(rs, "", "", "");
    perusKuvaus(rs, "", "", "");
    EXPECT_EQ(h->shownBoxes().size(), 1);
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(PerusJaElava, HasNoCode000Hash) {
    db::Recordset rs = taulu("Arvo DOUBLE", {{1.23456}, {1.0}});
    QStringList a = elava(rs, "", "3;", "0.00##;");
    EXPECT_NEAR(oikeaReuna(etsi("1,2346")), 4.5, 0.01);
    EXPECT_TRUE(etsiAlempaa("2,23", cm(etsi("1,2346")->at.y()) + 0.1));
    perusKuvaus(rs, "", "3;", "0.00##;");
    EXPECT_NEAR(vasenReuna(etsi("1.23456")), 1.5, 0.01);
    EXPECT_FALSE(etsi("1,2346"));
    EXPECT_FALSE(etsi("2,23"));
}

TEST_F(PerusJaElava, FitsItsSumsRowLikeItsCells) {
    db::Recordset rs = taulu("Arvo DOUBLE", {{4444444.25}, {4444444.25}});
    elava(rs, "", "1;", "0.00;");
    const print::Item* koko = etsi("8888888,50");
    ASSERT_TRUE(koko); // whole, ending at the column's edge and reaching left of it
    EXPECT_NEAR(oikeaReuna(koko), 2.5, 0.01);
    EXPECT_LT(vasenReuna(koko), 1.5);
    perusKuvaus(rs, "", "1;", "0.00;");
    EXPECT_FALSE(etsi("8888888,50"));
    const print::Item* sovitettu = nullptr;
    for (const print::Item* t : tekstit(laser->lastJob(), 1))
        if (t->text.startsWith("888")) sovitettu = t;
    ASSERT_TRUE(sovitettu);
    EXPECT_NEAR(vasenReuna(sovitettu), 1.5, 0.01);
    EXPECT_LE(cm(sovitettu->widthTwips), 1.0);
}

TEST_F(PerusJaElava, MayLeaveTheCompanyNameOut) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {{"a"}});
    const QStringList a = elava(rs, "", "", "");
    EXPECT_TRUE(etsi("Testi Oy"));
    const QStringList b = perusKuvaus(rs, "", "", "", true);
    EXPECT_FALSE(etsi("Testi Oy"));
    EXPECT_EQ(a.size(), b.size() + 1);
}

} // namespace
