// The stock-status window of one product: its dated forecast, prices and availability
// texts, photo, parallel products with what each can sell at once, earlier purchases and
// sales, a printout, and the marked quantities handed back to the open order window.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "registers/Tilausikkunat.h"

class frmVarastotilanne : public forms::Form {
  public:
    frmVarastotilanne();

    forms::Label lblOtsTuotenumero{this, "lblOtsTuotenumero", {120, 120, 2200, 255}};
    forms::Label lblTuotenumero{this, "lblTuotenumero", {2400, 120, 4400, 255}};
    forms::Label lblOtsNimike{this, "lblOtsNimike", {120, 390, 2200, 255}};
    forms::Label lblNimike{this, "lblNimike", {2400, 390, 4400, 255}};
    forms::Label lblOtsToimitusaika{this, "lblOtsToimitusaika", {120, 660, 2200, 255}};
    forms::Label lblToimitusaika{this, "lblToimitusaika", {2400, 660, 4400, 255}};
    forms::Label lblOtsSaatavuusparametri{this, "lblOtsSaatavuusparametri", {120, 930, 2200, 255}};
    forms::Label lblSaatavuusparametri{this, "lblSaatavuusparametri", {2400, 930, 4400, 255}};
    forms::Label lblOtsSaatavuusteksti{this, "lblOtsSaatavuusteksti", {120, 1200, 2200, 255}};
    forms::Label lblSaatavuusteksti{this, "lblSaatavuusteksti", {2400, 1200, 4400, 255}};
    forms::Label lblOtsMyyntihinta{this, "lblOtsMyyntihinta", {120, 1470, 2200, 255}};
    forms::Label lblMyyntihinta{this, "lblMyyntihinta", {2400, 1470, 1500, 255}};
    forms::Label lblOtsOstohinta{this, "lblOtsOstohinta", {120, 1740, 2200, 255}};
    forms::Label lblOstohinta{this, "lblOstohinta", {2400, 1740, 1500, 255}};
    forms::Label lblOtsViimeisinOstohinta{this, "lblOtsViimeisinOstohinta", {120, 2010, 2200, 255}};
    forms::Label lblViimeisinOstohinta{this, "lblViimeisinOstohinta", {2400, 2010, 1500, 255}};
    forms::Label lblOtsKeskihintaVarastossa{this, "lblOtsKeskihintaVarastossa", {120, 2280, 2200, 255}};
    forms::Label lblKeskihintaVarastossa{this, "lblKeskihintaVarastossa", {2400, 2280, 1500, 255}};
    forms::Label lblOtsArveltuOstohinta{this, "lblOtsArveltuOstohinta", {120, 2550, 2200, 255}};
    forms::Label lblArveltuOstohinta{this, "lblArveltuOstohinta", {2400, 2550, 1500, 255}};
    forms::Image imag{this, "imag", {7000, 120, 3600, 2640}};

    forms::Panel3D pnlMyytavissa{this, "pnlMyytavissa", {120, 2880, 10500, 315}};
    forms::Panel3D pnlLoppuuKesken{this, "pnlLoppuuKesken", {120, 3240, 10500, 315}};
    forms::Panel3D pnl{this, "pnl", {120, 3600, 10500, 2400}};
    forms::DataControl dat{this, "dat", {120, 3600, 2000, 345}};
    forms::TDBGrid grd{&pnl, "grd", {0, 0, 10500, 2400}};

    forms::Label lblRinnakkaistuotteet{this, "lblRinnakkaistuotteet", {120, 6060, 3000, 255}};
    forms::Panel3D pnlRinnakkaistuotteet{this, "pnlRinnakkaistuotteet", {120, 6330, 10500, 1500}};
    forms::DataControl datRinnakkaistuotteet{this, "datRinnakkaistuotteet", {120, 6330, 2000, 345}};
    forms::TDBGrid grdRinnakkaistuotteet{
        &pnlRinnakkaistuotteet, "grdRinnakkaistuotteet", {0, 0, 10500, 1500}};

    forms::Label lblMyy{this, "lblMyy", {120, 7950, 600, 255}};
    forms::TextBox txtKpl{this, "txtKpl", {780, 7900, 900, 315}};
    forms::Label lblKpl{this, "lblKpl", {1740, 7950, 700, 255}};
    forms::Label lblTuotetta{this, "lblTuotetta", {2500, 7950, 2600, 255}};
    forms::CommandButton cmdMyy{this, "cmdMyy", {5200, 7880, 5400, 375}};

    forms::CommandButton cmdVanhatOstot{this, "cmdVanhatOstot", {120, 8400, 1600, 375}};
    forms::CommandButton cmdOstotToimittajalta{this, "cmdOstotToimittajalta", {1780, 8400, 1600, 375}};
    forms::CommandButton cmdVanhatMyynnit{this, "cmdVanhatMyynnit", {3600, 8400, 1600, 375}};
    forms::CommandButton cmdMyynnitAsiakkaalle{this, "cmdMyynnitAsiakkaalle", {5260, 8400, 1600, 375}};
    forms::CommandButton cmdPaperille{this, "cmdPaperille", {7300, 8400, 1600, 375}};
    forms::CommandButton cmdSulje{this, "cmdSulje", {9000, 8400, 1600, 375}};

    // The quantities to hand back: the window's product (Tag) with the quantity of txtKpl
    // when it is not 0, then every parallel product whose Myy is not 0.
    QVector<Tilausikkunat::Tulorivi> TuotenumerotJaMyyntiMaarat();
    // cmdMyy: the pairs into the Tag of the stage's order window, which turns them into rows.
    void myy();
    // cmdPaperille.
    void paperille();
    // The four history buttons; a supplier or customer number for the two narrowed ones.
    void vanhatOstot(const QString& toimittaja = {});
    void vanhatMyynnit(const QString& asiakas = {});

  protected:
    void Form_Load() override;
};
