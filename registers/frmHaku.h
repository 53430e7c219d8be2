// The search dialog of the registers and of the order windows' lists of stored documents:
// finds the first, next or previous record of gKortistoRs that meets a condition, or shows
// every matching record in the search-result window. Remembers its last search per key.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmHaku : public forms::Form {
  public:
    frmHaku();

    forms::Label lblKentta{this, "lblKentta", {120, 120, 2520, 255}};
    forms::ComboBox lstKentta{this, "lstKentta", {120, 375, 2520, 315}};
    forms::Label lblOperaattori{this, "lblOperaattori", {2760, 120, 1200, 255}};
    forms::ComboBox lstOperaattori{this, "lstOperaattori", {2760, 375, 1200, 315}};
    forms::Label lblEhto{this, "lblEhto", {4080, 120, 2760, 255}};
    forms::TextBox txtEhto{this, "txtEhto", {4080, 375, 2760, 315}};
    forms::ControlArray<forms::CommandButton> cmdEtsi{this, "cmdEtsi", 3};
    forms::CommandButton cmdOK{this, "cmdOK", {120, 1320, 2280, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5280, 1320, 1560, 375}};

    forms::Panel3D pnlSql{this, "pnlSql", {0, 1860, 6960, 3000}};
    forms::Label Label4{&pnlSql, "Label4", {120, 60, 6720, 435}};
    forms::TextBox txtSQL{&pnlSql, "txtSQL", {120, 555, 4200, 1800}};
    forms::Label lblValitse{&pnlSql, "lblValitse", {4440, 555, 2400, 255}};
    forms::ListBox lstSQL{&pnlSql, "lstSQL", {4440, 840, 2400, 1515}};
    forms::CommandButton cmdSQL{&pnlSql, "cmdSQL", {120, 2475, 3360, 375}};

    // Sets the dialog up for the key in KoGlobaalit::gHakuKohde: the field lists from
    // gKortistoRs, the operators, and the last search of that key.
    void alusta();
    // The product family's next match (bound to no button): the next record of gKortistoRs
    // where "[field] operator 'value'" holds, the typed value taken as one text. Found: it
    // becomes the current record and the dialog stays; none: "Ei löytynnä" and the dialog
    // closes.
    void EtsiSeuraava();

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void cmdEtsi_Click(int index);
    void cmdOK_Click();
    void cmdSQL_Click();
    void tallennaHaku();
    // The field name behind a shown name (the delivery-note list shows two under other names).
    QString kentanNimi(const QString& naytetty) const;
};
