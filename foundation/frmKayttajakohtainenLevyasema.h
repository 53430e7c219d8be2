// The dialog that chooses the workstation drive: the default drive or a letter of one's
// own. Its state lies in "korvioxh.oma" of the data root, shared by the workstations.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmKayttajakohtainenLevyasema : public forms::Form {
  public:
    frmKayttajakohtainenLevyasema();

    forms::Label lblSelitys{this, "lblSelitys", {240, 180, 5520, 660}};
    forms::Label lblVerkko{this, "lblVerkko", {240, 900, 5520, 255}};
    forms::Frame fraLevyasema{this, "fraLevyasema", {240, 1320, 5520, 1215}};
    forms::OptionButton optC{&fraLevyasema, "optC", {240, 330, 3600, 285}};
    forms::OptionButton optMuu{&fraLevyasema, "optMuu", {240, 750, 1455, 285}};
    forms::ComboBox lstLevyasema{&fraLevyasema, "lstLevyasema", {1800, 720, 855, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3240, 2760, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4545, 2760, 1215, 375}};

    // Where the state is kept.
    static QString tilatiedosto();

  protected:
    void Form_Load() override;
};
