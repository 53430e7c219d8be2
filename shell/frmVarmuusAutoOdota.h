// The small window that stays on screen while the automatic backup copies the company.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmVarmuusAutoOdota : public forms::Form {
  public:
    frmVarmuusAutoOdota();
    // Shows the window (true, modeless, painted at once) or unloads it (false).
    static void nayta(bool show);

    forms::Label lblTeen{this, "lblTeen", {360, 300, 3960, 255}};
    forms::Label lblOdota{this, "lblOdota", {360, 660, 3960, 255}};
};
