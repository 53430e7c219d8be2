// The bulk-change window "Muuta tietoa": one of 26 edit modes applied to one field of every
// row of KoMuokkaa::gMuutettavaRs, with a test run that shows each change first.
#pragma once
#include "platform/db/Recordset.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmMuutaRsTietoa : public forms::Form {
  public:
    frmMuutaRsTietoa();

    forms::Label lblMuutettava{this, "lblMuutettava"};
    forms::ComboBox cboMuutettava{this, "cboMuutettava"};
    forms::CommandButton cmdAloita{this, "cmdAloita"};
    forms::CommandButton cmdTestaa{this, "cmdTestaa"};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta"};
    forms::Frame fraMuokkaa{this, "fraMuokkaa"};
    forms::ControlArray<forms::OptionButton> optMuokkaa{&fraMuokkaa, "optMuokkaa", 27};
    forms::TextBox txtNumerosta{&fraMuokkaa, "txtNumerosta"};
    forms::TextBox txtNumerostaViitteeksi{&fraMuokkaa, "txtNumerostaViitteeksi"};
    forms::Label lblViitteeksi{&fraMuokkaa, "lblViitteeksi"};
    forms::ComboBox cboKopioidaanKentasta{&fraMuokkaa, "cboKopioidaanKentasta"};
    forms::TextBox txtVakioTeksti{&fraMuokkaa, "txtVakioTeksti"};
    forms::Label lblJokaiselle{&fraMuokkaa, "lblJokaiselle"};
    forms::TextBox txtAlustaPoisMerkkia{&fraMuokkaa, "txtAlustaPoisMerkkia"};
    forms::Label lblAlustaPois{&fraMuokkaa, "lblAlustaPois"};
    forms::TextBox txtAlussaSailytetaan{&fraMuokkaa, "txtAlussaSailytetaan"};
    forms::Label lblAlussaSailytetaan{&fraMuokkaa, "lblAlussaSailytetaan"};
    forms::TextBox txtLopustaPoisMerkkia{&fraMuokkaa, "txtLopustaPoisMerkkia"};
    forms::Label lblLopustaPois{&fraMuokkaa, "lblLopustaPois"};
    forms::TextBox txtMerkkiinPois{&fraMuokkaa, "txtMerkkiinPois"};
    forms::Label lblMerkkiinPois{&fraMuokkaa, "lblMerkkiinPois"};
    forms::TextBox txtMerkistaPois{&fraMuokkaa, "txtMerkistaPois"};
    forms::Label lblMerkistaPois{&fraMuokkaa, "lblMerkistaPois"};
    forms::TextBox txtKerroin{&fraMuokkaa, "txtKerroin"};
    forms::ComboBox cboKerrotaanTiedolla{&fraMuokkaa, "cboKerrotaanTiedolla"};
    forms::ComboBox cboYhdista1{&fraMuokkaa, "cboYhdista1"};
    forms::Label lblJaKentta{&fraMuokkaa, "lblJaKentta"};
    forms::ComboBox cboYhdista2{&fraMuokkaa, "cboYhdista2"};
    forms::Label lblValilyonti{&fraMuokkaa, "lblValilyonti"};
    forms::TextBox txtAlkuunTeksti{&fraMuokkaa, "txtAlkuunTeksti"};
    forms::TextBox txtLoppuunTeksti{&fraMuokkaa, "txtLoppuunTeksti"};
    forms::TextBox txtKorvattava{&fraMuokkaa, "txtKorvattava"};
    forms::Label lblTekstilla{&fraMuokkaa, "lblTekstilla"};
    forms::TextBox txtKorvaava{&fraMuokkaa, "txtKorvaava"};

    // The bulk change: KoMuokkaa::kMuuta stores every row, KoMuokkaa::kTestaa shows each
    // change and stores nothing.
    void muokkaa(int ajotapa);

    // The chosen mode (first option set), or -1.
    int valittuTapa() const;
    // What the mode makes of a field's old value (Null read as "") in the row `rivi`;
    // modes 12 and 13 advance their number box by one.
    QString uusiArvo(int tapa, const QString& vanha, const db::Recordset& rivi);
    // The caption of the mode with its inputs, as the questions show it.
    QString kuvaus(int tapa) const;

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    QString kentanArvo(const db::Recordset& rivi, const forms::ComboBox& lista) const;
    bool m_ladataan = false;
};
