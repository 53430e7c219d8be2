// Form-state, grid-width and window-place files applied to real windows on the headless
// backend.
#include "foundation/Lomaketila.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/forms/NaytonKoko.h"

#include <cmath>

namespace {

// Holds the kinds of control the form-state functions must tell apart. The order of the member
// declarations is part of the tests: members are constructed in that order, the saved lines follow
// it, and grdEka counts as the first grid because it stands before grdRivit.
class frmValinnat : public forms::Form {
  public:
    frmValinnat() : Form("frmValinnat") {
        txtMuistio.setMultiLine(true);
        // The two combos get the same items but differ in style: this one accepts only a listed
        // text, cboVapaa whatever is typed, and reading a file treats them differently.
        cboLista.setStyle(forms::vbComboDropdownList);
        for (auto* c : {&cboLista, &cboVapaa}) {
            c->AddItem("Yksi");
            c->AddItem("Kaksi");
        }
        lstRyhma.AddItem("A");
        lstRyhma.AddItem("B");
        optLaji.each([](forms::OptionButton& o) { o.setCaption("Laji " + QString::number(o.Index())); });
        grdRivit.setColumnCount(3);
    }
    forms::Label lblOhje{this, "lblOhje", {120, 120, 3000, 255}};
    forms::TextBox txtNimi{this, "txtNimi", {120, 420, 3000, 315}};
    forms::TextBox txtMuistio{this, "txtMuistio", {120, 840, 3000, 855}};
    forms::CheckBox chkKysy{this, "chkKysy", {120, 1800, 3000, 255}};
    forms::ComboBox cboLista{this, "cboLista", {120, 2160, 3000, 315}};
    forms::ComboBox cboVapaa{this, "cboVapaa", {120, 2580, 3000, 315}};
    forms::ListBox lstRyhma{this, "lstRyhma", {120, 3000, 3000, 600}};
    // Three elements with indexes 0 to 2; each is saved under its own name, such as optLaji(2).
    forms::ControlArray<forms::OptionButton> optLaji{this, "optLaji", 3};
    forms::CommandButton cmdOK{this, "cmdOK", {120, 4800, 1200, 375}};
    forms::DBGrid grdEka{this, "grdEka", {3240, 120, 3000, 2000}};
    forms::TDBGrid grdRivit{this, "grdRivit", {3240, 2200, 3000, 2000}};
};

// Both child forms below get the MDI child flag from here; the name passed on is the prefix of
// their lines in the file, as in frmTuote.Height.
class frmLapsi : public forms::Form {
  public:
    explicit frmLapsi(const QString& name) : Form(name) { setMDIChild(true); }
};
class frmTuote : public frmLapsi {
  public:
    frmTuote() : frmLapsi("frmTuote") {}
};
class frmAsiakas : public frmLapsi {
  public:
    frmAsiakas() : frmLapsi("frmAsiakas") {}
};
class frmMDI : public forms::MDIForm {
  public:
    frmMDI() : MDIForm("frmMDI") {}
};

// Adds the headless window backend to the data folders. The base SetUp runs first and the base
// TearDown last, so the forms live entirely inside the time when the scratch paths are set.
class Lomaketila : public FoundationTest {
  protected:
    void SetUp() override {
        FoundationTest::SetUp();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override {
        // An expectation still pending here means a box that was never shown, so a test must list
        // only boxes that do come.
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        // The hook would outlive the test; left in place it could break the check that nothing is
        // saved without a scrambler.
        EuroBasYht2::salausHook() = {};
        FoundationTest::TearDown();
    }
    forms::HeadlessBackend* h = nullptr;
};

TEST_F(Lomaketila, FormStateIsWrittenInCreationOrderAndReadBack) {
    auto& f = forms::instance<frmValinnat>();
    f.txtNimi.setText("Oy Ab");
    f.txtMuistio.setText("rivi 1\r\nrivi 2");
    // 2 is the grey state. It is written as 2 yet comes back as 0 further down, so this one value
    // does not survive the round trip.
    f.chkKysy.setValue(2);
    f.cboLista.setListIndex(1);
    f.cboVapaa.setText("oma teksti");
    f.lstRyhma.setListIndex(1);
    f.optLaji[2].setValue(true);
    const QString path = company + "valinnat.oma";
    EuroBasYht2::se_TallennaFormi(path, f);
    // lblOhje, cmdOK and both grids have no lines. The lists are stored by the selected text and
    // not by its index, and each option button has a line of its own, the unselected ones as
    // False.
    EXPECT_EQ(readBytes(path), QByteArray("txtNimi = Oy Ab\r\n"
                                          "txtMuistio = rivi 1\xBFrivi 2\r\n"
                                          "chkKysy = 2\r\n"
                                          "cboLista = Kaksi\r\n"
                                          "cboVapaa = oma teksti\r\n"
                                          "lstRyhma = B\r\n"
                                          "optLaji(0) = False\r\n"
                                          "optLaji(1) = False\r\n"
                                          "optLaji(2) = True\r\n"));
    // The settings readers find single values of the same file.
    EXPECT_EQ(EuroBasYht2::fe_LueIni(path, "", "cboLista"), "Kaksi");

    // After Unload the next instance call gives another form object with its constructor's values,
    // so whatever is checked below came from the file.
    f.Unload();
    auto& g = forms::instance<frmValinnat>();
    ASSERT_NE(&g, &f);
    EuroBasYht2::se_LueFormi(path, g);
    EXPECT_EQ(g.txtNimi.Text(), "Oy Ab");
    EXPECT_EQ(g.txtMuistio.Text(), "rivi 1\r\nrivi 2");
    EXPECT_EQ(g.chkKysy.Value(), 0); // a stored grey reads back clear
    EXPECT_EQ(g.cboLista.ListIndex(), 1);
    EXPECT_EQ(g.cboVapaa.Text(), "oma teksti");
    EXPECT_EQ(g.lstRyhma.Text(), "B");
    EXPECT_TRUE(g.optLaji[2].Value());
    EXPECT_FALSE(g.optLaji[0].Value());
}

// Texts that Windows-1252 cannot hold, or whose Windows-1252 bytes would be taken for UTF-8,
// come back as they were typed; a plain file stays Windows-1252.
TEST_F(Lomaketila, FormStateKeepsEveryTextItCanHold) {
    const QString path = company + "valinnat.oma";
    // One fixed encoding would fail a case: the first has letters with no Windows-1252 byte, the
    // second has text that would be misread as UTF-8. In its memo the character just before the
    // line break matters, because the break is stored as BF, a valid UTF-8 continuation byte. The
    // first literal is split before "d" because a hex escape would take that letter as one more
    // digit.
    const struct {
        const char* nimi;
        const char* muistio;
    } cases[] = {{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "x"}, {"\xC3\x83\xC2\xA4", "rivi 1\xC3\x82\r\nrivi 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nimi);
        auto& f = forms::instance<frmValinnat>();
        f.txtNimi.setText(QString::fromUtf8(c.nimi));
        f.txtMuistio.setText(QString::fromUtf8(c.muistio));
        EuroBasYht2::se_TallennaFormi(path, f);
        f.Unload();
        auto& g = forms::instance<frmValinnat>();
        EuroBasYht2::se_LueFormi(path, g);
        EXPECT_EQ(g.txtNimi.Text(), QString::fromUtf8(c.nimi));
        EXPECT_EQ(g.txtMuistio.Text(), QString::fromUtf8(c.muistio));
        g.Unload();
    }
    auto& f = forms::instance<frmValinnat>();
    // The plain case: the bytes compared below hold one byte per accented letter, as C4 and E4,
    // not the two that UTF-8 uses.
    f.txtNimi.setText(QString::fromUtf8("\xC3\x84ij\xC3\xA4l\xC3\xA4"));
    EuroBasYht2::se_TallennaFormi(path, f);
    EXPECT_TRUE(readBytes(path).startsWith("txtNimi = \xC4ij\xE4l\xE4\r\n"));
}

TEST_F(Lomaketila, ReadingFollowsTheClassicRules) {
    auto& f = forms::instance<frmValinnat>();
    // A selection must stand before reading; with none, a kept selection could not be told from an
    // emptied one.
    f.cboLista.setListIndex(0);
    const QString path = company + "kasin.oma";
    writeBytes(path, "cboLista = kaksi\r\n" // not equal with regard to case: selection kept
                     "cboVapaa = Kolme\r\n" // an editable combo takes any text
                     "chkKysy = Tosi\r\n"
                     "optLaji(1) = Tosi\r\n"
                     "TXTNIMI = ei osu\r\n"     // names compare with regard to case
                     "lblOhje = Ohjeteksti\r\n" // any other control gets its default value
                     "tuntematon = x\r\n"
                     "ilman yhtasuuruutta\r\n");
    // Tosi counts as true for both the check box and the option button, although the saving side
    // writes a number and True.
    EuroBasYht2::se_LueFormi(path, f);
    EXPECT_EQ(f.cboLista.Text(), "Yksi");
    EXPECT_EQ(f.cboVapaa.Text(), "Kolme");
    EXPECT_EQ(f.chkKysy.Value(), 1);
    EXPECT_TRUE(f.optLaji[1].Value());
    EXPECT_EQ(f.txtNimi.Text(), "");
    EXPECT_EQ(f.lblOhje.Caption(), "Ohjeteksti");
    // A missing file changes nothing and says nothing.
    EuroBasYht2::se_LueFormi(company + "puuttuu.oma", f);
    // Covers the first read too: the unknown name and the line without an equals sign are passed
    // over without a box.
    EXPECT_TRUE(h->shownBoxes().isEmpty());
}

TEST_F(Lomaketila, FailuresShowTheirMessageBoxes) {
    auto& f = forms::instance<frmValinnat>();
    // The folder ei does not exist, so the file cannot be created. Each expectation is registered
    // before the call that shows the box.
    h->expectMsgBox("Pulma lomakkeen oletustekstien tallennuksessa\nTiedostonimi = '" + dataRoot +
                    "/ei/x.oma'");
    EuroBasYht2::se_TallennaFormi(dataRoot + "/ei/x.oma", f);
    // A folder under the file's name exists but cannot be read as a file, which is an error,
    // whereas a missing file is passed over in silence.
    QDir(dataRoot).mkpath("kansio.oma");
    h->expectMsgBox("Virhe:");
    EuroBasYht2::se_LueFormi(dataRoot + "/kansio.oma", f);
    ASSERT_EQ(h->shownBoxes().size(), 2);
    EXPECT_TRUE(h->shownBoxes()[1].startsWith("Pulma lomakkeen oletusarvoja luettaessa"));
}

TEST_F(Lomaketila, ScrambledFormStateGoesThroughTheInstalledScrambler) {
    auto& f = forms::instance<frmValinnat>();
    f.txtNimi.setText("salainen");
    const QString path = dataRoot + "/nakyma.oma";
    // Without the start-up module's scrambler nothing is written in clear.
    h->expectMsgBox("Pulma lomakkeen oletustekstien tallennuksessa");
    EuroBasYht2::se_TallennaFormiSalattuna(path, f);
    EXPECT_FALSE(QFile::exists(path));

    // Flipping the lowest bit is its own inverse, so one hook serves both saving and reading: s
    // (115) becomes r (114), and r becomes s again.
    EuroBasYht2::salausHook() = [](const QString& line) {
        QString out = line;
        for (QChar& c : out)
            c = QChar(c.unicode() ^ 1);
        return out;
    };
    EuroBasYht2::se_TallennaFormiSalattuna(path, f);
    EXPECT_FALSE(readBytes(path).contains("salainen"));
    f.txtNimi.setText("");
    EuroBasYht2::se_LueFormiSalattuna(path, f);
    EXPECT_EQ(f.txtNimi.Text(), "salainen");
}

TEST_F(Lomaketila, GridWidthsOfTheFirstGrid) {
    auto& f = forms::instance<frmValinnat>();
    f.grdEka.setColumnCount(3);
    f.grdEka.Columns(0).setWidth(2000);
    f.grdEka.Columns(1).setVisible(false);
    f.grdEka.Columns(1).setWidth(0);
    f.grdEka.Columns(2).setWidth(800);
    const QString path = company + "grid.oma";
    EuroBasYht2::se_TallennaGridLeveydet(f, path);
    EXPECT_EQ(readBytes(path),
              QByteArray("LEVEYS0 = 2000\r\nN\xC4KYY0 = 0\r\nLEVEYS1 = 0\r\nN\xC4KYY1 = -1\r\n"
                         "LEVEYS2 = 800\r\nN\xC4KYY2 = 0\r\n"));
    writeBytes(path,
               "LEVEYS0 = 1234,5\r\nN\xC4KYY0 = 0\r\nLEVEYS1 = 0\r\nN\xC4KYY1 = -1\r\nN\xC4KYY2 = 0\r\n");
    // Shown and 700 wide before reading: the file must change both, so neither result can be left
    // over from the saving above.
    f.grdEka.Columns(1).setVisible(true);
    f.grdEka.Columns(1).setWidth(700);
    EuroBasYht2::se_LueGridLeveydet(f, path);
    // Widths are whole twips and a half goes up: 1234,5 gives 1235, where rounding to even would
    // give 1234.
    EXPECT_EQ(f.grdEka.Columns(0).Width(), 1235);
    EXPECT_FALSE(f.grdEka.Columns(1).Visible());
    EXPECT_EQ(f.grdEka.Columns(1).Width(), 0);      // a hidden column keeps a stored 0
    EXPECT_EQ(f.grdEka.Columns(2).Width(), 1500);   // a shown column without a width
    EXPECT_EQ(f.grdRivit.Columns(0).Width(), 1500); // the second grid is not touched
}

TEST_F(Lomaketila, WindowPlacesOfTheOpenChildWindows) {
    // A main window with room for every place below, so that none of them is fitted.
    forms::instance<frmMDI>().Show();
    forms::instance<frmMDI>().Move(0, 0, 12000, 9000);
    auto& tuote = forms::instance<frmTuote>();
    auto& asiakas = forms::instance<frmAsiakas>();
    tuote.Move(100, 200, 5000, 4000);
    asiakas.Move(300, 400, 6000, 3000);
    asiakas.setWindowState(forms::vbMaximized);
    EuroBasYhteinen::se_TallennaIkkunoidenPaikat("mymdikk.oma");
    const QByteArray written = readBytes(company + "mymdikk.oma");
    EXPECT_TRUE(
        written.startsWith("frmTuote.WindowState = 0\r\nfrmTuote.Height = 4000\r\nfrmTuote.Left = 100\r\n"
                           "frmTuote.Top = 200\r\nfrmTuote.Width = 5000\r\nfrmAsiakas.WindowState = 2\r\n"));
    // Two child windows with five lines each; the main window adds none.
    EXPECT_EQ(written.count("\r\n"), 10);

    // A window not open is ignored; an open one missing from the file keeps its place;
    // the state comes last, after the normal place is set.
    writeBytes(company + "mymdikk.oma",
               "frmToimittaja.Height = 1000\r\n"
               "frmTuote.WindowState = 2\r\nfrmTuote.Height = 3500\r\nfrmTuote.Left = 50\r\n"
               "frmTuote.Top = 60\r\nfrmTuote.Width = 4500\r\n");
    asiakas.setWindowState(forms::vbNormal);
    // The window that the file leaves out gets a place unlike the one saved, so that the later
    // comparison shows it was left alone.
    asiakas.Move(10, 20, 3000, 2000);
    EuroBasYhteinen::se_LueIkkunoidenPaikat("mymdikk.oma");
    EXPECT_EQ(tuote.WindowState(), forms::vbMaximized);
    // Back to normal, the window shows the place set before it was maximized. The file lists
    // height before left, top and width, while Geometry takes left, top, width, height.
    tuote.setWindowState(forms::vbNormal);
    EXPECT_EQ(tuote.geometry(), (forms::Geometry{50, 60, 4500, 3500}));
    EXPECT_EQ(asiakas.geometry(), (forms::Geometry{10, 20, 3000, 2000}));
    EXPECT_TRUE(h->shownBoxes().isEmpty());

    // A missing file changes nothing for this product.
    EuroBasYhteinen::se_LueIkkunoidenPaikat("osmdikk.oma");
    EXPECT_EQ(asiakas.geometry(), (forms::Geometry{10, 20, 3000, 2000}));
}

// A stored number past the integer range reads as if it were absent: a shown column gets
// the default width, a hidden one 0, and a window keeps its place; nothing is wrapped.
TEST_F(Lomaketila, StoredNumbersOutOfRangeReadAsAbsent) {
    forms::instance<frmMDI>().Show();
    auto& f = forms::instance<frmValinnat>();
    auto& tuote = forms::instance<frmTuote>();
    for (const char* luku : {"3000000000", "-3000000000", "2147483648", "9E+99"}) {
        SCOPED_TRACE(luku);
        const QByteArray l(luku);
        f.grdEka.setColumnCount(3);
        for (int n = 0; n < 3; ++n)
            f.grdEka.Columns(n).setWidth(700);
        writeBytes(company + "grid.oma", "LEVEYS0 = " + l + "\r\nN\xC4KYY0 = 0\r\nLEVEYS1 = " + l +
                                             "\r\nN\xC4KYY1 = -1\r\nLEVEYS2 = 2147483647\r\nN\xC4KYY2 = 0\r\n");
        EuroBasYht2::se_LueGridLeveydet(f, company + "grid.oma");
        EXPECT_EQ(f.grdEka.Columns(0).Width(), 1500);
        EXPECT_EQ(f.grdEka.Columns(1).Width(), 0);
        EXPECT_FALSE(f.grdEka.Columns(1).Visible());
        EXPECT_EQ(f.grdEka.Columns(2).Width(), 2147483647); // the largest that fits is kept

        tuote.setWindowState(forms::vbNormal);
        tuote.Move(100, 200, 5000, 4000);
        writeBytes(company + "mymdikk.oma", "frmTuote.WindowState = 0\r\nfrmTuote.Height = " + l +
                                                "\r\nfrmTuote.Left = 50\r\nfrmTuote.Top = 60\r\nfrmTuote.Width = 4500\r\n");
        EuroBasYhteinen::se_LueIkkunoidenPaikat("mymdikk.oma");
        // Only the height is out of range, yet left 50, top 60 and width 4500 are dropped with it:
        // a place with an unusable number is not applied in part.
        EXPECT_EQ(tuote.geometry(), (forms::Geometry{100, 200, 5000, 4000}));
    }
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

// Works on plain numbers, without a fixture or windows. The size is cut to the area, and the place
// is moved in with that size kept. Past the right and bottom edges, 12000 + 5000 = 17000 exceeds
// 15240, so left becomes 15240 - 5000 = 10240 and top 10815 - 4000 = 6815. The far away case
// starts at the largest int, where adding the width in int would overflow.
TEST(Ikkunanpaikka, APlaceIsFittedIntoTheFreeArea) {
    using G = forms::Geometry;
    struct Tapaus {
        const char* mita;
        G paikka;
        G alue;
        G odotettu;
    };
    const G pieni{0, 0, 15240, 10815};
    const Tapaus tapaukset[] = {
        {"fits as it is", {100, 200, 5000, 4000}, pieni, {100, 200, 5000, 4000}},
        {"exactly as large as the area", {0, 0, 15240, 10815}, pieni, {0, 0, 15240, 10815}},
        {"too wide", {0, 0, 19200, 9000}, pieni, {0, 0, 15240, 9000}},
        {"too wide and too tall, not at the corner", {3000, 2000, 19200, 15000}, pieni, {0, 0, 15240, 10815}},
        {"past the right and bottom edges", {12000, 9000, 5000, 4000}, pieni, {10240, 6815, 5000, 4000}},
        {"before the left and top edges", {-500, -300, 5000, 4000}, pieni, {0, 0, 5000, 4000}},
        {"far away", {2147483647, 2147483647, 5000, 4000}, pieni, {10240, 6815, 5000, 4000}},
        {"an area that does not begin at 0",
         {0, 0, 5000, 20000},
         {0, 450, 15360, 11070},
         {0, 450, 5000, 11070}},
        {"an area without size fits nothing", {-10, 0, 19200, 9000}, {0, 0, 0, 0}, {-10, 0, 19200, 9000}},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(foundation::sovitaAlueeseen(t.paikka, t.alue), t.odotettu) << t.mita;
}

// The windows are treated as one bounding box, and each axis is scaled on its own, only down. The
// stage is 19200 wide and 7500 + 7290 = 14790 tall; an area of 15360 by 11832 gives the factor 0,8
// on both axes, so 7500 becomes 6000 and 7290 becomes 5832. With an area 9600 wide and 15000 tall
// the widths are halved and the heights stay.
TEST(Ikkunanpaikka, TheWindowsOfAStageAreFittedIntoTheAreaAsOneLayout) {
    using G = forms::Geometry;
    struct Tapaus {
        const char* mita;
        QList<G> paikat;
        G alue;
        QList<G> odotetut;
    };
    // The order window across the top of a 1280 x 1024 screen, two register windows side
    // by side under it.
    const QList<G> vaihe{{0, 0, 19200, 7500}, {0, 7500, 9600, 7290}, {9600, 7500, 9600, 7290}};
    // Edges are rounded, not widths. Scaling 10000 to 7001 puts the inner edges at 2333,4 and
    // 4666,9, rounded to 2333 and 4667, so the widths are 2333, 2334 and 2334; rounding each width
    // alone would give 2333 twice and leave a gap. In the case that starts at -3000 the box is
    // 24000 wide and is halved, and 9000 lies 12000 from its edge, hence 6000.
    const Tapaus tapaukset[] = {
        {"a layout that fits keeps its places", vaihe, {0, 0, 19200, 14790}, vaihe},
        {"too wide and too tall: side by side and one above the other still",
         vaihe,
         {0, 0, 15360, 11832},
         {{0, 0, 15360, 6000}, {0, 6000, 7680, 5832}, {7680, 6000, 7680, 5832}}},
        {"only too wide: only the widths change",
         vaihe,
         {0, 0, 9600, 15000},
         {{0, 0, 9600, 7500}, {0, 7500, 4800, 7290}, {4800, 7500, 4800, 7290}}},
        {"edges that met still meet after rounding",
         {{0, 0, 3333, 1000}, {3333, 0, 3333, 1000}, {6666, 0, 3334, 1000}},
         {0, 0, 7001, 5000},
         {{0, 0, 2333, 1000}, {2333, 0, 2334, 1000}, {4667, 0, 2334, 1000}}},
        {"a window before the area's edge: the layout is scaled from its edge",
         {{-3000, 0, 12000, 1000}, {9000, 0, 12000, 1000}},
         {0, 0, 12000, 5000},
         {{0, 0, 6000, 1000}, {6000, 0, 6000, 1000}}},
        {"an area that does not begin at 0",
         {{0, 0, 6000, 4000}, {0, 4000, 6000, 4000}},
         {0, 450, 6000, 4000},
         {{0, 450, 6000, 2000}, {0, 2450, 6000, 2000}}},
        {"a window far away is fitted alone and leaves the others as they are",
         {{0, 0, 5000, 4000}, {2147483647, 2147483647, 5000, 4000}},
         {0, 0, 15000, 10000},
         {{0, 0, 5000, 4000}, {10000, 6000, 5000, 4000}}},
        {"an area without size fits nothing", vaihe, {0, 0, 0, 0}, vaihe},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(foundation::sovitaAsetelmaAlueeseen(t.paikat, t.alue), t.odotetut) << t.mita;
}

// A main window as a 1024 x 768 screen leaves it: places stored on a larger screen are fitted
// into its inside when read, and the file keeps them until the user changes a place.
TEST_F(Lomaketila, WindowPlacesFromALargerScreenAreFittedAndTheFileKeepsThem) {
    auto& mdi = forms::instance<frmMDI>();
    mdi.Show();
    mdi.Move(0, 0, 15360, 11520);
    // The inside is asked from the form instead of written as numbers, because the expected places
    // are scaled to exactly this size.
    const int W = mdi.ScaleWidth(), H = mdi.ScaleHeight();
    auto& tuote = forms::instance<frmTuote>();
    auto& asiakas = forms::instance<frmAsiakas>();
    const QByteArray tallennettu =
        "frmTuote.WindowState = 0\r\nfrmTuote.Height = 9000\r\nfrmTuote.Left = 600\r\n"
        "frmTuote.Top = 12000\r\nfrmTuote.Width = 19200\r\n"
        "frmAsiakas.WindowState = 2\r\nfrmAsiakas.Height = 15000\r\nfrmAsiakas.Left = 0\r\n"
        "frmAsiakas.Top = 0\r\nfrmAsiakas.Width = 19200\r\n";
    writeBytes(company + "mymdikk.oma", tallennettu);
    EuroBasYhteinen::se_LueIkkunoidenPaikat("mymdikk.oma");
    // The two places make one layout 19800 twips wide and 21000 tall, scaled into the inside.
    auto x = [W](int v) { return int(std::llround(v * double(W) / 19800)); };
    auto y = [H](int v) { return int(std::llround(v * double(H) / 21000)); };
    // Left 600 plus width 19200 is the layout's right edge 19800, and top 12000 plus height 9000
    // its bottom 21000. Those edges land exactly on W and H, so the size is the rest from the
    // rounded left and top.
    EXPECT_EQ(tuote.geometry(), (forms::Geometry{x(600), y(12000), W - x(600), H - y(12000)}));
    EXPECT_EQ(asiakas.WindowState(), forms::vbMaximized);
    EXPECT_TRUE(h->shownBoxes().isEmpty());

    // Written again with the windows as they were fitted (the maximized one too): the file
    // is what it was.
    EuroBasYhteinen::se_TallennaIkkunoidenPaikat("mymdikk.oma");
    // The windows now stand at fitted places, yet the bytes equal the stored ones: otherwise one
    // visit on a small screen would overwrite the layout of the large one.
    EXPECT_EQ(readBytes(company + "mymdikk.oma"), tallennettu);

    // The maximized window restored: its stored place fitted with the layout. Restoring it is the
    // user's change, and so is a move of the other window: both are written as they are.
    asiakas.setWindowState(forms::vbNormal);
    EXPECT_EQ(asiakas.geometry(), (forms::Geometry{0, 0, x(19200), y(15000)}));
    tuote.windowPlaced({15, 30, 6000, 4000});
    EuroBasYhteinen::se_TallennaIkkunoidenPaikat("mymdikk.oma");
    EXPECT_EQ(readBytes(company + "mymdikk.oma"),
              QByteArray("frmTuote.WindowState = 0\r\nfrmTuote.Height = 4000\r\nfrmTuote.Left = 15\r\n"
                         "frmTuote.Top = 30\r\nfrmTuote.Width = 6000\r\n"
                         "frmAsiakas.WindowState = 0\r\nfrmAsiakas.Height = ") +
                  QByteArray::number(y(15000)) +
                  "\r\nfrmAsiakas.Left = 0\r\nfrmAsiakas.Top = 0\r\nfrmAsiakas.Width = " +
                  QByteArray::number(x(19200)) + "\r\n");

    // A place that fits is applied as stored, and written back as the window stands.
    writeBytes(company + "osmdikk.oma",
               "frmTuote.WindowState = 0\r\nfrmTuote.Height = 3000\r\n"
               "frmTuote.Left = 100\r\nfrmTuote.Top = 200\r\nfrmTuote.Width = 4000\r\n");
    EuroBasYhteinen::se_LueIkkunoidenPaikat("osmdikk.oma");
    // Only frmTuote has lines in this file, and its right edge 4100 and bottom 3200 lie inside, so
    // nothing is scaled.
    EXPECT_EQ(tuote.geometry(), (forms::Geometry{100, 200, 4000, 3000}));
}

TEST_F(Lomaketila, ControlIndexText) {
    auto& f = forms::instance<frmValinnat>();
    EXPECT_EQ(EuroBasYhteinen::fe_KontrollinIndeksi(f.optLaji[2]), "2");
    // A control outside an array gives empty text, not 0, which would be a valid index.
    EXPECT_EQ(EuroBasYhteinen::fe_KontrollinIndeksi(f.txtNimi), "");
}

} // namespace
