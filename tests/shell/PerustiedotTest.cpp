// The basic-settings dialog and the three option dialogs played on the headless backend:
// what they show from the company's files and what OK, Peruuta and the bank boxes store.
#include "shell/frmNumeroidenTarkistus.h"
#include "shell/frmPerustiedot.h"
#include "shell/frmTilastointitapa.h"
#include "shell/frmVapaaReuna.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/shell/ShellFixture.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The window loaded and shown modeless, so that the user can put the focus in it.
template <class T> T& nayta() {
    // The tests keep this reference after OK has unloaded the window and still read isLoaded() and
    // the texts of its boxes through it. Whatever the window is to show must be in the company's
    // files before this call.
    T& f = forms::instance<T>();
    f.Show();
    return f;
}

// Gives each test a fresh set of forms and a headless backend whose complaints become test
// failures. The helpers write the company's files that the dialogs load, and the tests then drive
// the dialogs through h and read the files back. The pointer h is borrowed from the forms library
// and is not deleted here.
class Perustiedot : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override {
        // An answer that was queued but never asked for means that an expected box did not appear,
        // so leftovers fail the test. They are read before the forms are reset.
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        ShellTest::TearDown();
    }
    QString perusOma() const { return company + "perus.oma"; }
    // A file that cannot be opened reads as empty bytes, the same as an empty file. The tests that
    // compare before and after therefore create the file first.
    QByteArray tavut(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void kirjoitaPerus(const QStringList& rivit) { rt::writeLines(perusOma(), rivit); }
    // Accounts are numbered from 3000 in the order of the rates: {24, 14, 24} gives 24/3000,
    // 14/3001 and 24/3002, so two rows with the same rate still differ in their account. The
    // database is closed at the end, so that the forms open the file for themselves.
    void luoAlv(const QList<double>& kannat) {
        db::Database d = db::CreateDatabase(company + "perusalv.oma");
        d.Execute("CREATE TABLE [AlvTilit] (Prosentti DOUBLE, Oletustili TEXT(255))");
        int tili = 3000;
        for (double k : kannat)
            d.Execute(
                QString("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (%1, '%2')").arg(k).arg(tili++));
        d.Close();
    }
    forms::HeadlessBackend* h = nullptr;
};

TEST_F(Perustiedot, PaperBinsAndRoundingValues) {
    // A stored bin is matched by its number and not by its place in the list: 7 is at index 4. An
    // empty value means 7, an unknown number such as 9 falls back to index 0 and is written as 1,
    // and from a text such as "3 - k" the number is used.
    const QStringList lokerot = Perusasetukset::fe_Lokerot();
    struct {
        const char* tallessa;
        int kohta;
        const char* kirjoitetaan;
    } const tapaukset[] = {
        {"7", 4, "7"}, {"", 4, "7"}, {"9", 0, "1"}, {"2", 1, "2"}, {"4", 3, "4"}, {"3 - k", 2, "3"},
    };
    for (const auto& t : tapaukset) {
        const int i = Perusasetukset::fe_LokeronIndeksi(lokerot, QString::fromUtf8(t.tallessa));
        EXPECT_EQ(i, t.kohta) << t.tallessa;
        EXPECT_EQ(Perusasetukset::fe_LokeronArvo(lokerot.value(i)), QString::fromUtf8(t.kirjoitetaan))
            << t.tallessa;
    }
    // Empty and zero, also written with a decimal comma, all mean no rounding and are stored as e.
    // Other amounts are kept as they are.
    struct {
        const char* teksti;
        const char* arvo;
    } const pyoristykset[] = {{"", "e"}, {"0", "e"}, {"e", "e"}, {"0,00", "e"}, {"5", "5"}, {"10", "10"}};
    for (const auto& p : pyoristykset)
        EXPECT_EQ(Perusasetukset::fe_PenninpyoristysArvo(QString::fromUtf8(p.teksti)),
                  QString::fromUtf8(p.arvo))
            << p.teksti;
}

TEST_F(Perustiedot, OkWritesTheFiftyTwoKeysTrimmedAndDropsOtherLines) {
    // The file holds one key that the dialog does not write, KANTA1, an unknown bin, an empty bin
    // and a copy count of 0. Many other keys are missing, so loading has to fill the gaps.
    kirjoitaPerus({"NIMI = Vanha Oy", "KANTA1 = 24", "OSOITE = Katu 1", "MYYNTITILAUKSIAKPL = 0",
                   "HINNOITTELUTAPA = brutto", "PENNINPYÖRISTYS = 5", "VIITTEEMMEJÄÄ = ei",
                   "LASKULOKEROSTA = 9", "KOPIOTLOKEROSTA = ", "ALVTEKSTI = ALV"});
    // A value other than EURO is set first, so that the check after OK shows that saving changed
    // it.
    gRahayksikko = "mk";

    auto& f = nayta<frmPerustiedot>();
    EXPECT_EQ(f.txtNimi.Text(), "Vanha Oy");
    EXPECT_EQ(f.txtMyyntitilausKpl.Text(), "1"); // 0 shows as one copy
    EXPECT_TRUE(f.optBrutto.Value());
    EXPECT_TRUE(f.optViitteemmeJaaEi.Value());
    EXPECT_TRUE(f.optToimitusJaaKylla.Value()); // missing key: carried over
    EXPECT_EQ(f.lstLaskuLokerosta.Text(), "1 - ylä");
    EXPECT_EQ(f.lstKopiotLokerosta.Text(), "7 - oletus");
    EXPECT_EQ(f.txtPenninpyoristys.Text(), "5");

    // Tabs are counted from 0. The name and town are on the first, the pricing and rounding
    // choices on the third.
    h->chooseTab(f.SSTab1, 0);
    f.txtNimi.setText("  Uusi Oy  ");
    f.txtPaikka.setText(" Turku");
    h->chooseTab(f.SSTab1, 2);
    f.txtPenninpyoristys.setText("0");
    h->click(f.optNetto);
    h->click(f.optToimitusJaaEi);
    h->click(f.cmdOK);

    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.txtNimi.Text(), "Uusi Oy"); // trimmed in the box too
    EXPECT_EQ(gYrityksenNimi, "Uusi Oy");
    EXPECT_EQ(gRahayksikko, "EURO");
    const QStringList rivit = rt::readLines(perusOma());
    // The saved file is built from the dialog's own keys and not by editing the old lines, so ten
    // lines become 52. ASSERT stops the test here if the count is wrong, because the lines are
    // indexed below.
    ASSERT_EQ(rivit.size(), 52);
    const QStringList avaimet = {"NIMI",
                                 "OSOITE",
                                 "PAIKKA",
                                 "PUH1",
                                 "PUH2",
                                 "PANKKI1",
                                 "PANKKI2",
                                 "PANKKI3",
                                 "PANKKI4",
                                 "IBAN1",
                                 "IBAN2",
                                 "IBAN3",
                                 "IBAN4",
                                 "BIC1",
                                 "BIC2",
                                 "BIC3",
                                 "BIC4",
                                 "ALVREK",
                                 "LY-TUNNUS",
                                 "MYYNTITILAUSSOVITUS",
                                 "OSTOTILAUSSOVITUS",
                                 "LÄHETESOVITUS",
                                 "KUITTISOVITUS",
                                 "OSOKORTTISOVITUS",
                                 "MYYNTITILAUKSIAKPL",
                                 "OSTOTILAUKSIAKPL",
                                 "LÄHETTEITÄKPL",
                                 "YLÄOSANTEKSTI1",
                                 "YLÄOSANTEKSTI2",
                                 "MYYNTITILAUSTEKSTI",
                                 "OSTOTILAUSTEKSTI",
                                 "TARJOUSTEKSTI",
                                 "OSTOSLISTATEKSTI",
                                 "TARJOUSPYYNTÖTEKSTI",
                                 "LÄHETETEKSTI",
                                 "ALVTEKSTI",
                                 "VÄLISUMMATEKSTI",
                                 "ALENNUSTEKSTI",
                                 "ALENNETTUTEKSTI",
                                 "PYÖRISTYSTEKSTI",
                                 "LOPPUSUMMATEKSTI",
                                 "HUOMAUTUSAIKA",
                                 "VIIVEKORKO",
                                 "HINNOITTELUTAPA",
                                 "OLETUSYKSIKKÖKOODI",
                                 "OLETUSALVKOODI",
                                 "PENNINPYÖRISTYS",
                                 "VIITTEEMMEJÄÄ",
                                 "TOIMITUSJÄÄ",
                                 "LASKULOKEROSTA",
                                 "KOPIOTLOKEROSTA",
                                 "VIITENUMERONMUODOSTUS"};
    for (int i = 0; i < avaimet.size(); ++i)
        EXPECT_TRUE(rivit[i].startsWith(avaimet[i] + " = ")) << rivit[i].toStdString();
    EXPECT_EQ(rivit[0], "NIMI = Uusi Oy");
    EXPECT_EQ(rivit[2], "PAIKKA = Turku");
    EXPECT_EQ(rivit[24], "MYYNTITILAUKSIAKPL = 1");
    EXPECT_EQ(rivit[35], "ALVTEKSTI = ALV");
    EXPECT_EQ(rivit[43], "HINNOITTELUTAPA = netto");
    EXPECT_EQ(rivit[46], "PENNINPYÖRISTYS = e");
    EXPECT_EQ(rivit[47], "VIITTEEMMEJÄÄ = ei");
    EXPECT_EQ(rivit[48], "TOIMITUSJÄÄ = ei");
    // The user did not touch the bins, yet saving stores what the lists showed: the unknown 9 has
    // become 1 and the empty value 7.
    EXPECT_EQ(rivit[49], "LASKULOKEROSTA = 1");
    EXPECT_EQ(rivit[50], "KOPIOTLOKEROSTA = 7");
    EXPECT_FALSE(rt::readText(perusOma()).contains("KANTA1"));
    EXPECT_TRUE(reports.isEmpty());
}

// The reference-number pattern: its hint shows while the field has the focus, reached and
// left by the keyboard, and the pattern is kept in perus.oma.
// A copy count left empty or 0 shows as one copy, for delivery notes as for orders.
TEST_F(Perustiedot, EmptyOrZeroCopyCountsShowAsOneCopy) {
    // Two zeros and one empty value cover both cases over the three boxes. OK is not pressed, so
    // this checks the loading alone.
    kirjoitaPerus({"MYYNTITILAUKSIAKPL = 0", "OSTOTILAUKSIAKPL = ", "LÄHETTEITÄKPL = 0"});
    auto& f = nayta<frmPerustiedot>();
    EXPECT_EQ(f.txtMyyntitilausKpl.Text(), "1");
    EXPECT_EQ(f.txtOstotilausKpl.Text(), "1");
    EXPECT_EQ(f.txtLaheteKpl.Text(), "1");
}

TEST_F(Perustiedot, PatternFieldShowsItsHintWhileFocusedAndIsStored) {
    kirjoitaPerus({"NIMI = Oy", "VIITENUMERONMUODOSTUS = BCD"});
    auto& f = nayta<frmPerustiedot>();
    h->chooseTab(f.SSTab1, 2);
    EXPECT_EQ(f.txtViitenumeronMuodostus.Text(), "BCD");
    EXPECT_FALSE(f.lblVinkki.Visible());

    // This option stands just before the pattern field in the tab order, so one Tab reaches the
    // field. Changing the tab order breaks the steps that follow.
    h->click(f.optToimitusJaaKylla);
    h->press(forms::vbKeyTab);
    ASSERT_TRUE(f.txtViitenumeronMuodostus.hasFocus());
    EXPECT_TRUE(f.lblVinkki.Visible());
    EXPECT_EQ(f.lblVinkki.Caption(), "A - Lsno      B - Asno     C - VV       D - KK       E - PP       "
                                     "F - ToimAsn  G - Vnne   H - Vmme   I - Toimitus 0..9 vakiot");

    // END puts the caret after the loaded BCD, so that the typed A00 is added to it and the stored
    // pattern becomes BCDA00.
    h->keys("{END}A00");
    h->press(forms::vbKeyTab); // on to OK: the hint goes
    EXPECT_TRUE(f.cmdOK.hasFocus());
    EXPECT_FALSE(f.lblVinkki.Visible());
    h->press(forms::vbKeyTab, forms::vbShiftMask); // and comes back with the focus
    EXPECT_TRUE(f.txtViitenumeronMuodostus.hasFocus());
    EXPECT_TRUE(f.lblVinkki.Visible());

    // Return pressed in the pattern field works as OK: the window unloads and the settings are
    // written.
    h->press(forms::vbKeyReturn);
    EXPECT_FALSE(f.isLoaded());
    const QStringList rivit = rt::readLines(perusOma());
    EXPECT_EQ(rivit.value(51), "VIITENUMERONMUODOSTUS = BCDA00");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Perustiedot, PeruutaWritesNothingAndTheMenuCallShowsItModally) {
    kirjoitaPerus({"NIMI = Oy", "PENNINPYÖRISTYS = 5"});
    const QByteArray ennen = tavut(perusOma());
    bool nahty = false;
    // The handler has to be registered before avaa(), which shows the window modally and comes
    // back when it has closed. The handler must therefore close the window itself, here with
    // Peruuta, and nahty proves that it ran at all.
    h->onModal<frmPerustiedot>([&](frmPerustiedot& f) {
        nahty = true;
        EXPECT_EQ(f.Caption(), "Perustavat määritykset");
        f.txtNimi.setText("Muutettu");
        h->click(f.cmdPeruuta);
    });
    frmPerustiedot::avaa();
    EXPECT_TRUE(nahty);
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    // Comparing bytes also catches a save with unchanged values, since OK would have turned these
    // two lines into 52.
    EXPECT_EQ(tavut(perusOma()), ennen);
    // loadedInstance asks for the window without loading it, whereas instance would give a window
    // to look at and hide the answer.
    EXPECT_EQ(forms::loadedInstance<frmPerustiedot>(), nullptr);
}

TEST_F(Perustiedot, TwiceOccurringRateStopsOkAndPeruutaUntilOneRowIsDeleted) {
    kirjoitaPerus({"NIMI = Oy"});
    luoAlv({24, 14, 24});
    // The bytes are taken before the window is loaded, so the comparison covers loading as well as
    // the refused OK.
    const QByteArray ennen = tavut(perusOma());

    auto& f = nayta<frmPerustiedot>();
    ASSERT_FALSE(f.datAlvTilit.Recordset().isNothing());
    EXPECT_EQ(f.grdAlvTilit.Caption(), "Arvonlisäverokannat ja niiden kirjanpitotilit");

    // The answer has to be queued before the click that opens the box, because a box nobody
    // expects fails the test.
    h->expectMsgBox("Ainakin verokanta 24 esiintyy kahdesti.\nKorjaa alv-tili-tiedot.");
    h->click(f.cmdOK);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(tavut(perusOma()), ennen);
    // Peruuta is held back by the same check. The rates are in perusalv.oma and not in perus.oma,
    // so leaving the window would leave the doubled rate in the table.
    h->expectMsgBox("Ainakin verokanta 24 esiintyy kahdesti.");
    h->click(f.cmdPeruuta);
    EXPECT_TRUE(f.isLoaded());
    // Peruuta was clicked but refused, so the cancelled flag must not be set yet.
    EXPECT_FALSE(Perusasetukset::gPeruttu);

    // The user deletes the last row in the grid: stored at once in perusalv.oma.
    h->chooseTab(f.SSTab1, 3);
    f.grdAlvTilit.SetFocus();
    // Rows are counted from 0, so row 2 is the second 24, with account 3002. The whole row is
    // selected before Delete is pressed, and the grid needs the focus to receive the key.
    f.grdAlvTilit.userClickCell(2, 0);
    f.grdAlvTilit.userSelectRow(2, false);
    h->press(forms::vbKeyDelete);
    // The table is read through a connection of its own while the dialog is still open, which
    // shows that the deletion has reached the file and not just the grid.
    db::Database alv = db::OpenDatabase(company + "perusalv.oma");
    EXPECT_EQ(alv.OpenRecordset("AlvTilit").RecordCount(), 2);
    alv.Close();

    h->click(f.cmdOK);
    EXPECT_FALSE(f.isLoaded());
    // With one row for each rate left, OK goes through and the one-line perus.oma grows to the
    // full set of keys.
    EXPECT_EQ(rt::readLines(perusOma()).size(), 52);
}

// A main window of an order stage, holding the VAT table in its datALV.
class frmPaaikkuna : public forms::MDIForm {
  public:
    // The window carries the form name frmMDI and not the name of its class.
    frmPaaikkuna() : MDIForm("frmMDI") {}
    forms::DataControl datALV{this, "datALV", {0, 0, 2400, 345}};
};

TEST_F(Perustiedot, VatTabSharesTheMainWindowsTable) {
    kirjoitaPerus({"NIMI = Oy"});
    luoAlv({24, 14});
    // The main window is loaded and its table opened by Refresh before the dialog is shown, since
    // the dialog picks up the table while it loads. The test passes nothing from one window to the
    // other.
    auto& paa = forms::instance<frmPaaikkuna>();
    paa.datALV.setDatabaseName(company + "perusalv.oma");
    paa.datALV.setRecordSource("AlvTilit");
    paa.datALV.Refresh();

    auto& f = nayta<frmPerustiedot>();
    // The two recordsets are compared as objects and not by their rows: a second one opened on the
    // same table would show the same rates but would not be shared.
    EXPECT_TRUE(f.datAlvTilit.Recordset() == paa.datALV.Recordset());
    EXPECT_EQ(f.grdAlvTilit.ColumnCount(), 2);
    h->click(f.cmdOK);
    // OK also puts the company's name in the caption of the main window that is already open.
    EXPECT_EQ(paa.Caption(), "KORVIO TILAUSTENKÄSITTELY - Oy");
}

TEST_F(Perustiedot, BankBoxesFollowEachOther) {
    // Only the fourth line has stored numbers and its domestic account is missing, so the first
    // three lines start empty for the steps below.
    kirjoitaPerus({"NIMI = Oy", "IBAN4 = FI2112345600000785", "BIC4 = OMABIC"});
    auto& f = nayta<frmPerustiedot>();
    // The stored fourth IBAN fills the domestic box while loading; the stored BIC wins.
    EXPECT_EQ(f.txtPankki4.Text(), "123456-785");
    EXPECT_EQ(f.txtBIC4.Text(), "OMABIC");

    // A domestic number typed into an empty line fills IBAN and BIC on leaving the box.
    h->type(f.txtPankki1, "123456-785");
    // Typing alone fills nothing on this line. Moving the focus to the address box is what sets
    // off the conversion.
    EXPECT_EQ(f.txtIBAN1.Text(), "");
    f.txtOsoite.SetFocus();
    EXPECT_EQ(f.txtIBAN1.Text(), "FI21 1234 5600 0007 85");
    EXPECT_EQ(f.txtBIC1.Text(), "NDEAFIHH");

    // Accounts 1..3 fill from the IBAN on leaving the IBAN box.
    h->type(f.txtIBAN2, "FI2112345600000785");
    EXPECT_EQ(f.txtPankki2.Text(), "");
    f.txtOsoite.SetFocus();
    EXPECT_EQ(f.txtPankki2.Text(), "123456-785");
    EXPECT_EQ(f.txtBIC2.Text(), "NDEAFIHH");

    // The fourth fills at the last character of a complete IBAN.
    f.txtPankki4.setText("");
    f.txtIBAN4.setText("");
    f.txtBIC4.setText("TYPED");
    // These are 17 characters, one short of the 18 of a Finnish IBAN.
    h->type(f.txtIBAN4, "FI211234560000078");
    EXPECT_EQ(f.txtPankki4.Text(), "");
    EXPECT_EQ(f.txtBIC4.Text(), "TYPED"); // an incomplete IBAN leaves a typed BIC alone
    // type adds to what the box holds, so this single digit completes FI2112345600000785. The
    // conversion happens at once, without leaving the box, and now replaces the typed BIC.
    h->type(f.txtIBAN4, "5");
    EXPECT_EQ(f.txtPankki4.Text(), "123456-785");
    EXPECT_EQ(f.txtBIC4.Text(), "NDEAFIHH");

    // "< >": an IBAN with an empty domestic box fills only the domestic box.
    f.txtIBAN3.setText("FI21 1234 5600 0007 85");
    f.txtBIC3.setText("X");
    h->click(f.cmdTilimuunto3);
    EXPECT_EQ(f.txtPankki3.Text(), "123456-785");
    EXPECT_EQ(f.txtBIC3.Text(), "X");
    // ... and never overwrites numbers that are there.
    f.txtPankki3.setText("159030-776");
    h->click(f.cmdTilimuunto3);
    EXPECT_EQ(f.txtPankki3.Text(), "159030-776");
    EXPECT_EQ(f.txtIBAN3.Text(), "FI21 1234 5600 0007 85");
    h->click(f.cmdPeruuta);
}

TEST_F(Perustiedot, LayoutFileIsChosenWithTheFileDialog) {
    kirjoitaPerus({"NIMI = Oy", "LÄHETESOVITUS = vanha.lom"});
    auto& f = nayta<frmPerustiedot>();
    h->chooseTab(f.SSTab1, 1);
    // The chosen path is queued before the button is clicked. It contains a blank and names a file
    // that the test does not create; the box takes the full path as given.
    h->expectFileDialog(company + "oma lahete.lom");
    h->click(f.cmdValitseLahSov);
    EXPECT_EQ(f.txtLahetesovitus.Text(), company + "oma lahete.lom");
    h->expectFileDialog(""); // cancelled: the box keeps its file
    h->click(f.cmdValitseLahSov);
    EXPECT_EQ(f.txtLahetesovitus.Text(), company + "oma lahete.lom");
    h->click(f.cmdOK);
    // The layout is stored with its full path, and the cancelled second dialog has left no trace
    // in the file.
    EXPECT_TRUE(rt::readLines(perusOma()).contains("LÄHETESOVITUS = " + company + "oma lahete.lom"));
}

TEST_F(Perustiedot, FailedWriteIsReportedAndTheDialogStaysOpen) {
    kirjoitaPerus({"NIMI = Oy"});
    // The window is loaded while perus.oma is still a normal file. The folder takes its place only
    // afterwards, so that the saving fails and not the loading.
    auto& f = nayta<frmPerustiedot>();
    // A folder in the file's place cannot be replaced by the settings file.
    ASSERT_TRUE(QFile::remove(perusOma()));
    ASSERT_TRUE(QDir(company).mkdir("perus.oma"));
    h->click(f.cmdOK);
    EXPECT_TRUE(f.isLoaded());
    // ASSERT and not EXPECT, because the first report is read on the next lines and would not
    // exist in an empty list.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5002);
    EXPECT_EQ(reports[0].moduuli, "frmPerustiedot");
    EXPECT_EQ(reports[0].rutiini, "cmdOK_Click");
    // The mouse pointer must be back to normal on the failing path too, or the user would be left
    // with a busy pointer over an open window.
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    // rmdir removes only an empty folder. It goes before Peruuta, so the company folder is left
    // without the obstacle.
    QDir(company).rmdir("perus.oma");
    h->click(f.cmdPeruuta);
}

// Someone who can write the company folder and the data root has left links to files
// elsewhere under names that the settings dialogs write: perus.oma, the form-state file of the
// number checks, and the error log. Saving puts the program's own files under those names; an
// error is shown as ever, but the log adds nothing to a symbolic link or to a file that has a
// second (hard) name. The files elsewhere stay as they were.
TEST_F(Perustiedot, SavingWritesNoFileThroughALinkPlantedInTheCompanyFolderOrTheDataRoot) {
    const QString muualla = scratch.path() + "/muualla/";
    QDir().mkpath(muualla);
    // The content is a valid settings line on purpose. The dialog reads it through the link, so
    // the name turns up later in the program's own file, while the bytes also serve as the mark
    // that the files elsewhere are unchanged.
    const QByteArray alku = "NIMI = Muualla Oy\r\n";
    // The log needs two files, one for each kind of link, so that a change made in one round is
    // not confused with the other.
    const QStringList ulkona = {"perus.txt", "numtark.txt", "loki-kova.txt", "loki-symbolinen.txt"};
    for (const QString& n : ulkona) {
        QFile f(muualla + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(alku);
    }
    ASSERT_TRUE(QFile::link(muualla + "perus.txt", perusOma()));
    ASSERT_TRUE(QFile::link(muualla + "numtark.txt", company + "numtark.oma"));

    auto& f = nayta<frmPerustiedot>();
    h->chooseTab(f.SSTab1, 2);
    h->click(f.optNetto);
    h->click(f.cmdOK);
    auto& n = forms::instance<frmNumeroidenTarkistus>();
    // The linked file has no line for this box, so it starts ticked and one click makes it 0.
    h->click(n.chkTuotenumero);
    h->click(n.cmdOK);
    // Had the save gone through the link, the link would still stand under this name. It must have
    // been replaced by a file.
    EXPECT_FALSE(QFileInfo(perusOma()).isSymLink());
    EXPECT_TRUE(rt::readLines(perusOma()).contains("NIMI = Muualla Oy"));
    EXPECT_TRUE(rt::readLines(perusOma()).contains("HINNOITTELUTAPA = netto"));
    EXPECT_FALSE(QFileInfo(company + "numtark.oma").isSymLink());
    EXPECT_TRUE(rt::readLines(company + "numtark.oma").contains("chkTuotenumero = 0"));

    // A failed save of the settings is reported with the log planted either way.
    const QString loki = dataRoot + "/virhelog.txt";
    // Both kinds are needed: a hard link is just another name of the same file, so a test for
    // symbolic links does not notice it.
    for (const bool kova : {true, false}) {
        SCOPED_TRACE(kova ? "hard link" : "symbolic link");
        const QString kohde = muualla + (kova ? "loki-kova.txt" : "loki-symbolinen.txt");
        // This removes the name in the data root, be it a log or the link of the round before, and
        // leaves the file it led to in place.
        QFile::remove(loki);
        ASSERT_TRUE(testsupport::istutaLinkki(kohde, loki, kova));
        auto& g = nayta<frmPerustiedot>();
        ASSERT_TRUE(QFile::remove(perusOma()));
        ASSERT_TRUE(QDir(company).mkdir("perus.oma"));
        // Clearing the list makes the count below stand for this one failed save.
        reports.clear();
        h->click(g.cmdOK);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].rutiini, "cmdOK_Click");
        QDir(company).rmdir("perus.oma");
        h->click(g.cmdPeruuta);
    }
    // Checked last, after every save and both failed ones, so that a write through any of the four
    // links is caught. The bytes must match exactly, so an added log line would also show.
    for (const QString& n : ulkona)
        EXPECT_EQ(tavut(muualla + n), alku) << n.toStdString();
}

TEST_F(Perustiedot, FreeTextStartIsKeptInVapaaOma) {
    auto& f = forms::instance<frmVapaaReuna>();
    // Without vapaa.oma the choice is the item name.
    EXPECT_TRUE(f.optNimike.Value()); // no file yet
    h->click(f.optVasen);
    h->click(f.cmdPeruuta);
    // Peruuta must not even create the file, so that a company without it goes on using the
    // default.
    EXPECT_FALSE(QFile::exists(company + "vapaa.oma"));

    auto& g = forms::instance<frmVapaaReuna>();
    h->click(g.optVasen);
    h->click(g.cmdOK);
    // The file holds one bare value without a key, True when the left edge is chosen.
    EXPECT_EQ(rt::readLines(company + "vapaa.oma"), QStringList{"True"});
    // The window was unloaded by OK, so this loads it anew and shows that the value is also read
    // back.
    EXPECT_TRUE(forms::instance<frmVapaaReuna>().optVasen.Value());
}

TEST_F(Perustiedot, NumberCheckAndStatisticsChoicesAreFormStateFiles) {
    auto& n = forms::instance<frmNumeroidenTarkistus>();
    // With no file yet, all three checks are on.
    EXPECT_EQ(n.chkAsiakasnumero.Value(), 1);
    EXPECT_EQ(n.chkTuotenumero.Value(), 1);
    EXPECT_EQ(n.chkToimittajanumero.Value(), 1);
    h->click(n.chkTuotenumero);
    h->click(n.cmdOK);
    // A form-state file has one line for a control, its name and its value, and unlike perus.oma
    // it is keyed by control name. Renaming a check box would therefore lose the choice stored for
    // it.
    const QStringList numtark = rt::readLines(company + "numtark.oma");
    EXPECT_TRUE(numtark.contains("chkTuotenumero = 0"));
    EXPECT_TRUE(numtark.contains("chkAsiakasnumero = 1"));
    auto& n2 = forms::instance<frmNumeroidenTarkistus>();
    EXPECT_EQ(n2.chkTuotenumero.Value(), 0);
    h->click(n2.chkTuotenumero);
    h->click(n2.cmdPeruuta);
    // The box was clicked back on before Peruuta, so a save would have changed its line to 1. The
    // whole list of lines must be as it was.
    EXPECT_EQ(rt::readLines(company + "numtark.oma"), numtark);

    auto& t = forms::instance<frmTilastointitapa>();
    EXPECT_TRUE(t.optBrutto.Value());
    h->click(t.optNetto);
    h->click(t.cmdOK);
    const QStringList tilatapa = rt::readLines(company + "tilatapa.oma");
    // Option buttons are stored as True and False, check boxes as 1 and 0. Choosing one option
    // clears the other, and both lines are written.
    EXPECT_TRUE(tilatapa.contains("optBrutto = False"));
    EXPECT_TRUE(tilatapa.contains("optNetto = True"));
    EXPECT_TRUE(forms::instance<frmTilastointitapa>().optNetto.Value());
}

} // namespace
