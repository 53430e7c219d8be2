// The least ledger window and the ledger's period dialog: what the ledger lists, the period
// invoice list and the mailing labels need of the receivables ledger program's windows.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

// A ledger window: each list's data control (the window's recordset in the column order of
// the list) and grid (its captions head the printed columns), and the title box of the
// late-payments list. The ledger program fills the data controls.
class frmReskontra : public forms::Form {
  public:
    frmReskontra();

    forms::Label lblOtsikko{this, "lblOtsikko", {120, 120, 1200, 255}};
    forms::TextBox txtOtsikko{this, "txtOtsikko", {1380, 90, 6000, 315}};
    forms::DataControl datKaikki{this, "datKaikki", {120, 480, 3000, 345}};
    forms::DataControl datAvoimetLaskut{this, "datAvoimetLaskut", {3240, 480, 3000, 345}};
    forms::DataControl datEraantyneetLaskut{this, "datEraantyneetLaskut", {6360, 480, 3000, 345}};
    forms::DataControl datSuoritukset{this, "datSuoritukset", {120, 900, 3000, 345}};
    forms::DataControl datAvoimetPerPvm{this, "datAvoimetPerPvm", {3240, 900, 3000, 345}};
    forms::DataControl datMyohassaMaksetut{this, "datMyohassaMaksetut", {6360, 900, 3000, 345}};
    forms::DBGrid grdKaikki{this, "grdKaikki", {120, 1320, 11400, 1500}};
    forms::DBGrid grdAvoimetLaskut{this, "grdAvoimetLaskut", {120, 2880, 11400, 1500}};
    forms::DBGrid grdEraantyneetLaskut{this, "grdEraantyneetLaskut", {120, 4440, 11400, 1500}};
    forms::DBGrid grdSuoritukset{this, "grdSuoritukset", {120, 6000, 11400, 1500}};
    forms::DBGrid grdAvoimetPerPvm{this, "grdAvoimetPerPvm", {120, 7560, 11400, 1500}};
    forms::DBGrid grdMyohassaMaksetut{this, "grdMyohassaMaksetut", {120, 9120, 11400, 1500}};
};

// The ledger's period dialog: the title, the first and the last date of the period (today's
// date in both when it opens empty). OK clears Perusasetukset::gPeruttu, Peruuta and closing
// set it; both hide the dialog so that the caller reads it and unloads it.
class frmJakso : public forms::Form {
  public:
    frmJakso();

    forms::Label lblKohde{this, "lblKohde", {120, 120, 4200, 255}};
    forms::Label lblOtsikko{this, "lblOtsikko", {120, 480, 1200, 255}};
    forms::TextBox txtOtsikko{this, "txtOtsikko", {1440, 450, 2880, 315}};
    forms::Label lblAlku{this, "lblAlku", {120, 900, 1200, 255}};
    forms::TextBox txtAlku{this, "txtAlku", {1440, 870, 1500, 315}};
    forms::Label lblLoppu{this, "lblLoppu", {120, 1320, 1200, 255}};
    forms::TextBox txtLoppu{this, "txtLoppu", {1440, 1290, 1500, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {4560, 450, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4560, 930, 1200, 375}};

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};
