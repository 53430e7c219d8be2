// Keys typed into real widgets reach only the control and the window that have the focus:
// what a text box does not use is not taken by a frame, tab control or the main window
// around it, and access keys reach the child window's controls and the menu bar it uses.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class frmRunko : public MDIForm {
  public:
    frmRunko() : MDIForm("frmRunko") {
        setCaption("Korvio");
        cmdTauko.setCaption("Tauolle");
        cmdTauko.Click = [this] { ++tauot; };
        cmdJatka.setCaption("&Jatka perustamista!");
        cmdJatka.Click = [this] { ++jatkot; };
        mnuTyovaihe.Click = [this] { ++vaiheet; };
        mnuLiita.setShortcut("^V");
        mnuLiita.Click = [this] { ++liitetytRivit; };
    }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    Menu mnuLiita{&mnuTiedosto, "mnuLiita", "&Liitä rivi"};
    Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    Panel3D SSPanel1{this, "SSPanel1", {0, 0, 12000, 405}};
    CommandButton cmdTauko{&SSPanel1, "cmdTauko", {2580, 30, 1200, 345}};
    Panel3D pnlJatka{this, "pnlJatka", {0, 0, 12000, 495}};
    CommandButton cmdJatka{&pnlJatka, "cmdJatka", {120, 60, 2600, 375}};
    int tauot = 0, vaiheet = 0, liitetytRivit = 0, jatkot = 0;
};

class frmKortti : public Form {
  public:
    frmKortti() : Form("frmKortti") {
        setMDIChild(true);
        setCaption("Asiakaskortisto");
        Move(0, 600, 7000, 4200);
        cmdPaivita.setCaption("Päi&vitä");
        cmdPaivita.Click = [this] { ++paivitykset; };
    }
    TextBox txtAsno{this, "txtAsno", {120, 120, 2400, 315}};
    TabControl tabKortti{this, "tabKortti", {120, 600, 6000, 1800}, 2};
    TextBox txtNimi{tabKortti.page(0), "txtNimi", {120, 450, 4000, 315}};
    Frame fraLisa{tabKortti.page(0), "fraLisa", {120, 900, 5000, 800}};
    TextBox txtHuom{&fraLisa, "txtHuom", {120, 300, 4000, 315}};
    CommandButton cmdPaivita{this, "cmdPaivita", {120, 2600, 1200, 375}};
    int paivitykset = 0;
};

// A child window with a menu bar of its own, whose button shares its access key with a
// menu of that bar.
class frmTilaus : public Form {
  public:
    frmTilaus() : Form("frmTilaus") {
        setMDIChild(true);
        setCaption("Myyntitilaus");
        Move(600, 900, 7000, 3000);
        cmdPaivita.setCaption("Päi&vitä");
        cmdPaivita.Click = [this] { ++paivitykset; };
        mnuTyovaihe.Click = [this] { ++vaiheet; };
    }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
    Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    Menu mnuMyynti{&mnuTyovaihe, "mnuMyynti", "&Myynti"};
    TextBox txtAsno{this, "txtAsno", {120, 120, 2400, 315}};
    TextBox txtNumero{this, "txtNumero", {2640, 120, 1200, 315}};
    CommandButton cmdPaivita{this, "cmdPaivita", {120, 600, 1200, 375}};
    int paivitykset = 0, vaiheet = 0;
};

class KeyRoutingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        qt::install();
        runko = &instance<frmRunko>();
        runko->Show();
        kortti = &instance<frmKortti>();
        kortti->Show();
        settle();
    }
    void TearDown() override {
        resetAll();
        QApplication::processEvents();
        setBackend(nullptr);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    static QLineEdit* edit(Control& c) { return qobject_cast<QLineEdit*>(qt::widgetOf(c)); }
    // Gives the box the focus the way a click does, and checks it took it.
    static QLineEdit* focusBox(TextBox& box) {
        QLineEdit* e = edit(box);
        e->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(ActiveControl(), &box);
        return e;
    }
    frmRunko* runko = nullptr;
    frmKortti* kortti = nullptr;
};

TEST_F(KeyRoutingTest, ModifierKeysAndCapitalsStayInTheBoxInsideATabAndAFrame) {
    for (TextBox* box : {&kortti->txtAsno, &kortti->txtNimi, &kortti->txtHuom}) {
        SCOPED_TRACE(box->Name().toStdString());
        QLineEdit* e = focusBox(*box);
        QTest::keyClick(e, Qt::Key_CapsLock);
        QTest::keyClick(e, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(e, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClicks(e, QStringLiteral("M"), Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_Adiaeresis, QStringLiteral("ä"), Qt::NoModifier);
        QTest::keyClicks(e, QStringLiteral("kinen Oy"));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(ActiveControl(), box);
        EXPECT_EQ(box->Text(), "Mäkinen Oy");
    }
}

TEST_F(KeyRoutingTest, CopyCutPasteAndUndoAreTheTextBoxsOwnKeys) {
    QLineEdit* e = focusBox(kortti->txtNimi);
    QGuiApplication::clipboard()->setText(QStringLiteral("Puutarha"));
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(kortti->txtNimi.Text(), "Puutarha");
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(kortti->txtNimi.Text(), "");
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(kortti->txtNimi.Text(), "Puutarha");
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Puutarha");
    settle();
    // The main window's Ctrl+V menu item did not run, and the focus stayed.
    EXPECT_EQ(runko->liitetytRivit, 0);
    EXPECT_EQ(ActiveControl(), &kortti->txtNimi);
}

TEST_F(KeyRoutingTest, EnterInAChildWindowsBoxNeverPressesTheMainWindowsButton) {
    // The main window's own focus sits on its "Tauolle" button, as after a click on it.
    runko->cmdTauko.SetFocus();
    kortti->SetFocus();
    settle();
    QLineEdit* e = focusBox(kortti->txtAsno);
    QTest::keyClicks(e, QStringLiteral("1001"));
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Escape);
    settle();
    EXPECT_EQ(runko->tauot, 0);
    EXPECT_EQ(ActiveForm(), kortti);
    EXPECT_EQ(kortti->txtAsno.Text(), "1001");
}

// "Päi&vitä" of a child window and "Työ&vaihe" of the main window's menu bar, which the child
// borrows, share V: the first press goes to the button without pressing it, the next opens
// the menu, and neither ever presses the main window's button.
TEST_F(KeyRoutingTest, AChildWindowsButtonAndTheMainMenuSharingALetterTakeTurns) {
    QLineEdit* e = focusBox(kortti->txtNimi);
    QTest::keyClicks(e, QStringLiteral("Uusi nimi"));
    QTest::keyClick(e, Qt::Key_V, Qt::AltModifier);
    settle();
    EXPECT_EQ(ActiveControl(), &kortti->cmdPaivita);
    EXPECT_EQ(kortti->paivitykset, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    settle();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(runko->vaiheet, 1);
    popup->close();
    settle();
    EXPECT_EQ(kortti->paivitykset, 0);
    EXPECT_EQ(kortti->txtNimi.Text(), "Uusi nimi");
}

TEST_F(KeyRoutingTest, AMainWindowButtonsAccessKeyIsPressedFromAChildWindowsBox) {
    QLineEdit* e = focusBox(kortti->txtAsno);
    QTest::keyClicks(e, QStringLiteral("1001"));
    QTest::keyClick(e, Qt::Key_J, Qt::AltModifier);
    settle();
    EXPECT_EQ(runko->jatkot, 1);
    EXPECT_EQ(kortti->txtAsno.Text(), "1001");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A hidden button is not pressed; the child's own letter still wins over the main window.
    runko->pnlJatka.setVisible(false);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    runko->pnlJatka.setVisible(true);
    kortti->cmdPaivita.setCaption("&Jatka");
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
    settle();
    EXPECT_EQ(runko->jatkot, 1);
    EXPECT_EQ(kortti->paivitykset, 1);
}

TEST_F(KeyRoutingTest, AButtonAndItsOwnMenuBarsMenuSharingALetterTakeTurnsAndEnterPressesTheButton) {
    auto& tilaus = instance<frmTilaus>();
    tilaus.Show();
    settle();
    QLineEdit* e = focusBox(tilaus.txtAsno);
    QTest::keyClicks(e, QStringLiteral("1001"));
    QTest::keyClick(e, Qt::Key_V, Qt::AltModifier);
    settle();
    EXPECT_EQ(ActiveControl(), &tilaus.cmdPaivita);
    EXPECT_EQ(tilaus.paivitykset, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    settle();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(tilaus.vaiheet, 1);
    EXPECT_EQ(runko->vaiheet, 0);
    popup->close();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(tilaus.paivitykset, 1);
    // A menu letter that no control shares opens that menu of the window's bar at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    settle();
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    popup->close();
    settle();
    EXPECT_EQ(tilaus.paivitykset, 1);
    EXPECT_EQ(tilaus.txtAsno.Text(), "1001");
}

TEST_F(KeyRoutingTest, CtrlF6GoesFromChildWindowToChildWindowAndTheTypingFollows) {
    auto& tilaus = instance<frmTilaus>();
    tilaus.Show();
    settle();
    QLineEdit* nimi = focusBox(kortti->txtNimi);
    QTest::keyClicks(nimi, QStringLiteral("Oy"));
    QTest::keyClick(nimi, Qt::Key_F6, Qt::ControlModifier);
    settle();
    ASSERT_EQ(ActiveForm(), &tilaus);
    EXPECT_EQ(QApplication::focusWidget(), edit(tilaus.txtAsno))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-")
        << " " << (tilaus.ActiveControl() ? tilaus.ActiveControl()->Name().toStdString() : "-");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1001"));
    EXPECT_EQ(tilaus.txtAsno.Text(), "1001");
    // Backwards, to the window and the box the user left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_EQ(ActiveForm(), kortti);
    EXPECT_EQ(QApplication::focusWidget(), nimi)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-")
        << " " << (kortti->ActiveControl() ? kortti->ActiveControl()->Name().toStdString() : "-");
    QTest::keyClicks(nimi, QStringLiteral(" Ab"));
    EXPECT_EQ(kortti->txtNimi.Text(), "Oy Ab");
    // Ctrl+Tab as well, from a box that has no use for it.
    QTest::keyClick(nimi, Qt::Key_Tab, Qt::ControlModifier);
    settle();
    EXPECT_EQ(ActiveForm(), &tilaus);
    EXPECT_EQ(kortti->txtNimi.Text(), "Oy Ab");
}

TEST_F(KeyRoutingTest, TypingAfterTabReplacesAProposedValueAndShiftTabComesBack) {
    auto& tilaus = instance<frmTilaus>();
    tilaus.Show();
    settle();
    tilaus.txtNumero.setText("1001"); // the program's proposal for a new card
    QLineEdit* asno = focusBox(tilaus.txtAsno);
    QTest::keyClicks(asno, QStringLiteral("Aalto"));
    QTest::keyClick(asno, Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), edit(tilaus.txtNumero));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2002"));
    EXPECT_EQ(tilaus.txtNumero.Text(), "2002");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), asno);
    QTest::keyClicks(asno, QStringLiteral("Aalto Oy"));
    EXPECT_EQ(tilaus.txtAsno.Text(), "Aalto Oy");
}

} // namespace
