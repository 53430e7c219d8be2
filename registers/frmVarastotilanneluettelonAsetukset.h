// Settings of the stock-status list: print only products in stock or with enough coming,
// and the order of the list. Kept in "vartilas.oma" of the company folder; the list reads
// the controls, loading the dialog unseen when it is not open.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmVarastotilanneluettelonAsetukset : public forms::Form {
  public:
    frmVarastotilanneluettelonAsetukset();

    forms::CheckBox chkSuodatus{this, "chkSuodatus", {240, 240, 6600, 495}};
    forms::Frame fraJarjestys{this, "fraJarjestys", {240, 840, 4200, 1155}};
    forms::OptionButton optTuotenumeroJarjestyksessa{
        &fraJarjestys, "optTuotenumeroJarjestyksessa", {240, 300, 3600, 255}};
    forms::OptionButton optNimikeJarjestyksessa{
        &fraJarjestys, "optNimikeJarjestyksessa", {240, 660, 3600, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {4680, 900, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4680, 1380, 1200, 375}};

  protected:
    void Form_Load() override;
};
