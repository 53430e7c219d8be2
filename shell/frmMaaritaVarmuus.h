// Whether leaving a company asks for a further backup: "kyllä" or "ei" in varmuus.oma of
// the data root (the company list's Tiedosto menu).
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmMaaritaVarmuus : public forms::Form {
  public:
    frmMaaritaVarmuus();
    // Shows the dialog modally.
    static void avaa();

    forms::CheckBox chkKysyVarmuus{this, "chkKysyVarmuus", {240, 240, 4320, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2040, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3360, 720, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
