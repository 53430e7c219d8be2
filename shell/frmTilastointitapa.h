// Whether statistics are kept in the customer and product cards with or without VAT;
// the choice is kept in the form-state file tilatapa.oma of the company folder.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmTilastointitapa : public forms::Form {
  public:
    frmTilastointitapa();
    // Shows the dialog modally (the Määritä menu of the order windows).
    static void avaa();

    forms::Frame fraTallennetaan{this, "fraTallennetaan", {120, 120, 4560, 1035}};
    forms::OptionButton optBrutto{&fraTallennetaan, "optBrutto", {240, 330, 3000, 255}};
    forms::OptionButton optNetto{&fraTallennetaan, "optNetto", {240, 630, 3000, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2160, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3480, 1320, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
