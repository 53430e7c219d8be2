// Writes the sales documents of a range of order numbers into a transfer file; the last
// entries are kept in siirtoti.oma of the company folder.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmSiirtoVie : public forms::Form {
  public:
    frmSiirtoVie();
    // Shows the dialog modally (the sales window's Tiedosto menu).
    static void avaa();

    forms::Label lblNumerosta{this, "lblNumerosta", {240, 285, 1560, 255}};
    forms::TextBox txtNumerosta{this, "txtNumerosta", {1800, 240, 1440, 300}};
    forms::Label lblNumeroon{this, "lblNumeroon", {240, 705, 1560, 255}};
    forms::TextBox txtNumeroon{this, "txtNumeroon", {1800, 660, 1440, 300}};
    forms::Label lblSiirtoTiedosto{this, "lblSiirtoTiedosto", {240, 1200, 6720, 255}};
    forms::TextBox txtSiirtoTiedosto{this, "txtSiirtoTiedosto", {240, 1470, 5520, 300}};
    forms::CommandButton cmdSelaa{this, "cmdSelaa", {5880, 1470, 1080, 300}};
    forms::CommandButton cmdVie{this, "cmdVie", {4440, 2040, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5760, 2040, 1200, 375}};
    forms::CommonDialog dlgTiedosto{this, "dlgTiedosto"};

    void cmdVie_Click();

  protected:
    void Form_Load() override;
};
