// The own-form printer: prints the records of a query result as cards from a free layout in
// which "@" and a field name stand for the field's value. Each own form keeps its layout and
// options in a form-state file of its own ("omalomake-" + key + ".oma" in the company folder).
#pragma once
#include "platform/db/Recordset.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

#include <functional>

class frmOmalomake : public forms::Form {
  public:
    frmOmalomake();

    // The caller's hand-over, in this order: the result (a clone moved to the record that
    // counts as current) into dat, the key of the own form, "a" into lblAction and a new
    // text into lblExecute, which runs the set-up; then the window is shown modally.
    // Does all four and shows the window.
    static void Avaa(const db::Recordset& tulos, const QString& avain);

    forms::Label lblOtsikko{this, "lblOtsikko", {120, 150, 1800, 255}};
    forms::TextBox txtOtsikko{this, "txtOtsikko", {1980, 120, 4560, 315}};
    forms::Label lblVasMarg{this, "lblVasMarg", {6720, 150, 1860, 255}};
    forms::TextBox txtVasMarg{this, "txtVasMarg", {8640, 120, 720, 315}};
    forms::CheckBox chkLukitse{this, "chkLukitse", {9600, 120, 2760, 315}};
    forms::TextBox txtLomsov{this, "txtLomsov", {120, 540, 7800, 4800}};
    forms::CommandButton cmdLisaaYksi{this, "cmdLisaaYksi", {8040, 540, 1200, 375}};
    forms::CommandButton cmdLisaaKaikki{this, "cmdLisaaKaikki", {8040, 1000, 1200, 375}};
    forms::ListBox lstKentat{this, "lstKentat", {9360, 540, 3000, 4800}};

    forms::Frame fraFontti{this, "fraFontti", {120, 5460, 6240, 900}};
    forms::OptionButton optSuhteutettu{&fraFontti, "optSuhteutettu", {120, 240, 6000, 285}};
    forms::OptionButton optTasavalinen{&fraFontti, "optTasavalinen", {120, 540, 6000, 285}};
    forms::Frame fraArkille{this, "fraArkille", {120, 6480, 6240, 1200}};
    forms::OptionButton optYksiPerArkki{&fraArkille, "optYksiPerArkki", {120, 240, 6000, 285}};
    forms::OptionButton optMontaArkille{&fraArkille, "optMontaArkille", {120, 540, 6000, 285}};
    forms::OptionButton OptTayteen{&fraArkille, "OptTayteen", {120, 840, 6000, 285}};
    forms::Frame fraPyoristys{this, "fraPyoristys", {6480, 5460, 5880, 1500}};
    forms::OptionButton optAlaPyorista{&fraPyoristys, "optAlaPyorista", {120, 240, 5640, 285}};
    forms::OptionButton opt2Desim{&fraPyoristys, "opt2Desim", {120, 520, 5640, 285}};
    forms::Label lblMuotoiluohje{&fraPyoristys, "lblMuotoiluohje", {120, 820, 5640, 600}};
    forms::Frame fraTulostin{this, "fraTulostin", {6480, 7080, 5880, 960}};
    forms::OptionButton optOletustulostin{&fraTulostin, "optOletustulostin", {120, 240, 5640, 285}};
    forms::OptionButton optTulostin{&fraTulostin, "optTulostin", {120, 570, 300, 285}};
    forms::ComboBox cboTulostin{&fraTulostin, "cboTulostin", {480, 540, 5280, 315}};

    forms::ControlArray<forms::CommandButton> cmdTulosta{this, "cmdTulosta", 4};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {8280, 8220, 1200, 375}};
    forms::CommandButton cmdPoistu{this, "cmdPoistu", {9600, 8220, 1200, 375}};

    forms::DataControl dat{this, "dat", {0, 0, 0, 0}};
    forms::Label lblTiedosto{this, "lblTiedosto", {0, 0, 0, 0}};
    forms::Label lblAction{this, "lblAction", {0, 0, 0, 0}};
    forms::Label lblExecute{this, "lblExecute", {0, 0, 0, 0}};

    // The settings file of the own form named by lblTiedosto.
    QString asetustiedosto() const;
    void me_tallennaformi();
    void me_Lukitse(bool lukitse);
    // The value of a variable as written in the layout ("*" already turned into blanks),
    // with its optional format in braces; "##virhe##" when reading it fails.
    QString fm_muuttuja(const QString& muuttuja);
    static int fe_montakomerkkia(const QString& teksti, const QString& erotin);
    // One layout line with its variables replaced, scanning from the end: proportional mode
    // puts the value in place of the variable, fixed-pitch mode keeps the text after it in
    // its column.
    static QString fe_KorvaaMuuttujat(const QString& rivi, bool tasavalinen,
                                      const std::function<QString(const QString&)>& arvo);
    // Index 0 all records, 1 the current record, 2 the bare layout, 3 a two-page test.
    void cmdTulosta_Click(int k);

  private:
    void lblExecute_Change();
    void chkLukitse_Click();
    void lisaaYksi();
    void lisaaKaikki();
    void naytaFontti();

    db::Bookmark m_kirjanmerkki;
};
