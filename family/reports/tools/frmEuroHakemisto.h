// The folder question of the euro copy: the data root as a label and the new folder's
// name in a box. OK makes the copy's hidden work folder in the data root (the copy takes the
// name only when whole) and hides the dialog; Peruuta sets Perusasetukset::gPeruttu and
// unloads it.
#pragma once
#include "foundation/Rakennuskansio.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <memory>

class frmEuroHakemisto : public forms::Form {
  public:
    frmEuroHakemisto();

    forms::Label lblOhje{this, "lblOhje", {120, 120, 5400, 255}};
    forms::Label lblAppPath{this, "lblAppPath", {120, 480, 5400, 255}};
    forms::TextBox txtEuroHakemisto{this, "txtEuroHakemisto", {120, 780, 5400, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3000, 1260, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4320, 1260, 1200, 375}};

    // The folder the copy becomes (data root and name), "" until OK.
    const QString& kohde() const { return m_kohde; }
    // The work folder made on OK, handed to the run (it goes when its owner ends).
    std::unique_ptr<EuroBasYhteinen::Rakennuskansio> otaTyo() { return std::move(m_tyo); }

    void cmdOK_Click();

  private:
    QString m_kohde;
    std::unique_ptr<EuroBasYhteinen::Rakennuskansio> m_tyo;
};
