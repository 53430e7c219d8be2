// The least of the invoicing program's windows that the family's invoice routines work on:
// the invoice window's open-invoice notice beside its customer-number box, and the window of
// the captions of header grids 3 and 4. This program opens neither.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmLasku : public forms::Form {
  public:
    frmLasku();

    forms::Label Label1{this, "Label1", {60, 480, 870, 255}};
    forms::TextBox txtAsno{this, "txtAsno", {960, 450, 840, 300}};
    forms::CheckBox chkNaytetaan{this, "chkNaytetaan", {60, 900, 3000, 255}};
    forms::CheckBox chkPiilota{this, "chkPiilota", {60, 1200, 3000, 255}};
    // The customer's open invoices, shown by Syotto::NaytaAvoimetLaskut.
    forms::Label lblAvoimet{this, "lblAvoimet", {8190, 3465, 5400, 495}};
};

class frmLaskunOtsikot : public forms::Form {
  public:
    frmLaskunOtsikot();

    // Row captions of header grid 3 (0 to 2) and header grid 4 (3 to 5).
    forms::ControlArray<forms::TextBox> txtOtsikko;
};
