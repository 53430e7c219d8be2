// The header-field settings of the order windows' first header block: per row a title, a
// register field copied into the row when the party is chosen, and a mandatory flag.
// frmMaaritaMyOts (sales, "myots.oma", customer register) and frmMaaritaOsOts (purchase,
// "osots.oma", supplier register). The mandatory check and the card copy read the
// dialog's controls, loading it unseen; the header set-up reads the titles by key.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QStringList>

class OtsikkokenttaDialogi : public forms::Form {
  public:
    // The fixed row names of a side, in row order (15 sales rows, 14 purchase rows).
    static QStringList rivinimet(bool osto);
    // Rows that keep their own name and take nothing from the register: the number, the
    // date and the three delivery-date rows.
    static bool kiinteaRivi(int rivi);

    bool osto() const { return m_osto; }
    int riveja() const { return m_riveja; }
    // The form-state file in the company folder.
    QString tiedosto() const;

    forms::Label Label1{this, "Label1", {2040, 120, 2400, 255}};
    forms::Label Label3{this, "Label3", {4560, 120, 3600, 255}};
    forms::Label Label4{this, "Label4", {8280, 120, 1000, 255}};
    forms::ControlArray<forms::Label> Label2;
    forms::ControlArray<forms::TextBox> txtOtsikko;
    forms::ControlArray<forms::ComboBox> cboAkKentta;
    forms::ControlArray<forms::CheckBox> chkPakollinen;
    forms::CommandButton cmdOK{this, "cmdOK", {6840, 0, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {8160, 0, 1200, 375}};

    // Writes the file, sets the header block up anew with the new titles and, when a
    // party number is given, fills the rows that name a register field from its card.
    void cmdOK_Click();

  protected:
    OtsikkokenttaDialogi(const QString& nimi, bool osto);
    void Form_Load() override;

  private:
    void taytaKortista();
    bool m_osto;
    int m_riveja;
};

class frmMaaritaMyOts : public OtsikkokenttaDialogi {
  public:
    frmMaaritaMyOts();
    // Shows the dialog modally (Määritä|Otsikkotietojen kentät... of the sales window).
    static void avaa();
};

class frmMaaritaOsOts : public OtsikkokenttaDialogi {
  public:
    frmMaaritaOsOts();
    // Shows the dialog modally (Määritä|Otsikkotietojen kentät... of the purchase window).
    static void avaa();
};
