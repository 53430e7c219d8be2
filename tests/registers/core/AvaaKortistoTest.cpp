/*
 * Checks how a register table is opened from a database: the file dialog, the table chooser, the
 * row view and globals that result, and the question asked before an open register is closed.
 * Answers to dialogs are queued on h before the call that raises them, because the dialogs come up
 * inside that call. The second fixture opens tables of the company database together with lookup
 * windows, which follow the row view's current row and can write a key back into it. State passes
 * through globals such as gTyovaihe and gdbKortisto and through the loaded forms, so the order of
 * steps within a test matters.
 */
#include "registers/KoGlobaalit.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/TyovaihePikakortisto.h"
#include "registers/frmApuKortisto.h"
#include "registers/frmAvaaTaulu.h"
#include "registers/frmRivitila.h"

#include "KortistoFixture.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

namespace {

using KoGlobaalit::gdbKortisto;
using KoGlobaalit::gKortistoRs;
using KoGlobaalit::gKortistoTaulu;

class AvaaKortistoTest : public KortistoTest {
  protected:
    void SetUp() override {
        KortistoTest::SetUp();
        Kortistot::asenna();
        Aloitus::gYritysAvattu = true;
        forms::instance<frmMDI>().Show();
    }
    // The recordset, the launchers and the opening hook are process-wide and would carry over into
    // the next test. They are emptied after the forms are gone and before the base fixture
    // finishes.
    void TearDown() override {
        forms::resetAll();
        gKortistoRs = db::Recordset();
        Tyovaihe::kaynnistimet() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        KortistoTest::TearDown();
    }
    // Opens the file anew on each call, so the names come from the database itself and not from a
    // handle held by the code under test.
    QStringList taulut(const QString& polku) {
        db::Database k = db::OpenDatabase(polku);
        return k.getTableDefs().names();
    }
    // Path of a second database beside the company's gdbkvx. Only the path is made here; luoKanta
    // creates the file.
    QString muu() const { return scratch.file("muu.kvx"); }
    // The chooser's list and selection as the user saw them, then OK or Peruuta.
    QStringList nahty;
    QString valittu;
    // Queues the answer to the table chooser, so it must be called before the opening that shows
    // it. The list and selection are copied before the click, which ends the dialog. The flag is
    // captured by value because the handler runs after this method has returned.
    void valitsin(bool ok) {
        h->onModal<frmAvaaTaulu>([this, ok](frmAvaaTaulu& f) {
            nahty.clear();
            for (int i = 0; i < f.lstTaulut.ListCount(); ++i) nahty << f.lstTaulut.List(i);
            valittu = f.lstTaulut.Text();
            h->click(ok ? f.cmdOK : f.cmdPeruuta);
        });
    }
};

// Neither case has a table that counts as a register: names such as MSysObjects and zzTyo are
// passed over. The subset table zzRajattu must be gone afterwards even though nothing was opened.
TEST_F(AvaaKortistoTest, DatabaseWithoutRegisterTablesOpensNothingAndDropsTheSubsetTable) {
    struct Tapaus {
        const char* nimi;
        QStringList lauseet;
    } tapaukset[] = {
        {"only the subset table", {"CREATE TABLE zzRajattu (Numero TEXT(255))"}},
        {"system and scratch tables", {"CREATE TABLE MSysObjects (Id LONG)", "CREATE TABLE zzTyo (A TEXT(10))",
                                       "CREATE TABLE zzRajattu (Numero TEXT(255))"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Both cases use the same path, so the previous case's file is removed before its tables
        // are created afresh.
        QFile::remove(muu());
        luoKanta(muu(), t.lauseet);
        gTyovaihe = "ak";
        Tyovaihe::kaynnistimet().asetaSanat();
        h->expectFileDialog(muu());
        h->expectMsgBox("En voi avata. Tietokannassa ei tauluja.");
        KoTiedosto::AvaaKortisto();
        EXPECT_TRUE(gdbKortisto.isEmpty());
        EXPECT_TRUE(gKortistoRs.isNothing());
        EXPECT_FALSE(taulut(muu()).contains("zzRajattu"));
        EXPECT_EQ(forms::loadedInstance<frmRivitila>(), nullptr);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Tuotteet comes first in the list, so a preselected Asiakkaat can only come from the kind "ak".
// zzRajattu is in the file but must not be offered.
TEST_F(AvaaKortistoTest, ChooserPreselectsTheKindsTableOrTheFirstAndOpensTheChosenOne) {
    luoKanta(muu(), {"CREATE TABLE Tuotteet (Tuotenumero TEXT(255))", "CREATE TABLE zzRajattu (A TEXT(5))",
                     "CREATE TABLE Asiakkaat (Nimi TEXT(255), Numero TEXT(255))",
                     "INSERT INTO Asiakkaat VALUES ('Oy A', '7')"});
    gTyovaihe = "ak";
    // Called again after each change of gTyovaihe and before the opening, so that the launchers'
    // words match the kind.
    Tyovaihe::kaynnistimet().asetaSanat();
    h->expectFileDialog(muu());
    valitsin(true);
    KoTiedosto::AvaaKortisto();
    EXPECT_EQ(nahty, (QStringList{"Tuotteet", "Asiakkaat"}));
    EXPECT_EQ(valittu, "Asiakkaat");
    EXPECT_FALSE(Perusasetukset::gPeruttu);
    EXPECT_EQ(gKortistoTaulu, "Asiakkaat");
    ASSERT_FALSE(gKortistoRs.isNothing());
    EXPECT_EQ(gKortistoRs.RecordCount(), 1);
    ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
    EXPECT_EQ(forms::instance<frmMDI>().Caption(),
              "KORVIO TILAUSTENKÄSITTELY - Testi Oy - Asiakkaat - " + muu());

    // The supplier kind expects "Toimittajat", which this database lacks: the first table.
    forms::resetAll();
    // resetAll took the main window down along with the row view, so it is shown again before the
    // second opening.
    forms::instance<frmMDI>().Show();
    gTyovaihe = "mk";
    Tyovaihe::kaynnistimet().asetaSanat();
    h->expectFileDialog(muu());
    valitsin(true);
    KoTiedosto::AvaaKortisto();
    EXPECT_EQ(valittu, "Tuotteet");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(AvaaKortistoTest, CancelsLeaveNoRegisterOpen) {
    luoKanta(muu(), {"CREATE TABLE Asiakkaat (Nimi TEXT(255))"});
    gTyovaihe = "ak";
    Tyovaihe::kaynnistimet().asetaSanat();
    forms::instance<frmMDI>().setCaption("ennen");
    h->expectFileDialog(""); // cancelled file dialog: nothing changes
    KoTiedosto::AvaaKortisto();
    EXPECT_EQ(forms::instance<frmMDI>().Caption(), "ennen");

    // Cancelling the chooser is not the same as cancelling the file dialog: gPeruttu is set and
    // the caption is rewritten. Its table and path are both empty, which leaves the bare
    // separators at the end.
    h->expectFileDialog(muu());
    valitsin(false);
    KoTiedosto::AvaaKortisto();
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    EXPECT_TRUE(gdbKortisto.isEmpty());
    EXPECT_EQ(forms::loadedInstance<frmRivitila>(), nullptr);
    EXPECT_EQ(forms::instance<frmMDI>().Caption(), "KORVIO TILAUSTENKÄSITTELY - Testi Oy -  - ");
    // With no register open, closing it needs no question.
    EXPECT_TRUE(KoTiedosto::SaaSulkea());
}

TEST_F(AvaaKortistoTest, OpenRegisterIsClosedOnlyOnYes) {
    // A non-empty gdbKortisto is enough for SaaSulkea to ask; the file need not exist, and here it
    // is never created.
    gdbKortisto = muu();
    h->expectMsgBox("Suljenko nykyisen kortiston?", forms::vbNo);
    EXPECT_FALSE(KoTiedosto::SaaSulkea());
    h->expectMsgBox("Suljenko nykyisen kortiston?", forms::vbYes);
    EXPECT_TRUE(KoTiedosto::SaaSulkea());
}

TEST_F(AvaaKortistoTest, FileOpenOfTheRowViewAsksBeforeClosingTheRegister) {
    KoAstuote::LuoUusiTietokanta(gdbkvx);
    luoKanta(muu(), {"CREATE TABLE Tuotteet (Tuotenumero TEXT(255))", "INSERT INTO Tuotteet VALUES ('9')"});
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    frmRivitila* r = forms::loadedInstance<frmRivitila>();
    ASSERT_NE(r, nullptr);
    h->expectMsgBox("Suljenko nykyisen kortiston?", forms::vbNo);
    // On No the command ends at the question: the same form object stays loaded and the register
    // still points to the company database.
    h->pick(r->mnuTiedostoAvaa);
    EXPECT_EQ(forms::loadedInstance<frmRivitila>(), r);
    EXPECT_EQ(gdbKortisto, gdbkvx);

    // One menu pick raises three dialogs in turn, the question, the file and the table, so all the
    // answers are queued first.
    h->expectMsgBox("Suljenko nykyisen kortiston?", forms::vbYes);
    h->expectFileDialog(muu());
    valitsin(true);
    h->pick(r->mnuTiedostoAvaa);
    // The form is looked up again instead of using r, since opening another register may have
    // replaced the row view.
    ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
    EXPECT_EQ(gdbKortisto, muu());
    EXPECT_EQ(forms::loadedInstance<frmRivitila>()->grdRivitila.ApproxCount(), 1);
    EXPECT_EQ(forms::loadedInstance<frmRivitila>()->grdRivitila.cellText(0, 0), "9");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Fixture for the quick register. The main window shown by the base SetUp is closed again, because
// KaynnistaPikakortistoTasta brings up its own, and the company database is created with its
// standard tables, which the tests only fill.
class PikakortistoTest : public AvaaKortistoTest {
  protected:
    void SetUp() override {
        AvaaKortistoTest::SetUp();
        forms::resetAll();
        KoAstuote::LuoUusiTietokanta(gdbkvx);
    }
    void lisaa(const QString& lause) {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute(lause);
    }
    // Several windows of this one class are open at once, so they are collected from the list of
    // forms. The tests index the result and so rely on the order of that list.
    std::vector<frmApuKortisto*> apuikkunat() {
        std::vector<frmApuKortisto*> t;
        for (forms::Form* f : forms::Forms())
            if (f->Name() == "frmApuKortisto") t.push_back(static_cast<frmApuKortisto*>(f));
        return t;
    }
    // Two tags are in play: the grid's tag names the key column in the lookup table, while the
    // window's own tag names the row view's column that it follows and fills. For the window
    // tagged "Osa", the grid's key is a Tuotenumero.
    QString nykyinen(frmApuKortisto& a) { return a.dat.Recordset().Fields(a.grd.Tag()).text(); }
};

TEST_F(PikakortistoTest, LookupWindowsFollowTheRowViewAndFillItsColumn) {
    // arg replaces both %1 marks, so 100 gives the row ('100', 'T100').
    for (const char* t : {"100", "200", "300"})
        lisaa(QString("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('%1', 'T%1')").arg(t));
    // The order of these two inserts matters: 300 becomes row 0 of the row view and 200, with its
    // empty Osa, row 1.
    lisaa("INSERT INTO Reseptituotteet (Tuotenumero, Osa) VALUES ('300', '100')");
    lisaa("INSERT INTO Reseptituotteet (Tuotenumero, Osa) VALUES ('200', '')");
    h->onModal<frmAvaaTaulu>([this](frmAvaaTaulu& f) {
        EXPECT_EQ(f.lstTaulut.Text(), "Myyntitilausotsikot");
        h->choose(f.lstTaulut, "Reseptituotteet");
        h->click(f.cmdOK);
    });
    Tyovaihe::KaynnistaPikakortistoTasta();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // Unlike an opening through the file dialog, the caption ends with the table and has no file
    // path.
    EXPECT_EQ(forms::instance<frmMDI>().Caption(), "KORVIO TILAUSTENKÄSITTELY - Testi Oy - Reseptituotteet");
    auto apu = apuikkunat();
    ASSERT_EQ(apu.size(), 2u);
    EXPECT_EQ(apu[0]->Caption(), "Apukortisto - Tuotteet (tuotenumeron etsimiseksi)");
    EXPECT_EQ(apu[1]->Tag(), "Osa");
    // The second lookup window starts at the middle of the main window's area, in the lower right
    // quarter.
    const int w = forms::instance<frmMDI>().ScaleWidth(), hh = forms::instance<frmMDI>().ScaleHeight();
    EXPECT_EQ(apu[1]->Left(), w / 2);
    EXPECT_EQ(apu[1]->Top(), hh / 2);
    // The row view, in front with the focus, leaves the lookup windows' half free.
    EXPECT_LE(forms::loadedInstance<frmRivitila>()->Left() + forms::loadedInstance<frmRivitila>()->Width(), w / 2);
    // Placed on the first row's keys: Tuotenumero 300, Osa 100.
    EXPECT_EQ(nykyinen(*apu[0]), "300");
    EXPECT_EQ(nykyinen(*apu[1]), "100");

    frmRivitila& r = *forms::loadedInstance<frmRivitila>();
    r.grdRivitila.userClickCell(1, 0);
    EXPECT_EQ(nykyinen(*apu[0]), "200");
    EXPECT_EQ(nykyinen(*apu[1]), "100"); // no product with an empty number: stays

    // A double click writes the lookup row's key into the row view's current row.
    apu[1]->dat.Recordset().FindFirst("Tuotenumero = '300'");
    h->dblClick(apu[1]->grd);
    // Read through a new connection, so the value must have reached the database and not just the
    // grid. The current row was 200, whose empty Osa becomes 300.
    db::Database k = db::OpenDatabase(gdbkvx);
    db::Recordset rs = k.OpenRecordset("SELECT Osa FROM Reseptituotteet WHERE Tuotenumero = '200'");
    EXPECT_EQ(rs.Fields(0).text(), "300");

    // The search cycles through the rows that hold the text anywhere.
    apu[0]->txtEtsi.setText("T");
    apu[0]->dat.Recordset().MoveFirst();
    h->click(apu[0]->cmdEtsi);
    EXPECT_EQ(nykyinen(*apu[0]), "200");
    h->click(apu[0]->cmdEtsi);
    h->click(apu[0]->cmdEtsi);
    EXPECT_EQ(nykyinen(*apu[0]), "100");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A table whose name has Finnish letters gets its lookup windows too, each on the first row's key.
TEST_F(PikakortistoTest, ProductGroupDiscountsOpenTheirThreeLookupWindows) {
    lisaa("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('7', 'Asiakas 7')");
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Tuoteryhmä) VALUES ('100', 'Ruuvit')");
    lisaa("INSERT INTO Alennusryhmät (Alennusryhmä) VALUES ('B')");
    // The brackets are needed because the table name contains a space.
    lisaa("INSERT INTO [Tuoteryhmäkohtaiset alennukset] (Asiakasnumero, Tuoteryhmä, Alennusryhmä) "
          "VALUES ('7', 'Ruuvit', 'B')");
    h->onModal<frmAvaaTaulu>([this](frmAvaaTaulu& f) {
        h->choose(f.lstTaulut, "Tuoteryhmäkohtaiset alennukset");
        h->click(f.cmdOK);
    });
    Tyovaihe::KaynnistaPikakortistoTasta();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    auto apu = apuikkunat();
    ASSERT_EQ(apu.size(), 3u);
    EXPECT_EQ(apu[0]->Caption(), "Apukortisto - Asiakkaat");
    EXPECT_EQ(apu[1]->Caption(), "Apukortisto - Tuotteet (tuoteryhmän etsimiseksi)");
    EXPECT_EQ(apu[2]->Caption(), "Apukortisto - Alennusryhmät");
    EXPECT_EQ(nykyinen(*apu[0]), "7");
    // This window also shows Tuotteet, but its key is the product group, so it stands on "Ruuvit"
    // and not on the number 100.
    EXPECT_EQ(nykyinen(*apu[1]), "Ruuvit");
    EXPECT_EQ(nykyinen(*apu[2]), "B");
}

TEST_F(PikakortistoTest, LookupWindowWithoutItsColumnNeverMovesNorWrites) {
    lisaa("INSERT INTO Tuotteet (Tuotenumero) VALUES ('100')");
    lisaa("INSERT INTO Tuotteet (Tuotenumero) VALUES ('200')");
    lisaa("INSERT INTO Rinnakkaistuotteet (Tuotenumero) VALUES ('200')");
    h->onModal<frmAvaaTaulu>([this](frmAvaaTaulu& f) {
        h->choose(f.lstTaulut, "Rinnakkaistuotteet");
        h->click(f.cmdOK);
    });
    Tyovaihe::KaynnistaPikakortistoTasta();
    auto apu = apuikkunat();
    ASSERT_EQ(apu.size(), 1u);
    EXPECT_EQ(nykyinen(*apu[0]), "200");
    // The row view has no such column, so the window has nothing to follow or fill.
    apu[0]->setTag("Ei sellaista");
    // Moved off 200, the row view's key, so that a wrong synchronisation would show as a jump back
    // to it.
    apu[0]->dat.Recordset().MoveFirst();
    KoTiedosto::SynkronoiApukortistot();
    EXPECT_EQ(nykyinen(*apu[0]), "100");
    h->dblClick(apu[0]->grd);
    db::Database k = db::OpenDatabase(gdbkvx);
    // A double click that wrote would have put the window's 100 here; 200 shows that the row was
    // left alone.
    EXPECT_EQ(k.OpenRecordset("SELECT Tuotenumero FROM Rinnakkaistuotteet").Fields(0).text(), "200");
}

TEST_F(PikakortistoTest, EmptyCompanyDatabaseShowsTheMessage) {
    // SetUp made a full company database; it is replaced by one that holds only the subset table.
    QFile::remove(gdbkvx);
    luoKanta(gdbkvx, {"CREATE TABLE zzRajattu (A TEXT(5))"});
    h->expectMsgBox("En voi avata. Tietokannassa ei tauluja.");
    Tyovaihe::KaynnistaPikakortistoTasta();
    EXPECT_TRUE(gdbKortisto.isEmpty());
    EXPECT_NE(forms::loadedInstance<frmMDI>(), nullptr);
    // The kind and the register type are set even when no table could be opened, and the main
    // window stays up.
    EXPECT_EQ(gTyovaihe, "pk");
    EXPECT_EQ(KoGlobaalit::gKortistoTyyppi, "pika");
}

} // namespace
