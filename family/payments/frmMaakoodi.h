// The country chooser: the countries of the table by their Finnish names, each followed by
// its code. "&Vie!" takes the selected line, "&Peruuta" and the close box cancel; the
// choice is read by SEPA::fe_ISOMaa through the shared cancel flag.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmMaakoodi : public forms::Form {
  public:
    frmMaakoodi();

    forms::ListBox lstMaakoodi{this, "lstMaakoodi", {120, 120, 4815, 4380}};
    forms::CommandButton cmdVie{this, "cmdVie", {2400, 4620, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3720, 4620, 1215, 375}};

    // Fills the list in table order: the name, one blank and the code.
    void TaytaLista();

  protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};
