// Files, paths, the listing cursor, the workstation drive, file dialogs, openers and the
// guarded deletion of a company folder.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/frmKayttajakohtainenLevyasema.h"
#include "tests/foundation/TyoasemaFixture.h"
#include "tests/support/Lapsiprosessi.h"

#include "platform/db/Database.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace EuroBasYht2;
using EuroBasYhteinen::fe_PaljasHakemisto;

namespace {

// Adds nothing of its own to TyoasemaTest: company, dataRoot, shown, h and fakeOs are inherited.
// GoogleTest builds a new fixture object for each test, so no member values pass from one test to
// the next.
class Tiedostot : public TyoasemaTest {};

// Two pairs of helpers split the same path differently. The fe_Paljas pair drops the separator
// between the parts and ignores a colon. The other pair keeps the separator with the folder and
// also splits after a drive colon, so "C:perus.oma" gives "C:" and "perus.oma". A colon inside a
// name, as in "klo 10:30.txt", splits nothing in either pair.
TEST_F(Tiedostot, PathHelpersTakeTheLastSeparator) {
    struct Case {
        QString path, bareFolder, bareFile, folderPart, filePart;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt", "/a/b/", "c.txt"},
        {"nimi.txt", "", "nimi.txt", "", "nimi.txt"},
        {"C:\\vanha\\perus.oma", "C:\\vanha", "perus.oma", "C:\\vanha\\", "perus.oma"},
        {"C:perus.oma", "", "C:perus.oma", "C:", "perus.oma"},
        {"/a/b/", "/a/b", "", "/a/b/", ""},
        {"/data/klo 10:30.txt", "/data", "klo 10:30.txt", "/data/", "klo 10:30.txt"},
    };
    for (const Case& c : cases) {
        // All rows share the same four checks, so the trace is what tells which path failed.
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(fe_PaljasHakemisto(c.path), c.bareFolder);
        EXPECT_EQ(fe_PaljasTiedosto(c.path), c.bareFile);
        EXPECT_EQ(fe_PolkuIlmanTiedostoa(c.path), c.folderPart);
        EXPECT_EQ(fe_TiedostoIlmanPolkua(c.path), c.filePart);
    }
    // The cut is made at the last dot, so "2026" stays, and a name without a dot comes back whole.
    EXPECT_EQ(fe_eiext("kopio.2026.kvx"), "kopio.2026");
    EXPECT_EQ(fe_eiext("README"), "README");
    // Positions count from 1 and belong to the last occurrence: the second slash of "a/b/c" is at
    // 4 and the second "bc" of "abcabc" starts at 5. That leaves 0 free to mean not found.
    EXPECT_EQ(fe_cposr("a/b/c", "/"), 4);
    EXPECT_EQ(fe_cposr("abc", "x"), 0);
    EXPECT_EQ(fe_cposr("abcabc", "bc"), 5);
}

TEST_F(Tiedostot, WholeFileWrittenWithCrLfAndReadBackAsFirstLine) {
    const QString path = company + "vapaa.oma";
    // The helper adds the line end itself; the caller passes bare text. The second write below
    // replaces the first, it does not append.
    se_KirjoitaTiedosto(path, "1234");
    EXPECT_EQ(readBytes(path), QByteArray("1234\r\n"));
    se_KirjoitaTiedosto(path, "Äänekoski");
    // The file holds one byte per letter, Ä as C4 and ä as E4, not UTF-8. In the literal the
    // escape \xE4 ends at "n" because that is no hex digit; a letter from a to f there would be
    // taken into the escape.
    EXPECT_EQ(readBytes(path), QByteArray("\xC4\xE4nekoski\r\n"));
    EXPECT_EQ(fe_LueEnsimmainenRivi(path), "Äänekoski");
    // Nine one-byte letters and CR LF make 11. A missing file counts as 0 and raises no message.
    EXPECT_EQ(fe_TiedostonKoko(path), 11.0);
    EXPECT_EQ(fe_TiedostonKoko(company + "puuttuu.oma"), 0.0);
    // A folder that is missing: nothing happens and nothing is shown.
    se_KirjoitaTiedosto(company + "ei/ole/vapaa.oma", "1");
    EXPECT_TRUE(shown.isEmpty());
}

// A call with a pattern starts a new listing and returns its first name; a call with an empty
// string returns the next name of the listing in progress. An empty result means the names have
// run out.
TEST_F(Tiedostot, ListingCursorHandsOutEveryMatchAndLetsOtherListingsRunBetween) {
    for (const char* n : {"a.lom", "b.lom", "c.lom", "d.txt"})
        writeBytes(company + n, "x");
    EXPECT_EQ(fe_dir(company + "*.lom"), "a.lom");
    // Another listing between two calls does not disturb the kept names.
    EXPECT_FALSE(rt::Dir(company + "*.txt").isEmpty());
    // The names of the first listing must be kept apart from the state of rt::Dir, or the *.txt
    // listing just run would have ended or replaced them.
    EXPECT_EQ(fe_dir(""), "b.lom");
    EXPECT_EQ(fe_dir(""), "c.lom");
    EXPECT_EQ(fe_dir(""), "");
    // A pattern that matches nothing also starts a new listing, so the empty call after it has
    // nothing left to hand out.
    EXPECT_EQ(fe_dir(company + "*.xyz"), "");
    EXPECT_EQ(fe_dir(""), "");
}

TEST_F(Tiedostot, FoldersAreMadeLevelByLevelAndRemovedWhenEmpty) {
    const QString deep = dataRoot + "/uusi/taso/kolmas/";
    // fe_LuoHakemisto makes one level and fails when the parent is missing, while se_LuoKokoPolku
    // makes the three missing levels uusi, taso and kolmas in one call.
    EXPECT_FALSE(fe_LuoHakemisto(deep)); // the parent is missing
    se_LuoKokoPolku(deep);
    EXPECT_TRUE(fe_OnkoHakemisto(dataRoot + "/uusi/taso/kolmas"));
    EXPECT_TRUE(fe_VoikoHakemistoonSiirtya(dataRoot + "/uusi/taso"));
    EXPECT_FALSE(fe_VoikoHakemistoonSiirtya(dataRoot + "/ei-ole"));
    EXPECT_TRUE(fe_LuoHakemisto(dataRoot + "/uusi/toinen/"));
    // The same folder as on the line before, now without the closing slash: both spellings are
    // accepted, and False here means that nothing new was made.
    EXPECT_FALSE(fe_LuoHakemisto(dataRoot + "/uusi/toinen")); // exists already

    // A folder whose sole content is an empty sub-folder still counts as not empty, so removal has
    // to go from the deepest level upwards.
    EXPECT_FALSE(EuroBasYhteinen::fe_PoistaHakemisto(dataRoot + "/uusi/taso")); // not empty
    EXPECT_TRUE(EuroBasYhteinen::fe_PoistaHakemisto(dataRoot + "/uusi/taso/kolmas"));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/uusi/taso/kolmas"));
    // The calls above leave the working folder of the process at uusi/taso. The system reports
    // that folder with links resolved, so the expected path is made canonical as well.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(dataRoot + "/uusi/taso").canonicalFilePath());

    // A relative name has no folder to start from: the message, nothing made.
    h->expectMsgBox("Pulma 6");
    se_LuoKokoPolku("suhteellinen/polku");
    // A relative name would be resolved against the working folder, so that is where a wrongly
    // made folder would appear.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/suhteellinen"));
}

// The result tells whether the file is gone, so a file that was not there counts as success. A
// second argument of 1 keeps a failure silent; without it the failure is also shown in a message
// box.
TEST_F(Tiedostot, DeletingAFileThatCannotGoIsToldUnlessQuiet) {
    writeBytes(company + "pois.tmp", "x");
    EXPECT_TRUE(fe_PoistaTiedosto(company + "pois.tmp"));
    EXPECT_FALSE(QFileInfo::exists(company + "pois.tmp"));
    EXPECT_TRUE(fe_PoistaTiedosto(company + "pois.tmp")); // nothing to delete

    // A file that no one may delete, whoever runs the test.
    const QString fixed = "/proc/version";
    // Without this file the next call would find nothing to delete and return True, and the test
    // would say nothing about a refused deletion.
    ASSERT_TRUE(fe_OnkoTiedosto(fixed));
    // No message box is queued before this call, because the quiet form is to report through its
    // result alone.
    EXPECT_FALSE(fe_PoistaTiedosto(fixed, 1));
    h->expectMsgBox("poistaminen ei onnistunut", forms::vbOK);
    EXPECT_FALSE(fe_PoistaTiedosto(fixed));
    // Stops the test here if no box was recorded, since last() on an empty list is not allowed.
    ASSERT_FALSE(h->shownBoxes().isEmpty());
    // A recorded box reads as title, bar, text. The reason after "syy:" comes from the failure
    // itself, so the test fixes the text before it and the closing bracket but not the wording
    // between them.
    EXPECT_TRUE(h->shownBoxes().last().startsWith(
        "TIEDOSTON POISTO EI ONNISTU | Tiedoston /proc/version poistaminen ei onnistunut\nsyy:"));
    EXPECT_TRUE(h->shownBoxes().last().endsWith(")"));
}

TEST_F(Tiedostot, CopyOverwritesOnlyWhenAsked) {
    writeBytes(company + "a.txt", "uusi");
    writeBytes(company + "b.txt", "vanha");
    // With False and an existing target the old content stays, and the refusal goes to the log
    // under the routine's name.
    se_KopioiTiedosto2(company + "a.txt", company + "b.txt", false);
    EXPECT_EQ(readBytes(company + "b.txt"), "vanha");
    ASSERT_EQ(loggedReports(), 1);
    EXPECT_TRUE(logBytes().contains("euro:se_KopioiTiedosto2"));
    se_KopioiTiedosto2(company + "a.txt", company + "b.txt", true);
    EXPECT_EQ(readBytes(company + "b.txt"), "uusi");
    // The flag matters just when the target exists: c.txt is new, so False copies it as well.
    se_KopioiTiedosto2(company + "a.txt", company + "c.txt", false);
    EXPECT_EQ(readBytes(company + "c.txt"), "uusi");
    // Still the one report from the refused copy, so neither of the two later copies logged
    // anything.
    EXPECT_EQ(loggedReports(), 1);
}

TEST_F(Tiedostot, WorkstationDriveAndWorkerFolder) {
    // With no choice stored yet the answer is the lower-case default "c", and the menu command
    // then shows the home folder that stands for that drive.
    EXPECT_EQ(fe_LokaaliLevyasema(), "c");
    h->expectMsgBox("Kotikansio = " + QDir::cleanPath(home));
    se_LokaaliLevyasemaValikosta();

    EXPECT_FALSE(QFileInfo::exists(workerFolder()));
    // Asking for the worker folder also creates it, as the checks before and after show. The
    // returned name ends in a slash, so a file name can be added directly.
    EXPECT_EQ(fe_AikaleimaTyontekijakansio(), workerFolder() + "/");
    EXPECT_TRUE(QFileInfo(workerFolder()).isDir());

    // The user chooses a letter of his own: kept in korvioxh.oma of the data root.
    forms::resetAll();
    // The handler has to be registered before Show, because a modal Show returns once the form has
    // closed. The handler plays the user: it checks the opening state, picks the other option and
    // presses OK.
    h->onModal<frmKayttajakohtainenLevyasema>([this](frmKayttajakohtainenLevyasema& f) {
        EXPECT_TRUE(f.optC.Value());
        // The list already proposes O among the 26 letters, so choosing optMuu and pressing OK is
        // enough to store O.
        EXPECT_EQ(f.lstLevyasema.Text(), "O");
        EXPECT_EQ(f.lstLevyasema.ListCount(), 26);
        h->click(f.optMuu);
        h->click(f.cmdOK);
    });
    forms::instance<frmKayttajakohtainenLevyasema>().Show(forms::vbModal);
    // The option button is stored as the text "True", not as a number.
    EXPECT_TRUE(fe_IniLue(dataRoot + "/korvioxh.oma", "", "optMuu") == "True");
    forms::resetAll();
    EXPECT_EQ(fe_LokaaliLevyasema(), "O");
    // Nothing is shown when a letter has been chosen.
    se_LokaaliLevyasemaValikosta();

    // Cancel keeps the stored choice.
    forms::resetAll();
    // The form now opens with optMuu on, so it has read the stored choice back. Clicking optC
    // before Cancel gives Cancel a change to discard.
    h->onModal<frmKayttajakohtainenLevyasema>([this](frmKayttajakohtainenLevyasema& f) {
        EXPECT_TRUE(f.optMuu.Value());
        h->click(f.optC);
        h->click(f.cmdPeruuta);
    });
    forms::instance<frmKayttajakohtainenLevyasema>().Show(forms::vbModal);
    forms::resetAll();
    // Had Cancel saved the click on optC, the answer here would be "c" again.
    EXPECT_EQ(fe_LokaaliLevyasema(), "O");
}

// Holds the two controls that the dialog helpers are handed: the dialog itself and the text box
// that receives the chosen path.
class frmDialogit : public forms::Form {
  public:
    frmDialogit() : Form("frmDialogit") {}
    forms::TextBox txtTiedosto{this, "txtTiedosto", {120, 120, 4000, 315}};
    forms::CommonDialog dlg{this, "dlg"};
};

TEST_F(Tiedostot, FileDialogsKeepThePathAsChosenAndCancelChangesNothing) {
    auto& f = forms::instance<frmDialogit>();
    f.txtTiedosto.setText("vanha.csv");

    // The queued string is what the user picks, and an empty one stands for Cancel. The upper-case
    // ending has to survive although the helper is asked for "csv".
    h->expectFileDialog(dataRoot + "/Vienti/Asiakkaat.CSV");
    se_SyotaTiedosto(f.dlg, f.txtTiedosto, dataRoot, "Vie", "CSV-tiedostot", "csv");
    EXPECT_EQ(f.txtTiedosto.Text(), dataRoot + "/Vienti/Asiakkaat.CSV");
    // The filter is put together from the description and the extension: "CSV-tiedostot" and "csv"
    // become the visible text with (*.csv), the pattern *.csv and a closing double bar.
    EXPECT_EQ(f.dlg.Filter, "CSV-tiedostot (*.csv)|*.csv||");
    EXPECT_EQ(f.dlg.Flags, 6);
    EXPECT_EQ(f.dlg.DialogTitle, "Vie");

    h->expectFileDialog("");
    se_ValitseTiedosto(f.dlg, f.txtTiedosto, dataRoot, "Tuo", "", "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*");
    // Cancel leaves the path of the previous dialog in the box. A complete filter handed in by the
    // caller goes to the dialog unchanged, with no bars added.
    EXPECT_EQ(f.txtTiedosto.Text(), dataRoot + "/Vienti/Asiakkaat.CSV");
    EXPECT_EQ(f.dlg.Filter, "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*");
    EXPECT_EQ(f.dlg.Flags, 4100);

    h->expectFileDialog(dataRoot + "/Lasku.lom");
    se_ValitseSovitus(f.dlg, f.txtTiedosto, dataRoot, "Sovitus");
    EXPECT_EQ(f.txtTiedosto.Text(), dataRoot + "/Lasku.lom");
    // The caller passes no extension here; the helper sets "lom" itself.
    EXPECT_EQ(f.dlg.DefaultExt, "lom");

    h->expectFileDialog(dataRoot + "/Raportti.TXT");
    // This helper touches no text box: the path is its return value and also stays in the dialog's
    // FileName. After Cancel it returns an empty string.
    EXPECT_EQ(EuroBasYhteinen::fe_TallennaNimella(f.dlg, dataRoot, "Tallenna", "Teksti", "txt"),
              dataRoot + "/Raportti.TXT");
    EXPECT_EQ(f.dlg.FileName, dataRoot + "/Raportti.TXT");
    h->expectFileDialog("");
    EXPECT_EQ(EuroBasYhteinen::fe_TallennaNimella(f.dlg, dataRoot, "Tallenna", "Teksti", "txt"), "");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Tiedostot, LayoutEditingOffersToCreateAndOpensTheTextEditor) {
    const QString path = dataRoot + "/Uusi.lom";
    // The queued text is a fragment of the question, not the whole of it. The answer No must leave
    // the disk untouched and start nothing.
    h->expectMsgBox("ei löydy.\nLuodaanko sellainen?", forms::vbNo);
    se_MuokkaaSovitus(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(fakeOs->effects().isEmpty());

    // The same missing file is asked about again, this time matched by the part that names the
    // path. Yes first creates the file and then hands that path to the editor.
    h->expectMsgBox("Tiedostoa " + path, forms::vbYes);
    se_MuokkaaSovitus(path);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(fakeOs->effects(os::EffectKind::EditorOpened).size(), 1);
    EXPECT_EQ(fakeOs->effects(os::EffectKind::EditorOpened)[0].target, path);
}

// The openers answer in the manner of the Windows ShellExecute call: above 32 means started, 32 or
// less means failed. What they asked of the desktop is recorded by fakeOs in call order and
// checked afterwards.
TEST_F(Tiedostot, OpenersUseTheDesktopAndNeverAShell) {
    EXPECT_GT(EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite("www.example.fi"), 32);
    writeBytes(dataRoot + "/Ohje.pdf", "%PDF");
    EXPECT_GT(EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite(dataRoot + "/ohje.pdf"),
              32); // found without regard to case
    // Arguments travel as a list. The one with spaces and a semicolon must arrive as a single
    // unchanged argument, which shows that no command line was put together and split again.
    EXPECT_GT(EuroBasYhteinen::fe_KaynnistaOhjelma("oma-varmistus", {"--kohde", "a b; rm -rf x"}), 32);
    // The name NOTEPAD is recognised and becomes a request for the text editor, so the record
    // below says EditorOpened, not ProgramStarted.
    EXPECT_GT(EuroBasYhteinen::fe_KaynnistaOhjelma("NOTEPAD", {dataRoot + "/Ohje.pdf"}), 32);
    EuroBasYhteinen::se_AvaaResurssienhallinta(dataRoot);
    EXPECT_FALSE(EuroBasYhteinen::fe_VanhaWindows());

    const auto& e = fakeOs->effects();
    // Five opening calls give five effects; the question about the Windows version leaves none.
    // The size is asserted first because the entries are then read by index.
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].kind, os::EffectKind::AddressOpened);
    EXPECT_EQ(e[0].target, "http://www.example.fi");
    EXPECT_EQ(e[1].kind, os::EffectKind::DocumentOpened);
    EXPECT_EQ(e[1].target, dataRoot + "/Ohje.pdf");
    EXPECT_EQ(e[2].kind, os::EffectKind::ProgramStarted);
    EXPECT_EQ(e[2].target, "oma-varmistus");
    EXPECT_EQ(e[2].arguments, QStringList({"--kohde", "a b; rm -rf x"}));
    EXPECT_EQ(e[3].kind, os::EffectKind::EditorOpened);
    EXPECT_EQ(e[4].kind, os::EffectKind::FolderOpened);

    // From here the fake refuses both kinds of request, and the refusal has to reach the caller as
    // a value of 32 or less.
    fakeOs->openSucceeds = false;
    fakeOs->startSucceeds = false;
    EXPECT_LE(EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite("https://example.fi"), 32);
    EXPECT_LE(EuroBasYhteinen::fe_KaynnistaOhjelma("oma-varmistus"), 32);
}

// ---- Deleting a company folder ---------------------------------------------------------------

class PoistaYritys : public TyoasemaTest {
  protected:
    // Builds a folder that meets the conditions for deletion: directly under the data root, with a
    // database named after the folder. The database is closed at once, because one that is in use
    // makes the deletion refuse. The base set-up runs first since dataRoot comes from it.
    void SetUp() override {
        TyoasemaTest::SetUp();
        QDir(dataRoot).mkpath("Firma");
        folder = dataRoot + "/Firma/";
        db::CreateDatabase(folder + "Firma.kvx").Close();
        writeBytes(folder + "perus.oma", "NIMI = Firma Oy\r\n");
    }
    // Queues Yes for the two questions in the order they are asked, so it must run before
    // se_PoistaYritys. The closing message is left to the caller because it differs between a
    // success and a refusal.
    void answerBoth() {
        h->expectMsgBox("Poistetaan yrityksen \nFirma Oy\naineisto hakemistosta " + folder, forms::vbYes);
        h->expectMsgBox("VAROITUS:\nPOISTAMINEN ON LOPULLINEN", forms::vbYes);
    }
    // Ends in a slash, so file names are appended directly; the same text appears in the questions
    // and messages.
    QString folder;
};

TEST_F(PoistaYritys, TwoYesAnswersDeleteTheFolder) {
    answerBoth();
    h->expectMsgBox("Yrityksen Firma Oy hakemisto " + folder + " poistettu !");
    EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Firma"));
    EXPECT_EQ(h->shownBoxes().last(),
              "HAKEMISTO POISTETTU | Yrityksen Firma Oy hakemisto " + folder + " poistettu !");
}

// The folder goes whole or not at all. Its sub-folders go with it; a sub-folder this account
// may not empty (the modes bind: the work runs without the superuser's rights) keeps every
// file of the company, the database first, and the message says so.
TEST_F(PoistaYritys, TheFolderGoesWholeOrNothingOfItGoes) {
    QDir(dataRoot).mkpath("Firma/arkisto");
    writeBytes(folder + "arkisto/vanha.oma", "A");
    answerBoth();
    h->expectMsgBox("Yrityksen Firma Oy hakemisto " + folder + " poistettu !");
    EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Firma"));
    // The hidden filter matters: the deletion's work folder starts with a dot and carries the
    // company's name, so a forgotten one would turn up in this list.
    EXPECT_EQ(QDir(dataRoot).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter("Firma"), QStringList{});

    // The first half removed the whole company, so the folder, its database and its settings file
    // are made again for the refusal.
    QDir(dataRoot).mkpath("Firma/lukittu");
    db::CreateDatabase(folder + "Firma.kvx").Close();
    writeBytes(folder + "perus.oma", "NIMI = Firma Oy\r\n");
    writeBytes(folder + "lukittu/tieto.oma", "B");
    // On Unix, removing a file needs write permission to the folder that holds it. Mode 0555
    // allows listing and entering lukittu but not taking tieto.oma out of it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "lukittu").constData(), 0555), 0);
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        answerBoth();
        h->expectMsgBox("Yrityksen Firma Oy hakemistoa " + folder + " ei poistettu: kansiosta " + dataRoot +
                        "/Firma/lukittu ei voi poistaa tiedostoja");
        EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
        // The outcome leaves the block as a number: 0 when the backend noted no failure and all
        // queued boxes were shown, otherwise 1. It is checked as rc once the mode has been
        // restored.
        return h->failures().isEmpty() && h->pendingExpectations().isEmpty() ? 0 : 1;
    });
    ::chmod(QFile::encodeName(folder + "lukittu").constData(), 0755);
    EXPECT_EQ(rc, 0);
    // The check for the locked sub-folder has to come before the first removal; otherwise the
    // database or perus.oma could be gone by the time lukittu stops the work.
    EXPECT_TRUE(QFileInfo::exists(folder + "Firma.kvx"));
    EXPECT_EQ(readBytes(folder + "perus.oma"), "NIMI = Firma Oy\r\n");
    EXPECT_TRUE(QFileInfo::exists(folder + "lukittu/tieto.oma"));
}

TEST_F(PoistaYritys, NoAtEitherQuestionKeepsEverything) {
    // Pass 0 answers No to the first question, and the second is not asked. Pass 1 answers Yes and
    // then No to the warning. Both end in "Ei poistettu", and pass 1 needs the folder that pass 0
    // left in place.
    for (int no = 0; no < 2; ++no) {
        if (no == 1) h->expectMsgBox("Poistetaan yrityksen", forms::vbYes);
        h->expectMsgBox(no == 0 ? "Poistetaan yrityksen" : "VAROITUS:", forms::vbNo);
        h->expectMsgBox("Ei poistettu");
        EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
        EXPECT_TRUE(QFileInfo::exists(folder + "Firma.kvx"));
    }
}

TEST_F(PoistaYritys, OnlyADirectSubfolderOfTheDataRootWithItsOwnDatabase) {
    QDir(dataRoot).mkpath("Firma/arkisto");
    // This folder has a database named after itself, so what rules it out is its place outside the
    // data root.
    QDir(scratch.path()).mkpath("muualla");
    db::CreateDatabase(scratch.path() + "/muualla/muualla.kvx").Close();
    QDir(dataRoot).mkpath("Tyhja");
    // The link lies directly under the data root but leads outside it; accepting it would put the
    // files of muualla at risk.
    QFile::link(scratch.path() + "/muualla", dataRoot + "/linkki");
    // The list covers the empty name, the roots themselves, a folder elsewhere, one without a
    // database, one a level too deep, the link, a path that goes through "..", and a folder that
    // does not exist.
    const QString refused[] = {"",
                               "/",
                               dataRoot,
                               dataRoot + "/",
                               scratch.path() + "/muualla",
                               dataRoot + "/Tyhja",
                               dataRoot + "/Firma/arkisto",
                               dataRoot + "/linkki",
                               dataRoot + "/Firma/../Tyhja",
                               dataRoot + "/ei-ole"};
    for (const QString& f : refused) {
        SCOPED_TRACE(f.toStdString());
        // The text for the empty name also contains "ei poisteta", so the longer fragment is
        // needed to tell it from the others. No question is queued: the refusal comes before the
        // user is asked anything.
        h->expectMsgBox(f.isEmpty() ? "tyhjä, ei poisteta" : "ei poisteta");
        EuroBasYhteinen::se_PoistaYritys("X", f);
    }
    EXPECT_TRUE(QFileInfo::exists(scratch.path() + "/muualla/muualla.kvx"));
    EXPECT_TRUE(QFileInfo::exists(dataRoot + "/Tyhja"));
    EXPECT_TRUE(QFileInfo::exists(folder + "Firma.kvx"));
}

TEST_F(PoistaYritys, RefusedWhileAnotherProcessHasTheDatabaseOpen) {
    // Another process of ours holds the database open: this test binary run as a child.
    const QString holder = QCoreApplication::applicationFilePath();
    QProcess child;
    child.setProgram(holder);
    // The holder test has the DISABLED_ prefix so that ordinary runs pass over it; the second
    // argument is what makes the child run it.
    child.setArguments({"--gtest_filter=PoistaYritysHolder.*", "--gtest_also_run_disabled_tests"});
    child.setProcessEnvironment([&] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVIO_HOLD_DB", folder + "Firma.kvx");
        return env;
    }());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    ASSERT_TRUE(child.waitForReadyRead(20000));
    // The child prints GoogleTest's own lines first, so reading goes on until the word appears.
    // The loop also ends when nothing more arrives within 20 seconds or the child stops.
    while (!child.readAll().contains("HOLDING") && child.waitForReadyRead(20000)) {
    }
    // The loop above can end without the word having come, so the lock itself is checked before
    // the deletion is tried.
    ASSERT_TRUE(db::isInUse(folder + "Firma.kvx"));

    h->expectMsgBox("tietokanta on käytössä toisessa ohjelmassa. Sulje yritys toisella työasemalla");
    EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "Firma.kvx"));
    // The line end releases the child from its wait, and closing the channel gives it an end of
    // input as well. Waiting for its exit keeps it from outliving the test.
    child.write("\n");
    child.closeWriteChannel();
    child.waitForFinished(20000);
}

// A deletion killed while it removes the company's files: the company has left the list whole,
// what is left of it lies in the deletion's marked work folder, and the next deletion removes
// it at once. The user's own folder named like that work, idle for an hour, stays with all it
// holds.
TEST_F(PoistaYritys, ADeletionKilledMidwayIsFinishedByTheNextOneAndTheUsersFolderStays) {
    // 40 folders of 100 files make 4000 removals, enough work for the kill to land while the
    // deletion is still going on.
    for (int i = 0; i < 40; ++i) {
        const QString alla = QString("arkisto%1").arg(i);
        QDir(folder).mkpath(alla);
        for (int j = 0; j < 100; ++j)
            writeBytes(folder + alla + QString("/%1.oma").arg(j), "A");
    }
    QDir(dataRoot).mkpath("Toinen");
    db::CreateDatabase(dataRoot + "/Toinen/Toinen.kvx").Close();
    // Has the same form as a work folder, .~name.code.poisto, but was made by the user. Together
    // with its age and mode it looks like abandoned work, so name and age alone must not be
    // grounds for removing it.
    const QString oma = dataRoot + "/.~vanhat.k3j2.poisto";
    QDir().mkpath(oma + "/2019");
    writeBytes(oma + "/2019/tilaukset.kvx", "OMA");
    ::chmod(QFile::encodeName(oma).constData(), 0700);
    const timeval tunti[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    // The times are set last because creating 2019 inside the folder would bring its modification
    // time back to now.
    ASSERT_EQ(::utimes(QFile::encodeName(oma).constData(), tunti), 0);
    const auto tyot = [this] {
        return QDir(dataRoot).entryList({".~Firma.*.poisto"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    // Output still in the buffers would be copied into the child by fork and could then be written
    // twice.
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    // The child runs the deletion alone. It would leave through _exit, which skips exit handlers
    // and the fixture's clean-up, so the files stay for the parent to examine.
    if (lapsi == 0) {
        answerBoth();
        EuroBasYhteinen::se_PoistaYritys("Firma Oy", folder);
        ::_exit(0);
    }
    // Killed as soon as the company is in the work folder, while its files are being removed.
    for (int odotus = 0; odotus < 200000 && (tyot().isEmpty() || QFileInfo::exists(folder)); ++odotus)
        ::usleep(50);
    ::kill(lapsi, SIGKILL);
    ::waitpid(lapsi, nullptr, 0);
    // The wait above polls at most 200000 times with 50 microseconds between, at least 10 seconds
    // in all. If the deletion had finished before the kill, no work folder would be left and the
    // test would stop here.
    ASSERT_EQ(tyot().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The company is moved into the work folder under its own name before its files are removed,
    // which is why it disappears from the data root in one step.
    EXPECT_TRUE(QFileInfo::exists(dataRoot + "/" + tyot().first() + "/Firma"));

    // The answers queued in the child were in its own copy of memory, so the parent queues a full
    // set for the second company.
    h->expectMsgBox("Poistetaan yrityksen \nToinen Oy", forms::vbYes);
    h->expectMsgBox("VAROITUS:\nPOISTAMINEN ON LOPULLINEN", forms::vbYes);
    h->expectMsgBox("poistettu !");
    EuroBasYhteinen::se_PoistaYritys("Toinen Oy", dataRoot + "/Toinen/");
    EXPECT_EQ(tyot(), QStringList{});
    // The user's folder is the one name with ".~" left, so the second deletion cleared away its
    // own work folder along with the abandoned one.
    EXPECT_EQ(QDir(dataRoot).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(".~"),
              QStringList{".~vanhat.k3j2.poisto"});
    EXPECT_EQ(readBytes(oma + "/2019/tilaukset.kvx"), "OMA");
}

// Runs only as the child process of the test above: opens the database and waits.
TEST(PoistaYritysHolder, DISABLED_HoldsTheDatabaseOpen) {
    const QString path = qEnvironmentVariable("KORVIO_HOLD_DB");
    // Someone running the disabled tests by hand has not set the variable, and then there is no
    // database to hold.
    if (path.isEmpty()) GTEST_SKIP();
    db::Database d = db::OpenDatabase(path);
    std::printf("HOLDING\n");
    // Output to a pipe is buffered in blocks; without the flush the parent would not see the word
    // while this process waits.
    std::fflush(stdout);
    // Blocks until the parent sends a line end or closes the channel, and the database stays open
    // for that time.
    std::getchar();
    d.Close();
}

} // namespace
