// The proposal window of the purchase window's reorder commands: the proposals in a grid
// where the user adjusts quantities, order codes and suppliers, "&Luo ostotilaukset" to
// order them and "&Peruuta" (or closing the window) to give them up.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

class frmTilataan : public forms::Form {
  public:
    frmTilataan();

    forms::DataControl dat{this, "dat", {120, 5400, 1800, 345}};
    forms::TDBGrid grd{this, "grd", {120, 120, 11400, 5160}};
    forms::CommandButton cmdTilaa{this, "cmdTilaa", {7680, 5400, 2160, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {9960, 5400, 1560, 375}};

    // After an edit of the supplier number or name the other one follows from the register.
    void grd_AfterColUpdate(int ColIndex);

  protected:
    void Form_Resize() override;
};
