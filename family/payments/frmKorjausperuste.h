// The reason for correcting an earlier tax return: four options, "&OK" takes the chosen
// one, "&Peruuta" and the close box leave without a reason.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmKorjausperuste : public forms::Form {
  public:
    frmKorjausperuste();

    forms::Frame fraPeruste{this, "fraPeruste", {120, 120, 4335, 1695}};
    forms::OptionButton optLaskuvirhe{&fraPeruste, "optLaskuvirhe", {240, 330, 3900, 255}};
    forms::OptionButton optVerotarkastus{&fraPeruste, "optVerotarkastus", {240, 660, 3900, 255}};
    forms::OptionButton optOikeuskaytannonMuutos{
        &fraPeruste, "optOikeuskaytannonMuutos", {240, 990, 3900, 255}};
    forms::OptionButton optLaintulkintavirhe{&fraPeruste, "optLaintulkintavirhe", {240, 1320, 3900, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {1920, 1980, 1215, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3240, 1980, 1215, 375}};

    // The line of the first chosen reason in the order of the options; "" when none is
    // chosen or the dialog was not left with OK.
    QString ValitunPerusteenRivi() const;

  private:
    bool m_hyvaksytty = false;
};
