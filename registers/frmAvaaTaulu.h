// The table chooser "Avaa kortisto": lists the tables of the chosen database; OK opens
// the chosen one as the register, Peruuta leaves no register open.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmAvaaTaulu : public forms::Form {
  public:
    frmAvaaTaulu();

    forms::Label Label1{this, "Label1", {120, 120, 3600, 255}};
    forms::ListBox lstTaulut{this, "lstTaulut", {120, 420, 3600, 2790}};
    forms::CommandButton cmdOK{this, "cmdOK", {3900, 420, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3900, 900, 1215, 375}};

  private:
    void avaaValittu(int koodi, const QString& rutiini);
};
