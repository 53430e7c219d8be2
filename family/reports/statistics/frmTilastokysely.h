// The least question window of the invoice statistics and the invoicing program's pricing
// setting. One modal window carries every control a statistic reads; OK clears and Peruuta
// sets Perusasetukset::gPeruttu, and both only hide it, so that the statistic can read the
// answers after the modal display returns.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmTilastokysely : public forms::Form {
  public:
    frmTilastokysely();

    // The caption of a statistic that gives none of its own.
    static inline const QString kOletusotsikko = QStringLiteral("Tilasto");

    forms::Label lblAlkaen{this, "lblAlkaen", {120, 150, 1200, 255}};
    forms::TextBox txtAlkaen{this, "txtAlkaen", {1380, 120, 1335, 315}};
    forms::Label lblPaattyen{this, "lblPaattyen", {2880, 150, 900, 255}};
    forms::TextBox txtPaattyen{this, "txtPaattyen", {3840, 120, 1335, 315}};

    // The party: one seller or all, a product group or all, one product, one customer.
    forms::Frame fraMyyja{this, "fraMyyja", {120, 540, 5055, 615}};
    forms::OptionButton optKaikkiMyyjat{&fraMyyja, "optKaikkiMyyjat", {120, 240, 1500, 255}};
    forms::OptionButton optYksiMyyja{&fraMyyja, "optYksiMyyja", {1680, 240, 1200, 255}};
    forms::TextBox txtMyyja{&fraMyyja, "txtMyyja", {2940, 210, 1995, 315}};

    forms::Frame fraTuote{this, "fraTuote", {120, 1230, 5055, 975}};
    forms::OptionButton optKaikki{&fraTuote, "optKaikki", {120, 240, 1500, 255}};
    forms::OptionButton optTuoteryhma{&fraTuote, "optTuoteryhma", {1680, 240, 1200, 255}};
    forms::TextBox txtTuoteryhma{&fraTuote, "txtTuoteryhma", {2940, 210, 1995, 315}};
    forms::OptionButton optTuote{&fraTuote, "optTuote", {1680, 600, 1200, 255}};
    forms::TextBox txtTuotenumero{&fraTuote, "txtTuotenumero", {2940, 570, 1995, 315}};

    forms::Label lblAsno{this, "lblAsno", {120, 2310, 1200, 255}};
    forms::TextBox txtAsno{this, "txtAsno", {1380, 2280, 1335, 315}};
    forms::Label lblEraantynytPvm{this, "lblEraantynytPvm", {2880, 2310, 900, 255}};
    forms::TextBox txtEraantynytPvm{this, "txtEraantynytPvm", {3840, 2280, 1335, 315}};

    // The customer summary's range, cut and order.
    forms::Frame fraAsnot{this, "fraAsnot", {120, 2700, 5055, 615}};
    forms::OptionButton optAsnoKaikki{&fraAsnot, "optAsnoKaikki", {120, 240, 1200, 255}};
    forms::OptionButton optAsnoVali{&fraAsnot, "optAsnoVali", {1380, 240, 1200, 255}};
    forms::TextBox txtAsnoAla{&fraAsnot, "txtAsnoAla", {2640, 210, 1050, 315}};
    forms::TextBox txtAsnoYla{&fraAsnot, "txtAsnoYla", {3810, 210, 1050, 315}};

    forms::Frame fraRajaus{this, "fraRajaus", {120, 3390, 5055, 975}};
    forms::OptionButton optKaikkiAsiakkaat{&fraRajaus, "optKaikkiAsiakkaat", {120, 240, 1500, 255}};
    forms::OptionButton optSivua{&fraRajaus, "optSivua", {1680, 240, 1200, 255}};
    forms::TextBox txtSivua{&fraRajaus, "txtSivua", {2940, 210, 1050, 315}};
    forms::OptionButton optAsiakasta{&fraRajaus, "optAsiakasta", {1680, 600, 1200, 255}};
    forms::TextBox txtAsiakasta{&fraRajaus, "txtAsiakasta", {2940, 570, 1050, 315}};

    forms::Frame fraJarjestys{this, "fraJarjestys", {120, 4440, 5055, 975}};
    forms::OptionButton optAakkos{&fraJarjestys, "optAakkos", {120, 240, 1500, 255}};
    forms::OptionButton optOstos{&fraJarjestys, "optOstos", {1680, 240, 1500, 255}};
    forms::OptionButton optKate{&fraJarjestys, "optKate", {3240, 240, 1500, 255}};
    forms::OptionButton optAvoinna{&fraJarjestys, "optAvoinna", {120, 600, 1500, 255}};
    forms::OptionButton optEraantynyt{&fraJarjestys, "optEraantynyt", {1680, 600, 1500, 255}};

    // Where the result goes.
    forms::Frame fraTulostus{this, "fraTulostus", {120, 5490, 5055, 975}};
    forms::OptionButton optRuudulle{&fraTulostus, "optRuudulle", {120, 240, 1500, 255}};
    forms::OptionButton optKirjoittimelle{&fraTulostus, "optKirjoittimelle", {1680, 240, 1500, 255}};
    forms::OptionButton optEnintaan{&fraTulostus, "optEnintaan", {3240, 240, 1700, 255}};
    forms::OptionButton optLevylle{&fraTulostus, "optLevylle", {120, 600, 1500, 255}};
    forms::OptionButton optLeikepoydalle{&fraTulostus, "optLeikepoydalle", {1680, 600, 1500, 255}};

    forms::CommandButton cmdOK{this, "cmdOK", {2640, 6600, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3975, 6600, 1200, 375}};

    void cmdOK_Click();
    void cmdPeruuta_Click();
};

// The invoicing program's pricing method: whether the purchase prices of the product register
// include VAT. Its state is kept in "hinnoittelu.oma" of the company folder; gross until the
// user chooses otherwise.
class frmHinnoittelutapa : public forms::Form {
  public:
    frmHinnoittelutapa();

    forms::Frame fraOstohinnat{this, "fraOstohinnat", {120, 120, 4560, 1035}};
    forms::OptionButton optBrutto{&fraOstohinnat, "optBrutto", {240, 330, 3000, 255}};
    forms::OptionButton optNetto{&fraOstohinnat, "optNetto", {240, 630, 3000, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2160, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3480, 1320, 1200, 375}};

    void cmdOK_Click();

  protected:
    void Form_Load() override;
};

namespace Tilasto {
// True when the purchase prices are gross (optBrutto set, or optNetto not set), read from the
// pricing window's kept state at every call.
bool fe_OstohinnatBrutto();
} // namespace Tilasto
