// The product window beside the order windows: the whole product register as an editable
// grid with the stock quantity of the current product, its stock status and photo. The
// order side finds and reads products through datTuote, which a per-customer product
// register may rebind.
#pragma once
#include "registers/Kortistoikkuna.h"

class frmTuote : public Kortistoikkuna {
  public:
    frmTuote();

    forms::DataControl datTuote{this, "datTuote", {7080, 30, 1800, 345}};
    forms::Label lblVarastossa{this, "lblVarastossa", {6160, 90, 900, 255}};
    forms::TextBox txtVarastossa{this, "txtVarastossa", {7080, 45, 760, 315}};
    forms::ComboBox lstKelaaKenttaApu{this, "lstKelaaKenttaApu", {1380, 45, 2000, 315}};
    forms::TDBGrid grdTuote{&SSPanel1, "grdTuote", {0, 0, 9000, 4000}};

    // The current product's Tuotenumero as text ("" when there is no current row).
    QString nykyinenTuotenumero() const;

  protected:
    void lataaOmat() override;
    void uusiRivi() override;
    void riviVaihtui() override;
    void kaksoisnapsautus() override;
    int kelattavaSarake() const override;
    void tyhjanRivinOletukset(db::Recordset& rs) override;
};
