// The start-up password prompt and the hook-up of the password windows: the prompt answers
// the password lock, the password dialog is opened from the company list.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

class frmSalasana : public forms::Form {
  public:
    frmSalasana();

    forms::Label lblSalasana{this, "lblSalasana", {240, 270, 1095, 255}};
    forms::TextBox txtSalasana{this, "txtSalasana", {1335, 225, 2535, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {2670, 780, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};

namespace Aloitus {

// Shows the prompt modally and returns what was typed; the box is emptied before
// returning, so the text lives on only in the caller's copy, which the lock wipes.
QString kysySalasanaIkkunalla();

// Installs the password windows: the start-up lock asks through frmSalasana, and the
// company list's Salasana menu opens frmSalaAsetus. The program calls it once before
// Aloitus::Main.
void asennaSalasanaikkunat();

} // namespace Aloitus
