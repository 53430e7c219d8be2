// The field map of a DOS product card import: for each field of the product register the
// card line, the start character and the length that fill it. Starts from the defaults
// every time; OK clears Perusasetukset::gPeruttu and hides, Peruuta sets it and unloads.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "registers/KoSiirto.h"

class frmTkKentatDOSista : public forms::Form {
  public:
    frmTkKentatDOSista();

    forms::ControlArray<forms::Label> lblOtsikko{this, "lblOtsikko", 8};
    forms::ControlArray<forms::Label> lblWinKentta{this, "lblWinKentta"};
    forms::ControlArray<forms::TextBox> txtDOSkentta{this, "txtDOSkentta"};
    forms::ControlArray<forms::TextBox> txtAlkaen{this, "txtAlkaen"};
    forms::ControlArray<forms::TextBox> txtMerkkia{this, "txtMerkkia"};
    forms::CommandButton cmdOK{this, "cmdOK", {10800, 420, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {10800, 900, 1200, 375}};

    // The map of every row, each box read as a whole number of its leading digits.
    QVector<KoTiedosto::DOSkentta> Kartta() const;

    void cmdOK_Click();
    void cmdPeruuta_Click();

  protected:
    void Form_Load() override;

  private:
    int m_kenttia = 0;
};
