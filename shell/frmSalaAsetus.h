// The password dialog of the main user: the four role passwords and the options that
// refine what the other roles see. The check boxes are kept scrambled in "nakyma.oma";
// the passwords go as hashes into the role files of the data root.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <vector>

// Groups the controls of four roles into four frames and leaves the work on them to the load,
// unload and button handlers declared at the end. The braces build every control with its parent
// and a string equal to its member name, in the order of declaration. A frame therefore has to
// stand above the controls that point to it: it is then built before them and destroyed after
// them. Unlike the other dialogs here, the declarations give no positions or sizes. The password
// prompt's set-up code hangs avaa() on the company list.
class frmSalaAsetus : public forms::Form {
  public:
    frmSalaAsetus();
    // Shows the dialog modally (the company list's Salasana menu, main user only).
    static void avaa();

    // Main user (upper left).
    forms::Frame fraPaakayttaja{this, "fraPaakayttaja"};
    forms::Label lblOhje{&fraPaakayttaja, "lblOhje"};
    forms::Label lblHuom{&fraPaakayttaja, "lblHuom"};
    forms::Label lblVanha{&fraPaakayttaja, "lblVanha"};
    // Only the main user's frame has a third password box; the other roles have just their pair of
    // new-password boxes, so code that treats the four frames alike must leave this one out.
    forms::TextBox txtVanha{&fraPaakayttaja, "txtVanha"};
    forms::Label lblPaakayttaja{&fraPaakayttaja, "lblPaakayttaja"};
    forms::Label lblUusi1{&fraPaakayttaja, "lblUusi1"};
    forms::TextBox txtUusi1{&fraPaakayttaja, "txtUusi1"};
    forms::Label lblUusi2{&fraPaakayttaja, "lblUusi2"};
    forms::TextBox txtUusi2{&fraPaakayttaja, "txtUusi2"};

    // Viewer (upper right).
    forms::Frame fraKatsoja{this, "fraKatsoja"};
    forms::Label lblKatsoja{&fraKatsoja, "lblKatsoja"};
    forms::Label lblUusiNelos1{&fraKatsoja, "lblUusiNelos1"};
    // The frames do not follow the number words in the box names: Nelos belongs to the viewer,
    // Kakkos to the warehouse worker and Kolmos to the seller. Match a box to its role by its
    // frame.
    forms::TextBox txtUusiNelos1{&fraKatsoja, "txtUusiNelos1"};
    forms::Label lblUusiNelos2{&fraKatsoja, "lblUusiNelos2"};
    forms::TextBox txtUusiNelos2{&fraKatsoja, "txtUusiNelos2"};
    // Each of the viewer's nine check boxes has a seller twin whose name differs only in
    // chkKatsoja against chkMyyja. A change to what one of them means usually concerns the other,
    // yet they are separate controls with separate values.
    forms::CheckBox chkKatsojaPiilotaMaarita{&fraKatsoja, "chkKatsojaPiilotaMaarita"};
    forms::CheckBox chkKatsojaPiilotaLahetteetLaskutukseen{&fraKatsoja,
                                                           "chkKatsojaPiilotaLahetteetLaskutukseen"};
    forms::CheckBox chkKatsojaNaytaVarastoOstohinnat{&fraKatsoja, "chkKatsojaNaytaVarastoOstohinnat"};
    forms::CheckBox chkKatsojaPiilotaMyyjatilastot{&fraKatsoja, "chkKatsojaPiilotaMyyjatilastot"};
    forms::CheckBox chkKatsojaPiilotaSQLluonti{&fraKatsoja, "chkKatsojaPiilotaSQLluonti"};
    forms::CheckBox chkKatsojaF2myyntihinnat{&fraKatsoja, "chkKatsojaF2myyntihinnat"};
    forms::CheckBox chkKatsojaF2vainOstohinta{&fraKatsoja, "chkKatsojaF2vainOstohinta"};
    forms::CheckBox chkKatsojaPiilotaKokoTilasto{&fraKatsoja, "chkKatsojaPiilotaKokoTilasto"};
    forms::CheckBox chkKatsojaNaytaVainMyyntitilasto{&fraKatsoja, "chkKatsojaNaytaVainMyyntitilasto"};

    // Warehouse worker (lower left).
    forms::Frame fraVarasto{this, "fraVarasto"};
    forms::Label lblVarasto{&fraVarasto, "lblVarasto"};
    forms::Label lblUusiKakkos1{&fraVarasto, "lblUusiKakkos1"};
    forms::TextBox txtUusiKakkos1{&fraVarasto, "txtUusiKakkos1"};
    forms::Label lblUusiKakkos2{&fraVarasto, "lblUusiKakkos2"};
    forms::TextBox txtUusiKakkos2{&fraVarasto, "txtUusiKakkos2"};
    forms::CheckBox chkVarastoMyTuotAsi{&fraVarasto, "chkVarastoMyTuotAsi"};
    // This box and the next exist for all three restricted roles; the box above them is the
    // warehouse worker's own.
    forms::CheckBox chkVarastoPiilotaMaarita{&fraVarasto, "chkVarastoPiilotaMaarita"};
    forms::CheckBox chkVarastoPiilotaLahetteetLaskutukseen{&fraVarasto,
                                                           "chkVarastoPiilotaLahetteetLaskutukseen"};

    // Seller (lower right).
    forms::Frame fraMyyja{this, "fraMyyja"};
    forms::Label lblMyyja{&fraMyyja, "lblMyyja"};
    forms::Label lblUusiKolmos1{&fraMyyja, "lblUusiKolmos1"};
    forms::TextBox txtUusiKolmos1{&fraMyyja, "txtUusiKolmos1"};
    forms::Label lblUusiKolmos2{&fraMyyja, "lblUusiKolmos2"};
    forms::TextBox txtUusiKolmos2{&fraMyyja, "txtUusiKolmos2"};
    // Of the seller's thirteen boxes nine mirror the viewer's. The four without a twin are this
    // one, the next one and the last two of the frame.
    forms::CheckBox chkMyyjaNaytaJokainenTyovaihe{&fraMyyja, "chkMyyjaNaytaJokainenTyovaihe"};
    forms::CheckBox chkMyyjaLahetyskyvyton{&fraMyyja, "chkMyyjaLahetyskyvyton"};
    forms::CheckBox chkMyyjaPiilotaMaarita{&fraMyyja, "chkMyyjaPiilotaMaarita"};
    forms::CheckBox chkMyyjaPiilotaLahetteetLaskutukseen{&fraMyyja, "chkMyyjaPiilotaLahetteetLaskutukseen"};
    forms::CheckBox chkMyyjaNaytaVarastoOstohinnat{&fraMyyja, "chkMyyjaNaytaVarastoOstohinnat"};
    forms::CheckBox chkMyyjaPiilotaMyyjatilastot{&fraMyyja, "chkMyyjaPiilotaMyyjatilastot"};
    forms::CheckBox chkMyyjaPiilotaSQLluonti{&fraMyyja, "chkMyyjaPiilotaSQLluonti"};
    forms::CheckBox chkMyyjaF2myyntihinnat{&fraMyyja, "chkMyyjaF2myyntihinnat"};
    forms::CheckBox chkMyyjaF2vainOstohinta{&fraMyyja, "chkMyyjaF2vainOstohinta"};
    forms::CheckBox chkMyyjaPiilotaKokoTilasto{&fraMyyja, "chkMyyjaPiilotaKokoTilasto"};
    forms::CheckBox chkMyyjaNaytaVainMyyntitilasto{&fraMyyja, "chkMyyjaNaytaVainMyyntitilasto"};
    forms::CheckBox chkMyyjaMyyjammeEstetty{&fraMyyja, "chkMyyjaMyyjammeEstetty"};
    forms::CheckBox chkMyyjaLukitseKvqKvt{&fraMyyja, "chkMyyjaLukitseKvqKvt"};

    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta"};

    void cmdOK_Click();
    void cmdPeruuta_Click();

  protected:
    void Form_Load() override;
    // Cancel comes by reference, so what the override writes to it reaches the code that is
    // unloading the form.
    void Form_Unload(int& Cancel) override;

  private:
    // The vector is the caller's, but its pointers lead to members of this form: nothing may
    // delete them, and the list must not outlive the form.
    std::vector<forms::TextBox*> salasanaKentat();
};
