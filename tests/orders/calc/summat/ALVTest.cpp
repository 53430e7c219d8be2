// VAT: the breakdown by rate scaled so that the amounts with VAT add up to the final sum,
// one rate's value for the print, and the company's VAT accounts file.
#include "orders/calc/ALV.h"

#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"
#include "tests/orders/calc/summat/SummatFixture.h"

#include <QFileInfo>

using namespace summattesti;

namespace {

// Input of one test row: the rate in percent and the gross amount. The net and the VAT are left
// out because rivit derives them.
struct Rivi {
    double kanta;
    double verollinen;
};

// One breakdown row. The field order matters, since lue and the expected lists fill it by
// position: rate, base, VAT, gross.
struct Erittelyrivi {
    double kanta, peruste, vero, verollinen;
};

class ALVTest : public SummatTest {
  protected:
    void TearDown() override {
        // Both breakdown recordsets are globals that outlive a test. They are emptied before the
        // base class tears down, so that the next test does not start with the rows of this one.
        ALV::gAlvErittely = {};
        ALV::gAlvYhteissummat = {};
        SummatTest::TearDown();
    }

    // Sales working rows by rate and gross amount (net and VAT from the gross).
    void rivit(const QVector<Rivi>& rivit, const char* tiedosto = "myrividb.tmp", bool osto = false) {
        // The file name is relative to the temp folder. With osto the purchase table and its
        // currency columns are filled instead of the sales ones; tiedosto does not follow from
        // osto, so the caller must pass a matching file.
        db::Database d = db::OpenDatabase(Globaalit::gTempKansio + tiedosto);
        db::Recordset rs = d.OpenRecordset(osto ? "Ostotilausrivit" : "Myyntitilausrivit", db::dbOpenDynaset);
        for (const Rivi& r : rivit) {
            // Gross times 10000 over (100 + rate) is the net in cents, rounded there and then
            // turned back to euros: 62.00 at 24 % gives 620000 / 124 = 5000, so 50.00. The VAT
            // below is the remainder, 12.00, which keeps net plus VAT equal to the gross.
            const double netto = std::round(r.verollinen * 10000 / (100 + r.kanta)) / 100;
            rs.AddNew();
            rs[osto ? "alv % valuutassa" : "alv %"] = r.kanta;
            rs[osto ? "netto valuutassa" : "netto e"] = netto;
            rs[osto ? "alv valuutassa" : "alv e"] = r.verollinen - netto;
            rs[osto ? "brutto valuutassa" : "brutto e"] = r.verollinen;
            rs.Update();
        }
        d.Close();
    }

    // Copies a breakdown into plain values, in the recordset's own order. The tests compare by
    // index, so the order of the rates is checked as well.
    static QVector<Erittelyrivi> lue(db::Recordset rs) {
        QVector<Erittelyrivi> tulos;
        // Bof and Eof are both true only when there are no rows. MoveFirst needs a row, so the
        // empty breakdown must leave here.
        if (rs.Bof() && rs.Eof()) return tulos;
        rs.MoveFirst();
        while (!rs.Eof()) {
            tulos.append({rs["alvPros"].asDouble(), rs["Peruste"].asDouble(), rs["Vero"].asDouble(),
                          rs["Verollinen"].asDouble()});
            rs.MoveNext();
        }
        return tulos;
    }

    QString tyokansio() const { return scratch.path() + "/koti/korvioxh/"; }
};

TEST_F(ALVTest, ErittelyLaskeeLoppusummaan) {
    // The work rows, the final sum they must be scaled to, and the breakdown expected from them.
    struct Tapaus {
        const char* nimi;
        QVector<Rivi> rivit;
        double loppusumma;
        QVector<Erittelyrivi> odotus;
    };
    // In the first case the rows add up to 100.00 and the final sum is 90.00, so 62.00 becomes
    // 55.80 and its base 55.80 / 1.24 = 45.00. In the third the factor is 33.34 / 40: the shares
    // round to 8.34, 16.67 and 8.34, one cent too much, and the largest gives it up and becomes
    // 16.66. The credit note mirrors the case of equal amounts: three times -3.34 is -10.02, so
    // the 24 % row becomes -3.33.
    const Tapaus tapaukset[] = {
        {"discount 10 % spread in proportion",
         {{24, 62.00}, {14, 38.00}},
         90.00,
         {{24, 45.00, 10.80, 55.80}, {14, 30.00, 4.20, 34.20}}},
        {"two rows of one rate are summed",
         {{24, 12.40}, {24, 24.80}, {0, 5.00}},
         42.20,
         {{24, 30.00, 7.20, 37.20}, {0, 5.00, 0, 5.00}}},
        {"the cent left by rounding goes to the largest amount",
         {{24, 10.00}, {14, 20.00}, {10, 10.00}},
         33.34,
         {{24, 6.73, 1.61, 8.34}, {14, 14.61, 2.05, 16.66}, {10, 7.58, 0.76, 8.34}}},
        {"of equal largest amounts the higher rate takes the cent",
         {{24, 10.00}, {14, 10.00}, {10, 10.00}},
         10.01,
         {{24, 2.69, 0.64, 3.33}, {14, 2.93, 0.41, 3.34}, {10, 3.04, 0.30, 3.34}}},
        {"final sum rounded up to 5 cents", {{24, 100.03}}, 100.05, {{24, 80.69, 19.36, 100.05}}},
        {"a credit note adds up to its final sum as well",
         {{24, -10.00}, {14, -10.00}, {10, -10.00}},
         -10.01,
         {{24, -2.69, -0.64, -3.33}, {14, -2.93, -0.41, -3.34}, {10, -3.04, -0.30, -3.34}}},
        {"no rows: an empty breakdown", {}, 0, {}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Each case needs an empty work table. Rows left by the case before would be summed into
        // the rates of this one.
        luoTyotaulu(Globaalit::gTempKansio + "myrividb.tmp", "Myyntitilausrivit");
        rivit(t.rivit);
        // With false as its last argument alvErittely gives a row for each rate; the call further
        // down passes true and gets the sums Perusteet, Verot and Verolliset instead.
        ALV::gAlvErittely = ALV::alvErittely(false, t.loppusumma, false);
        ASSERT_TRUE(ALV::gAlvErittely);
        const QVector<Erittelyrivi> tulos = lue(ALV::gAlvErittely);
        // The loop below indexes both lists by the same i, so a difference in size has to stop the
        // test here.
        ASSERT_EQ(tulos.size(), t.odotus.size());
        double yhteensa = 0;
        for (int i = 0; i < tulos.size(); ++i) {
            EXPECT_DOUBLE_EQ(tulos[i].kanta, t.odotus[i].kanta) << i;
            // The amounts are compared almost to the bit, so they must come out as rounded cents.
            // The sums further down get a tolerance, because adding cents in floating point leaves
            // a tiny error.
            EXPECT_DOUBLE_EQ(tulos[i].peruste, t.odotus[i].peruste) << i;
            EXPECT_DOUBLE_EQ(tulos[i].vero, t.odotus[i].vero) << i;
            EXPECT_DOUBLE_EQ(tulos[i].verollinen, t.odotus[i].verollinen) << i;
            EXPECT_NEAR(tulos[i].peruste + tulos[i].vero, tulos[i].verollinen, 1e-9) << i;
            yhteensa += tulos[i].verollinen;
        }
        EXPECT_NEAR(yhteensa, t.loppusumma, 1e-9);

        ALV::gAlvYhteissummat = ALV::alvErittely(false, t.loppusumma, true);
        ASSERT_TRUE(ALV::gAlvYhteissummat);
        // Without rows the totals recordset still exists, but its sum is Null and not 0. Code that
        // reads it must allow for that.
        if (t.odotus.isEmpty()) {
            EXPECT_TRUE(ALV::gAlvYhteissummat["Verolliset"].isNull());
        } else {
            EXPECT_NEAR(ALV::gAlvYhteissummat["Verolliset"].asDouble(), t.loppusumma, 1e-9);
            EXPECT_NEAR(ALV::gAlvYhteissummat["Perusteet"].asDouble() +
                            ALV::gAlvYhteissummat["Verot"].asDouble(),
                        t.loppusumma, 1e-9);
        }
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ALVTest, VaiheenIkkunastaJaJalkitiedostoon) {
    // The breakdown of the stage's window reads the final sum of its totals block.
    rivit({{24, 62.00}, {14, 38.00}}, "osrividb.tmp", true);
    Globaalit::gTyovaihe = "os";
    // The final sum is kept as text with a decimal comma. The rows add up to 100.00, so 90,00
    // scales them by 0.9, and the VAT checked below is 10.80 + 4.20 = 15.00.
    gOsSummat(5, 1) = "90,00";
    // Without an argument the routine gives the rows by rate, with "yhteissummat" the row of
    // totals. Both take the stage from gTyovaihe, which must therefore be set first.
    ALV::gAlvErittely = ALV::alv_RsTamaLaskuSuhteutettuna();
    ALV::gAlvYhteissummat = ALV::alv_RsTamaLaskuSuhteutettuna(QStringLiteral("yhteissummat"));
    ASSERT_TRUE(ALV::gAlvErittely);
    EXPECT_DOUBLE_EQ(ALV::gAlvYhteissummat["Verot"].asDouble(), 15.00);
    // Each kind of breakdown has a work file of its own, so making the totals does not overwrite
    // the rows by rate.
    EXPECT_TRUE(QFileInfo::exists(tyokansio() + "~alvrst9.tmp"));
    EXPECT_TRUE(QFileInfo::exists(tyokansio() + "~alvrsy9.tmp"));
    // The routine writes its progress marks to this file. A run that ends normally starts with
    // artls_1 and ends with artls_49, and gPaikka holds the last mark.
    const QStringList jalki = rt::readLines(tyokansio() + "~err_tls.tmp");
    EXPECT_EQ(jalki.first(), "artls_1");
    EXPECT_EQ(jalki.last(), "artls_49");
    EXPECT_TRUE(jalki.contains("artls_37"));
    EXPECT_EQ(ALV::gPaikka, "artls_49");

    struct Kysely {
        QVariant kanta;
        const char* sarake;
        const char* odotus;
    };
    // The rate may be a number or text, with or without decimals, and the column name is matched
    // without regard to case. Amounts come back with two decimals and a comma, the rate itself as
    // a bare 24. Rate 10 is not in the breakdown and gives an empty text. The last text only
    // begins with a number and must not be used as a condition.
    const Kysely kyselyt[] = {
        {24.0, "Peruste", "45,00"},
        {QString("14"), "vero", "4,20"},
        {QString("14,0"), "VEROLLINEN", "34,20"},
        {10.0, "Peruste", ""},
        {QString("24"), "alvPros", "24"},
        {QString("24 Or 1=1"), "Peruste", ""},
    };
    for (const Kysely& k : kyselyt)
        EXPECT_EQ(ALV::alv_KannanArvo(k.kanta, k.sarake), k.odotus) << k.sarake;
    // The last query was no number: reported, and answered with an empty text.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9555);
    EXPECT_EQ(reports[0].rutiini, "alv_KannanArvo");

    // A new breakdown replaces the kept one and its file.
    ALV::gAlvErittely = ALV::alv_RsTamaLaskuSuhteutettuna();
    // The right-hand side ran while gAlvErittely still held the former recordset, so the routine
    // has to cope with its earlier result being in use. A size of 2 below shows that rows are not
    // added to the old ones.
    ASSERT_TRUE(ALV::gAlvErittely);
    EXPECT_EQ(lue(ALV::gAlvErittely).size(), 2);
}

TEST_F(ALVTest, PuuttuvaTyotiedostoRaportoidaan) {
    // Without the work file of the sales rows there is nothing to break down.
    QFile::remove(Globaalit::gTempKansio + "myrividb.tmp");
    gMySummat(5, 1) = "0,00";
    // The failure does not reach the caller as an exception: it gets an empty recordset, and the
    // error goes to the reports. Callers have to test the result before reading it.
    EXPECT_FALSE(ALV::alv_RsTamaLaskuSuhteutettuna());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9556);
    EXPECT_EQ(reports[0].moduuli, "alv");
    // On failure the progress file ends with the error code in place of artls_49, so its last line
    // tells how the run ended.
    EXPECT_EQ(rt::readLines(tyokansio() + "~err_tls.tmp").last(), "artls_err9556");
}

// ---- perusalv.oma ---------------------------------------------------------------------------

class PerusAlvTest : public SummatTest {
  protected:
    // Opens the file anew on each call and so sees what is stored at that moment. The table is
    // read without a sort, which makes the row order part of the comparisons.
    QVector<QPair<double, QString>> tilit() {
        QVector<QPair<double, QString>> t;
        db::Database d = db::OpenDatabase(company + "perusalv.oma");
        db::Recordset rs = d.OpenRecordset("AlvTilit", db::dbOpenSnapshot);
        while (!rs.Eof()) {
            t.append({rs["Prosentti"].asDouble(), rs["Oletustili"].text()});
            rs.MoveNext();
        }
        d.Close();
        return t;
    }
};

TEST_F(PerusAlvTest, UusiYritysSaaOletuskannat) {
    // The settings changed before the table is seeded, and the rates with their accounts expected
    // in it.
    struct Tapaus {
        const char* nimi;
        QVector<QPair<QString, QString>> muutokset;
        QVector<QPair<double, QString>> odotus;
    };
    // The zero rate closes each list. Without a setting of its own it gets 3005; when KANTA4 is 0
    // the account given there, 3010, is used and no second zero row appears. The 9,5 of KANTA5 is
    // read with its decimal comma and comes before the zero row.
    const Tapaus tapaukset[] = {
        {"default basic settings", {}, {{25.5, "3000"}, {13.5, "3001"}, {10, "3004"}, {0, "3005"}}},
        {"a zero rate with an account of its own",
         {{"KANTA4", "0"}, {"OLETUSTILI4", "3010"}},
         {{25.5, "3000"}, {13.5, "3001"}, {10, "3004"}, {0, "3010"}}},
        {"rates beyond the first",
         {{"KANTA5", "9,5"}, {"OLETUSTILI5", "3020"}},
         {{25.5, "3000"}, {13.5, "3001"}, {10, "3004"}, {9.5, "3020"}, {0, "3005"}}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Both files must go before each case. A table that already has rows is not seeded again,
        // and changed settings would carry over to the next case.
        QFile::remove(company + "perusalv.oma");
        QFile::remove(company + "perus.oma");
        LsPerustiedot::LuoOletusPerustiedot();
        for (const auto& [avain, arvo] : t.muutokset)
            perustieto(avain, arvo);
        ALV::alv_AlustaPerusAlv();
        EXPECT_EQ(tilit(), t.odotus);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PerusAlvTest, OlemassaOlevaaTauluaEiKosketa) {
    ALV::alv_AlustaPerusAlv();
    {
        db::Database d = db::OpenDatabase(company + "perusalv.oma");
        // Leaves one row of the four, and the next statement gives it an account that is not among
        // the defaults, so any reseeding would show.
        d.Execute("DELETE * FROM AlvTilit WHERE Prosentti <> 25.5");
        d.Execute("UPDATE AlvTilit SET Oletustili = '3999'");
        d.Close();
    }
    // The setting now disagrees with the table. The stored 3999 has to win, and the three deleted
    // rates must not return.
    perustieto("OLETUSTILI1", "4000");
    ALV::alv_AlustaPerusAlv();
    EXPECT_EQ(tilit(), (QVector<QPair<double, QString>>{{25.5, "3999"}}));

    // Without perus.oma the table is made but left empty, to be seeded at a later opening.
    QFile::remove(company + "perusalv.oma");
    QFile::remove(company + "perus.oma");
    ALV::alv_AlustaPerusAlv();
    EXPECT_TRUE(tilit().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PerusAlvTest, TyhjaTauluSaaKannatKunPerustiedotIlmestyvat) {
    // Opened before the company had its basic settings: the table is made empty...
    QFile::remove(company + "perusalv.oma");
    QFile::remove(company + "perus.oma");
    // A missing perus.oma is no error here: the table is created without rows, and nothing is
    // reported.
    ALV::alv_AlustaPerusAlv();
    EXPECT_TRUE(tilit().isEmpty());
    // ...and seeded at the first opening that finds them.
    LsPerustiedot::LuoOletusPerustiedot();
    // What decides is whether the table has rows, not whether the file exists. The file is there
    // from the first call, yet this call fills it.
    ALV::alv_AlustaPerusAlv();
    EXPECT_EQ(tilit().size(), 4);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PerusAlvTest, YrityksenAvausAsentaaJaPerustiedotLukevat) {
    // Hooks the seeding into the opening of a company. The call below goes through the hook, as
    // the start-up code would, and not to ALV directly.
    ALV::asenna();
    ASSERT_TRUE(static_cast<bool>(Aloitus::liitokset().alustaPerusAlv));
    Aloitus::liitokset().alustaPerusAlv();
    // The hooks are shared by the whole process, so they are cleared for the tests that follow.
    Aloitus::liitokset() = {};
    EXPECT_EQ(tilit().size(), 4);
    // The basic-settings dialog's duplicate check reads the same file.
    EXPECT_EQ(Perusasetukset::fe_KahdestiEsiintyvaVerokanta(company + "perusalv.oma"), "");
    {
        db::Database d = db::OpenDatabase(company + "perusalv.oma");
        // The defaults already hold 10 % with account 3004, so this makes a second row of the same
        // rate. The check then answers with that rate as text, where it gave an empty text before.
        d.Execute("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (10, '3002')");
        d.Close();
    }
    EXPECT_EQ(Perusasetukset::fe_KahdestiEsiintyvaVerokanta(company + "perusalv.oma"), "10");
}

TEST_F(PerusAlvTest, PaaikkunaJaPerustietodialogiJakavatTaulun) {
    frmMDI& paa = forms::instance<frmMDI>();
    ALV::alv_AlustaPerusAlv();
    // The table has to exist before the main window is bound to it, hence the order of these two
    // calls.
    ALV::sidoPaaikkunanAlv();
    db::Recordset alv = paa.datALV.Recordset();
    ASSERT_TRUE(alv && alv.isOpen());
    // Bound and moved to its last row, the zero rate.
    EXPECT_DOUBLE_EQ(alv["Prosentti"].asDouble(), 0);
    EXPECT_EQ(alv.RecordCount(), 4);
    frmPerustiedot& perus = forms::instance<frmPerustiedot>();
    // The dialog uses the very recordset of the main window and does not open a second one on the
    // file, so the two also share the current row.
    EXPECT_TRUE(perus.datAlvTilit.Recordset() == alv);
    EXPECT_EQ(perus.grdAlvTilit.ColumnCount(), 2);
    // The dialog is unloaded before the main window whose recordset it shares.
    perus.Unload();
    paa.Unload();
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
