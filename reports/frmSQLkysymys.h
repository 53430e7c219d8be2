// The question dialog of a predefined statistic (the party with its register lookups, the
// period and the document-state filter) and the lookup window of "Hae kaikki".
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

class frmSQLkysymys : public forms::Form {
  public:
    frmSQLkysymys();

    forms::Label lblAsiakas{this, "lblAsiakas", {120, 120, 1800, 255}};
    forms::Label lblAsiakasVinkki{this, "lblAsiakasVinkki", {2040, 120, 4200, 255}};
    forms::TextBox txtNimi{this, "txtNimi", {120, 420, 3000, 315}};
    forms::CommandButton cmdHae{this, "cmdHae", {3240, 390, 1680, 375}};
    forms::CommandButton cmdHaeKaikki{this, "cmdHaeKaikki", {5040, 390, 1320, 375}};
    forms::ControlArray<forms::TextBox> txtVastaus{this, "txtVastaus", 3};
    forms::CommandButton cmdHaeNo{this, "cmdHaeNo", {3240, 870, 1680, 375}};
    forms::ControlArray<forms::Label> lblKysymys{this, "lblKysymys", {1, 2}};
    forms::Frame fraMyynti{this, "fraMyynti", {120, 2280, 3000, 1260}};
    forms::CheckBox chkTarjous{&fraMyynti, "chkTarjous", {120, 240, 2760, 255}};
    forms::CheckBox chkMyyntitilaus{&fraMyynti, "chkMyyntitilaus", {120, 570, 2760, 255}};
    forms::CheckBox chkLahetettyMyyntitilaus{&fraMyynti, "chkLahetettyMyyntitilaus", {120, 900, 2760, 255}};
    forms::Frame fraMyyntiKateisLaskutus{this, "fraMyyntiKateisLaskutus", {3240, 2280, 3120, 930}};
    forms::CheckBox chkKateismyynti{&fraMyyntiKateisLaskutus, "chkKateismyynti", {120, 240, 2880, 255}};
    forms::CheckBox chkLaskutusmyynti{&fraMyyntiKateisLaskutus, "chkLaskutusmyynti", {120, 570, 2880, 255}};
    forms::Frame fraOsto{this, "fraOsto", {120, 2280, 3000, 1560}};
    forms::CheckBox chkOstoslista{&fraOsto, "chkOstoslista", {120, 240, 2760, 255}};
    forms::CheckBox chkTarjouspyynto{&fraOsto, "chkTarjouspyynto", {120, 560, 2760, 255}};
    forms::CheckBox chkOstotilaus{&fraOsto, "chkOstotilaus", {120, 880, 2760, 255}};
    forms::CheckBox chkSaapunutOstotilaus{&fraOsto, "chkSaapunutOstotilaus", {120, 1200, 2760, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3360, 4020, 1380, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4860, 4020, 1380, 375}};

    // The state filter of the ticked boxes, for the shown frame.
    QString TilaSuodatin() const;

    void cmdHae_Click();
    void cmdHaeNo_Click();
    void cmdHaeKaikki_Click();
    void cmdOK_Click();

  protected:
    void Form_Load() override;
};

class frmTilastonHaku : public forms::Form {
  public:
    frmTilastonHaku();

    forms::DataControl dat{this, "dat", {120, 3960, 3000, 345}};
    forms::DBGrid grd{this, "grd", {120, 120, 8400, 3720}};
    forms::CommandButton cmdValitse{this, "cmdValitse", {5760, 3960, 1320, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7200, 3960, 1320, 375}};
};
