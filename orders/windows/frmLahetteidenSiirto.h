// The range transfer dialog of the sales window: the user names a transfer file and a
// range of delivery notes, which are copied into the file for the invoicing program and
// marked as sent. Its choices are kept in "lahsiirt.oma" of the company folder.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmLahetteidenSiirto : public forms::Form {
  public:
    frmLahetteidenSiirto();

    // The form-state file in the company folder.
    static QString tiedosto();

    forms::Label Label1{this, "Label1", {120, 120, 6360, 660}};
    forms::Label Label6{this, "Label6", {120, 900, 2000, 255}};
    forms::TextBox txtTstoNimi{this, "txtTstoNimi", {120, 1170, 5040, 315}};
    forms::CommandButton cmdSelaa{this, "cmdSelaa", {5280, 1140, 1200, 375}};
    forms::Label Label2{this, "Label2", {120, 1680, 3000, 255}};
    forms::Label Label3{this, "Label3", {120, 2010, 1000, 255}};
    forms::ComboBox lstKentta{this, "lstKentta", {1200, 1980, 2000, 315}};
    forms::Label Label4{this, "Label4", {120, 2400, 1000, 255}};
    forms::TextBox txtAlaraja{this, "txtAlaraja", {1200, 2370, 2000, 315}};
    forms::Label Label5{this, "Label5", {3360, 2400, 1000, 255}};
    forms::TextBox txtYlaraja{this, "txtYlaraja", {4440, 2370, 2040, 315}};
    forms::CheckBox chkVieMyosLaskutetut{this, "chkVieMyosLaskutetut", {120, 2820, 6360, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 3300, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5280, 3300, 1200, 375}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    void cmdSelaa_Click();
    // Checks the bounds, asks before replacing an existing file, writes the transfer file
    // and closes; failures are reported and leave the dialog open.
    void cmdOK_Click();

  protected:
    void Form_Load() override;
};
