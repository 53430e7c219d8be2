// Where the free-text rows of a printed order start: at the left margin or at the name
// column; the choice is kept in vapaa.oma of the company folder.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmVapaaReuna : public forms::Form {
  public:
    frmVapaaReuna();
    // Shows the dialog modally (the Määritä menu of the order windows).
    static void avaa();

    forms::Frame fraAloituskohta{this, "fraAloituskohta", {120, 120, 3960, 1035}};
    forms::OptionButton optVasen{&fraAloituskohta, "optVasen", {240, 300, 3480, 255}};
    forms::OptionButton optNimike{&fraAloituskohta, "optNimike", {240, 630, 3480, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2880, 1320, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
