// The keyboard alone through the real widgets: the focus comes back after a modal window and
// a message box, access keys on every letter (Ä and Ö too) and on the visible menus only,
// letters shared by several things, Enter on a list that leaves it to the default button, a
// window's page that scrolls to the box the keyboard reached, and menus walked by the keys.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "tests/platform/forms/qt/Nappaimet.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;
using namespace nappaimet;

namespace {

// A fixed little list for the grids of the test windows.
class Lista : public GridRowProvider {
  public:
    explicit Lista(int rows) : m_rows(rows) {}
    int rowCount() const override { return m_rows; }
    int columnCount() const override { return 2; }
    QVariant cell(int row, int col) const override {
        if (row < 0 || row >= m_rows || col < 0 || col > 1) return {};
        return col == 0 ? QVariant(QString::number(1001 + row)) : QVariant(QStringLiteral("Tilaus"));
    }
    bool setCell(int, int, const QVariant&) override { return false; }

  private:
    int m_rows;
};

class frmPaaikkuna : public MDIForm {
  public:
    frmPaaikkuna() : MDIForm("frmPaaikkuna") { setCaption("Korvio"); }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
};

// A list of stored documents: its grid has the focus, "&Avaa korjattavaksi" is the default
// button, and opening unloads the list before the loader asks its question.
class frmValitsin : public Form {
  public:
    frmValitsin() : Form("frmValitsin") {
        setCaption("Avaa vanha myyntitilaus");
        setBorderStyle(vbSizable);
        Move(0, 0, 6000, 3600);
        grdLista.setRowProvider(&lista);
        cmdAvaa.setCaption("&Avaa korjattavaksi");
        cmdAvaa.setDefault(true);
        cmdPeruuta.setCaption("&Peruuta");
        cmdPeruuta.setCancel(true);
        cmdAvaa.Click = [this] {
            Unload();
            DoEvents();
            if (lataa) lataa();
        };
        cmdPeruuta.Click = [this] { Unload(); };
    }
    UnboundGrid grdLista{this, "grdLista", {120, 120, 5600, 2200}};
    CommandButton cmdAvaa{this, "cmdAvaa", {120, 2500, 2000, 375}};
    CommandButton cmdPeruuta{this, "cmdPeruuta", {2300, 2500, 1200, 375}};
    Lista lista{3};
    std::function<void()> lataa;
};

// An order window: boxes, its own buttons and its own menu bar, with a hidden menu of the
// same caption as a visible one, and a button sharing its letter with a menu.
class frmMyyntiikkuna : public Form {
  public:
    frmMyyntiikkuna() : Form("frmMyyntiikkuna") {
        setMDIChild(true);
        setCaption("Myyntitilaus");
        Move(0, 0, 9000, 3600);
        mnu2tilasto.setVisible(false);
        mnuPiilo.setVisible(false);
        mnuHarmaa.setEnabled(false);
        cmdAvaa.setCaption("&Avaa...");
        cmdKateis.setCaption("K&äteiskuitti");
        cmdOljy.setCaption("&Öljy");
        cmdKahvila.setCaption("Caf&é");
        cmdPiilossa.setCaption("&Piilossa");
        cmdPiilossa.setVisible(false);
        cmdPois.setCaption("&Harmaa");
        cmdPois.setEnabled(false);
        cmdAvaa.Click = [this] { ++avaukset; };
        cmdKateis.Click = [this] { ++kateiskuitit; };
        cmdOljy.Click = [this] { ++oljyt; };
        cmdKahvila.Click = [this] { ++kahvilat; };
        cmdPiilossa.Click = [this] { ++piilot; };
        cmdPois.Click = [this] { ++piilot; };
        mnu2tilasto.Click = [this] { ++tilastot2; };
        mnuTilasto.Click = [this] { ++tilastot; };
        mnuTilaa.Click = [this] { ++tilaukset; };
        mnuPiilo.Click = [this] { ++piilot; };
        mnuHarmaa.Click = [this] { ++piilot; };
    }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
    Menu mnuTilaa{this, "mnuTilaa", "Til&aa"};
    Menu mnuTilauspiste{&mnuTilaa, "mnuTilauspiste", "Tilaus&pistemenetelmällä..."};
    Menu mnu2tilasto{this, "mnu2tilasto", "Ti&lasto"};
    Menu mnu2myynti{&mnu2tilasto, "mnu2myynti", "Myynti &asiakkaittain..."};
    Menu mnuTilasto{this, "mnuTilasto", "Ti&lasto"};
    Menu mnuMyynti{&mnuTilasto, "mnuMyynti", "&Myynti"};
    Menu mnuPiilo{this, "mnuPiilo", "&Piilovalikko"};
    Menu mnuPiiloRivi{&mnuPiilo, "mnuPiiloRivi", "&Rivi"};
    Menu mnuHarmaa{this, "mnuHarmaa", "&Harmaa valikko"};
    Menu mnuHarmaaRivi{&mnuHarmaa, "mnuHarmaaRivi", "&Rivi"};
    TextBox txtAsno{this, "txtAsno", {120, 120, 2400, 315}};
    TextBox txtNumero{this, "txtNumero", {2640, 120, 1200, 315}};
    CommandButton cmdAvaa{this, "cmdAvaa", {120, 600, 1200, 375}};
    CommandButton cmdKateis{this, "cmdKateis", {1440, 600, 1500, 375}};
    CommandButton cmdOljy{this, "cmdOljy", {4560, 600, 1200, 375}};
    CommandButton cmdKahvila{this, "cmdKahvila", {5820, 600, 1200, 375}};
    CommandButton cmdPiilossa{this, "cmdPiilossa", {120, 1100, 1200, 375}};
    CommandButton cmdPois{this, "cmdPois", {1440, 1100, 1200, 375}};
    int avaukset = 0, kateiskuitit = 0, oljyt = 0, kahvilat = 0, piilot = 0;
    int tilastot = 0, tilastot2 = 0, tilaukset = 0;
};

class FocusAndAccessKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        qt::install();
        qt::registerDataWidgets();
        paa = &instance<frmPaaikkuna>();
        paa->Show();
        tilaus = &instance<frmMyyntiikkuna>();
        tilaus->Show();
        settle();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        resetAll();
        QApplication::processEvents();
        setBackend(nullptr);
    }
    // A letter key beyond A to Z, with the text a keyboard gives it.
    static void pressLetter(int key, const QString& text, Qt::KeyboardModifiers mods) {
        QWidget* w = keyTarget();
        ASSERT_NE(w, nullptr) << "no window takes the keys";
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(key), text, mods);
        settle();
    }
    // Gives the box the focus the way a click does.
    static void focusBox(TextBox& box) {
        QWidget* e = qt::widgetOf(box);
        e->setFocus(Qt::MouseFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), e);
        ASSERT_EQ(ActiveControl(), &box);
    }
    // The menu that is open, by its title; empty when none is.
    static QString openMenu() {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m ? m->title() : QString();
    }
    static void closeMenu() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        settle();
    }
    frmPaaikkuna* paa = nullptr;
    frmMyyntiikkuna* tilaus = nullptr;
};

// The reopening of a document by keyboard: Alt+A opens the list over the order window, Enter
// on the list's grid presses its default button, which unloads the list and asks a question;
// Enter answers it. Then the keys are the order window's again, at the box the user left.
TEST_F(FocusAndAccessKeysTest, AfterAModalListAndAMessageBoxTheKeysReachTheControlThatHadTheFocus) {
    tilaus->cmdAvaa.Click = [this] { instance<frmValitsin>().Show(vbModal); };
    tilaus->mnuTilaa.setVisible(false); // so that A is the button's alone
    auto& valitsin = instance<frmValitsin>();
    QString kysymys;
    bool listaSaiEnterin = false;
    int vastaus = 0;
    valitsin.lataa = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            kysymys = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        vastaus = MsgBox("Palautetaanko vanha päivämäärä?", vbYesNo + vbQuestion, "Avaa vanha myyntitilaus");
        tilaus->txtAsno.setText("1001");
    };
    focusBox(tilaus->txtNumero);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(valitsin.Visible());
        QTest::qWaitFor([&] { return QApplication::activeWindow() == qt::widgetOf(valitsin); }, 2000);
        // The list's grid has the focus and does not use Enter for itself.
        listaSaiEnterin = QApplication::focusWidget() == qt::widgetOf(valitsin.grdLista);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A list that Enter did not close is closed here, so the test goes on to tell.
        if (valitsin.isLoaded() && !QApplication::activeModalWidget()->inherits("QMessageBox")) valitsin.Unload();
    });
    press(Qt::Key_A, Qt::AltModifier);
    settle();
    EXPECT_TRUE(listaSaiEnterin);
    EXPECT_EQ(kysymys, "Palautetaanko vanha päivämäärä?");
    EXPECT_EQ(vastaus, vbYes);
    ASSERT_FALSE(valitsin.isLoaded());
    EXPECT_EQ(ActiveForm(), tilaus);
    // The access key took the focus to the button it pressed; it is there again.
    EXPECT_EQ(ActiveControl(), &tilaus->cmdAvaa);
    EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(tilaus->cmdAvaa)) << nameOf(QApplication::focusWidget());
    // ... and shows it: the window draws its keyboard focus frame.
    EXPECT_TRUE(qt::widgetOf(tilaus->cmdAvaa)->window()->testAttribute(Qt::WA_KeyboardFocusChange));
    // Shift+Tab, typing and Tab work from the keyboard alone.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ActiveControl(), &tilaus->txtNumero);
    QTest::keyClicks(keyTarget(), QStringLiteral("55"));
    EXPECT_EQ(tilaus->txtNumero.Text(), "55");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ActiveControl(), &tilaus->txtAsno);
    EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(tilaus->txtAsno)) << nameOf(QApplication::focusWidget());
}

// The window system may leave the main window active with no focused widget once a box is
// gone; the keys it then gets belong to the active child window's focused control.
TEST_F(FocusAndAccessKeysTest, KeysThatReachTheMainWindowItselfGoToTheActiveChildsControl) {
    focusBox(tilaus->txtAsno);
    QWidget* main = qt::widgetOf(*paa);
    ASSERT_NE(main, nullptr);
    QApplication::focusWidget()->clearFocus();
    settle();
    QTest::keyClicks(main, QStringLiteral("Oy"));
    settle();
    EXPECT_EQ(tilaus->txtAsno.Text(), "Oy");
    EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(tilaus->txtAsno)) << nameOf(QApplication::focusWidget());
    QTest::keyClick(main, Qt::Key_Tab);
    settle();
    EXPECT_EQ(ActiveControl(), &tilaus->txtNumero);
}

TEST_F(FocusAndAccessKeysTest, EveryLetterACaptionCanHoldIsAnAccessKeyMatchedWithoutRegardToCase) {
    focusBox(tilaus->txtAsno);
    QTest::keyClicks(keyTarget(), QStringLiteral("Puutarha"));
    pressLetter(Qt::Key_Adiaeresis, QStringLiteral("ä"), Qt::AltModifier); // "K&äteiskuitti"
    EXPECT_EQ(tilaus->kateiskuitit, 1);
    pressLetter(Qt::Key_Odiaeresis, QStringLiteral("ö"), Qt::AltModifier); // "&Öljy"
    EXPECT_EQ(tilaus->oljyt, 1);
    pressLetter(Qt::Key_Eacute, QStringLiteral("é"), Qt::AltModifier); // "Caf&é": no key code of its own
    EXPECT_EQ(tilaus->kahvilat, 1);
    EXPECT_EQ(tilaus->txtAsno.Text(), "Puutarha");
    EXPECT_EQ(openMenu(), QString());
}

TEST_F(FocusAndAccessKeysTest, HiddenOrDisabledMenusAndControlsNeverTakeAnAccessKey) {
    focusBox(tilaus->txtAsno);
    // Two menus "Ti&lasto", the first hidden: Alt+L opens the visible one.
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(openMenu(), "Ti&lasto");
    EXPECT_EQ(tilaus->tilastot, 1);
    EXPECT_EQ(tilaus->tilastot2, 0);
    closeMenu();
    // A hidden button and a hidden menu on P, a disabled button and a disabled menu on H.
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(openMenu(), QString());
    EXPECT_EQ(tilaus->piilot, 0);
    EXPECT_EQ(ActiveControl(), &tilaus->txtAsno);
}

// "&Avaa..." and the menu "Til&aa" share A: each press goes on to the next of them, a button
// getting the focus without being pressed, a menu opening; Enter then presses the button.
TEST_F(FocusAndAccessKeysTest, ALetterSharedByAButtonAndAMenuGoesRoundThemOnePressAtATime) {
    focusBox(tilaus->txtAsno);
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(ActiveControl(), &tilaus->cmdAvaa);
    EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(tilaus->cmdAvaa));
    EXPECT_EQ(openMenu(), QString());
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(openMenu(), "Til&aa");
    EXPECT_EQ(tilaus->tilaukset, 1);
    // Esc closes the menu and leaves the menu bar with the keys, its title highlighted, as
    // on any desktop; a second Esc gives them back to the window.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    closeMenu();
    EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(tilaus->cmdAvaa)) << nameOf(QApplication::focusWidget());
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(openMenu(), QString());
    EXPECT_EQ(ActiveControl(), &tilaus->cmdAvaa);
    press(Qt::Key_Return);
    EXPECT_EQ(tilaus->avaukset, 1);
}

// The first window of a new data root: an empty list whose window made "&Luo uusi yritys"
// its default button; Enter on the list starts a company. In a grid being edited Enter still
// commits the cell and does not press the button.
class frmLuettelo : public Form {
  public:
    frmLuettelo() : Form("frmLuettelo") {
        setCaption("Yritykset");
        Move(0, 0, 6000, 3600);
        grdYritykset.setRowProvider(&lista);
        cmdSiirry.setCaption("&Siirry yritykseen");
        cmdSiirry.setDefault(true);
        cmdLuo.setCaption("&Luo uusi yritys");
        cmdLuo.Click = [this] { ++luonnit; };
        cmdSiirry.Click = [this] { ++siirrot; };
    }
    void Form_Load() override {
        if (lista.rowCount() == 0) {
            cmdSiirry.setVisible(false);
            cmdLuo.setDefault(true);
        }
    }
    UnboundGrid grdYritykset{this, "grdYritykset", {120, 120, 5600, 2200}};
    CommandButton cmdSiirry{this, "cmdSiirry", {120, 2500, 2000, 375}};
    CommandButton cmdLuo{this, "cmdLuo", {2300, 2500, 2000, 375}};
    Lista lista{0};
    int luonnit = 0, siirrot = 0;
};

TEST_F(FocusAndAccessKeysTest, EnterOnAListThatDoesNotUseItPressesTheDefaultButton) {
    frmLuettelo luettelo;
    luettelo.Show();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), qt::widgetOf(luettelo.grdYritykset))
        << nameOf(QApplication::focusWidget());
    press(Qt::Key_Return);
    EXPECT_EQ(luettelo.luonnit, 1);
    EXPECT_EQ(luettelo.siirrot, 0);
}

class Muokattava : public GridRowProvider {
  public:
    int rowCount() const override { return 1; }
    int columnCount() const override { return 1; }
    QVariant cell(int row, int col) const override { return row == 0 && col == 0 ? QVariant(arvo) : QVariant(); }
    bool setCell(int row, int col, const QVariant& value) override {
        if (row != 0 || col != 0) return false;
        arvo = value.toString();
        return true;
    }
    QString arvo = QStringLiteral("5");
};

TEST_F(FocusAndAccessKeysTest, EnterInACellBeingEditedCommitsItAndDoesNotPressTheDefaultButton) {
    frmLuettelo luettelo;
    Muokattava rivit;
    luettelo.grdYritykset.setColumnCount(0);
    luettelo.grdYritykset.setRowProvider(&rivit);
    luettelo.Show();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), qt::widgetOf(luettelo.grdYritykset));
    QTest::keyClicks(keyTarget(), QStringLiteral("7"));
    press(Qt::Key_Return);
    EXPECT_EQ(rivit.arvo, "7");
    EXPECT_EQ(luettelo.luonnit, 0);
    // With nothing left to commit, the next Enter is the default button's.
    press(Qt::Key_Return);
    EXPECT_EQ(luettelo.luonnit, 1);
}

// A settings dialog of several pages, one of them disabled and one holding its fields in a
// frame. Ctrl+Tab and Ctrl+PgDn go on to the next enabled page, Ctrl+Shift+Tab and Ctrl+PgUp
// back, wrapping round; the focus lands on the first field of the page reached.
class frmSivut : public Form {
  public:
    frmSivut() : Form("frmSivut") {
        setCaption("Perustavat määritykset");
        setBorderStyle(vbFixedDialog);
        Move(0, 0, 7200, 4200);
        SSTab1.setTabStop(false);
        SSTab1.setTabCaption(0, "Yrityksen tiedot");
        SSTab1.setTabCaption(1, "Tiedostot ja tulostus");
        SSTab1.setTabCaption(2, "Syöttötoiminnot");
        SSTab1.setTabCaption(3, "ALV");
        SSTab1.setTabEnabled(2, false);
        fraAlv.setCaption("ALV-kannat");
        cmdOK.setCaption("OK");
    }
    TabControl SSTab1{this, "SSTab1", {120, 120, 6800, 3000}, 4};
    Label lblNimi{SSTab1.page(0), "lblNimi", {240, 525, 1000, 255}};
    TextBox txtNimi{SSTab1.page(0), "txtNimi", {1300, 480, 3000, 300}};
    TextBox txtOsoite{SSTab1.page(0), "txtOsoite", {1300, 870, 3000, 300}};
    CheckBox chkLogo{SSTab1.page(1), "chkLogo", {240, 525, 3000, 255}};
    TextBox txtKansio{SSTab1.page(1), "txtKansio", {1300, 870, 3000, 300}};
    TextBox txtSyotto{SSTab1.page(2), "txtSyotto", {1300, 480, 3000, 300}};
    Frame fraAlv{SSTab1.page(3), "fraAlv", {240, 480, 5000, 1500}};
    TextBox txtAlv{&fraAlv, "txtAlv", {240, 360, 1500, 300}};
    CommandButton cmdOK{this, "cmdOK", {120, 3300, 1200, 375}};
};

TEST_F(FocusAndAccessKeysTest, CtrlTabAndCtrlPageKeysGoRoundThePagesWithTheFocusOnEachPagesFirstField) {
    frmSivut sivut;
    sivut.Show();
    settle();
    ASSERT_EQ(ActiveControl(), &sivut.txtNimi);
    ASSERT_EQ(QApplication::focusWidget(), qt::widgetOf(sivut.txtNimi)) << nameOf(QApplication::focusWidget());
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int sivu;
        Control* kentta;
    } askeleet[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1, &sivut.chkLogo},
        {Qt::Key_Tab, Qt::ControlModifier, 3, &sivut.txtAlv}, // the disabled page is passed by
        {Qt::Key_Tab, Qt::ControlModifier, 0, &sivut.txtNimi},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3, &sivut.txtAlv},
        {Qt::Key_PageUp, Qt::ControlModifier, 1, &sivut.chkLogo},
        {Qt::Key_PageDown, Qt::ControlModifier, 3, &sivut.txtAlv},
        {Qt::Key_PageDown, Qt::ControlModifier, 0, &sivut.txtNimi},
    };
    for (const auto& a : askeleet) {
        SCOPED_TRACE(testing::Message() << "key " << a.key << " to page " << a.sivu);
        press(a.key, a.mods);
        EXPECT_EQ(sivut.SSTab1.Tab(), a.sivu);
        EXPECT_EQ(ActiveControl(), a.kentta);
        EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(*a.kentta)) << nameOf(QApplication::focusWidget());
    }
    // Tab walks the fields of the page shown, and typing goes into the field.
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), &sivut.txtOsoite);
    QTest::keyClicks(keyTarget(), QStringLiteral("Kauppatie 1"));
    EXPECT_EQ(sivut.txtOsoite.Text(), "Kauppatie 1");
    EXPECT_EQ(sivut.txtNimi.Text(), "");
}

// The tab strip of a settings dialog shows where the keys go: with the focus on it (the
// "ALV" tab clicked) the chosen tab carries a clear focus mark, which goes once the focus
// moves on to a field of the page.
TEST_F(FocusAndAccessKeysTest, TheTabStripWithTheFocusMarksItsChosenTab) {
    frmSivut sivut;
    sivut.Show();
    settle();
    auto* sivusto = qobject_cast<QTabWidget*>(qt::widgetOf(sivut.SSTab1));
    ASSERT_NE(sivusto, nullptr);
    QTabBar* kielekkeet = sivusto->tabBar();
    QTest::mouseClick(kielekkeet, Qt::LeftButton, Qt::NoModifier, kielekkeet->tabRect(3).center());
    settle();
    ASSERT_EQ(sivut.SSTab1.Tab(), 3);
    ASSERT_EQ(ActiveControl(), &sivut.SSTab1);
    ASSERT_EQ(QApplication::focusWidget(), kielekkeet) << nameOf(QApplication::focusWidget());
    // Dark dots or lines within the chosen tab: its caption, and the mark when it has one.
    const auto tummat = [kielekkeet] {
        const QImage kuva = kielekkeet->grab().toImage();
        const QRect alue = kielekkeet->tabRect(kielekkeet->currentIndex());
        const qreal dpr = kuva.devicePixelRatio();
        int n = 0;
        for (int y = int(alue.top() * dpr); y <= int(alue.bottom() * dpr) && y < kuva.height(); ++y)
            for (int x = int(alue.left() * dpr); x <= int(alue.right() * dpr) && x < kuva.width(); ++x)
                if (qGray(kuva.pixel(x, y)) < 128) ++n;
        return n;
    };
    const int merkitty = tummat();
    press(Qt::Key_Tab);
    ASSERT_EQ(ActiveControl(), &sivut.txtAlv);
    ASSERT_EQ(sivut.SSTab1.Tab(), 3);
    const int merkitsematon = tummat();
    EXPECT_GE(merkitty - merkitsematon, 20) << merkitty << " against " << merkitsematon;
}

// A menu of one item opened from the keyboard has that item highlighted: Enter picks it.
class frmYrityslista : public Form {
  public:
    frmYrityslista() : Form("frmYrityslista") {
        setCaption("Yritykset");
        Move(0, 0, 6000, 3000);
        mnuVaihda.Click = [this] { ++vaihdot; };
        mnuAseta.Click = [this] { ++asetukset; };
    }
    Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    Menu mnuVaihda{&mnuYritys, "mnuVaihda", "Vaihda yritys"};
    Menu mnuSalasana{this, "mnuSalasana", "&Salasana"};
    Menu mnuAseta{&mnuSalasana, "mnuAseta", "&Aseta..."};
    TextBox txtHaku{this, "txtHaku", {120, 120, 3000, 315}};
    int vaihdot = 0, asetukset = 0;
};

TEST_F(FocusAndAccessKeysTest, TheFirstEnterOnAMenuOpenedFromTheKeyboardPicksItsFirstItem) {
    frmYrityslista lista;
    lista.Show();
    settle();
    focusBox(lista.txtHaku);
    // An open menu has the keyboard: Enter goes to it.
    const auto enterValikkoon = [] {
        QWidget* valikko = QApplication::activePopupWidget();
        ASSERT_NE(valikko, nullptr);
        QTest::keyClick(valikko, Qt::Key_Return);
        settle();
    };
    press(Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(openMenu(), "&Yritys");
    enterValikkoon();
    EXPECT_EQ(lista.vaihdot, 1);
    EXPECT_EQ(openMenu(), QString());
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(openMenu(), "&Salasana");
    enterValikkoon();
    EXPECT_EQ(lista.asetukset, 1);
    EXPECT_EQ(lista.vaihdot, 1);
}


// A register card wider and taller than any screen: a second column of boxes far right of the
// page the window shows, a box far below it, and a label whose access key leads to the box
// beside it in the second column.
class frmLeveaKortti : public Form {
  public:
    explicit frmLeveaKortti(bool lapsi) : Form("frmLeveaKortti") {
        setMDIChild(lapsi);
        setCaption("Asiakkaat");
        Move(0, 0, 9000, 5000);
        lblYtunnus.setCaption("&Y-tunnus");
        cmdOK.setCaption("OK");
    }
    TextBox txtNimi{this, "txtNimi", {120, 120, 3000, 315}};
    Label lblYtunnus{this, "lblYtunnus", {30000, 150, 1200, 255}};
    TextBox txtYtunnus{this, "txtYtunnus", {31320, 120, 1800, 315}};
    TextBox txtPuhelin{this, "txtPuhelin", {120, 600, 3000, 315}};
    TextBox txtLisatieto{this, "txtLisatieto", {120, 20000, 3000, 315}};
    CommandButton cmdOK{this, "cmdOK", {120, 20500, 1200, 375}};
    // A memo box wider than any page, out of the tab order.
    TextBox txtMuistio{this, "txtMuistio", {120, 1200, 60000, 315}};
};

// The scrolled page around a widget, when it lies on one.
QScrollArea* sivuOf(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p)) return s;
    return nullptr;
}

// True when the whole widget lies inside the part of its page that the window shows.
bool naytetaan(QWidget* w) {
    QScrollArea* s = sivuOf(w);
    if (!s) return false;
    const QRect r(w->mapTo(s->viewport(), QPoint(0, 0)), w->size());
    return s->viewport()->rect().contains(r);
}

// Tab, Shift+Tab, an access key and the program's own SetFocus onto a box outside the shown
// part of the window's page scroll the page so that the box shows, in a window of its own and
// in a child window of the main window alike; what is typed then lands in the box in view.
TEST_F(FocusAndAccessKeysTest, AControlGivenTheFocusOutsideTheShownPartOfThePageIsScrolledIntoView) {
    for (const bool lapsi : {false, true}) {
        SCOPED_TRACE(lapsi ? "child window" : "window");
        frmLeveaKortti kortti(lapsi);
        kortti.Show();
        settle();
        focusBox(kortti.txtNimi);
        QScrollArea* sivu = sivuOf(qt::widgetOf(kortti.txtYtunnus));
        ASSERT_NE(sivu, nullptr);
        // The card does not fit: the second column and the last box are off the page shown.
        ASSERT_FALSE(naytetaan(qt::widgetOf(kortti.txtYtunnus)));
        ASSERT_FALSE(naytetaan(qt::widgetOf(kortti.txtLisatieto)));
        const struct {
            const char* mita;
            std::function<void()> tee;
            Control* kohde;
        } askeleet[] = {
            {"Tab", [] { press(Qt::Key_Tab); }, &kortti.txtYtunnus},
            {"Tab", [] { press(Qt::Key_Tab); }, &kortti.txtPuhelin},
            {"Shift+Tab", [] { press(Qt::Key_Tab, Qt::ShiftModifier); }, &kortti.txtYtunnus},
            {"Shift+Tab", [] { press(Qt::Key_Tab, Qt::ShiftModifier); }, &kortti.txtNimi},
            {"Alt+Y", [] { press(Qt::Key_Y, Qt::AltModifier); }, &kortti.txtYtunnus},
            {"SetFocus", [&] { kortti.txtLisatieto.SetFocus(); settle(); }, &kortti.txtLisatieto},
            {"Shift+Tab", [] { press(Qt::Key_Tab, Qt::ShiftModifier); }, &kortti.txtPuhelin},
            {"SetFocus", [&] { kortti.txtYtunnus.SetFocus(); settle(); }, &kortti.txtYtunnus},
        };
        for (const auto& a : askeleet) {
            SCOPED_TRACE(a.mita);
            a.tee();
            ASSERT_EQ(ActiveControl(), a.kohde);
            QWidget* w = qt::widgetOf(*a.kohde);
            EXPECT_EQ(QApplication::focusWidget(), w) << nameOf(QApplication::focusWidget());
            EXPECT_TRUE(naytetaan(w)) << nameOf(w) << " at " << w->mapTo(sivu->viewport(), QPoint(0, 0)).x() << ","
                                      << w->mapTo(sivu->viewport(), QPoint(0, 0)).y() << " in "
                                      << sivu->viewport()->width() << "x" << sivu->viewport()->height();
        }
        // The box shows with the label that names it.
        EXPECT_TRUE(naytetaan(qt::widgetOf(kortti.lblYtunnus)));
        QTest::keyClicks(keyTarget(), QStringLiteral("Z"));
        EXPECT_EQ(kortti.txtYtunnus.Text(), "Z");
        EXPECT_TRUE(naytetaan(qt::widgetOf(kortti.txtYtunnus)));
        kortti.Unload();
        settle();
    }
}

// A click into a control larger than the page, part of which shows, leaves the page where
// it is: the point clicked stays under the pointer.
TEST_F(FocusAndAccessKeysTest, AClickIntoAControlLargerThanThePageDoesNotMoveThePage) {
    frmLeveaKortti kortti(true);
    kortti.txtMuistio.setTabStop(false);
    kortti.Show();
    settle();
    focusBox(kortti.txtNimi);
    press(Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(ActiveControl(), &kortti.txtYtunnus);
    QScrollArea* sivu = sivuOf(qt::widgetOf(kortti.txtMuistio));
    ASSERT_NE(sivu, nullptr);
    const QPoint ennen = qt::widgetOf(kortti.txtMuistio)->mapTo(sivu->viewport(), QPoint(0, 0));
    ASSERT_LT(ennen.x(), 0); // scrolled sideways to the second column
    focusBox(kortti.txtMuistio);
    EXPECT_EQ(qt::widgetOf(kortti.txtMuistio)->mapTo(sivu->viewport(), QPoint(0, 0)), ennen);
}

// A window that opens with the focus on a box beyond the part of its page it shows opens
// scrolled to that box.
TEST_F(FocusAndAccessKeysTest, AWindowOpeningWithTheFocusOutsideItsShownPageOpensScrolledToIt) {
    for (const bool lapsi : {false, true}) {
        SCOPED_TRACE(lapsi ? "child window" : "window");
        frmLeveaKortti kortti(lapsi);
        kortti.txtNimi.setTabStop(false);
        kortti.Show();
        settle();
        ASSERT_EQ(ActiveControl(), &kortti.txtYtunnus);
        EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(kortti.txtYtunnus)) << nameOf(QApplication::focusWidget());
        EXPECT_TRUE(naytetaan(qt::widgetOf(kortti.txtYtunnus)));
        kortti.Unload();
        settle();
    }
}

// A card as tall as the window has room for and far wider: the scroll bar along the bottom of
// its page takes room from the last row, which must still be reachable and shown whole.
class frmMatalaKortti : public Form {
  public:
    explicit frmMatalaKortti(bool lapsi) : Form("frmMatalaKortti") {
        setMDIChild(lapsi);
        setCaption("Tuotekortisto");
        Move(0, 0, 9000, 3000);
    }
    TextBox txtTuotenumero{this, "txtTuotenumero", {120, 120, 3000, 315}};
    TextBox txtViivakoodi{this, "txtViivakoodi", {30000, 120, 3000, 315}};
    TextBox txtMenossa{this, "txtMenossa", {120, 2100, 3000, 315}};
    TextBox txtOVH{this, "txtOVH", {30000, 2100, 3000, 315}};
};

TEST_F(FocusAndAccessKeysTest, TheLastRowOfAWideCardIsNotLeftUnderTheScrollBar) {
    for (const bool lapsi : {false, true}) {
        SCOPED_TRACE(lapsi ? "child window" : "window");
        frmMatalaKortti kortti(lapsi);
        kortti.Show();
        settle();
        focusBox(kortti.txtTuotenumero);
        for (Control* kohde : std::initializer_list<Control*>{&kortti.txtViivakoodi, &kortti.txtMenossa, &kortti.txtOVH}) {
            press(Qt::Key_Tab);
            ASSERT_EQ(ActiveControl(), kohde);
            QWidget* w = qt::widgetOf(*kohde);
            QScrollArea* sivu = sivuOf(w);
            ASSERT_NE(sivu, nullptr);
            EXPECT_TRUE(naytetaan(w)) << nameOf(w) << " at " << w->mapTo(sivu->viewport(), QPoint(0, 0)).x() << ","
                                      << w->mapTo(sivu->viewport(), QPoint(0, 0)).y() << " in "
                                      << sivu->viewport()->width() << "x" << sivu->viewport()->height();
        }
        kortti.Unload();
        settle();
    }
}

// An order window's statistics menu: every item of "Ti&lasto" is a submenu of statistics.
class frmTilastovalikko : public Form {
  public:
    frmTilastovalikko() : Form("frmTilastovalikko") {
        setMDIChild(true);
        setCaption("Myyntitilaus");
        Move(0, 0, 9000, 3600);
        for (Menu* m : {&mnuMyynti1, &mnuMyynti2, &mnuToimOs1, &mnuKate1})
            m->Click = [this, m] { valitut << m->Caption(); };
    }
    Menu mnuTilasto{this, "mnuTilasto", "Ti&lasto"};
    Menu mnuTilastoMyynti{&mnuTilasto, "mnuTilastoMyynti", "&Myynti"};
    Menu mnuMyynti1{&mnuTilastoMyynti, "mnuMyynti1", "Myynti &asiakkaittain..."};
    Menu mnuMyynti2{&mnuTilastoMyynti, "mnuMyynti2", "Myynti &tuotteittain..."};
    Menu mnuTilastoMyyntiToimOs{&mnuTilasto, "mnuTilastoMyyntiToimOs", "Myynti (&toim.os.)"};
    Menu mnuToimOs1{&mnuTilastoMyyntiToimOs, "mnuToimOs1", "Toimitusosoitteittain..."};
    Menu mnuTilastoKate{&mnuTilasto, "mnuTilastoKate", "&Katelaskelmat"};
    Menu mnuKate1{&mnuTilastoKate, "mnuKate1", "Kate tuotteittain..."};
    Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    Menu mnuTuotekortisto{&mnuTyovaihe, "mnuTuotekortisto", "&Tuotekortisto"};
    TextBox txtAsno{this, "txtAsno", {120, 120, 2400, 315}};
    QStringList valitut;
};

// The menu that has the keyboard (the innermost one open) and the text of its highlighted item.
QMenu* avoinValikko() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}
QString korostettu(QMenu* m) {
    return m && m->activeAction() ? m->activeAction()->text() : QString();
}

// Opened with its access key, a menu whose first item is a submenu shows that item highlighted
// with its submenu closed: Down walks the menu itself, Right opens the highlighted submenu and
// Enter picks its statistic.
TEST_F(FocusAndAccessKeysTest, AMenuOpenedFromTheKeyboardHighlightsItsFirstSubmenuWithoutOpeningIt) {
    frmTilastovalikko w;
    w.Show();
    settle();
    focusBox(w.txtAsno);
    press(Qt::Key_L, Qt::AltModifier);
    QMenu* tilasto = avoinValikko();
    ASSERT_NE(tilasto, nullptr);
    EXPECT_EQ(tilasto->title(), "Ti&lasto");
    EXPECT_EQ(korostettu(tilasto), "&Myynti");
    settle();
    EXPECT_EQ(avoinValikko(), tilasto) << "the submenu opened by itself: "
                                       << (avoinValikko() ? avoinValikko()->title().toStdString() : "");
    for (const char* seuraava : {"Myynti (&toim.os.)", "&Katelaskelmat"}) {
        QTest::keyClick(avoinValikko(), Qt::Key_Down);
        settle();
        EXPECT_EQ(avoinValikko(), tilasto);
        EXPECT_EQ(korostettu(tilasto), seuraava);
    }
    QTest::keyClick(avoinValikko(), Qt::Key_Up);
    settle();
    QTest::keyClick(avoinValikko(), Qt::Key_Right);
    settle();
    ASSERT_NE(avoinValikko(), tilasto);
    ASSERT_NE(avoinValikko(), nullptr);
    EXPECT_EQ(avoinValikko()->title(), "Myynti (&toim.os.)");
    QTest::keyClick(avoinValikko(), Qt::Key_Return);
    settle();
    EXPECT_EQ(w.valitut, QStringList{"Toimitusosoitteittain..."});
    EXPECT_EQ(avoinValikko(), nullptr);
}

// End and Home in an open menu highlight its last and first item, in a submenu too, without
// opening a submenu on the way; Enter then picks the item highlighted.
TEST_F(FocusAndAccessKeysTest, EndAndHomeInAnOpenMenuGoToItsLastAndFirstItem) {
    frmTilastovalikko w;
    w.Show();
    settle();
    focusBox(w.txtAsno);
    press(Qt::Key_L, Qt::AltModifier);
    QMenu* tilasto = avoinValikko();
    ASSERT_NE(tilasto, nullptr);
    const auto nappain = [](Qt::Key key) {
        QTest::keyClick(avoinValikko(), key);
        settle();
    };
    nappain(Qt::Key_End);
    EXPECT_EQ(avoinValikko(), tilasto);
    EXPECT_EQ(korostettu(tilasto), "&Katelaskelmat");
    nappain(Qt::Key_Home);
    EXPECT_EQ(avoinValikko(), tilasto);
    EXPECT_EQ(korostettu(tilasto), "&Myynti");
    nappain(Qt::Key_Right);
    QMenu* myynti = avoinValikko();
    ASSERT_NE(myynti, tilasto);
    ASSERT_NE(myynti, nullptr);
    nappain(Qt::Key_End);
    EXPECT_EQ(korostettu(myynti), "Myynti &tuotteittain...");
    nappain(Qt::Key_Home);
    EXPECT_EQ(korostettu(myynti), "Myynti &asiakkaittain...");
    nappain(Qt::Key_End);
    nappain(Qt::Key_Return);
    EXPECT_EQ(w.valitut, QStringList{"Myynti &tuotteittain..."});
    EXPECT_EQ(avoinValikko(), nullptr);
}

} // namespace
