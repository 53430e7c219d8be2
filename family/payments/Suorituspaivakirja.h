// The receivables ledger's payment journal: the payments recorded in a period turned into
// bookkeeping entries in a journal database the user names, shown on screen and printed
// with their Debet and Kredit totals; and the print of the invoicing journal.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

// The journal dialog: the period, the receivables account, the voucher type, the journal
// database's path and the account that takes a payment's difference when no item of the
// payment's session and customer is found (remembered in the company's suorpvk.oma). OK
// refuses an account longer than 8 characters and a path that cannot be read as a typed name
// (Dialogit::kirjoitettuPolku); OK clears Perusasetukset::gPeruttu, Peruuta and closing set
// it; both hide the dialog for the caller to read.
class frmSuorituspaivakirja : public forms::Form {
  public:
    frmSuorituspaivakirja();

    forms::Label lblAlkaen{this, "lblAlkaen", {120, 150, 2200, 255}};
    forms::TextBox txtAlkaen{this, "txtAlkaen", {2400, 120, 1500, 315}};
    forms::Label lblPaattyen{this, "lblPaattyen", {120, 570, 2200, 255}};
    forms::TextBox txtPaattyen{this, "txtPaattyen", {2400, 540, 1500, 315}};
    forms::Label lblMyyntisaamiset{this, "lblMyyntisaamiset", {120, 990, 2200, 255}};
    forms::TextBox txtMyyntisaamiset{this, "txtMyyntisaamiset", {2400, 960, 1500, 315}};
    forms::Label lblErotustili{this, "lblErotustili", {120, 1410, 2200, 255}};
    forms::TextBox txtErotustili{this, "txtErotustili", {2400, 1380, 1500, 315}};
    forms::Label lblTositelaji{this, "lblTositelaji", {120, 1830, 2200, 255}};
    forms::TextBox txtTositelaji{this, "txtTositelaji", {2400, 1800, 1500, 315}};
    forms::Label lblPolku{this, "lblPolku", {120, 2250, 2200, 255}};
    forms::TextBox txtPolku{this, "txtPolku", {2400, 2220, 4800, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {7440, 120, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7440, 600, 1200, 375}};

    void cmdOK_Click();
    // The journal database's whole path as OK read it from txtPolku.
    const QString& polku() const { return m_polku; }

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    QString m_polku;
};

namespace KoRsTulosta {

// The detailed journal: one row per entry. The period's payments are read as the journal is
// built, never held: the run takes the memory of the journal, built whole in memory, not of the
// payments. Failures end the run with (4038, "KoRsTulosta", "Suorituspaivakirja: " + the last
// step reached); nothing new is then at the path. A full disk under the journal, and memory that
// runs out anywhere in the run, are told in the journal's own box instead, naming the path and
// whether an earlier journal there is kept (or, for memory that ran out as the finished journal
// was read back for the screen, that the journal was made but not shown).
void Suorituspaivakirja();
// The journal by account: one total per debit account, then one per credit account.
// Failures: (4938, "KoRsTulosta", "SuorituspaivakirjaTileittain: " + step).
void SuorituspaivakirjaTileittain();

// Prints pvk01_suorituspäiväkirja of the journal database with the receivables balance
// (credits minus debits on `tili`). Failures: (8765, "KoRsTulosta", "SuorPvkPaperille: " +
// step).
void SuorPvkPaperille(const QString& tili, const QString& polku, const QString& alku, const QString& loppu);
// Prints pvk01_laskutuspäiväkirja (the payment journal's eleven columns) with the balance
// of `tili` (debits minus credits). Failures: (8357, "KoRsTulosta", "LaskPvkPaperille").
void LaskPvkPaperille(const QString& tili, const QString& polku, const QString& alku, const QString& loppu);

// The journal table's name and its creating statement.
extern const QString kSuorPvkTaulu;
QString fe_PaivakirjanLuontilause(const QString& taulu);

} // namespace KoRsTulosta
