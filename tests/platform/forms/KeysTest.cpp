// Keys and focus in the model: the SendKeys syntax, tab order, KeyPreview, F-keys and
// menu shortcuts, default and cancel buttons, Validate and access keys.
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/platform/forms/TestWindows.h"

#include "platform/forms/Keys.h"
#include "platform/runtime/RuntimeError.h"

#include <gmock/gmock.h>

using namespace forms;
using formstest::frmKaikki;
using testing::ElementsAre;

namespace {

QString strokes(const QString& keys) {
    QStringList out;
    for (const KeyStroke& k : parseSendKeys(keys))
        out << QString("%1/%2/%3").arg(k.keyCode).arg(k.shift).arg(k.keyAscii);
    return out.join(' ');
}

TEST(SendKeysParse, ClassicSyntax) {
    struct Case {
        const char* keys;
        const char* strokes; // keyCode/shift/keyAscii
    };
    const Case cases[] = {
        {"a", "65/0/97"},
        {"A", "65/1/65"},
        {"{TAB}", "9/0/9"},
        {"+{TAB}", "9/1/9"},
        {"{ENTER}", "13/0/13"},
        {"~", "13/0/13"},
        {"{UP}{DOWN}", "38/0/0 40/0/0"},
        {"{F2}", "113/0/0"},
        {"{f12}", "123/0/0"},
        {"{BS}{BACKSPACE}{BKSP}", "8/0/8 8/0/8 8/0/8"},
        {"{DEL}{DELETE}", "46/0/0 46/0/0"},
        {"{HOME}{END}", "36/0/0 35/0/0"},
        {"{ESC}", "27/0/27"},
        {"{PGUP}{PGDN}", "33/0/0 34/0/0"},
        {"^c", "67/2/3"},
        {"%f", "70/4/0"},
        {"+(ab)", "65/1/65 66/1/66"},
        {"^(ac)x", "65/2/1 67/2/3 88/0/120"},
        {"{x 3}", "88/0/120 88/0/120 88/0/120"},
        {"{LEFT 2}", "37/0/0 37/0/0"},
        {"{+}{^}{%}{~}", "187/0/43 0/0/94 0/0/37 0/0/126"},
        {"{(}{)}", "0/0/40 0/0/41"},
        {"{{}{}}", "0/0/123 0/0/125"},
        {"1,5", "49/0/49 188/0/44 53/0/53"},
        {"ä", "222/0/228"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strokes(QString::fromUtf8(c.keys)), c.strokes) << c.keys;
}

TEST(SendKeysParse, MalformedTextRaisesError5) {
    for (const char* bad : {"{TAB", "{NOSUCHKEY}", "(ab", "ab)", "{X y}", "+", "}"}) {
        try {
            parseSendKeys(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, 5) << bad;
        }
    }
}

TEST(SendKeysParse, ShortcutsAndMnemonics) {
    int k = 0, s = 0;
    ASSERT_TRUE(parseShortcut("^S", k, s));
    EXPECT_EQ(k, vbKeyS);
    EXPECT_EQ(s, vbCtrlMask);
    ASSERT_TRUE(parseShortcut("+{F3}", k, s));
    EXPECT_EQ(k, vbKeyF3);
    EXPECT_EQ(s, vbShiftMask);
    EXPECT_EQ(shortcutDisplayText(vbKeyS, vbCtrlMask), "Ctrl+S");
    EXPECT_EQ(shortcutDisplayText(vbKeyDelete, 0), "Del");
    EXPECT_FALSE(parseShortcut("ab", k, s));
    EXPECT_EQ(mnemonicOf("Maksu&ehto:"), QChar('e'));
    EXPECT_EQ(mnemonicOf("A && B"), QChar());
    EXPECT_EQ(mnemonicOf("&& &C"), QChar('C'));
}

class KeysTest : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        f.Show();
        f.log.clear();
    }
    void TearDown() override {
        f.Unload();
        HeadlessTest::TearDown();
    }
    QStringList focusLog() const { return f.log.filter("Focus"); }
    frmKaikki f;
};

TEST_F(KeysTest, TabFollowsTabOrderSkippingDisabledHiddenAndNoTabStop) {
    EXPECT_EQ(f.ActiveControl(), &f.txtNimi);
    QStringList seen;
    for (int i = 0; i < 8; ++i) {
        h->press(vbKeyTab);
        seen << f.ActiveControl()->indexedName();
    }
    // Labels, frames and the image never take the focus; only the selected option of a
    // group is a tab stop; txtHuom is on the current tab.
    EXPECT_THAT(seen, ElementsAre("txtMaara", "chkAktiivinen", "cboMaksuehto", "optLaji(0)", "lstRyhmat",
                                  "tabOhje", "txtHuom", "picLogo"));

    f.chkAktiivinen.setEnabled(false);
    f.cboMaksuehto.setVisible(false);
    f.lstRyhmat.setTabStop(false);
    f.tabOhje.setTab(1); // txtHuom is now on a hidden tab
    f.txtNimi.SetFocus();
    seen.clear();
    for (int i = 0; i < 5; ++i) {
        h->press(vbKeyTab);
        seen << f.ActiveControl()->indexedName();
    }
    EXPECT_THAT(seen, ElementsAre("txtMaara", "optLaji(0)", "tabOhje", "picLogo", "cmdOK"));
    h->press(vbKeyTab, vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.picLogo);
    // TabIndex renumbers: moving cmdPeruuta to the front makes it the first stop.
    f.cmdPeruuta.setTabIndex(0);
    EXPECT_EQ(f.cmdPeruuta.TabIndex(), 0);
    EXPECT_EQ(f.mnuTiedosto.TabIndex(), 0); // menus have no place in the tab order
    f.cmdOK.SetFocus();
    h->press(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdPeruuta);
    // The Tab key itself raises no key events.
    EXPECT_TRUE(f.log.filter("KeyDown 9").isEmpty());
}

TEST_F(KeysTest, SetFocusRunsValidateLostFocusGotFocusAndCancelKeepsFocus) {
    f.log.clear();
    f.txtMaara.SetFocus();
    EXPECT_THAT(f.log, ElementsAre("txtNimi.Validate", "txtNimi.LostFocus", "txtMaara.GotFocus"));

    f.txtMaara.Validate = [this](bool& cancel) {
        f.log << "txtMaara.Validate";
        cancel = f.txtMaara.Text().isEmpty();
    };
    f.log.clear();
    h->click(f.cmdOK); // Validate refuses: neither the focus nor the click happen
    EXPECT_THAT(f.log, ElementsAre("txtMaara.Validate"));
    EXPECT_EQ(f.ActiveControl(), &f.txtMaara);
    // A control that does not cause validation takes the focus without asking.
    f.cmdPeruuta.setCausesValidation(false);
    f.log.clear();
    h->click(f.cmdPeruuta);
    EXPECT_THAT(f.log, ElementsAre("txtMaara.LostFocus", "cmdPeruuta.GotFocus", "cmdPeruuta.Click"));

    // SetFocus on a hidden or disabled control is error 5.
    f.txtNimi.setEnabled(false);
    try {
        f.txtNimi.SetFocus();
        ADD_FAILURE();
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST_F(KeysTest, KeyPreviewSeesKeysFirstAndMaySwallowThem) {
    f.txtMaara.SetFocus();
    f.log.clear();
    h->press(vbKeyA); // without KeyPreview only the control sees the key
    EXPECT_THAT(f.log, ElementsAre("txtMaara.KeyDown 65", "txtMaara.KeyPress 97", "txtMaara.KeyUp 65"));

    f.setKeyPreview(true);
    f.log.clear();
    h->type(f.txtMaara, "b"); // the form upper-cases it in its KeyPress
    EXPECT_THAT(f.log, ElementsAre("Form_KeyDown 66", "txtMaara.KeyDown 66", "Form_KeyPress 98",
                                   "txtMaara.KeyPress 66", "Form_KeyUp 66", "txtMaara.KeyUp 66"));
    EXPECT_EQ(f.txtMaara.Text(), "aB");

    // F2 swallowed by the form never reaches the control's KeyDown; KeyUp still comes.
    f.swallowF2 = true;
    f.log.clear();
    h->press(vbKeyF2);
    EXPECT_THAT(f.log, ElementsAre("Form_KeyDown 113", "Form_KeyUp 113", "txtMaara.KeyUp 113"));

    // A KeyAscii of 0 from the control's KeyPress types nothing.
    f.txtMaara.KeyPress = [](int& a) { a = 0; };
    h->type(f.txtMaara, "x");
    EXPECT_EQ(f.txtMaara.Text(), "aB");
}

TEST_F(KeysTest, FKeysAndCtrlLettersReachMenuShortcutsBeforeKeyEvents) {
    f.setKeyPreview(true);
    f.log.clear();
    h->press(vbKeyF1);
    h->press(vbKeyS, vbCtrlMask);
    EXPECT_THAT(f.log.filter("Click"), ElementsAre("mnuTietoja.Click", "mnuTallenna.Click"));
    EXPECT_TRUE(f.log.filter("KeyDown 112").isEmpty());
    // A disabled item's shortcut does nothing, and the key is still taken by the menu.
    f.mnuTallenna.setEnabled(false);
    f.log.clear();
    h->press(vbKeyS, vbCtrlMask);
    EXPECT_TRUE(f.log.filter("Click").isEmpty());
    // F-keys without a shortcut are ordinary keys for the form and the control.
    f.log.clear();
    h->press(vbKeyF5);
    EXPECT_THAT(
        f.log, ElementsAre("Form_KeyDown 116", "txtNimi.KeyDown 116", "Form_KeyUp 116", "txtNimi.KeyUp 116"));
}

TEST_F(KeysTest, EnterPressesDefaultButtonAndEscTheCancelButton) {
    h->press(vbKeyReturn);
    h->press(vbKeyEscape);
    EXPECT_THAT(f.log, ElementsAre("cmdOK.Click", "cmdPeruuta.Click"));
    EXPECT_EQ(f.ActiveControl(), &f.txtNimi); // the focus does not move
    // Enter on a focused button presses that button.
    f.cmdPeruuta.SetFocus();
    f.log.clear();
    h->press(vbKeyReturn);
    EXPECT_THAT(f.log, ElementsAre("cmdPeruuta.Click"));
    // Without a default button Enter is an ordinary key, seen by KeyPress (13).
    f.cmdOK.setDefault(false);
    f.txtNimi.SetFocus();
    f.log.clear();
    h->press(vbKeyReturn);
    EXPECT_THAT(f.log, ElementsAre("txtNimi.KeyDown 13", "txtNimi.KeyPress 13", "txtNimi.KeyUp 13"));
    // A disabled default button is not pressed.
    f.cmdOK.setDefault(true);
    f.cmdOK.setEnabled(false);
    f.log.clear();
    h->press(vbKeyReturn);
    EXPECT_TRUE(f.log.filter("Click").isEmpty());
}

TEST_F(KeysTest, AltMnemonicsFocusClickAndOpenMenus) {
    h->press(vbKeyM, vbAltMask); // the label "&Määrä:" sends the focus to the next control
    EXPECT_EQ(f.ActiveControl(), &f.txtMaara);
    h->press(vbKeyA, vbAltMask); // "&Aktiivinen asiakas" toggles the check box
    EXPECT_EQ(f.chkAktiivinen.Value(), vbChecked);
    EXPECT_EQ(f.ActiveControl(), &f.chkAktiivinen);
    h->press(vbKeyK, vbAltMask); // "&Kuluttaja"
    EXPECT_TRUE(f.optLaji[1].Value());
    EXPECT_FALSE(f.optLaji[0].Value());
    int opened = 0;
    f.mnuTiedosto.Click = [&] { ++opened; };
    h->press(vbKeyT, vbAltMask); // menus of the menu bar come first
    EXPECT_EQ(opened, 1);
}

TEST_F(KeysTest, SendKeysTypesEditsAndMovesThroughTheSameDispatcher) {
    SendKeys("Oy Esimerkki{BS}{BS}ki Ab{HOME}{DEL}", true);
    EXPECT_EQ(f.txtNimi.Text(), "y Esimerkki Ab");
    EXPECT_EQ(f.log.count("txtNimi.Change"), 20);
    SendKeys("{TAB}12,5{TAB}", true);
    EXPECT_EQ(f.txtMaara.Text(), "12,5");
    EXPECT_EQ(f.ActiveControl(), &f.chkAktiivinen);
    SendKeys(" ", true); // space toggles the check box
    EXPECT_EQ(f.chkAktiivinen.Value(), vbChecked);
    SendKeys("{TAB}{DOWN}{DOWN}", true);
    EXPECT_EQ(f.cboMaksuehto.Text(), "Käteinen");
    SendKeys("{TAB}{DOWN}", true); // arrows move within the option group
    EXPECT_TRUE(f.optLaji[1].Value());
    EXPECT_EQ(f.ActiveControl(), &f.optLaji[1]);
    SendKeys("~", true);
    EXPECT_EQ(f.log.count("cmdOK.Click"), 1);
}

TEST_F(KeysTest, TextBoxLimitsLockAndSelection) {
    f.txtMaara.setMaxLength(4);
    h->type(f.txtMaara, "123456");
    EXPECT_EQ(f.txtMaara.Text(), "1234");
    f.txtMaara.setSelStart(1);
    f.txtMaara.setSelLength(2);
    EXPECT_EQ(f.txtMaara.SelText(), "23");
    f.txtMaara.setSelText("x");
    EXPECT_EQ(f.txtMaara.Text(), "1x4");
    EXPECT_EQ(f.txtMaara.SelStart(), 2);
    SendKeys("+{HOME}{DEL}", true);
    EXPECT_EQ(f.txtMaara.Text(), "4");
    f.txtMaara.setLocked(true);
    h->type(f.txtMaara, "9");
    EXPECT_EQ(f.txtMaara.Text(), "4");
    // Setting Text puts the caret at the start, as classic.
    f.txtNimi.setText("abc");
    EXPECT_EQ(f.txtNimi.SelStart(), 0);
    // A multi-line box takes Ctrl+Enter as a new line when the form has a default button.
    f.tabOhje.setTab(0);
    h->type(f.txtHuom, "a");
    h->press(vbKeyReturn, vbCtrlMask);
    h->type(f.txtHuom, "b");
    EXPECT_EQ(f.txtHuom.Text(), "a\r\nb");
    EXPECT_EQ(f.log.count("cmdOK.Click"), 0);
}

} // namespace
