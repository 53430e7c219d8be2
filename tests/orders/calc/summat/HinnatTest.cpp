// Prices and parties: the price and discount cascade over the price tables, quantity
// bands, the per-customer product register, the payment term, seller, discount and memo of
// a chosen customer, header rows from its card, and the booking account of a row.
#include "orders/calc/Hinnat.h"
#include "orders/calc/ALV.h"

#include "orders/calc/SyottoSummat.h"
#include "platform/forms/Forms.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"
#include "shell/frmMDI.h"
#include "tests/orders/calc/summat/SummatFixture.h"

using namespace summattesti;

namespace {

using Arvot = QVector<QVariant>;

// Fills the company database with a small register. The cases below lean on its exact figures, so
// a changed row here changes expected values in several tests.
class HinnatTest : public SummatTest {
  protected:
    void SetUp() override {
        SummatTest::SetUp();
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        // P1 has a Null booking code, P2 an empty one and P3 a code of its own. P3 has no product
        // group.
        lisaa(d, "Tuotteet", "Tuotenumero, Tuoteryhmä, Myyntihinta, Tiliöintikoodi",
              {{"P1", "B", 20.0, QVariant()}, {"P2", "C", 30.0, ""}, {"P3", QVariant(), 40.0, "3100"}});
        // P1's third band, 5 to 20 at 99.0, overlaps the first two. It shows up as a price only
        // where neither of those fits, or if the choice among bands goes wrong. PX has a band but
        // is not in the product register.
        lisaa(d, "[Tuotteiden kappalehinnasto]", "Tuotenumero, [Pienin kpl], [Suurin kpl], [A-hinta]",
              {{"P1", 1.0, 9.0, 19.0},
               {"P1", 10.0, 99.0, 17.0},
               {"P1", 5.0, 20.0, 99.0},
               {"PX", 1.0, 10.0, 5.0}});
        lisaa(d, "Alennusryhmät", "Alennusryhmä, Alennusprosentti", {{"A", 15.0}, {"G", 8.0}, {"Z", 0.0}});
        // C1 belongs to customer group RYH and has its fields filled. C2 has no group, a Null
        // discount and a payment code that Maksuehdot lacks.
        lisaa(d, "Asiakkaat", "Numero, Nimi, Puhelin, Alennusryhmä, Maksuehto, Alennus, Myyjämme, Muistio1",
              {{"C1", "Asiakas Oy", "09 123", "RYH", "14", 5.0, "Matti", "Soita ensin"},
               {"C2", "Toinen Oy", "", QVariant(), "99", QVariant(), "Liisa", QVariant()}});
        lisaa(d, "Maksuehdot", "Koodi, Teksti", {{"7", "7 pv netto"}, {"14", "14 pv netto"}});
        d.Close();
    }

    // Turns each value into an SQL literal: an invalid QVariant becomes Null, a string is quoted,
    // and anything else is written as a number with a decimal point. Strings are not escaped, so
    // they must not contain an apostrophe, and table or field names with spaces must come in
    // brackets.
    static void lisaa(db::Database& d, const QString& taulu, const QString& kentat,
                      const QVector<Arvot>& rivit) {
        for (const Arvot& r : rivit) {
            QStringList arvot;
            for (const QVariant& v : r)
                arvot << (!v.isValid()                       ? QStringLiteral("Null")
                          : v.typeId() == QMetaType::QString ? QStringLiteral("'") + v.toString() + "'"
                                                             : QString::number(v.toDouble(), 'g', 15));
            d.Execute("INSERT INTO " + taulu + " (" + kentat + ") VALUES (" + arvot.join(", ") + ")");
        }
    }

    // Replaces the contents of both price tables. Values are matched to columns by position, so a
    // row of the first list is customer, customer group, product, price, percent and discount
    // group.
    static void hinnasto(const QVector<Arvot>& hinnat, const QVector<Arvot>& ryhmaAlet) {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        // The rows of the former case have to go, or a price row left from it could win over the
        // ones under test.
        d.Execute("DELETE * FROM [Asiakaskohtainen hinnasto]");
        d.Execute("DELETE * FROM [Tuoteryhmäkohtaiset alennukset]");
        lisaa(d, "[Asiakaskohtainen hinnasto]",
              "Asiakasnumero, [Asiakkaan alennusryhmä], Tuotenumero, Hinta, Alennusprosentti, Alennusryhmä",
              hinnat);
        lisaa(d, "[Tuoteryhmäkohtaiset alennukset]",
              "Asiakasnumero, [Asiakkaan alennusryhmä], Tuoteryhmä, Alennusprosentti, Alennusryhmä",
              ryhmaAlet);
        d.Close();
    }
};

TEST_F(HinnatTest, HintaJaAlennusPorrastus) {
    // An invalid QVariant, which lisaa writes as Null: the field is not used in that row.
    const QVariant N;
    // The rows put in the two price tables, the query, and the expected price and percent.
    struct Tapaus {
        const char* nimi;
        QVector<Arvot> hinnat;
        QVector<Arvot> ryhmaAlet;
        const char* tuote;
        const char* asiakas;
        double maara;
        double hinta;
        double pros;
    };
    // The price comes back before the discount and the percent beside it. Quantity 1 falls in P1's
    // band at 19 and quantity 10 in the band at 17, so the group row of 20 % at quantity 10 gives
    // 17 and 20, not 13.60. A fixed price of 12.5 replaces the band price and makes the percent 0.
    // In the last case an unescaped apostrophe would make the condition true for other rows and
    // bring back their price.
    const Tapaus tapaukset[] = {
        {"a fixed price wins, its percent ignored, no band",
         {{"C1", N, "P1", 12.5, 10.0, N}},
         {},
         "P1",
         "C1",
         10,
         12.5,
         0},
        {"price row refers to a discount group", {{"C1", N, "P1", 0.0, 0.0, "A"}}, {}, "P1", "C1", 1, 19, 15},
        {"customer's own row before its group's",
         {{N, "RYH", "P1", 0.0, 20.0, N}, {"C1", N, "P1", 0.0, 5.0, N}},
         {},
         "P1",
         "C1",
         1,
         19,
         5},
        {"group's row when the customer has none",
         {{N, "RYH", "P1", 0.0, 20.0, N}},
         {},
         "P1",
         "C1",
         10,
         17,
         20},
        {"product not in the register: base price 0",
         {{"C1", N, "PX", 0.0, 5.0, N}},
         {},
         "PX",
         "C1",
         1,
         0,
         5},
        {"product group discount of the customer", {}, {{"C1", N, "B", 6.0, N}}, "P1", "C1", 1, 19, 6},
        {"product group discount of the customer's group by group code",
         {},
         {{N, "RYH", "B", 0.0, "G"}},
         "P1",
         "C1",
         1,
         19,
         8},
        {"a group of 0 % yields nothing", {{"C1", N, "P1", 0.0, 0.0, "Z"}}, {}, "P1", "C1", 1, 19, 0},
        {"general row without product", {{"C2", N, "", 0.0, 7.0, N}}, {}, "P2", "C2", 1, 30, 7},
        {"general row naming another product: its percent unused, its group used",
         {{"C2", N, "P3", 0.0, 7.0, "A"}},
         {},
         "P2",
         "C2",
         1,
         30,
         15},
        {"general row naming another product without group",
         {{"C2", N, "P3", 0.0, 7.0, N}},
         {},
         "P2",
         "C2",
         1,
         30,
         0},
        {"general row with a fixed price is not a discount",
         {{"C2", N, "", 9.0, 7.0, N}},
         {},
         "P2",
         "C2",
         1,
         30,
         0},
        {"no price rows: the band price", {}, {}, "P1", "C2", 10, 17, 0},
        {"no price rows and no band: Myyntihinta", {}, {}, "P2", "C2", 3, 30, 0},
        {"unknown product and customer", {}, {}, "PY", "C9", 1, 0, 0},
        {"an apostrophe in a number is only text", {}, {}, "P1' OR ''='", "C1' OR ''='", 1, 0, 0},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        hinnasto(t.hinnat, t.ryhmaAlet);
        const Syotto::HintaJaAlennus h = Syotto::HintaJaAle(t.tuote, t.asiakas, t.maara);
        EXPECT_DOUBLE_EQ(h.hinta, t.hinta);
        EXPECT_DOUBLE_EQ(h.alennusprosentti, t.pros);
    }
    // Checked once after the loop: unknown products and customers are ordinary input that gives
    // zeros, not errors.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HinnatTest, Kappalehinnat) {
    // The two routines differ only where no band fits, so each case has an expected price for
    // both.
    struct Tapaus {
        const char* tuote;
        double maara;
        double hinta;  // KappalehintaTuotteelle
        double hinta2; // KappalehintaTuotteelle2
    };
    // Quantity 10 lies in two bands and takes 17, not 99. 9.5 falls between the bands ending at 9
    // and starting at 10, so only the one from 5 to 20 covers it. At 100 no band fits: the first
    // routine falls back to the register's 20, the second gives 0. PX is priced from its band
    // alone.
    const Tapaus tapaukset[] = {
        {"P1", 1, 19, 19},   {"P1", 9, 19, 19},  {"P1", 10, 17, 17}, // band ends are inside
        {"P1", 9.5, 99, 99}, {"P1", 100, 20, 0}, {"P2", 5, 30, 0},   // no band: Myyntihinta / 0
        {"PX", 10, 5, 5},    {"PY", 1, 0, 0},
    };
    for (const Tapaus& t : tapaukset) {
        EXPECT_DOUBLE_EQ(Syotto::KappalehintaTuotteelle(t.tuote, t.maara), t.hinta)
            << t.tuote << " " << t.maara;
        EXPECT_DOUBLE_EQ(Syotto::KappalehintaTuotteelle2(t.tuote, t.maara), t.hinta2)
            << t.tuote << " " << t.maara;
    }
    // A broken company database is reported with each routine's own code.
    Globaalit::gdbkvx = company + "puuttuu.kvx";
    // Neither routine lets the failure out: the caller gets price 0, which looks the same as an
    // unknown product, and only the report tells them apart.
    EXPECT_DOUBLE_EQ(Syotto::KappalehintaTuotteelle("P1", 1), 0);
    EXPECT_DOUBLE_EQ(Syotto::HintaJaAle("P1", "C1", 1).hinta, 0);
    // One report for each call, in call order. HintaJaAle does not add a second one for the failed
    // price lookup inside the same call.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].koodi, 8355);
    EXPECT_EQ(reports[1].koodi, 8354);
    EXPECT_EQ(reports[1].moduuli, "Syotto");
}

TEST_F(HinnatTest, AsiakaskohtainenTuotekortisto) {
    {
        // The customer's register gets its columns from the definition of the shared Tuotteet
        // table, so the product window can be bound to either.
        KoAstuote::Taulu t = KoAstuote::yritystietokannanTaulu("Tuotteet");
        db::Database kvt = db::CreateDatabase(company + "C1.kvt");
        kvt.Execute(KoAstuote::luontilause(t));
        // Only P1 is in this register, at 18 where the shared one has 20, so the price shows which
        // of the two was read.
        kvt.Execute(
            "INSERT INTO Tuotteet (Tuotenumero, Myyntihinta, Tiliöintikoodi) VALUES ('P1', 18, '3900')");
        kvt.Close();
    }
    TestiMyyntiikkuna& w = myyntiikkuna();
    struct Tapaus {
        const char* asno;
        const char* tuote;
        bool oma;
    };
    // The customer's own register is chosen only when its file exists and holds the product.
    // Spaces around the customer number are ignored. C2 has no file, P2 is not in C1's, and a
    // number with a path in it does not lead to a file.
    const Tapaus tapaukset[] = {
        {"C1", "P1", true},  {" C1 ", "P1", true}, {"C1", "P2", false},
        {"C2", "P1", false}, {"", "P1", false},    {"../Yritys/C1", "P1", false},
    };
    for (const Tapaus& t : tapaukset) {
        w.txtAsno.setText(t.asno);
        EXPECT_EQ(Syotto::ValittuTuotekortisto(t.tuote), t.oma ? company + "C1.kvt" : Globaalit::gdbkvx)
            << t.asno << " " << t.tuote;
    }
    w.txtAsno.setText("C1");
    Globaalit::gTyovaihe = "os";
    // On the purchase stage the shared register is used, though the customer and the product are
    // the ones that gave C1.kvt above.
    EXPECT_EQ(Syotto::ValittuTuotekortisto("P1"), Globaalit::gdbkvx);
    Globaalit::gTyovaihe = "my";

    // The product window is rebound only when the option lets it search for own registers.
    frmTuote& tuote = forms::instance<frmTuote>();
    // Kept for the comparison after the next call, which must leave the window's database as it
    // was while the option file does not exist.
    const QString ennen = tuote.datTuote.DatabaseName();
    Syotto::AsiakaskohtainenTuotekortistoKayttoon("P1");
    EXPECT_EQ(tuote.datTuote.DatabaseName(), ennen);
    // The value 0 is what turns the search on; a missing file leaves it off.
    kirjoita("astuote.oma", {"chkAlaEtsiAsiakaskohtaistaTuotekortistoa = 0"});
    Syotto::AsiakaskohtainenTuotekortistoKayttoon("P1");
    EXPECT_EQ(tuote.datTuote.DatabaseName(), company + "C1.kvt");
    // The window has not only changed its database but also stands on P1, with the price of the
    // customer's own register.
    EXPECT_DOUBLE_EQ(tuote.datTuote.Recordset()["Myyntihinta"].asDouble(), 18);
    Syotto::AsiakaskohtainenTuotekortistoKayttoon("P2");
    // P2 is not in the customer's register, so the window must go back to the shared one and not
    // stay on the last choice.
    EXPECT_EQ(tuote.datTuote.DatabaseName(), Globaalit::gdbkvx);
    EXPECT_TRUE(reports.isEmpty());
    tuote.Unload();
}

TEST_F(HinnatTest, AsiakkaanTiedotOtsikkoonJaSummiin) {
    // Each line ties a header row, by the number in brackets, to a field of the customer card.
    // Rows 1 and 9 are tied to Nimi as well, yet must keep their contents, which the end of the
    // loop checks.
    kirjoita("myots.oma", {"cboAkKentta(1) = Nimi", "cboAkKentta(5) = Puhelin", "cboAkKentta(9) = Nimi"});
    TestiMyyntiikkuna& w = myyntiikkuna();
    // The only row has a gross of 200.00, so C1's discount of 5 % gives the expected final sum of
    // 190,00.
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto e", 200.0}});
    gMyOts1(1, 1) = "1.2.2026";
    gMyOts1(2, 1) = "entinen ehto";
    frmAsiakas& asiakkaat = forms::instance<frmAsiakas>();
    struct Tapaus {
        const char* numero;
        const char* ehto;
        const char* myyja;
        const char* alennus;
        const char* loppusumma;
        const char* muistio;
        const char* puhelin;
    };
    // The cases run in order on the same document. C2 expects the payment term that C1 set, and
    // its discount of 0 has to bring the sum back from 190,00 to 200,00. Its missing phone and
    // memo must clear what C1 left.
    const Tapaus tapaukset[] = {
        {"C1", "14 pv netto", "Matti", "5,0", "190,00", "Soita ensin", "09 123"},
        // An unknown payment code keeps the row; a Null discount is 0.
        {"C2", "14 pv netto", "Liisa", "0,0", "200,00", "", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.numero);
        forms::DataRecordset rs = asiakkaat.datAsiakas.Recordset();
        // The routine under test takes the customer from the current row of this window's
        // recordset, so finding the row is what chooses the customer.
        rs.FindFirst(QStringLiteral("Numero = '") + t.numero + "'");
        ASSERT_FALSE(rs.NoMatch());
        // Gives the totals block its figures first; the customer's discount is then applied to
        // them.
        Syotto::LaskeSummat();
        Syotto::AsiakkaanAlennusLaskulle();
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(gMyOts1(2, 1).toString(), t.ehto);
        EXPECT_EQ(gMyOts1(11, 1).toString(), t.myyja);
        EXPECT_EQ(gMySummat(1, 1).toString(), t.alennus);
        EXPECT_EQ(gMySummat(5, 1).toString(), t.loppusumma);
        EXPECT_EQ(w.txtAsiakkaanMuistio1.Text(), t.muistio);
        EXPECT_EQ(gMyOts1(5, 1).toString(), t.puhelin);
        // The date and delivery-date rows are the document's own.
        EXPECT_EQ(gMyOts1(1, 1).toString(), "1.2.2026");
        EXPECT_FALSE(gMyOts1(9, 1).isValid());
    }

    // Seller by delivery address: the billing customer leaves the row, the delivery
    // customer sets it.
    kirjoita("maamymme.oma", {"optLaskOs = False", "optToimOs = True", "optTilOs = False"});
    // The loop left Liisa in the seller row. Emptying it lets the checks tell a row left alone
    // from one that was written.
    gMyOts1(11, 1) = QVariant();
    asiakkaat.datAsiakas.Recordset().FindFirst("Numero = 'C1'");
    Syotto::AsiakkaanAlennusLaskulle();
    EXPECT_FALSE(gMyOts1(11, 1).isValid());
    Syotto::AsetaMyyjammeTilaajanMukaan();
    // The orderer's routine leaves the row empty too: with optToimOs set, only the routine for the
    // delivery address writes the seller.
    EXPECT_FALSE(gMyOts1(11, 1).isValid());
    Syotto::AsetaMyyjammeToimitusosoitteenMukaan();
    EXPECT_EQ(gMyOts1(11, 1).toString(), "Matti");
    asiakkaat.Unload();
}

TEST_F(HinnatTest, RivinKirjanpitotili) {
    ALV::alv_AlustaPerusAlv();
    {
        db::Database d = db::OpenDatabase(company + "perusalv.oma");
        d.Execute("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (24, '3009')");
        // Added after the seeding, so the zero rate now has two rows, 3005 and then 3006.
        d.Execute("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (0, '3006')");
        d.Close();
    }
    frmMDI& paa = forms::instance<frmMDI>();
    TestiMyyntiikkuna& w = myyntiikkuna();
    struct Tapaus {
        const char* tuote;
        QVariant alv;
        const char* tili;
    };
    // The main window's datALV is bound on first use, as after a stage change.
    const Tapaus tapaukset[] = {
        {"P3", 24.0, "3100"},                               // the product's own code
        {"P2", 24.0, "3009"},                               // of two rows of a rate the later
        {"P2", 0.0, "3005"},                                // of two zero rows the first
        {"P2", 13.5, "3001"},        {"P2", 12.0, "vanha"}, // a rate without a row keeps the account
        {"P2", QVariant(), "vanha"}, {"PY", 13.5, "3001"},  // not in the register: the rate's account
    };
    for (const Tapaus& t : tapaukset) {
        // The new row becomes the window's current one, which is the row the routine reads the
        // rate from and writes the account to.
        lisaaRivi(w.datTuoterivit, {{"Tuotenumero", t.tuote}, {"alv %", t.alv}, {"kp-tili", "vanha"}});
        Syotto::KpTiliksiTuotteenTiliointikoodi(t.tuote);
        EXPECT_EQ(w.datTuoterivit.Recordset()["kp-tili"].text(), t.tili)
            << t.tuote << " " << t.alv.toString().toStdString();
    }
    EXPECT_TRUE(reports.isEmpty());
    paa.Unload();
}

} // namespace

namespace {

TEST_F(HinnatTest, ToimittajanAlennusOstotilaukselle) {
    {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        // The name of the supplier table comes from a variable, so it is put in brackets in case
        // it has spaces.
        d.Execute(
            "INSERT INTO [" + Aloitus::gToimittajaTaulu +
            "] (Numero, Nimi, Puhelin, Alennusprosentti, Muistio1) VALUES ('T1', 'Tukku Oy', '02 55', 2.5, "
            "'Maksu etukäteen')");
        d.Close();
    }
    // On this side row 11 takes the mapped field, while on the sales side it holds the seller. Row
    // 0 is mapped too but has to stay empty.
    kirjoita("osots.oma", {"cboAkKentta(0) = Nimi", "cboAkKentta(4) = Puhelin", "cboAkKentta(11) = Nimi"});
    TestiOstoikkuna& w = ostoikkuna();
    // The purchase totals are formed from the currency columns, so the gross goes there. 400.00
    // less 2.5 % is the 390,00 expected below.
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto valuutassa", 400.0}});
    Syotto::LaskeSummat();
    frmToimittaja& toimittajat = forms::instance<frmToimittaja>();
    // As with customers, the current row of the supplier window decides whose terms are used.
    toimittajat.datToimittaja.Recordset().FindFirst("Numero = 'T1'");
    ASSERT_FALSE(toimittajat.datToimittaja.Recordset().NoMatch());
    // On the purchase stage the customer routine hands over to the supplier twin.
    Syotto::AsiakkaanAlennusLaskulle();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(gOsSummat(1, 1).toString(), "2,5");
    EXPECT_EQ(gOsSummat(5, 1).toString(), "390,00");
    EXPECT_EQ(w.txtAsiakkaanMuistio1.Text(), "Maksu etukäteen");
    EXPECT_EQ(gOsOts1(4, 1).toString(), "02 55");
    EXPECT_EQ(gOsOts1(11, 1).toString(), "Tukku Oy");
    EXPECT_FALSE(gOsOts1(0, 1).isValid());
    // No payment term on the purchase side.
    EXPECT_FALSE(gOsOts1(2, 1).isValid());
    toimittajat.Unload();
}

} // namespace
