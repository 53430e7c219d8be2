// The supplier window beside the purchase window: the whole supplier register as an
// editable grid, its Vapaa1 column shown as "Maksuehto". The purchase side finds and reads
// the current supplier through datToimittaja.
#pragma once
#include "registers/Kortistoikkuna.h"

class frmToimittaja : public Kortistoikkuna {
  public:
    frmToimittaja();

    forms::DataControl datToimittaja{this, "datToimittaja", {7080, 30, 1800, 345}};
    forms::DataControl datMaksuehto{this, "datMaksuehto", {7080, 30, 1800, 345}};
    forms::TDBGrid grdToimittaja{&SSPanel1, "grdToimittaja", {0, 0, 9000, 4000}};

  protected:
    void lataaOmat() override;
    void uusiRivi() override;
    void riviVaihtui() override;
    void kaksoisnapsautus() override;
    void tyhjanRivinOletukset(db::Recordset& rs) override;
};
