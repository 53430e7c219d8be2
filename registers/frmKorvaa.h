// The Replace dialog: one whole value of a field replaced by another in every row of the
// register table.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmKorvaa : public forms::Form {
  public:
    frmKorvaa();

    forms::Label lblVanha{this, "lblVanha", {120, 120, 1335, 255}};
    forms::TextBox txtVanha{this, "txtVanha", {1560, 90, 3000, 315}};
    forms::Label lblUusi{this, "lblUusi", {120, 540, 1335, 255}};
    forms::TextBox txtUusi{this, "txtUusi", {1560, 510, 3000, 315}};
    forms::Label lblKentta{this, "lblKentta", {120, 960, 1335, 255}};
    forms::ComboBox lstKentta{this, "lstKentta", {1560, 930, 3000, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 1440, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3225, 1440, 1335, 375}};

  protected:
    void Form_Load() override;

  private:
    void cmdOK_Click();
};
