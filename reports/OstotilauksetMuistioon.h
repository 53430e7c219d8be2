// The purchase-order list for reading in the text editor: the stored purchase documents
// chosen by a range of one header field, each with its supplier (and pick-up point) block
// and its product rows in fixed-width columns.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmRajaaOstotilaus : public forms::Form {
  public:
    frmRajaaOstotilaus();

    // In the order of the dialog's state file rajaosto.oma.
    forms::CheckBox chkAhinta{this, "chkAhinta", {120, 480, 4200, 255}};
    forms::CheckBox chkVainSaapumattomat{this, "chkVainSaapumattomat", {120, 120, 4200, 255}};
    forms::TextBox txtLoppu{this, "txtLoppu", {5400, 900, 1500, 315}};
    forms::TextBox txtAlku{this, "txtAlku", {3600, 900, 1500, 315}};
    forms::ComboBox lstKentta{this, "lstKentta", {120, 900, 2400, 315}};
    forms::Label lblValilla{this, "lblValilla", {2640, 930, 900, 255}};
    forms::Label lblViiva{this, "lblViiva", {5160, 930, 180, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 1500, 1320, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5520, 1500, 1320, 375}};

  protected:
    void Form_Load() override;
};

namespace Ostotilaus {

// Asks the range in frmRajaaOstotilaus and writes "~ostot.txt" (UTF-8, CR LF) into the
// company folder, then opens it in the text editor. Nothing matching: no file, no message.
void OstotilauksetMuistioon();

} // namespace Ostotilaus
