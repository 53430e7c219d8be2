// The ledger lists of a ledger window on the recording printer, the invoices of a period in
// the screen grid, and the ledger members of the order windows.
#include "ReskontraTestiapu.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/payments/frmReskontra.h"
#include "foundation/EuroBasYht2.h"
#include "output/frmRuudulle.h"
#include "platform/runtime/Format.h"

#include <QDate>
#include <map>
#include <set>

using namespace reskontra;

namespace {

// Prints the nine lists of the ledger window on a recording printer and compares texts, edges and
// totals with a table of expectations; a derived fixture shows a period's invoices in the screen
// grid. The data is synthetic: a value names its own column position, so a misplaced column shows
// at once. For a list, the table is created and filled first, then the window's data control and
// grid are bound to it, and only then is the print routine called without arguments, as it takes
// its data from the loaded window.
class ReskontralistaTesti : public ReskontraTest {
  protected:
    void SetUp() override {
        ReskontraTest::SetUp();
        Reskontraluettelot::asenna();
    }

    // Hands out the one shared window, so captions, record sources and grid columns set through
    // one call are still there for the next call and for the print routine.
    frmReskontra& ikkuna() {
        frmReskontra& w = forms::instance<frmReskontra>();
        w.Load();
        return w;
    }

    // Fills a table with two rows: a text column at position p holds "v<p>", a Double
    // column p + 0.25 in the first row and 1.5 in the second.
    void tayta(const QString& taulu) {
        db::Database d = db::OpenDatabase(laskut);
        db::Recordset rs = d.OpenRecordset(taulu, db::dbOpenDynaset);
        for (int r = 0; r < 2; ++r) {
            rs.AddNew();
            for (int p = 0; p < rs.FieldCount(); ++p) {
                // The column's type picks the value, so a Double column at position p adds up to p
                // + 0.25 + 1.5 = p + 1.75; position 7 gives 8.75. Values end in .25 and totals in
                // .75, which keeps the two from being mistaken for each other.
                if (rs.Fields(p).Type() == db::dbDouble)
                    rs.Fields(p) = r == 0 ? p + 0.25 : 1.5;
                else
                    rs.Fields(p) = QString("v%1").arg(p);
            }
            rs.Update();
        }
        rs.Close();
        d.Close();
    }

    // A window recordset of n columns c0 ... (the summed ones Double), with its grid's
    // columns for the positions from `siirto` captioned "O<p>", as the ledger program sets
    // them up.
    void ikkunanData(const QString& data, const QString& grid, int n, int siirto, const std::set<int>& summat) {
        // The table takes its name from the data control, so a second call for the same control
        // would create a table that already exists. The caller has to call once per control.
        QString taulu = "L" + data;
        QStringList sarakkeet;
        for (int p = 0; p < n; ++p)
            sarakkeet << QString("c%1 %2").arg(p).arg(summat.count(p) ? "DOUBLE" : "TEXT(20)");
        {
            db::Database d = db::OpenDatabase(laskut);
            d.Execute("CREATE TABLE " + taulu + " (" + sarakkeet.join(", ") + ")");
            d.Close();
        }
        tayta(taulu);
        frmReskontra& w = ikkuna();
        auto* dat = dynamic_cast<forms::DataControl*>(w.findControl(data));
        dat->setDatabaseName(laskut);
        dat->setRecordSource("SELECT * FROM " + taulu);
        dat->Refresh();
        auto* grd = dynamic_cast<forms::Grid*>(w.findControl(grid));
        // The first siirto columns of the recordset have no grid column. With n = 10 and siirto =
        // 2 the grid gets eight columns, and its column 0 shows c2 under the caption O2.
        grd->setColumnCount(n - siirto);
        for (int k = 0; k < n - siirto; ++k) {
            grd->Columns(k).setDataField(QString("c%1").arg(k + siirto));
            grd->Columns(k).setCaption(QString("O%1").arg(k + siirto));
        }
    }

    // Looks for the exact text at the expected place: a right-aligned one must end at x + leveys,
    // a left-aligned one must start at x, both within 0.01. Returns nullptr when the text is
    // missing or stands elsewhere.
    const print::Item* kohdassa(const QString& teksti, double x, double leveys, bool oikealle) const {
        for (const print::Item* t : tekstit(laser->lastJob(), 1)) {
            if (t->text != teksti) continue;
            if (std::abs((oikealle ? oikeaReuna(t) : vasenReuna(t)) - (oikealle ? x + leveys : x)) < 0.01) return t;
        }
        return nullptr;
    }
};

// What one list is expected to print. The int keys are column positions in the recordset, counted
// from 0 and not from the grid's first column. A position without a width is not printed at all,
// one in summat is a Double column with a total, and one in oikealle is set against the column's
// right edge. koodi is the error code reported when no ledger window is loaded.
struct Lista {
    const char* nimi;
    void (*rutiini)();
    const char* otsikko; // the title line; nullptr none
    const char* data;
    const char* grid; // nullptr: the window's recordset is Reskontra
    int siirto;
    int n;
    std::map<int, QString> kiinteat;
    std::vector<std::pair<int, double>> leveydet;
    std::set<int> oikealle;
    std::set<int> summat;
    bool ilmanKuuttaJaKymmenta;
    int koodi;
};

// Adds the same width for the positions alku to loppu, both included, to its own copy of the list.
// For the payments list, 4 to 9 at 1.8 adds six columns to the four given one by one.
std::vector<std::pair<int, double>> tasan(std::vector<std::pair<int, double>> a, int alku, int loppu, double w) {
    for (int p = alku; p <= loppu; ++p)
        a.emplace_back(p, w);
    return a;
}

// Only 11 of the 39 ledger columns have a width; the other positions must leave no trace on the
// paper.
const std::vector<std::pair<int, double>> kKaikki = {{1, 0.5}, {2, 0.5},  {3, 0.5},  {4, 1},  {6, 1}, {7, 3},
                                                    {8, 2},   {12, 2},   {13, 2},   {14, 2}, {30, 5}};

// The nine lists of the ledger window with what each prints.
const std::vector<Lista>& yhdeksanListaa() {
    // Entries naming the same data control share one table, created from the first of them, so
    // their n and summat must agree: both datMyohassaMaksetut lists have 13 columns and the totals
    // 6, 8, 9, 10 and 12. Their siirto may differ, since the test sets that grid up again for each
    // list.
    static const std::vector<Lista> listat = {
        {"kaikki", KoRsTulosta::ReskontratapahtumienLuetteloPaperille, "Reskontratapahtumien luettelo", "datKaikki",
         nullptr, 0, 39, {}, kKaikki, {13, 14}, {13, 14}, false, 297},
        {"as.kaikki", KoRsTulosta::AsReskontratapahtumienLuetteloPaperille, "Reskontra: testi", "datKaikki", nullptr,
         0, 39, {}, kKaikki, {13, 14}, {13, 14}, false, 298},
        {"avoimet", KoRsTulosta::AvointenLuetteloPaperille, nullptr, "datAvoimetLaskut", "grdAvoimetLaskut", 2, 10,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.4}, {3, 1}, {4, 1.5}, {5, 2.1}, {6, 2.1}, {7, 2}, {8, 2}, {9, 1}}, {7, 8, 9}, {7, 8}, false, 293},
        {"as.avoimet", KoRsTulosta::AsAvointenLuetteloPaperille, "Reskontra: testi", "datAvoimetLaskut",
         "grdAvoimetLaskut", 2, 10, {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.7}, {3, 1}, {4, 1.2}, {5, 2.1}, {6, 2.1}, {7, 2}, {8, 2}, {9, 1}}, {7, 8, 9}, {7, 8}, false, 280},
        {"erääntyneet", KoRsTulosta::EraantyneidenLuetteloPaperille, "Erääntyneet laskut", "datEraantyneetLaskut",
         "grdEraantyneetLaskut", 2, 11, {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.2}, {3, 1}, {4, 1.5}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 0.6}, {10, 2}}, {6, 7, 8, 9}, {6, 7},
         false, 292},
        {"suoritukset", KoRsTulosta::SuoritustenLuetteloPaperille, "Reskontra: testi", "datSuoritukset",
         "grdSuoritukset", 1, 11, {}, tasan({{1, 1}, {2, 1.5}, {3, 2.3}, {10, 1.1}}, 4, 9, 1.8),
         {4, 5, 6, 7, 8, 9}, {4, 6, 7, 8, 9}, false, 285},
        {"avoimet-per-pvm", KoRsTulosta::AvoimetPerPvmLuetteloPaperille, "Reskontra: testi", "datAvoimetPerPvm",
         "grdAvoimetPerPvm", 3, 13,
         {{0, "Tila"}, {1, "Laskuntunniste"}, {2, "Reskontratunniste"}, {12, "Kassa-ale euro"}},
         tasan({{3, 2.7}, {4, 1.1}, {5, 1.5}}, 6, 11, 1.8), {8, 9, 11}, {8, 9, 11}, false, 289},
        {"mymaasjakso", KoRsTulosta::MyMaAsJaksoLuetteloPaperille, "Reskontra: testi", "datMyohassaMaksetut",
         "grdMyohassaMaksetut", 3, 13,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}, {2, "Asiakas"}, {3, "Asiakasnumero"}},
         {{2, 2.3}, {4, 1.6}, {5, 2}, {6, 1.5}, {7, 2}, {8, 1.5}, {9, 1}, {10, 1.5}, {11, 1}, {12, 1.5}},
         {6, 8, 9, 10, 11, 12}, {6, 8, 9, 10, 12}, true, 291},
        {"myöhäiset", KoRsTulosta::MyohaistenLuetteloPaperille, "Myöhässä maksetut 2024", "datMyohassaMaksetut",
         "grdMyohassaMaksetut", 2, 13, {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}, {2, "Asiakas"}, {3, "Asno"}},
         tasan({{2, 1.5}, {3, 1}, {4, 1.5}, {5, 1.7}, {6, 1.5}, {7, 1.7}, {8, 1.5}, {9, 1}, {10, 1.5}, {11, 1}},
               12, 12, 1.5),
         {6, 8, 9, 10, 11, 12}, {6, 8, 9, 10, 12}, true, 290},
    };
    return listat;
}

TEST_F(ReskontralistaTesti, NineListsOfTheLedgerWindow) {
    const std::vector<Lista>& listat = yhdeksanListaa();
    // These two rows serve the all-items lists, which read Reskontra itself; the other lists get
    // tables of their own in the loop.
    tayta("Reskontra");
    {
        frmReskontra& w = ikkuna();
        w.setCaption("Reskontra: testi");
        w.txtOtsikko.setText("Myöhässä maksetut 2024");
        w.datKaikki.setDatabaseName(laskut);
        w.datKaikki.setRecordSource("Reskontra");
        w.datKaikki.Refresh();
    }
    QStringList tehdyt;
    for (const Lista& l : listat) {
        SCOPED_TRACE(l.nimi);
        // tehdyt remembers the data controls already set up, so the table behind a shared one is
        // created just once.
        if (l.grid && !tehdyt.contains(l.data)) {
            ikkunanData(l.data, l.grid, l.n, l.siirto, l.summat);
            tehdyt << l.data;
        }
        if (l.grid && QString(l.data) == "datMyohassaMaksetut") {
            // The two late-payment lists share a window whose grid starts at its own offset.
            frmReskontra& w = ikkuna();
            w.grdMyohassaMaksetut.setColumnCount(l.n - l.siirto);
            // mymaasjakso starts its grid at c3 and myöhäiset at c2, over the same 13 columns.
            // Without this the second list would run with the captions of the first, one position
            // off.
            for (int k = 0; k < l.n - l.siirto; ++k) {
                w.grdMyohassaMaksetut.Columns(k).setDataField(QString("c%1").arg(k + l.siirto));
                w.grdMyohassaMaksetut.Columns(k).setCaption(QString("O%1").arg(k + l.siirto));
            }
        }
        const size_t tyot = laser->jobs().size();
        l.rutiini();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        ASSERT_EQ(laser->jobs().size(), tyot + 1);
        const print::Recording& job = laser->lastJob();
        // The all-items lists are printed landscape; the printer is portrait again after.
        EXPECT_EQ(job.setup.orientation, l.grid ? 1 : 2);
        EXPECT_EQ(print::printer().Orientation(), 1);

        // Setting the variable prints the texts with their edges, height and font size, a help for
        // finding the right widths; the checks do not depend on it.
        if (qEnvironmentVariableIsSet("I39_DEBUG"))
            for (const print::Item* t : tekstit(job, 1))
                std::printf("%s x=%.3f r=%.3f y=%.3f sz=%d\n", qPrintable(t->text), vasenReuna(t), oikeaReuna(t), cm(t->at.y()), int(t->font.size));
        const print::Item* eka = tekstit(job, 1).front();
        // A list with a title starts with it in size 14; the one without starts straight with the
        // company line.
        if (l.otsikko) {
            EXPECT_EQ(eka->text, QString::fromUtf8(l.otsikko));
            EXPECT_EQ(eka->font.size, 14);
        } else {
            EXPECT_EQ(eka->text, "Testi Oy");
        }

        std::map<int, double> leveys(l.leveydet.begin(), l.leveydet.end());
        // x follows the left edge of the next printed column. In the avoimet list position 2
        // stands at 1.5 with width 3.4, so position 3 starts at 1.5 + 3.4 + 0.2 = 5.1 and position
        // 4 at 6.3.
        double x = 1.5;
        for (int p = 0; p < l.n; ++p) {
            SCOPED_TRACE(p);
            const double w = leveys.count(p) ? leveys[p] : 0;
            const bool summa = l.summat.count(p) > 0;
            const bool oik = l.oikealle.count(p) > 0;
            // The heading is looked up in order: a fixed text, then the grid's caption, then the
            // ledger's column name. The fixed text wins, so position 2 of myöhäiset expects
            // Asiakas although the grid says O2.
            QString otsikko = l.kiinteat.count(p) ? l.kiinteat.at(p) : QString();
            if (otsikko.isEmpty() && l.grid && p >= l.siirto) otsikko = QString("O%1").arg(p);
            if (otsikko.isEmpty() && !l.grid) {
                db::Database d = db::OpenDatabase(laskut, false, true);
                otsikko = EuroBasYht2::fe_RahayksikkoNimeen(d.OpenRecordset("Reskontra", db::dbOpenSnapshot).Fields(p).Name());
            }
            // The value of the first row. The second row holds 1.5 in every Double column and
            // could not tell them apart.
            const QString arvo = summa ? rt::Format(p + 0.25, "0.00") : QString("v%1").arg(p);
            if (w == 0) {
                // No room, no gap, neither value nor heading.
                EXPECT_FALSE(etsi(arvo)) << arvo.toStdString();
                if (!otsikko.isEmpty()) EXPECT_FALSE(etsi(otsikko)) << otsikko.toStdString();
                continue;
            }
            EXPECT_TRUE(kohdassa(arvo, x, w, oik)) << arvo.toStdString() << " at " << x;
            // The heading, cut to the column when it is wider.
            bool otsikkoLoytyi = false;
            // A cut heading is matched as a prefix of the full one. Empty texts are passed over,
            // because every string starts with an empty one, and size 10 keeps the title out.
            // Either edge will do, as the heading may stand at the left or the right of its
            // column.
            for (const print::Item* t : tekstit(job, 1))
                if (!t->text.isEmpty() && otsikko.startsWith(t->text) && t->font.size == 10 &&
                    (std::abs(vasenReuna(t) - x) < 0.01 || std::abs(oikeaReuna(t) - x - w) < 0.01))
                    otsikkoLoytyi = true;
            EXPECT_TRUE(otsikkoLoytyi) << otsikko.toStdString();
            if (summa) {
                const QString yht = rt::Format(p + 1.75, "0.00");
                // The two late-payment lists leave positions 6 and 10 without a total, although
                // both are Double columns: 7.75 and 11.75 must not appear in their places.
                const bool tyhja = l.ilmanKuuttaJaKymmenta && (p == 6 || p == 10);
                EXPECT_EQ(bool(kohdassa(yht, x, w, oik)), !tyhja) << yht.toStdString();
            }
            // Reached only by printed columns. In mymaasjakso position 3 has no width, so position
            // 4 follows position 2 directly, at 1.5 + 2.3 + 0.2 = 4.0.
            x += w + 0.2;
        }
        EXPECT_TRUE(etsi("Sivu 1"));
    }

    // Each list reports its own code when no ledger window is loaded.
    forms::instance<frmReskontra>().Unload();
    // Clearing the reports on each round makes the count of one apply to this list alone.
    for (const Lista& l : listat) {
        SCOPED_TRACE(l.nimi);
        reports.clear();
        l.rutiini();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, l.koodi);
        EXPECT_EQ(reports[0].moduuli, "KoRsTulosta");
    }
    reports.clear();
}

// The ledger has no rows here, so binding each data control straight to Reskontra is enough,
// whatever columns the list would otherwise want.
TEST_F(ReskontralistaTesti, EmptyWindowPrintsNothing) {
    frmReskontra& w = ikkuna();
    for (const Lista& l : yhdeksanListaa()) {
        SCOPED_TRACE(l.nimi);
        auto* dat = dynamic_cast<forms::DataControl*>(w.findControl(l.data));
        ASSERT_TRUE(dat);
        dat->setDatabaseName(laskut);
        dat->setRecordSource("Reskontra");
        dat->Refresh();
        const size_t tyot = laser->jobs().size();
        // Queued before the call, since the box opens inside the routine. The check for pending
        // expectations below proves that it really came up.
        h->expectMsgBox("Ei tulostettavaa.");
        l.rutiini();
        EXPECT_EQ(laser->jobs().size(), tyot);
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_TRUE(h->pendingExpectations().isEmpty());
    }
}

// The ledger rows of the period list: invoice numbers by date and status.
class JaksolistaTesti : public ReskontralistaTesti {
  protected:
    void SetUp() override {
        ReskontralistaTesti::SetUp();
        // Each row that must stay out breaks one rule only: 104 and 105 lie a day outside March,
        // 106 and 102 have the statuses 0 and 4, and 103K has a good date and status but a K in
        // its number. 100 and 101 stand on the two bounds.
        const struct {
            const char* numero;
            const char* pvm;
            const char* tila;
        } rivit[] = {
            {"100", "1.3.2024", "1"},  {"101", "31.3.2024", "3"}, {"102", "15.3.2024", "4"},
            {"103K", "15.3.2024", "2"}, {"104", "29.2.2024", "1"}, {"105", "1.4.2024", "2"},
            {"106", "10.3.2024", "0"}, {"107", "20.3.2024", "2"},
        };
        for (const auto& r : rivit)
            reskontratesti::reskontraan(laskut, r.numero, r.pvm, "Asiakas " + QString(r.numero), 10.5,
                                        {{"Tila", r.tila}, {"Istunto", "S1"},
                                         {"Asiakkaan osoite", "Tie " + QString(r.numero)}});
    }
    // Runs the purchase window's member with the period typed into the dialog.
    void aja(const QString& alku, const QString& loppu) {
        // References are enough here, because the dialog opens and closes before aja returns. The
        // captions are copied out while the dialog exists, for the test to compare afterwards.
        h->onModal<frmJakso>([&](frmJakso& d) {
            kysymys = d.Caption();
            kohde = d.lblKohde.Caption();
            korvaa(d.txtAlku, alku);
            korvaa(d.txtLoppu, loppu);
            h->click(d.cmdOK);
        });
        Reskontraluettelot::ValitultaJaksoltaRuudulle();
    }
    QStringList ruudulla() {
        QStringList out;
        // Gathers the invoice numbers from every loaded screen window, so an empty list means that
        // no window shows a row. MoveFirst is called only when there is a row to move to.
        for (forms::Form* f : forms::Forms()) {
            auto* r = dynamic_cast<frmRuudulle*>(f);
            if (!r || !r->isLoaded()) continue;
            db::Recordset rs = r->datRuudulle.Recordset().Clone();
            if (rs.RecordCount() > 0) rs.MoveFirst();
            while (!rs.Eof()) {
                out << rs.Fields(1).text();
                rs.MoveNext();
            }
        }
        return out;
    }
    QString kysymys, kohde;
};

TEST_F(JaksolistaTesti, PeriodInvoicesOnScreen) {
    aja("1.3.2024", "31.3.2024");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(kysymys, "Laskutuslista valitulta jaksolta ruudulle");
    EXPECT_EQ(kohde, "Laskujen käsiresk");
    EXPECT_EQ(KoRsTulosta::gJaksoKohde, "Laskujen käsiresk");
    // Both bounds taken; the cash invoice, statuses 0 and 4 and the dates outside left out.
    QStringList nakyvat = ruudulla();
    // Sorted because the test settles which invoices are shown, not their order.
    nakyvat.sort();
    EXPECT_EQ(nakyvat, (QStringList{"100", "101", "107"}));
}

TEST_F(JaksolistaTesti, EmptyPeriodBadDateAndCancel) {
    h->expectMsgBox("Ei tulostettavia rivejä.");
    aja("1.1.2020", "31.1.2020");
    EXPECT_TRUE(ruudulla().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // The unreadable closing date ends in one error report and not in a message box. The report
    // carries the purchase window's name and its menu routine, even though the test calls the
    // member directly.
    aja("1.3.2024", "ei päivä");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4047);
    EXPECT_EQ(reports[0].moduuli, "frmOstotilaus");
    EXPECT_EQ(reports[0].rutiini, "mnuValitultaJaksoltaRuudulle_Click");
    reports.clear();

    // A ledger row whose date cannot be read ends the list the same way.
    reskontratesti::reskontraan(laskut, "200", "31.2.2024", "Virhe", 1.0, {{"Tila", "1"}});
    // The period is the valid one from the first test, so the report can only come from the row
    // dated 31.2.2024, a day that does not exist.
    aja("1.3.2024", "31.3.2024");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4047);
    reports.clear();

    // Cancelling is no error: neither a report nor a row on the screen may follow.
    h->onModal<frmJakso>([&](frmJakso& d) { h->click(d.cmdPeruuta); });
    Reskontraluettelot::ValitultaJaksoltaRuudulle();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(ruudulla().isEmpty());
}

} // namespace
