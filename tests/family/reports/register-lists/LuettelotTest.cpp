// The register list engine on the recording printer: columns, sums, titles, page breaks, and
// a failing part that ends the one job once.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/register-lists/Luettelot.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

class Luettelot : public PerhetulosteTest {
  protected:
    void lista(const QString& laji, db::Recordset& rs, const QStringList& o, const QList<double>& l,
               const QList<bool>& oik, const QList<bool>& s, const QString& ikkuna = {}) {
        KoRsTulosta::LuetteloPaperille(laji, rs, o, l, oik, s, 0.2, 1.2, 1.0, ikkuna);
    }
    static double hDq() { return print::printer().TextHeight("dq"); }
};

// A printer that fails when it is asked to print a text beginning with `kohta`.
class ViallinenTulostin : public print::RecordingBackend {
  public:
    explicit ViallinenTulostin(QString kohta) : m_kohta(std::move(kohta)) {}
    void draw(const print::Item& item) override {
        if (item.kind == print::ItemKind::Text && item.text.startsWith(m_kohta))
            korvio::raise(korvio::err::PathFileAccessError);
        RecordingBackend::draw(item);
    }

  private:
    QString m_kohta;
};

TEST_F(Luettelot, ColumnsValuesAndSums) {
    db::Recordset rs = taulu("Nimi TEXT(40), Hinta DOUBLE, Piilo DOUBLE, Kpl DOUBLE",
                             {{"Ruuvi", 1.005, 5.0, 2.0},
                              {"Hyvin pitkä nimike, joka ei mahdu", 2.5, 5.0, 123456789012.891},
                              {QVariant(), QVariant(), QVariant(), 3.0}});
    lista("hinnasto", rs, {"Nimike", "Hinta", "Piilo", "Määrä"}, {3, 2, 0, 2}, {false, true, false, true},
          {false, true, true, false});
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(etsi("Hinnasto")->font.size, 14);
    EXPECT_TRUE(etsi("Hinnasto")->font.bold);
    // Right-aligned titles and values end at the column's edge: 1 + 3 + 0.2 + 2 = 6.2.
    EXPECT_NEAR(oikeaReuna(etsi("Hinta")), 6.2, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("1,01")), 6.2, 0.001);
    // The hidden column takes no room and no gap: "Määrä" ends at 6.4 + 2.
    EXPECT_NEAR(oikeaReuna(etsi("Määrä")), 8.4, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("3")), 8.4, 0.001);
    EXPECT_FALSE(etsi("Piilo"));
    // Values wider than their columns are cut from the end and start at the column's edge,
    // in a right-aligned column too.
    for (const auto& [alku, x] : std::vector<std::pair<QString, double>>{{"12345", 6.4}, {"Hyvin", 1.0}}) {
        const print::Item* leikattu = nullptr;
        for (const print::Item* t : tekstit(job, 1))
            if (t->text.startsWith(alku)) leikattu = t;
        ASSERT_TRUE(leikattu) << alku.toStdString();
        EXPECT_NEAR(vasenReuna(leikattu), x, 0.001);
        EXPECT_LE(cm(leikattu->widthTwips), x == 1.0 ? 3 : 2);
    }
    // Sums: the prices rounded to cents, Null adding nothing; the hidden column's sum is not
    // printed, the unsummed one has none.
    EXPECT_NEAR(oikeaReuna(etsi("3,51")), 6.2, 0.001);
    EXPECT_FALSE(etsi("10,00"));
    EXPECT_FALSE(etsi("5,00"));
    EXPECT_TRUE(etsi("Testi Oy"));
    EXPECT_TRUE(etsi("Sivu 1"));
}

TEST_F(Luettelot, TitlesByKind) {
    db::Recordset rs = taulu("A TEXT(10), B TEXT(10), C TEXT(10), D TEXT(10), E TEXT(10), F TEXT(10), "
                             "G DOUBLE, H TEXT(10), I TEXT(10), J TEXT(10), K DOUBLE, L DOUBLE",
                             {{"a", "", "", "", "", "", 6.0, "", "", "", 10.0, 11.0},
                              {"b", "", "", "", "", "", 6.0, "", "", "", 10.0, 11.0}});
    const QList<double> l = {1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 2};
    const QList<bool> s = {false, false, false, false, false, false, true, false, false, false, true, true};
    const struct {
        const char* laji;
        const char* otsikko; // "" none
        bool summat6ja10;
    } tapaukset[] = {
        {"hinnasto", "Hinnasto", true},
        {"osoitteet", "Osoiteluettelo", true},
        {"as.myyntitilasto", "Asiakaskohtainen myyntitilasto", true},
        {"tuot.myyntitilasto", "Tuotekohtainen myyntitilasto", true},
        {"kaikki", "Reskontratapahtumien luettelo", true},
        {"erääntyneet", "Erääntyneet laskut", true},
        {"KTLtuplat", "Reskontraan kirjaamattomat, syy: sama viite esiintyi useammin kuin kerran", true},
        {"suoritukset", "Suoritukset ikkunasta", true},
        {"myöhäiset", "Suoritukset ikkunasta", false},
        {"mymaasjakso", "Suoritukset ikkunasta", false},
        {"avoimet", "", true},
        {"Hinnasto", "", true}, // the kinds are told apart with letter case
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.laji);
        lista(QString::fromUtf8(t.laji), rs, {}, l, {}, s, "Suoritukset ikkunasta");
        const std::vector<const print::Item*> sivu = tekstit(laser->lastJob(), 1);
        const print::Item* eka = sivu.front();
        if (*t.otsikko) {
            EXPECT_EQ(eka->text, QString::fromUtf8(t.otsikko));
            EXPECT_EQ(eka->font.size, 14);
        } else {
            EXPECT_EQ(eka->font.size, 10); // the company line comes first, two lines down
        }
        EXPECT_TRUE(etsi("Testi Oy"));
        // Two rows: the sums are twice the values.
        EXPECT_EQ(bool(etsi("12,00")), t.summat6ja10);
        EXPECT_EQ(bool(etsi("20,00")), t.summat6ja10);
        EXPECT_TRUE(etsi("22,00"));
    }
}

TEST_F(Luettelot, PrintDateOfTheCompany) {
    db::Recordset rs = taulu("A TEXT(10)", {{"a"}});
    rt::writeLines(company + "tulpvm.oma", {"chkTulostetaan = 1", "txtTulostuspaiva = 5.3.2004"});
    lista("osoitteet", rs, {"A"}, {2}, {}, {});
    EXPECT_NEAR(oikeaReuna(etsi("5.3.2004")), 19, 0.001);
    rt::writeLines(company + "tulpvm.oma", {"chkTulostetaan = 0", "txtTulostuspaiva = 5.3.2004"});
    lista("osoitteet", rs, {"A"}, {2}, {}, {});
    EXPECT_FALSE(etsi("5.3.2004"));
}

TEST_F(Luettelot, PageBreaksAndSumsUnderAFreshHeading) {
    QList<QVariantList> r;
    for (int i = 1; i <= 60; ++i)
        r << QVariantList{QString("r%1").arg(i), 1.0};
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE", r);
    lista("hinnasto", rs, {"A", "B"}, {2, 2}, {false, true}, {false, true});
    const print::Recording& job = laser->lastJob();
    ASSERT_GE(job.pageCount(), 2);
    // The footer rule 2.5 cm above the bottom; no row line reaches the bottom margin.
    const double pohja = print::printer().ScaleHeight();
    for (const print::Item* v : viivat(job, 1))
        if (v->at.y() > 567 * 20) EXPECT_NEAR(cm(v->at.y()), pohja - 2.5, 0.001);
    for (const print::Item* t : tekstit(job, 1))
        if (t->text.startsWith("r")) EXPECT_LE(cm(t->at.y()), pohja - 2.5 - hDq() + 1e-6);
    EXPECT_TRUE(etsi("Hinnasto", 2));
    EXPECT_TRUE(etsi("60,00", job.pageCount()));
    // A last row that leaves fewer than two line heights: the sums on a new page, straight
    // under the column titles of a fresh heading.
    const double yb = cm(etsi("r1")->at.y());
    db::Recordset kaksi = taulu("A TEXT(10), B DOUBLE", {{"r1", 1.0}, {"r2", 2.0}}, "U");
    sivukoko(20, yb + 2 * 1.2 * hDq() + 2.5 + 1.5 * hDq());
    lista("hinnasto", kaksi, {"A", "B"}, {2, 2}, {false, true}, {false, true});
    const print::Recording& uusi = laser->lastJob();
    ASSERT_EQ(uusi.pageCount(), 2);
    const std::vector<const print::Item*> v = viivat(uusi, 2);
    ASSERT_GE(v.size(), 2u);
    EXPECT_NEAR(cm(etsi("3,00", 2)->at.y()), cm(v[1]->at.y()) + 0.2 * hDq(), 0.001);
}

TEST_F(Luettelot, EmptyListSaysSoAndStartsNoJob) {
    db::Recordset rs = taulu("A TEXT(10)", {});
    h->expectMsgBox("Ei tulostettavaa.");
    lista("osoitteet", rs, {"A"}, {2}, {}, {});
    EXPECT_TRUE(laser->jobs().empty());
    EXPECT_FALSE(print::printer().jobOpen());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Luettelot, AFailingPartEndsTheOneJobOnce) {
    QList<QVariantList> r;
    for (int i = 1; i <= 60; ++i)
        r << QVariantList{QString("r%1").arg(i)};
    db::Recordset rs = taulu("A TEXT(10)", r);
    auto viallinen = std::make_shared<ViallinenTulostin>("Sivu");
    {
        print::Redirect ohjaus(viallinen);
        // The footer of the first page fails: the list stops there, with one report.
        lista("osoitteet", rs, {"A"}, {2}, {}, {});
        EXPECT_FALSE(print::printer().jobOpen());
    }
    ASSERT_EQ(reports.size(), 1) << raportit();
    EXPECT_EQ(reports[0].koodi, 305);
    EXPECT_EQ(reports[0].moduuli, "KoRsTulosta");
    EXPECT_EQ(reports[0].rutiini, "LuetteloPaperille");
    ASSERT_EQ(viallinen->jobs().size(), 1u); // no stray second job
    EXPECT_EQ(viallinen->jobs()[0].pageCount(), 1);
    // The footer on its own reports under its own name and ends the job.
    reports.clear();
    auto toinen = std::make_shared<ViallinenTulostin>("Sivu");
    print::Redirect ohjaus(toinen);
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    print::printer().Print("alku");
    KoRsTulosta::TulostaFooter(1);
    EXPECT_FALSE(print::printer().jobOpen());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 294);
    EXPECT_EQ(reports[0].rutiini, "TulostaFooter");
}

TEST_F(Luettelot, PageNumberWithTotal) {
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    print::printer().setCurrentY(2);
    KoRsTulosta::RsTulostaSivunumero(3);
    print::printer().EndDoc();
    const print::Item* t = etsi("Sivu 1(3)");
    ASSERT_TRUE(t);
    EXPECT_NEAR(oikeaReuna(t), print::printer().ScaleWidth() - 1, 0.001);
}

} // namespace
