// Where the keys put the user through the real widgets: the arrows choose within a group of
// option buttons and never leave it while Tab enters the group at the chosen option and leaves
// it, and a one-line box that the keyboard enters has its text selected, so that typing
// replaces a remembered value, while a click leaves the caret where it was put.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "tests/platform/forms/qt/Nappaimet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace forms;
using namespace nappaimet;

namespace {

// The "Tämä on" group of an order window between the customer box and the window's buttons.
class frmLajiryhma : public Form {
  public:
    frmLajiryhma() : Form("frmLajiryhma") {
        setCaption("Myyntitilauksen syöttö");
        Move(0, 0, 7200, 3600);
        Frame1.setCaption("Tämä on");
        optTarjous.setCaption("Tarjous");
        optMyyntitilaus.setCaption("Myyntitilaus");
        optLahetettyMyyntitilaus.setCaption("Lähetetty myyntitilaus");
        optLahete.setCaption("Lähete");
        optMyyntitilaus.setValue(true);
        cmdAvaa.setCaption("&Avaa...");
        for (OptionButton* o : lajit())
            o->Click = [this, o] { klikit << o->Name(); };
        cmdAvaa.Click = [this] { ++avaukset; };
    }
    std::vector<OptionButton*> lajit() {
        return {&optTarjous, &optMyyntitilaus, &optLahetettyMyyntitilaus, &optLahete};
    }
    TextBox txtAsno{this, "txtAsno", {120, 120, 2400, 315}};
    Frame Frame1{this, "Frame1", {120, 600, 3000, 1700}};
    OptionButton optTarjous{&Frame1, "optTarjous", {120, 270, 2250, 255}};
    OptionButton optMyyntitilaus{&Frame1, "optMyyntitilaus", {120, 600, 2250, 255}};
    OptionButton optLahetettyMyyntitilaus{&Frame1, "optLahetettyMyyntitilaus", {120, 930, 2250, 255}};
    OptionButton optLahete{&Frame1, "optLahete", {120, 1260, 2250, 255}};
    CommandButton cmdAvaa{this, "cmdAvaa", {3300, 600, 1200, 375}};
    QStringList klikit;
    int avaukset = 0;
};

// A period question: two remembered dates, a box reached by its label's access key, a
// multi-line note and OK.
class frmJakso : public Form {
  public:
    frmJakso() : Form("frmJakso") {
        setCaption("Myynti tuotteittain");
        Move(0, 0, 6000, 3600);
        txtAlku.setText("1.12.2026");
        txtLoppu.setText("31.12.2026");
        lblHuomautus.setCaption("&Huomautus");
        txtHuomautus.setText("vanha");
        txtMuistio.setMultiLine(true);
        txtMuistio.setText("rivi 1\r\nrivi 2");
        cmdOK.setCaption("OK");
    }
    TextBox txtAlku{this, "txtAlku", {120, 120, 1800, 315}};
    TextBox txtLoppu{this, "txtLoppu", {2040, 120, 1800, 315}};
    Label lblHuomautus{this, "lblHuomautus", {120, 600, 1200, 255}};
    TextBox txtHuomautus{this, "txtHuomautus", {1440, 570, 2400, 315}};
    TextBox txtMuistio{this, "txtMuistio", {120, 1020, 3720, 900}};
    CommandButton cmdOK{this, "cmdOK", {120, 2100, 1200, 375}};
};

class KeyboardEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        qt::install();
    }
    void TearDown() override {
        resetAll();
        QApplication::processEvents();
        setBackend(nullptr);
    }
};

// The group of the sales window, from the keyboard alone: Tab lands on the chosen option,
// every arrow chooses the next or previous option round the group (raising its Click as a click
// would), Space there presses no button outside it, and Tab and Shift+Tab leave the group.
TEST_F(KeyboardEntryTest, ArrowsChooseRoundTheOptionGroupAndTabLeavesIt) {
    frmLajiryhma w;
    w.Show();
    settle();
    ASSERT_EQ(ActiveControl(), &w.txtAsno);
    w.klikit.clear();
    press(Qt::Key_Tab);
    ASSERT_EQ(ActiveControl(), &w.optMyyntitilaus);
    const struct {
        Qt::Key key;
        OptionButton* valittu;
    } askeleet[] = {
        {Qt::Key_Up, &w.optTarjous},
        {Qt::Key_Down, &w.optMyyntitilaus},
        {Qt::Key_Down, &w.optLahetettyMyyntitilaus},
        {Qt::Key_Down, &w.optLahete},
        {Qt::Key_Down, &w.optTarjous}, // from the last round to the first
        {Qt::Key_Up, &w.optLahete},    // and back
        {Qt::Key_Left, &w.optLahetettyMyyntitilaus},
        {Qt::Key_Right, &w.optLahete},
    };
    QStringList odotetut;
    for (const auto& a : askeleet) {
        SCOPED_TRACE(testing::Message() << "key " << a.key << " to " << a.valittu->Name().toStdString());
        press(a.key);
        odotetut << a.valittu->Name();
        EXPECT_EQ(ActiveControl(), a.valittu);
        EXPECT_EQ(QApplication::focusWidget(), qt::widgetOf(*a.valittu))
            << nameOf(QApplication::focusWidget());
        for (OptionButton* o : w.lajit()) {
            EXPECT_EQ(o->Value(), o == a.valittu) << o->Name().toStdString();
            auto* nappi = qobject_cast<QRadioButton*>(qt::widgetOf(*o));
            ASSERT_NE(nappi, nullptr);
            EXPECT_EQ(nappi->isChecked(), o == a.valittu) << o->Name().toStdString();
        }
        EXPECT_EQ(w.klikit, odotetut);
    }
    // Space on the chosen option keeps it and presses nothing beyond the group.
    press(Qt::Key_Space);
    EXPECT_TRUE(w.optLahete.Value());
    EXPECT_EQ(ActiveControl(), &w.optLahete);
    EXPECT_EQ(w.avaukset, 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), &w.cmdAvaa);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ActiveControl(), &w.optLahete);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ActiveControl(), &w.txtAsno);
    EXPECT_EQ(w.avaukset, 0);
    EXPECT_TRUE(w.optLahete.Value());
}

// A group with nothing chosen is entered at its first option and left by the next Tab; the
// arrows pass by an option that is switched off.
TEST_F(KeyboardEntryTest, AGroupWithNothingChosenIsOneTabStopAndItsArrowsSkipADisabledOption) {
    frmLajiryhma w;
    w.optMyyntitilaus.setValue(false);
    w.optLahetettyMyyntitilaus.setEnabled(false);
    w.Show();
    settle();
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), &w.optTarjous);
    press(Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), &w.cmdAvaa);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ActiveControl(), &w.optTarjous);
    EXPECT_TRUE(w.klikit.isEmpty()); // entering the group chooses nothing
    for (OptionButton* seuraava : {&w.optMyyntitilaus, &w.optLahete, &w.optTarjous}) {
        press(Qt::Key_Down);
        EXPECT_EQ(ActiveControl(), seuraava);
        EXPECT_TRUE(seuraava->Value()) << seuraava->Name().toStdString();
    }
    EXPECT_FALSE(w.optLahetettyMyyntitilaus.Value());
}

// A one-line box entered from the keyboard, by the window's opening, Tab, Shift+Tab or an
// access key, shows its whole text selected and typing replaces it; a multi-line box keeps
// its lines, and a click puts the caret where it was clicked.
TEST_F(KeyboardEntryTest, ABoxEnteredFromTheKeyboardHasItsTextSelectedAndAClickKeepsTheCaret) {
    frmJakso w;
    w.Show();
    settle();
    const struct {
        const char* mita;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TextBox* laatikko;
        const char* ennen;
        const char* kirjoitus;
    } askeleet[] = {
        {"the window opens", Qt::Key_unknown, Qt::NoModifier, &w.txtAlku, "1.12.2026", "1.1.2027"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, &w.txtLoppu, "31.12.2026", "31.1.2027"},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, &w.txtHuomautus, "vanha", "uusi"},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, &w.txtLoppu, "31.1.2027", "28.2.2027"},
    };
    for (const auto& a : askeleet) {
        SCOPED_TRACE(a.mita);
        if (a.key != Qt::Key_unknown) press(a.key, a.mods);
        ASSERT_EQ(ActiveControl(), a.laatikko);
        auto* rivi = qobject_cast<QLineEdit*>(qt::widgetOf(*a.laatikko));
        ASSERT_NE(rivi, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), rivi) << nameOf(QApplication::focusWidget());
        EXPECT_EQ(rivi->selectedText(), a.ennen);
        type(a.kirjoitus);
        EXPECT_EQ(a.laatikko->Text(), a.kirjoitus);
    }
    // The note's lines stay: the caret goes in without taking the text.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(ActiveControl(), &w.txtMuistio);
    auto* muistio = qobject_cast<QPlainTextEdit*>(qt::widgetOf(w.txtMuistio));
    ASSERT_NE(muistio, nullptr);
    EXPECT_FALSE(muistio->textCursor().hasSelection());
    type("x");
    EXPECT_TRUE(w.txtMuistio.Text().contains("rivi 1\r\nrivi 2")) << w.txtMuistio.Text().toStdString();
    // A click right of the text puts the caret at its end: typing adds to the text.
    auto* alku = qobject_cast<QLineEdit*>(qt::widgetOf(w.txtAlku));
    QTest::mouseClick(alku, Qt::LeftButton, Qt::NoModifier, QPoint(alku->width() - 4, alku->height() / 2));
    settle();
    ASSERT_EQ(ActiveControl(), &w.txtAlku);
    EXPECT_FALSE(alku->hasSelectedText());
    EXPECT_EQ(w.txtAlku.SelLength(), 0);
    type("5");
    EXPECT_EQ(w.txtAlku.Text(), "1.1.20275");
}

} // namespace
