// Reads the sales documents of a transfer file into the open company; the last entry is
// kept in siirtuo.oma of the company folder.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmSiirtoTuo : public forms::Form {
  public:
    frmSiirtoTuo();
    // Shows the dialog modally (the sales window's Tiedosto menu).
    static void avaa();

    forms::Label lblSiirtoTiedosto{this, "lblSiirtoTiedosto", {240, 240, 6720, 255}};
    forms::TextBox txtSiirtoTiedosto{this, "txtSiirtoTiedosto", {240, 510, 5520, 300}};
    forms::CommandButton cmdSelaa{this, "cmdSelaa", {5880, 510, 1080, 300}};
    forms::CommandButton cmdTuo{this, "cmdTuo", {4440, 1080, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5760, 1080, 1200, 375}};
    forms::CommonDialog dlgTiedosto{this, "dlgTiedosto"};

    void cmdTuo_Click();

  protected:
    void Form_Load() override;
};
