// The table chooser of a register merge: the tables of the chosen database, one to be
// appended to the open register. OK leaves its name in KoTiedosto::gYhdistettavaTaulu,
// Peruuta leaves that empty.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmYhdistaTaulu : public forms::Form {
  public:
    frmYhdistaTaulu();

    forms::Label lblValitse{this, "lblValitse", {120, 120, 3600, 255}};
    forms::ListBox lstTaulut{this, "lstTaulut", {120, 420, 3600, 2400}};
    forms::CommandButton cmdOK{this, "cmdOK", {3900, 420, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3900, 900, 1200, 375}};

    void cmdOK_Click();
    void cmdPeruuta_Click();
};
