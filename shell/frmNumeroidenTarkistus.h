// Which register numbers are checked for being in use when a new card is added; the
// choices are kept in the form-state file numtark.oma of the company folder.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmNumeroidenTarkistus : public forms::Form {
  public:
    frmNumeroidenTarkistus();
    // Shows the dialog modally (the Määritä menu of the order windows).
    static void avaa();

    forms::Frame fraTarkista{this, "fraTarkista", {120, 120, 4560, 1500}};
    forms::CheckBox chkAsiakasnumero{&fraTarkista, "chkAsiakasnumero", {240, 540, 3000, 255}};
    forms::CheckBox chkTuotenumero{&fraTarkista, "chkTuotenumero", {240, 840, 3000, 255}};
    forms::CheckBox chkToimittajanumero{&fraTarkista, "chkToimittajanumero", {240, 1140, 3000, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2160, 1800, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3480, 1800, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
