// The address label dialog of the register windows' hidden label menus: how many labels
// across and down the sheet has. "Tulosta" prints the labels of the window in gTarraIkkuna.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmOsoitetarrat : public forms::Form {
  public:
    frmOsoitetarrat();

    forms::Label lblRinnan{this, "lblRinnan", {240, 240, 2400, 255}};
    forms::TextBox txtRinnan{this, "txtRinnan", {2760, 210, 735, 315}};
    forms::Label lblAlekkain{this, "lblAlekkain", {240, 720, 2400, 255}};
    forms::TextBox txtAlekkain{this, "txtAlekkain", {2760, 690, 735, 315}};
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {360, 1320, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2040, 1320, 1335, 375}};

    // The sheet the user typed: at least one label each way.
    int rinnan() const;
    int alekkain() const;
};
