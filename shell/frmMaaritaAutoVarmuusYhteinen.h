// The automatic backup on leaving a company: on or off and the folder it goes to, kept in
// the form-state file varmauto.oma of the data root (the company list's Tiedosto menu).
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmMaaritaAutoVarmuusYhteinen : public forms::Form {
  public:
    frmMaaritaAutoVarmuusYhteinen();
    // Shows the dialog modally.
    static void avaa();

    forms::CheckBox chkTeeAutomaattinenVarmuuskopio{
        this, "chkTeeAutomaattinenVarmuuskopio", {240, 240, 6240, 255}};
    forms::Label lblHakemistoon{this, "lblHakemistoon", {480, 705, 1200, 255}};
    forms::TextBox txtHakemistoon{this, "txtHakemistoon", {1680, 660, 6120, 300}};
    forms::CommandButton cmdSelaa{this, "cmdSelaa", {7920, 660, 1080, 300}};
    forms::CommandButton cmdOK{this, "cmdOK", {6480, 1200, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7800, 1200, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
