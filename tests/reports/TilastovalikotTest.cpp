// The statistics and stock-list menus of the real sales and purchase windows, joined to
// their runs by the reports' start-up.
#include "tests/orders/windows/TilausikkunaFixture.h"

#include "orders/windows/TilausikkunaYhteiset.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/Conversions.h"
#include "reports/OstotilauksetMuistioon.h"
#include "reports/Raportit.h"
#include "reports/SQLtilastot.h"
#include "reports/frmSQLkysymys.h"
#include "reports/frmSQLtilasto.h"
#include "output/RsPaperille.h"
#include "output/frmRuudulle.h"
#include "shell/Salasanat.h"

namespace {

// Opens the sales and purchase windows over a small set of rows, picks their report menus and
// checks what comes out on the screen, the clipboard, the printer run or a text file. SetUp stores
// the rows and installs the reports before a test opens a window, and each test then registers its
// dialog handlers before it picks a menu. Effects outside the program are read from the fake
// operating system, and the inherited list of reports has to stay empty after a run. A derived
// fixture adds purchase documents for the text file list.
class TilastovalikotTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        // The base has to run first, since the rows below are stored in the company it sets up.
        Yritys::SetUp();
        Raportit::asenna();
        EuroBasYhteinen::tulostuksenAloitus() = nullptr; // the paper reports print as the printer is set
        lisaa("Asiakkaat", {{"Numero", "100"}, {"Nimi", "Alfa Oy"}});
        lisaa("Tuotteet", {{"Tuotenumero", "T1"},
                           {"Nimike", "Ruuvi"},
                           {"Varastossa kpl", 1.0},
                           {"Keskihinta varastossa", 0.125}});
        // Both prices are exact in binary, so 1 × 0,125 and 3 × 0,375 = 1,125 fall precisely on
        // half a cent and the rounding test is not disturbed by representation error.
        lisaa("Tuotteet", {{"Tuotenumero", "T2"},
                           {"Nimike", "Mutteri"},
                           {"Varastossa kpl", 3.0},
                           {"Keskihinta varastossa", 0.375}});
        // Zero stock with a price: the stock value list has to leave this product out, while the
        // stock status list still shows it with zeros.
        lisaa("Tuotteet", {{"Tuotenumero", "T3"},
                           {"Nimike", "Naula"},
                           {"Varastossa kpl", 0.0},
                           {"Keskihinta varastossa", 2.0}});
        lisaa("Myyntitilausotsikot", {{"Tunniste", "1"},
                                      {"Tila", "myyntitilaus"},
                                      {"Tilausnumero", "1001"},
                                      {"Tilauspäivä", "10.1.2005"},
                                      {"Asiakasnumero", "100"},
                                      {"Loppusumma", 124.0}});
        // This row feeds two kinds of report: the sales statistic reads 4 pieces and 24,8 from it,
        // and the stock status list counts the 4 as outgoing.
        lisaa("Myyntitilausrivit", {{"Tunniste", "1"},
                                    {"Tilausnumero", "1001"},
                                    {"Tilauspäivä", "10.1.2005"},
                                    {"Asiakasnumero", "100"},
                                    {"Tuotenumero", "T1"},
                                    {"Nimike", "Ruuvi"},
                                    {"Määrä", 4.0},
                                    {"brutto e", 24.8},
                                    {"Tila", "myyntitilaus"}});
        // Counts as 20 incoming pieces of T1 in the stock status list. It has no product name or
        // order code, which the text file list of the derived fixture shows as blank columns.
        lisaa("Ostotilausrivit", {{"Tunniste", "11"},
                                  {"Tilausnumero", "5001"},
                                  {"Tilauspäivä", "5.1.2005"},
                                  {"Tuotenumero", "T1"},
                                  {"Määrä", 20.0},
                                  {"Tila", "ostotilaus"}});
    }
    void TearDown() override {
        // The hooks are reached through static functions and outlive the fixture, so they are
        // reset here to keep one test's set-up from reaching the next.
        Tilausikkunayhteiset::tilastovalikonAlustus() = nullptr;
        EuroBasYhteinen::tulostuksenAloitus() = nullptr;
        Yritys::TearDown();
    }
    // The fields of the rows a screen list shows, joined by "|".
    static QStringList rivit(db::Recordset rs, int kenttia) {
        QStringList out;
        // An empty recordset has no first row to move to, so both the move and the loop test the
        // count first and the result is an empty list.
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (rs.RecordCount() > 0 && !rs.Eof()) {
            QStringList r;
            for (int i = 0; i < kenttia; ++i)
                r << rt::CStr(rs.Fields(i).Value());
            out << r.join("|");
            rs.MoveNext();
        }
        return out;
    }
    // Stands in for the clipboard and for starting programs, so tests can read what would have
    // left the program. As a member it lives through both SetUp and TearDown.
    os::FakeOs fake;
};

TEST_F(TilastovalikotTest, TheSalesWindowsStatisticsMenuRunsAStatistic) {
    frmMyyntitilaus& w = myynti();
    // An ASSERT, because the next line indexes into the array. The count matches the 15 statistics
    // of the "myynti" family.
    ASSERT_EQ(w.mnuMyyntitilasto.Count(), 15);
    EXPECT_EQ(w.mnuMyyntitilasto[5].Caption(), "Myynti asiakkaittain");
    EXPECT_EQ(w.mnuKatetilasto.Count(), 10);
    EXPECT_EQ(w.mnuVastaanottotilasto[4].Caption(), "Toimittajalta saapuvat päivittäin");
    EXPECT_TRUE(w.mnuTilastoMyynti.isAvailable());
    EXPECT_TRUE(w.mnuSQLtilastotmain.isAvailable());

    h->onModal<frmSQLkysymys>([this](frmSQLkysymys& d) {
        h->type(d.txtVastaus[1], "1.1.2005");
        h->type(d.txtVastaus[2], "31.12.2005");
        h->click(d.cmdOK);
    });
    QStringList nakyi;
    // The rows are read before Unload, while the window still holds its recordset. The handler
    // writes to a local variable by reference, which works because it runs during the pick below.
    h->onModal<frmSQLtilasto>([&](frmSQLtilasto& r) {
        nakyi = rivit(r.dat.Recordset(), 4);
        r.Unload();
    });
    h->pick(w.mnuMyyntitilasto[5]);
    // The one sales row gives the whole answer: 4 pieces and 24,8 for customer 100.
    EXPECT_EQ(nakyi, QStringList({"100|Alfa Oy|4|24,8"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(TilastovalikotTest, ASellerLimitedToSalesStatisticsSeesOnlyTheSalesFamilies) {
    // The setting and the role are put in place before the window is opened, because the window's
    // menus are what they are meant to limit.
    Aloitus::se_TallennaNakyma({{QStringLiteral("chkMyyjaNaytaVainMyyntitilasto"), QStringLiteral("1")}});
    Aloitus::asetaRooli(Aloitus::Rooli::Myyja);
    frmMyyntitilaus& w = myynti();
    EXPECT_EQ(w.mnuTilaajaTilasto.Count(), 7);
    EXPECT_TRUE(w.mnuTilastoMyyntiTilaaja.Visible());
    for (forms::Menu* m :
         {&w.mnuTilastoKate, &w.mnuTilastoLahetys, &w.mnuTilastoOstot, &w.mnuSQLtilastotmain})
        EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
    // An array that has not been filled still has its one initial element, so the count is 1 and
    // not 0; the unrestricted window has 10.
    EXPECT_EQ(w.mnuKatetilasto.Count(), 1); // never filled
}

// Half up is pinned by both products: rounding half to even would give 0,12 and 1,12, and so would
// the truncation used by the "varasto" statistic.
TEST_F(TilastovalikotTest, TheStockValueListRoundsToCentsHalfUp) {
    frmOstotilaus& w = osto();
    ASSERT_TRUE(w.mnuVarastonArvo.isAvailable());
    h->pick(w.mnuVarastonArvoLeikepoydalle);
    // 1 × 0,125 and 3 × 0,375 round up to whole cents; nothing out of stock is listed.
    EXPECT_EQ(fake.clipboard, "T1\tRuuvi\t1\t0,125\t0,13\r\nT2\tMutteri\t3\t0,375\t1,13\r\n");

    // Cancelling the title still prints, with an empty title.
    h->expectInputBoxCancel("Syötä tulosteen otsikko");
    // Printing has no output to compare here; the check is that the run raises no report.
    h->pick(w.mnuVarastonArvoPaperille);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(TilastovalikotTest, EachStockStatusListKeepsItsOwnRows) {
    frmMyyntitilaus& w = myynti();
    h->pick(w.mnuVarastotilanneluetteloRuudulle);
    frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
    ASSERT_NE(ruutu, nullptr);
    // Held on to beyond the first window's use, so the same rows can be read again after the
    // second list is built.
    const db::Recordset ensimmainen = ruutu->datRuudulle.Recordset();
    // Stock, outgoing, incoming, free = stock − outgoing, left = free + incoming.
    const QStringList odotettu = {"T1|Ruuvi|1|4|20|-3|17", "T2|Mutteri|3|0|0|3|3", "T3|Naula|0|0|0|0|0"};
    // For T1 the free stock is 1 − 4 = −3 and what is left is −3 + 20 = 17; a negative free stock
    // is shown as it is, not cut to zero.
    EXPECT_EQ(rivit(ensimmainen, 7), odotettu);

    // A second list built while the first is still on the screen leaves the first intact.
    db::OpenDatabase(Globaalit::gdbkvx)
        .Execute("UPDATE Tuotteet SET [Varastossa kpl] = 5 WHERE Tuotenumero = 'T1'");
    h->pick(w.mnuVarastotilanneluetteloRuudulle);
    // Fetched again, since the second pick need not show its list in the same window object.
    ruutu = forms::loadedInstance<frmRuudulle>();
    ASSERT_NE(ruutu, nullptr);
    // With stock 5 the row becomes 5 − 4 = 1 and 1 + 20 = 21. value(0) gives an empty string for
    // an empty list, so the check fails without an index error.
    EXPECT_EQ(rivit(ruutu->datRuudulle.Recordset(), 7).value(0), "T1|Ruuvi|5|4|20|1|21");
    EXPECT_EQ(rivit(ensimmainen, 7), odotettu);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace

namespace {

// Adds four purchase documents that each test one condition of the text file list, and plays the
// range dialog that limits it.
class OstotMuistioonTest : public TilastovalikotTest {
  protected:
    void SetUp() override {
        TilastovalikotTest::SetUp();
        // In the range and open, so it is listed. It has a pick-up point number but no name, and
        // therefore gets no pick-up block.
        lisaa("Ostotilausotsikot", {{"Tunniste", "11"},
                                    {"Tila", "ostotilaus"},
                                    {"Tilausnumero", "5001"},
                                    {"Tilauspäivä", "5.1.2005"},
                                    {"Toimittajanumero", "S1"},
                                    {"Toimittajan nimi", "Toimittaja Oy"},
                                    {"Noutopisteen numero", "N1"}});
        // The opposite case: a pick-up name without a number gets the block. It has no rows, so
        // the column headings are left out as well.
        lisaa("Ostotilausotsikot", {{"Tunniste", "12"},
                                    {"Tila", "ostotilaus"},
                                    {"Tilausnumero", "5002"},
                                    {"Tilauspäivä", "6.2.2005"},
                                    {"Toimittajanumero", "S1"},
                                    {"Noutopisteen nimi", "Varasto"}});
        // Inside the date range but already arrived, so its status alone keeps it out.
        lisaa("Ostotilausotsikot", {{"Tunniste", "13"},
                                    {"Tila", "saapunut ostotilaus"},
                                    {"Tilausnumero", "5003"},
                                    {"Tilauspäivä", "7.2.2005"}});
        // Open, but dated one day after the range ends on 31.12.2005, so the date alone keeps it
        // out.
        lisaa("Ostotilausotsikot", {{"Tunniste", "14"},
                                    {"Tila", "ostotilaus"},
                                    {"Tilausnumero", "5004"},
                                    {"Tilauspäivä", "1.1.2006"}});
        // The fixture's own row (T1, 20) belongs to document 11; this one has a long name.
        lisaa("Ostotilausrivit", {{"Tunniste", "11"},
                                  {"Tuotenumeronne", "TK-1"},
                                  {"Nimike", QString(50, QChar('N'))},
                                  {"Määrä", 1234567.0},
                                  {"a-hinta valuutassa", 2500.5}});
    }
    void aja(frmOstotilaus& w, bool hinnat, const QString& alku, const QString& loppu) {
        h->onModal<frmRajaaOstotilaus>([=, this](frmRajaaOstotilaus& d) {
            // The range is typed as dates, so it makes sense only while the dialog offers the
            // order date as its field.
            EXPECT_EQ(d.lstKentta.Text(), "Tilauspäivä");
            if (hinnat) h->click(d.chkAhinta);
            for (auto [box, text] : {std::pair{&d.txtAlku, alku}, std::pair{&d.txtLoppu, loppu}}) {
                // Selects the whole text first, so that typing replaces what the box already
                // holds.
                box->setSelStart(0);
                box->setSelLength(int(box->Text().size()));
                h->type(*box, text);
            }
            h->click(d.cmdOK);
        });
        h->pick(w.mnuTiedostoMuistioon);
    }
    QString lista() {
        // The folder and the name are joined without a separator, so the folder has to end with
        // one. The file is opened without text mode, which keeps each "\r\n" visible to the
        // comparison.
        QFile f(Globaalit::gFirmanPolku + "~ostot.txt");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(OstotMuistioonTest, TheListHoldsTheOpenDocumentsOfTheRangeInFixedColumns) {
    frmOstotilaus& w = osto();
    aja(w, true, "1.1.2005", "31.12.2005");
    const QString rule = QString(99, '-');
    // The columns are 15, 40, 5 and 15 characters wide with two spaces between them. The 50-letter
    // name is cut to 40, the quantity 1234567 to "12345", and the price 2500.5 is printed as "2
    // 500,50" and padded on the left to 15.
    const QString odotettu =
        "Ostotilausnumero:       5001\r\nTilauspäivä:            5.1.2005\r\n\r\n"
        "Toimittajan numero:     S1\r\nToimittajan nimi:       Toimittaja Oy\r\nToimittajan lisänimi:   \r\n"
        "Toimittajan osoite:     \r\nToimittajan paikka:     \r\nToimittajan puhelin:    \r\n"
        "Toimittajan fax:        \r\nToimittajan sähköposti: \r\nToimittajan Y-tunnus:   \r\n"
        "\r\n\r\n" +
        QString("Tilauskoodi").leftJustified(15) + "  " + QString("Nimike").leftJustified(40) + "  Määrä  " +
        QString("à-hinta").rightJustified(15) + "\r\n\r\n" + "\r\n" + QString(15, ' ') + "  " +
        QString(40, ' ') + "  20     " + QString(15, ' ') + "\r\n\r\n" + "\r\n" +
        QString("TK-1").leftJustified(15) + "  " + QString(40, 'N') + "  12345  " + "       2 500,50" +
        "\r\n\r\n" + "\r\n" + rule + "\r\n\r\n" +
        // A pick-up point with a name gets its block; a document without rows none.
        "Ostotilausnumero:       5002\r\nTilauspäivä:            6.2.2005\r\n\r\n"
        "Toimittajan numero:     S1\r\nToimittajan nimi:       \r\nToimittajan lisänimi:   \r\n"
        "Toimittajan osoite:     \r\nToimittajan paikka:     \r\nToimittajan puhelin:    \r\n"
        "Toimittajan fax:        \r\nToimittajan sähköposti: \r\nToimittajan Y-tunnus:   \r\n\r\n"
        "Noutopisteen numero:     \r\nNoutopisteen nimi:       Varasto\r\nNoutopisteen lisänimi:   \r\n"
        "Noutopisteen osoite:     \r\nNoutopisteen paikka:     \r\nNoutopisteen puhelin:    \r\n"
        "Noutopisteen fax:        \r\nNoutopisteen sähköposti: \r\n\r\n" +
        rule + "\r\n\r\n";
    EXPECT_EQ(lista(), odotettu);
    // The list may be opened by a started program or by an editor, so the two are added together:
    // either will do, but exactly once.
    ASSERT_EQ(fake.effects(os::EffectKind::ProgramStarted).size() +
                  fake.effects(os::EffectKind::EditorOpened).size(),
              1);

    // Nothing in the range: the earlier list stays and nothing is opened.
    fake.clearEffects();
    aja(w, false, "1.1.2010", "31.12.2010");
    // Comparing the full text again shows that the file was neither emptied nor rewritten by the
    // run that found nothing.
    EXPECT_EQ(lista(), odotettu);
    EXPECT_TRUE(fake.effects().isEmpty());
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
