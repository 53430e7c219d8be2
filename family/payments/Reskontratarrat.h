// Mailing labels of receivables-ledger items: the customers reminded on a date, the invoices
// of a period and the items of the work session, printed as matrix-printer text or on label
// sheets as the label-output dialog frmTarratulostus chooses.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

// The label-output dialog: matrix text (to a printer queue or a file, lines per label) or
// label sheets (printer, labels across and down). OK clears Perusasetukset::gPeruttu,
// Peruuta and closing set it; both hide it for the caller to read.
class frmTarratulostus : public forms::Form {
  public:
    frmTarratulostus();

    forms::OptionButton optArkit{this, "optArkit", {120, 120, 3000, 255}};
    forms::OptionButton optMatriisi{this, "optMatriisi", {120, 1500, 3000, 255}};
    forms::Label lblPrinter{this, "lblPrinter", {360, 450, 1400, 255}};
    forms::ComboBox cboPrinter{this, "cboPrinter", {1800, 420, 3600, 315}};
    forms::Label lblRinnan{this, "lblRinnan", {360, 870, 1400, 255}};
    forms::TextBox txtRinnan{this, "txtRinnan", {1800, 840, 600, 315}};
    forms::Label lblAlakkain{this, "lblAlakkain", {2520, 870, 1400, 255}};
    forms::TextBox txtAlakkain{this, "txtAlakkain", {3960, 840, 600, 315}};
    forms::Label lblLpt{this, "lblLpt", {360, 1830, 1400, 255}};
    forms::ComboBox cboLpt{this, "cboLpt", {1800, 1800, 3600, 315}};
    forms::CommandButton cmdTiedosto{this, "cmdTiedosto", {5520, 1770, 1320, 375}};
    forms::Label lblRiveja{this, "lblRiveja", {360, 2250, 1400, 255}};
    forms::TextBox txtRiveja{this, "txtRiveja", {1800, 2220, 600, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {5520, 120, 1320, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5520, 600, 1320, 375}};

    // "Tiedostoon...": a file for the matrix text, chosen in a save dialog that asks before
    // replacing a file, goes into cboLpt.
    void cmdTiedosto_Click();
    // OK with the matrix printer: the port or file typed into cboLpt made a whole path there
    // (a printer queue of the list stays its name); false, after telling why, when it is no
    // name the labels can go to.
    bool matriisinKohde();

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};

namespace KoRsTulosta {

// Labels of the items whose Karhupäivä is the reminder run's date text `karhupaiva` (an
// exact text comparison). Failures: (0, "KoRsTulosta",
// "PostitustarratMaksumuistutuksenSaaneille").
void PostitustarratMaksumuistutuksenSaaneille(const QString& karhupaiva);

} // namespace KoRsTulosta

namespace Reskontratarrat {

// The body of mnPostitustarrat2 of the order window `ikkuna` ("frmMyyntitilaus" or
// "frmOstotilaus"): modes 1 and 2 ask a period in frmJakso ("Postitustarrat valitulta
// jaksolta", today's date as both bounds) and take its invoices; any other mode takes the
// items of the work session. Failures: (0, ikkuna, "mnPostitustarrat2").
void Postitustarrat2(const QString& ikkuna, int tila);

} // namespace Reskontratarrat
