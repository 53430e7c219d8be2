// The folder question of the euro copy: the data root as a label and the new folder's
// name in a box. OK makes the folder under the data root and hides the dialog; Peruuta
// sets Perusasetukset::gPeruttu and unloads it.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmEuroHakemisto : public forms::Form {
  public:
    frmEuroHakemisto();

    forms::Label lblOhje{this, "lblOhje", {120, 120, 5400, 255}};
    forms::Label lblAppPath{this, "lblAppPath", {120, 480, 5400, 255}};
    forms::TextBox txtEuroHakemisto{this, "txtEuroHakemisto", {120, 780, 5400, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3000, 1260, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4320, 1260, 1200, 375}};

    // The folder made on OK (data root and name), "" until then.
    const QString& kohde() const { return m_kohde; }

    void cmdOK_Click();

  private:
    QString m_kohde;
};
