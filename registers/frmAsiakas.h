// The customer window beside the sales window: the whole customer register as an
// editable grid. The order side finds and reads the current customer through datAsiakas.
#pragma once
#include "registers/Kortistoikkuna.h"

class frmAsiakas : public Kortistoikkuna {
  public:
    frmAsiakas();

    forms::DataControl datAsiakas{this, "datAsiakas", {7080, 30, 1800, 345}};
    forms::DataControl datMaksuehto{this, "datMaksuehto", {7080, 30, 1800, 345}};
    forms::TextBox txtAsno{this, "txtAsno", {7080, 30, 600, 315}};
    forms::TDBGrid grdAsiakas{&SSPanel1, "grdAsiakas", {0, 0, 9000, 4000}};

  protected:
    void lataaOmat() override;
    void uusiRivi() override;
    void riviVaihtui() override;
    void kaksoisnapsautus() override;
    void tyhjanRivinOletukset(db::Recordset& rs) override;

  private:
    void myyjammeVahti(int sarake, int& cancel);
};
