// An auxiliary register beside a quick register: a lookup table of the company database
// whose double-clicked row fills the row view's column named by the window's Tag with the
// field named by the grid's Tag; it follows the row view's current row.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

class frmApuKortisto : public forms::Form {
  public:
    frmApuKortisto();

    forms::DataControl dat{this, "dat", {0, 0, 2400, 345}};
    forms::TextBox txtEtsi{this, "txtEtsi", {2520, 30, 2000, 285}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {4600, 0, 1000, 345}};
    forms::Label Label1{this, "Label1", {5700, 0, 5000, 550}};
    forms::TDBGrid grd{this, "grd", {0, 550, 6000, 3000}};

    // The search of cmdEtsi: one condition over every field of the table, each field as
    // text matched against "*" + text + "*", joined with Or; a quote is doubled.
    static QString fe_Hakuehto(const QStringList& kentat, const QString& teksti);

  protected:
    void Form_Load() override;
    void Form_Resize() override;

  private:
    void cmdEtsi_Click();
    void grd_DblClick();
};
