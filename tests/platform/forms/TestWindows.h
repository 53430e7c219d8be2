// Windows used by the window-runtime tests (headless and Qt): one dialog holding every
// control kind, laid out as a real dialog would be, and a small modal question window.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <QStringList>

namespace formstest {

// Every control kind, in a fixed creation order the tests walk.
class frmKaikki : public forms::Form {
  public:
    frmKaikki();

    // Members are built in the order they stand, so a parent must come before the children that
    // take its address. The tab order checked in KeysTest matches this order too, so a control
    // moved here can change where Tab goes.
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTallenna{&mnuTiedosto, "mnuTallenna", "&Tallenna"};
    forms::ControlArray<forms::Menu> mnuViimeiset{&mnuTiedosto, "mnuViimeiset", 1};
    forms::Menu mnuViiva{&mnuTiedosto, "mnuViiva", "-"};
    forms::Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuTietoja{&mnuOhje, "mnuTietoja", "&Tietoja..."};

    forms::Label lblNimi{this, "lblNimi", {120, 165, 1335, 255}};
    forms::TextBox txtNimi{this, "txtNimi", {1560, 120, 4800, 315}};
    // Stands directly before txtMaara because Alt+M on a label sends the focus to the control that
    // follows it.
    forms::Label lblMaara{this, "lblMaara", {120, 585, 1335, 255}};
    forms::TextBox txtMaara{this, "txtMaara", {1560, 540, 1335, 315}};
    forms::CheckBox chkAktiivinen{this, "chkAktiivinen", {3120, 555, 3240, 285}};
    forms::Label lblMaksuehto{this, "lblMaksuehto", {120, 1005, 1335, 255}};
    forms::ComboBox cboMaksuehto{this, "cboMaksuehto", {1560, 960, 2400, 315}};
    forms::Frame fraLaji{this, "fraLaji", {120, 1440, 3000, 1335}};
    forms::ControlArray<forms::OptionButton> optLaji{&fraLaji, "optLaji", 3};
    forms::ListBox lstRyhmat{this, "lstRyhmat", {3360, 1515, 3000, 1260}};
    forms::TabControl tabOhje{this, "tabOhje", {120, 2940, 6240, 1455}, 2};
    // The parent is the page, not tabOhje itself, so the box drops out of the tab order while the
    // other page is shown.
    forms::TextBox txtHuom{tabOhje.page(0), "txtHuom", {120, 450, 6000, 855}};
    forms::Label lblLisa{tabOhje.page(1), "lblLisa", {120, 450, 6000, 855}};
    forms::Panel3D pnlTila{this, "pnlTila", {120, 4560, 4440, 375}};
    forms::PictureBox picLogo{this, "picLogo", {4680, 4560, 780, 375}};
    forms::Image imgMerkki{&picLogo, "imgMerkki", {0, 0, 375, 375}};
    forms::Timer tmrKello{this, "tmrKello"};
    forms::CommonDialog dlgTiedosto{this, "dlgTiedosto"};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 5055, 1155, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5205, 5055, 1155, 375}};

    // Events as they happened, for order checks: "txtNimi.GotFocus", "Form_KeyDown 113", ...
    QStringList log;
    bool swallowF2 = false;

    void Form_Load() override { log << "Form_Load"; }
    void Form_Activate() override { log << "Form_Activate"; }
    void Form_Deactivate() override { log << "Form_Deactivate"; }
    void Form_Resize() override { log << "Form_Resize"; }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;

    // Copied into Cancel each time Form_QueryUnload runs, so a value set by a test stays in force
    // until the test sets it back.
    int cancelQueryUnload = 0;
    // Stays -1 until Form_QueryUnload has run.
    int lastUnloadMode = -1;
};

// A small modal question: OK hides it, Cancel unloads it.
class frmKysymys : public forms::Form {
  public:
    frmKysymys();
    forms::Label lblKysymys{this, "lblKysymys", {120, 120, 3600, 495}};
    forms::TextBox txtVastaus{this, "txtVastaus", {120, 720, 3600, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {1320, 1200, 1155, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2565, 1200, 1155, 375}};
    // Tells OK from Cancel once the window is gone from view. Nothing here sets it back to false
    // when the same object is shown again.
    bool accepted = false;
};

// Defined here so the headless and the Qt tests share one window without a shared library.
inline frmKaikki::frmKaikki() : Form("frmKaikki") {
    setCaption("Asiakkaan tiedot");
    // In twips, 15 to a pixel: 440 by 420 pixels at 80, 60. The right-hand controls end at 6360
    // (1560 + 4800, 5205 + 1155), within the width of 6600.
    Move(1200, 900, 6600, 6300);
    setBorderStyle(forms::vbFixedDialog);
    mnuTallenna.setShortcut("^S");
    mnuViimeiset[0].setCaption("&1 viimeisin");
    mnuViimeiset[0].setVisible(false);
    // Shortcuts use the SendKeys notation. The menu takes them ahead of the key events, so F1 logs
    // mnuTietoja.Click and no KeyDown 112.
    mnuTietoja.setShortcut("{F1}");
    // The menu bar and the captions below use the access letters T, O, N, M, A, E, Y, K and J once
    // each. KeysTest presses Alt with T, M, A and K, so a new caption should not reuse a letter.
    lblNimi.setCaption("&Nimi:");
    lblMaara.setCaption("&Määrä:");
    chkAktiivinen.setCaption("&Aktiivinen asiakas");
    lblMaksuehto.setCaption("Maksu&ehto:");
    cboMaksuehto.setStyle(forms::vbComboDropdownList);
    for (const char* e : {"14 pv netto", "7 pv -2 %", "Käteinen"})
        cboMaksuehto.AddItem(QString::fromUtf8(e));
    // Index 0 is "14 pv netto"; the SendKeys test presses Down twice from here and expects
    // "Käteinen", index 2.
    cboMaksuehto.setListIndex(0);
    fraLaji.setCaption("Asiakaslaji");
    const char* lajit[] = {"&Yritys", "&Kuluttaja", "&Julkinen"};
    for (int i = 0; i < 3; ++i) {
        // Measured from the frame: the tops are 330, 645 and 960, and the last button ends at
        // 1245, inside the frame's height of 1335.
        optLaji[i].Move(240, 330 + i * 315, 2640, 285);
        optLaji[i].setCaption(QString::fromUtf8(lajit[i]));
    }
    // Chosen before the Click handlers are attached below, so this adds no optLaji.Click to the
    // log. It also makes optLaji(0) the group's tab stop.
    optLaji[0].setValue(true);
    for (const char* r : {"Jälleenmyyjät", "Tukkurit", "Vähittäisasiakkaat", "Vientiasiakkaat"})
        lstRyhmat.AddItem(QString::fromUtf8(r));
    tabOhje.setTabCaption(0, "Huomautus");
    tabOhje.setTabCaption(1, "Lisätiedot");
    txtHuom.setMultiLine(true);
    txtHuom.setScrollBars(2);
    lblLisa.setCaption("Asiakas on lisätty rekisteriin tilauksen yhteydessä.");
    lblLisa.setWordWrap(true);
    pnlTila.setCaption("Valmis");
    pnlTila.setBevelOuter(1);
    pnlTila.setAlignment(1);
    imgMerkki.setStretch(true);
    tmrKello.setInterval(1000);
    tmrKello.setEnabled(false);
    dlgTiedosto.Filter = "Teksti (*.txt)|*.txt|Kaikki tiedostot (*.*)|*.*";
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption("Peruuta");
    cmdPeruuta.setCancel(true);

    // The name is captured by value because n is gone when the handlers run. They leave the key
    // codes and the Validate flag unchanged, so logging does not alter what happens. A test that
    // assigns its own handler replaces this one and must log for itself.
    auto track = [this](forms::Control& c) {
        const QString n = c.indexedName();
        c.GotFocus = [this, n] { log << n + ".GotFocus"; };
        c.LostFocus = [this, n] { log << n + ".LostFocus"; };
        c.Validate = [this, n](bool&) { log << n + ".Validate"; };
        c.KeyDown = [this, n](int& k, int) { log << n + ".KeyDown " + QString::number(k); };
        c.KeyPress = [this, n](int& a) { log << n + ".KeyPress " + QString::number(a); };
        c.KeyUp = [this, n](int& k, int) { log << n + ".KeyUp " + QString::number(k); };
    };
    for (forms::Control* c : Controls())
        if (c->canFocus()) track(*c);
    // Logged once per edit: "Oy Esimerkki{BS}{BS}ki Ab{HOME}{DEL}" gives 12 + 2 + 5 + 1 = 20
    // entries, as Home changes nothing.
    txtNimi.Change = [this] { log << "txtNimi.Change"; };
    // The two buttons only log, so Enter and Esc leave the window open for further checks.
    cmdOK.Click = [this] { log << "cmdOK.Click"; };
    cmdPeruuta.Click = [this] { log << "cmdPeruuta.Click"; };
    mnuTallenna.Click = [this] { log << "mnuTallenna.Click"; };
    mnuTietoja.Click = [this] { log << "mnuTietoja.Click"; };
    tmrKello.Tick = [this] { log << "tmrKello.Tick"; };
    // Here the index follows the event name, "optLaji.Click 1", while the focus and key entries
    // above carry it in the control's name, "optLaji(1).GotFocus".
    optLaji.each([this](forms::OptionButton& o) {
        o.Click = [this, i = o.Index()] { log << "optLaji.Click " + QString::number(i); };
    });
}

inline void frmKaikki::Form_QueryUnload(int& Cancel, int UnloadMode) {
    log << "Form_QueryUnload " + QString::number(UnloadMode);
    lastUnloadMode = UnloadMode;
    Cancel = cancelQueryUnload;
}

// Cancel is left as it came, so a refusal in this window comes from Form_QueryUnload.
inline void frmKaikki::Form_Unload(int& Cancel) {
    (void)Cancel;
    log << "Form_Unload";
}

inline void frmKaikki::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    log << "Form_KeyDown " + QString::number(KeyCode);
    // The code is logged before it is cleared, so a swallowed F2 still shows as Form_KeyDown 113.
    if (KeyCode == forms::vbKeyF2 && swallowF2) KeyCode = 0;
}

// With KeyPreview on, "b" typed into txtMaara is logged here as 98 and reaches the box's own
// KeyPress as 66. Letters outside a to z, such as ä, pass unchanged.
inline void frmKaikki::Form_KeyPress(int& KeyAscii) {
    log << "Form_KeyPress " + QString::number(KeyAscii);
    // Upper-cases what is typed, as order windows do for codes.
    if (KeyAscii >= 'a' && KeyAscii <= 'z' && ActiveControl() == &txtMaara) KeyAscii -= 32;
}

inline void frmKaikki::Form_KeyUp(int& KeyCode, int Shift) {
    (void)Shift;
    log << "Form_KeyUp " + QString::number(KeyCode);
}

inline frmKysymys::frmKysymys() : Form("frmKysymys") {
    setCaption("Kysymys");
    Move(2400, 2400, 4000, 2100);
    setBorderStyle(forms::vbFixedDialog);
    lblKysymys.setCaption("Anna tilauksen viite:");
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption("Peruuta");
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] {
        accepted = true;
        // Hides rather than unloads, so the caller can still read txtVastaus.
        Hide();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

} // namespace formstest
