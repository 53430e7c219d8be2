// The definition dialog of an own column printout: titles, the printout's menu name, font
// size and ten columns (field, heading, width in centimetres, alignment and number format).
// Its Tag tells the way out: "" print, "testituloste" test print, "tallenna" save only;
// Perusasetukset::gPeruttu is set by "&Peruuta" and cleared by the other buttons.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "registers/KoRsTulosta.h"

class frmOmatuloste : public forms::Form {
  public:
    frmOmatuloste();

    forms::Label lblMenuNimi{this, "lblMenuNimi", {120, 150, 2400, 255}};
    forms::TextBox txtMenuNimi{this, "txtMenuNimi", {2600, 120, 4200, 315}};
    forms::Label lblPaaotsikko{this, "lblPaaotsikko", {120, 550, 2400, 255}};
    forms::TextBox txtPaaotsikko{this, "txtPaaotsikko", {2600, 520, 7000, 315}};
    forms::Label lblOtsikko2{this, "lblOtsikko2", {120, 950, 2400, 255}};
    forms::TextBox txtOtsikko2{this, "txtOtsikko2", {2600, 920, 7000, 315}};
    forms::Label lblOtsikko3{this, "lblOtsikko3", {120, 1350, 2400, 255}};
    forms::TextBox txtOtsikko3{this, "txtOtsikko3", {2600, 1320, 7000, 315}};
    forms::Label lblFonttikoko{this, "lblFonttikoko", {7000, 150, 1200, 255}};
    forms::TextBox txtFonttikoko{this, "txtFonttikoko", {8300, 120, 700, 315}};

    forms::Label lblKenttaOts{this, "lblKenttaOts", {120, 1800, 2800, 255}};
    forms::Label lblOtsikkoOts{this, "lblOtsikkoOts", {3000, 1800, 2800, 255}};
    forms::Label lblLeveysOts{this, "lblLeveysOts", {5900, 1800, 1000, 255}};
    forms::Label lblTabOhjeOts{this, "lblTabOhjeOts", {7000, 1800, 2800, 255}};
    // Row i of the ten columns; the members of one row follow each other in the window.
    forms::ControlArray<forms::ComboBox> lstKentta{this, "lstKentta"};
    forms::ControlArray<forms::TextBox> txtOtsikko{this, "txtOtsikko"};
    forms::ControlArray<forms::TextBox> txtLeveys{this, "txtLeveys"};
    forms::ControlArray<forms::ComboBox> lstTabOhje{this, "lstTabOhje"};

    forms::Label lblLeveysYhteensa{this, "lblLeveysYhteensa", {3000, 5960, 2800, 255}};
    forms::Panel3D pnlLeveysYhteensa{this, "pnlLeveysYhteensa", {5900, 5900, 1000, 315}};
    forms::Label lblKautta{this, "lblKautta", {6930, 5960, 150, 255}};
    forms::Panel3D pnlKirjoittimenLeveys{this, "pnlKirjoittimenLeveys", {7100, 5900, 1000, 315}};

    forms::CommandButton cmdOK{this, "cmdOK", {120, 6500, 1500, 375}};
    forms::CommandButton cmdTestituloste{this, "cmdTestituloste", {1740, 6500, 1500, 375}};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {3360, 6500, 1500, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4980, 6500, 1500, 375}};

    // The four lists of the engine, built from the ten rows.
    KoRsTulosta::OmatulosteListat Listat() const;
    void LaskeLeveysYhteensa();

  protected:
    void Form_Load() override;

  private:
    void lopeta(const QString& tag, bool peruttu);
};
