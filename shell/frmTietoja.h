// The splash window shown while the company list loads, and the about box.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

// Lays out two independent forms, each control placed by left, top, width and height inside its
// parent. The splash nests three panels and puts its labels in the innermost, while the about box
// puts everything directly on the form.
class frmAloitus : public forms::Form {
  public:
    frmAloitus();
    forms::Panel3D pnlUlko{this, "pnlUlko", {120, 120, 6600, 2760}};
    // Each panel leaves a margin of 120 on every side of the one inside it: 6600 - 2 * 120 = 6360
    // wide and 2760 - 2 * 120 = 2520 high. Resizing one means resizing the others.
    forms::Panel3D pnlKeski{&pnlUlko, "pnlKeski", {120, 120, 6360, 2520}};
    forms::Panel3D pnlSisa{&pnlKeski, "pnlSisa", {120, 120, 6120, 2280}};
    forms::Label lblOtsikko{&pnlSisa, "lblOtsikko", {120, 240, 5880, 555}};
    forms::Label lblAlaotsikko{&pnlSisa, "lblAlaotsikko", {120, 960, 5880, 435}};
    forms::Label lblVersioPvm{&pnlSisa, "lblVersioPvm", {120, 1620, 5880, 375}};
};

class frmTietoja : public forms::Form {
  public:
    frmTietoja();
    forms::Panel3D pnlKuvake{this, "pnlKuvake", {240, 240, 735, 735}};
    forms::Label lblOtsikko{this, "lblOtsikko", {1200, 240, 4200, 435}};
    forms::Label lblVersioPvm{this, "lblVersioPvm", {1200, 840, 4200, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 1500, 1440, 420}};
    forms::CommandButton cmdEtatuki{this, "cmdEtatuki", {1200, 1500, 1680, 420}};

  protected:
    void Form_Load() override;
};
