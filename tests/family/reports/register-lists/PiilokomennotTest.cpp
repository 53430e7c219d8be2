// The register windows' hidden commands played through the real windows: a sibling program
// shows the hidden menu item and the user picks it.
#include "family/reports/register-lists/Piilokomennot.h"
#include "shell/Kaynnistys.h"

#include "family/reports/tools/TyovaiheOstoreskontra.h"
#include "platform/db/Database.h"
#include "platform/os/FakeOs.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/PiilotetutKomennot.h"
#include "registers/frmHaku.h"
#include "registers/frmKoHakutulos.h"
#include "registers/frmRajattu.h"
#include "registers/frmRivitila.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>

namespace {

using KoGlobaalit::gKortistoRs;

// Shared ground for the window tests: a small customer register in a file of its own, taken into
// use as the current register. A test opens a window, queues the answers to its dialogs on h,
// picks a menu item, then compares the window's recordset with what the file holds.
class PiilokomennotTest : public testsupport::YritysTesti {
  protected:
    // The order matters: the base fixture comes first, then the hooks the hidden commands run
    // through, then the file with its rows, and only after that the globals that name it.
    // OtaKortistoKayttoon comes last, when file, table and stage are all in place.
    void SetUp() override {
        YritysTesti::SetUp();
        Kortistot::asenna();
        KoRajaus::asenna();
        Piilokomennot::asenna();
        Aloitus::gYritysAvattu = true;
        // The register's database sits in a folder whose name holds an apostrophe.
        QDir().mkpath(scratch.path() + "/O'Neil");
        rekisteri = scratch.path() + "/O'Neil/asiakkaat.kvx";
        KoAstuote::LuoUusiTietokanta(rekisteri);
        // The tests count on these rows: Turku has numbers 1, 3 and 4, Oulu has 2 and 5. The names
        // are not in alphabetical order by number, so a sort shows, and O'Brien carries an
        // apostrophe into the searches.
        const struct {
            const char* numero;
            const char* nimi;
            const char* paikka;
        } asiakkaat[] = {{"1", "Alfa", "Turku"},
                         {"2", "O'Brien", "Oulu"},
                         {"3", "Beta", "Turku"},
                         {"4", "Gamma", "Turku"},
                         {"5", "Delta", "Oulu"}};
        // The last argument sends the rows to the register's own file; without it lisaa writes
        // elsewhere.
        for (const auto& a : asiakkaat)
            lisaa("Asiakkaat", {{"Numero", a.numero}, {"Nimi", a.nimi}, {"Paikka", a.paikka}}, rekisteri);
        Globaalit::gTyovaihe = "ak";
        KoGlobaalit::gdbKortisto = rekisteri;
        KoGlobaalit::gKortistoTaulu = "Asiakkaat";
        KoGlobaalit::gKortistoTyyppi = "asiakas";
        KoGlobaalit::gKortistoSana = "asiakas";
        KoGlobaalit::gKortistoLajinTaulu = "Asiakkaat";
        KoGlobaalit::gKortistoTarkenne = "kvx";
        KoTiedosto::OtaKortistoKayttoon(false);
        // A fatal failure here keeps GoogleTest from running the test body, so no test starts on a
        // half-built register.
        ASSERT_TRUE(reports.isEmpty()) << raportit();
    }
    // Hooks, windows and the current recordset outlive a single test, so they are cleared here or
    // the next test would inherit them. Windows go first, then the recordset and hooks, and the
    // base fixture last, the reverse of SetUp.
    void TearDown() override {
        forms::resetAll();
        gKortistoRs = db::Recordset();
        Tyovaihe::kaynnistimet() = {};
        KoTiedosto::piilotetutKomennot() = {};
        KoRajaus::liitokset() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        YritysTesti::TearDown();
    }
    // What a sibling does before its user can pick the item: shows it and the menus above it.
    void nayta(forms::Menu& m) {
        for (forms::Menu* p = &m; p; p = p->parentMenu())
            p->setVisible(true);
    }
    // Checks that the item really is out of reach, either itself or through a menu above it, then
    // shows the chain and picks it. It works once per item: afterwards the chain is visible and
    // the check would fail, so repeated picks call h->pick directly.
    void valitse(forms::Menu& m) {
        bool piilossa = false;
        for (forms::Menu* p = &m; p; p = p->parentMenu())
            piilossa = piilossa || !p->Visible();
        EXPECT_TRUE(piilossa) << m.Name().toStdString() << " is hidden in this program";
        nayta(m);
        h->pick(m);
    }
    // Collects the names in the recordset's own order, which is how the tests see a sort.
    // MoveFirst is left out for an empty recordset, which has no first row, and the result is then
    // an empty list.
    static QStringList nimet(db::Recordset rs) {
        QStringList out;
        if (rs.RecordCount() > 0) rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext())
            out << rs["Nimi"].text();
        return out;
    }
    // Opens the file anew and orders by Numero, so the answer shows what is stored and owes
    // nothing to a window's sort or subset.
    QStringList rekisterinNimet() const {
        db::Database d = db::OpenDatabase(rekisteri);
        return nimet(d.OpenRecordset("SELECT Nimi FROM Asiakkaat ORDER BY Numero", db::dbOpenSnapshot));
    }
    QString rekisteri;
};

TEST_F(PiilokomennotTest, TheRowViewSortsTheRegisterForAWhile) {
    frmRivitila& rivit = forms::instance<frmRivitila>();
    // The visible permanent sort keeps its caption under its new name.
    EXPECT_EQ(rivit.mnuMuokkaaJarjestaPysyvasti.Caption(), "&Järjestä...");
    EXPECT_TRUE(rivit.mnuMuokkaaJarjestaPysyvasti.Visible());
    EXPECT_EQ(rivit.mnuMuokkaaJarjesta.Caption(), "Järjestä &väliaikaisesti...");
    // The handler has to be registered before the pick, because it plays the user while the modal
    // dialog is open.
    h->onModal<frmJarjestaValiaikaisesti>([this](frmJarjestaValiaikaisesti& d) {
        h->choose(d.lstKentat, "Nimi");
        h->click(d.optLaskeva);
        h->click(d.cmdOK);
    });
    valitse(rivit.mnuMuokkaaJarjesta);
    // The sort dialog serves both windows; this flag is false for the row view and true for the
    // subset, as the next test shows.
    EXPECT_FALSE(KoMuokkaa::gJarjestetaanRajattu);
    EXPECT_EQ(nimet(rivit.datKortisto.Recordset()),
              QStringList({"O'Brien", "Gamma", "Delta", "Beta", "Alfa"}));
    EXPECT_EQ(rekisterinNimet(), QStringList({"Alfa", "O'Brien", "Beta", "Gamma", "Delta"})); // not rewritten
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(PiilokomennotTest, TheSubsetIsSortedNarrowedAndEmptiedWhileTheRegisterKeepsItsRows) {
    KoRajaus::RajausSQL("[Paikka] = 'Turku'");
    frmRajattu& w = forms::instance<frmRajattu>();
    ASSERT_TRUE(w.Visible());
    // No direction is clicked this time, and the names come out ascending.
    h->onModal<frmJarjestaValiaikaisesti>([this](frmJarjestaValiaikaisesti& d) {
        h->choose(d.lstKentat, "Nimi");
        h->click(d.cmdOK);
    });
    valitse(w.mnuMuokkaaJarjesta);
    EXPECT_TRUE(KoMuokkaa::gJarjestetaanRajattu);
    EXPECT_EQ(nimet(w.datRajattu.Recordset()), QStringList({"Alfa", "Beta", "Gamma"}));

    // "Beta" leaves the subset, after the question; the next row becomes current.
    w.datRajattu.Recordset().MoveFirst();
    w.datRajattu.Recordset().MoveNext();
    // Cancel first: the question is asked, but all three rows must remain.
    h->expectMsgBox("Poistan tämän rivin/kortin valittujen joukosta.", forms::vbCancel);
    valitse(w.mnuMuokkaaPoista);
    EXPECT_EQ(nimet(w.datRajattu.Recordset()), QStringList({"Alfa", "Beta", "Gamma"}));
    // nimet has walked the recordset, so the test goes back to Beta, the second row, before it
    // answers OK.
    w.datRajattu.Recordset().MoveFirst();
    w.datRajattu.Recordset().MoveNext();
    h->expectMsgBox("Poistan tämän rivin/kortin valittujen joukosta.", forms::vbOK);
    h->pick(w.mnuMuokkaaPoista);
    // Read before nimet is called again, since this checks which row the removal itself made
    // current.
    EXPECT_EQ(w.datRajattu.Recordset()["Nimi"].text(), "Gamma");
    EXPECT_EQ(nimet(w.datRajattu.Recordset()), QStringList({"Alfa", "Gamma"}));
    // Beta left only the subset; all five cards are still in the file.
    EXPECT_EQ(rekisterinNimet().size(), 5);

    h->expectMsgBox("Tyhjennän koko osakortiston.", forms::vbOK);
    valitse(w.mnuMuokkaaTyhjenna);
    EXPECT_EQ(w.datRajattu.Recordset().RecordCount(), 0);
    EXPECT_EQ(rekisterinNimet().size(), 5);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(PiilokomennotTest, TheSubsetPastesAndSwitchesToTheLedgerStages) {
    // Stands in for the operating system, so the paste reads this text and not the real clipboard.
    os::FakeOs fake;
    KoRajaus::RajausSQL("[Paikka] = 'Oulu'");
    frmRajattu& w = forms::instance<frmRajattu>();
    // The cells go into the fields in order: Nimi, Lisänimi, Osoite, Paikka.
    fake.clipboard = "Epsilon\t\t\tOulu\r\n";
    h->expectMsgBox("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?", forms::vbYes);
    valitse(w.mnuLiitaLeikepoydalta);
    // The subset is a view of the register: the pasted card is in both.
    EXPECT_EQ(rekisterinNimet().size(), 6);
    // The window's recordset is read again before the pasted card is looked for in it.
    w.datRajattu.Refresh();
    EXPECT_EQ(nimet(w.datRajattu.Recordset()), QStringList({"O'Brien", "Delta", "Epsilon"}));

    // The purchase-ledger stage from the subset window.
    Tyovaihe::asennaOstoreskontra();
    w.mnuTyovaiheOstolaskut_Click();
    EXPECT_EQ(Globaalit::gTyovaihe, "ol");
    EXPECT_NE(forms::loadedInstance<frmOstolaskut>(), nullptr);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(PiilokomennotTest, TheSellerRegisterOpensOnlyFromTheQuickRegisterStage) {
    Tyovaihe::asennaOstoreskontra();
    // The seller register is a separate file in the company folder, with one row to recognise it
    // by once it is open.
    KoAstuote::LuoUusiTietokanta(company + "myyja.kvm");
    lisaa("Myyjät", {{"Numero", "1001"}, {"Nimi", "Myyjä Oy"}}, company + "myyja.kvm");
    KoRajaus::RajausSQL("[Paikka] = 'Oulu'");
    frmRajattu& w = forms::instance<frmRajattu>();
    w.AvaaMyyjakortisto(); // stage "ak": nothing happens
    EXPECT_EQ(KoGlobaalit::gdbKortisto, rekisteri);
    // With the stage at "pk" the same call goes through: stage, file path and current recordset
    // all move to the seller register.
    Globaalit::gTyovaihe = "pk";
    w.AvaaMyyjakortisto();
    EXPECT_EQ(Globaalit::gTyovaihe, "mk");
    EXPECT_EQ(KoGlobaalit::gdbKortisto, company + "myyja.kvm");
    EXPECT_EQ(gKortistoRs["Nimi"].text(), "Myyjä Oy");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(PiilokomennotTest, TheEuroCalculatorOpensFromTheSubsetAndTheRowView) {
    KoRajaus::RajausSQL("[Paikka] = 'Oulu'");
    // The second prompt carries the result of the first: 100 mk divided by 5.94573 is 16.818…,
    // shown as 16,82.
    h->expectInputBox("Anna muunnettava rahamäärä:", "100");
    h->expectInputBox("100,00 mk = 16,82 EURO", ""); // the amount converted; an empty answer ends it
    forms::instance<frmRajattu>().Eurolaskin();
    h->expectInputBox("Anna muunnettava rahamäärä:", "");
    forms::instance<frmRivitila>().Eurolaskin();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

class HakutulosTest : public PiilokomennotTest {
  protected:
    // Runs the search and returns the result window it opened. The current recordset is then the
    // search result, no longer the whole register.
    frmKoHakutulos& hae(const QString& ehto) {
        KoRajaus::Hae(ehto);
        frmKoHakutulos* w = forms::loadedInstance<frmKoHakutulos>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

TEST_F(HakutulosTest, TheSearchResultIsSortedInTheSortWindow) {
    frmKoHakutulos& w = hae("[Paikka] = 'Turku'");
    QStringList naytetyt;
    // The lambda fills naytetyt by reference while the pick below is still running, so the field
    // list can be checked straight after it.
    h->onModal<frmAakkostaRs>([&](frmAakkostaRs& d) {
        for (int i = 0; i < d.lst.ListCount(); ++i)
            naytetyt << d.lst.List(i);
        h->choose(d.lst, "Nimi");
        h->click(d.optLaskeva);
        h->click(d.cmdOK);
    });
    valitse(w.mnuAakkosta);
    EXPECT_TRUE(naytetyt.contains("Nimi"));
    EXPECT_TRUE(naytetyt.contains("Ostanut euro")); // "Ostanut mk" under the currency word
    EXPECT_EQ(nimet(w.datHakutulos.Recordset()), QStringList({"Gamma", "Beta", "Alfa"}));

    // Cancel leaves the order as it is.
    h->onModal<frmAakkostaRs>([&](frmAakkostaRs& d) { h->click(d.cmdPeruuta); });
    h->pick(w.mnuAakkosta);
    EXPECT_EQ(nimet(w.datHakutulos.Recordset()), QStringList({"Gamma", "Beta", "Alfa"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST(JarjestettyLahde, TheOrderReplacesAnyOldOneAndATableBecomesASelect) {
    using EuroBasYhteinen::fe_JarjestettyLahde;
    // A bare table name is wrapped in a SELECT, with brackets round the name.
    EXPECT_EQ(fe_JarjestettyLahde("Asiakkaat", "ORDER BY [Nimi] ASC"),
              "SELECT * FROM [Asiakkaat] ORDER BY [Nimi] ASC");
    // The old clause is found in lower case too and cut before the new one is added.
    EXPECT_EQ(fe_JarjestettyLahde("SELECT * FROM T order by [A] DESC", "ORDER BY [B] ASC"),
              "SELECT * FROM T ORDER BY [B] ASC");
    EXPECT_EQ(fe_JarjestettyLahde("select Nimi from T", "ORDER BY [Nimi] DESC"),
              "select Nimi from T ORDER BY [Nimi] DESC");
}

TEST_F(HakutulosTest, TheSearchDialogFindsTheNextMatchOfTheResult) {
    frmKoHakutulos& w = hae("[Paikka] = 'Oulu' OR [Nimi] = 'Alfa'");
    h->onModal<frmHaku>([&](frmHaku& d) {
        h->choose(d.lstKentta, "Nimi");
        h->choose(d.lstOperaattori, "=");
        // Selecting the whole text first makes the typed name replace whatever the field held.
        h->click(d.txtEhto);
        d.txtEhto.setSelStart(0);
        d.txtEhto.setSelLength(d.txtEhto.Text().size());
        h->keys("O'Brien"); // an apostrophe is part of the text
        // The search goes forward from the current row, so it is started from the first.
        gKortistoRs.MoveFirst();
        d.EtsiSeuraava();
        EXPECT_EQ(gKortistoRs["Nimi"].text(), "O'Brien");
        EXPECT_TRUE(d.isLoaded());
        h->expectMsgBox("Ei löytynnä");
        d.EtsiSeuraava(); // no further match: the dialog closes
        EXPECT_FALSE(d.isLoaded());
    });
    valitse(w.mnuEtsi);
    // Two cards from Oulu and Alfa make three; the register itself has five.
    EXPECT_EQ(gKortistoRs.RecordCount(), 3); // the search result itself
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(HakutulosTest, TheResultIsSavedAsATableOfANewDatabase) {
    frmKoHakutulos& w = hae("[Paikka] = 'Turku'");
    const QString uusi = scratch.path() + "/O'Neil/turku.kvx";
    // A name that would break out of its brackets, or none, saves nothing.
    for (const char* nimi : {"Turku]; DROP", "[x", ""}) {
        // The answers are queued in the order they are asked for: file, table name, then the
        // refusal.
        h->expectFileDialog(uusi);
        h->expectInputBox("Minkänimisen taulun luon tietokantaan?", nimi);
        h->expectMsgBox("En tallentanut.");
        // Not valitse, because from the second round on the item is already visible.
        nayta(w.mnuTallennaToiseksiKortistoksi);
        h->pick(w.mnuTallennaToiseksiKortistoksi);
        // The refused name must not leave an empty database behind.
        EXPECT_FALSE(QFile::exists(uusi)) << nimi;
    }
    h->expectFileDialog(uusi);
    h->expectInputBox("Minkänimisen taulun luon tietokantaan?", "Turun asiakkaat");
    h->pick(w.mnuTallennaToiseksiKortistoksi);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    db::Database d = db::OpenDatabase(uusi);
    EXPECT_EQ(nimet(d.OpenRecordset("SELECT * FROM [Turun asiakkaat] ORDER BY Numero", db::dbOpenSnapshot)),
              QStringList({"Alfa", "Beta", "Gamma"}));
    // The register table's columns, types and all.
    EXPECT_EQ(d.getTableDefs()["Turun asiakkaat"].Fields().Count(),
              db::OpenDatabase(rekisteri).getTableDefs()["Asiakkaat"].Fields().Count());
    // A cancelled dialog ends quietly.
    h->expectFileDialog("");
    h->pick(w.mnuTallennaToiseksiKortistoksi);
}

TEST_F(HakutulosTest, ANewRegisterReplacesTheChosenFile) {
    frmKoHakutulos& w = hae("[Paikka] = 'Turku'");
    const QString uusi = scratch.path() + "/uusi.kvx";
    {
        // The old file is not a database at all, so it can only be replaced, not opened. The block
        // closes it before the command runs.
        QFile f(uusi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vanha sisältö");
    }
    h->expectMsgBox("Suljenko nykyisen kortiston?", forms::vbYes);
    h->expectFileDialog(uusi);
    h->expectMsgBox("Tiedosto " + uusi + " on jo olemassa.", forms::vbYes);
    valitse(w.mnuTiedostoUusi);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(KoGlobaalit::gdbKortisto, uusi);
    EXPECT_EQ(gKortistoRs.RecordCount(), 0);
    db::Database d = db::OpenDatabase(uusi);
    // A new register gets the product table as well, although the current stage is the customers'.
    EXPECT_TRUE(d.hasTable("Asiakkaat"));
    EXPECT_TRUE(d.hasTable("Tuotteet"));
    // The row view shows the new, empty register.
    frmRivitila* rivit = forms::loadedInstance<frmRivitila>();
    ASSERT_NE(rivit, nullptr);
    EXPECT_EQ(rivit->datKortisto.Recordset().RecordCount(), 0);
}

} // namespace
