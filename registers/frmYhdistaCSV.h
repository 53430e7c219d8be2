// The CSV merge dialog: the file to read, its separator, a look at its first lines and one
// row per register field choosing the file's column(s) for it. Its Tag tells the caller
// "aja" (start the import) or "exit" (cancelled). Aloita stores the column choices first; when
// the disk is too full for them, it says so and the window stays open.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "registers/EuroBasYhteinenCsv.h"

namespace db {
class Recordset;
}

class frmYhdistaCSV : public forms::Form {
  public:
    frmYhdistaCSV();

    forms::Label lblTiedosto{this, "lblTiedosto", {120, 150, 1900, 255}};
    forms::TextBox txtTiedosto{this, "txtTiedosto", {2040, 120, 5400, 315}};
    forms::CommandButton cmdValitse{this, "cmdValitse", {7500, 105, 1000, 345}};
    forms::Label lblErotin{this, "lblErotin", {120, 570, 1900, 255}};
    forms::ComboBox cboErotin{this, "cboErotin", {2040, 540, 1800, 315}};
    forms::Label lblSkandit{this, "lblSkandit", {4000, 570, 1400, 255}};
    forms::ComboBox cboSkandit{this, "cboSkandit", {5450, 540, 1800, 315}};
    forms::CommandButton cmdTestaa{this, "cmdTestaa", {8700, 105, 1300, 375}};
    forms::CommandButton cmdAloita{this, "cmdAloita", {10100, 105, 1300, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {11500, 105, 1300, 375}};
    forms::CommandButton cmdNaytaVinkki{this, "cmdNaytaVinkki", {8700, 540, 1900, 375}};
    forms::CommandButton Command1{this, "Command1", {10700, 540, 2100, 375}};
    forms::TextBox txtSisalto{this, "txtSisalto", {120, 1020, 7320, 2100}};
    forms::Label lblEsim{this, "lblEsim", {7560, 1020, 5240, 2100}};
    forms::Label lblTuoKentta{this, "lblTuoKentta", {1520, 3240, 700, 255}};
    forms::Label lblJaKentta{this, "lblJaKentta", {2100, 3240, 700, 255}};

    // The map rows: element 0 is the design element, hidden; 1 .. field count are made
    // for each import.
    forms::ControlArray<forms::Label> lblKentta{this, "lblKentta"};
    forms::ControlArray<forms::TextBox> txtLiita{this, "txtLiita"};
    forms::ControlArray<forms::Label> lblPlus{this, "lblPlus"};
    forms::ControlArray<forms::TextBox> txtLiita2{this, "txtLiita2"};
    forms::ControlArray<forms::Label> lblMalli{this, "lblMalli"};
    forms::ControlArray<forms::Label> lblMalli2{this, "lblMalli2"};
    forms::Label lblFields{this, "lblFields", {120, 3240, 600, 255}};

    forms::Panel3D SSPanel1{this, "SSPanel1", {120, 3240, 12680, 5000}};
    forms::Label lblVinkki{&SSPanel1, "lblVinkki", {120, 120, 12440, 4760}};

    // Makes one map row per field of rs (default: column i, no second column).
    void LuoKentat(db::Recordset& rs);
    // The column choices of the rows, in field order.
    QVector<EuroBasYhteinen::CsvSarakkeet> Kartta() const;
    // The chosen separator character.
    QString Erotin() const;
    // The settings file of the register kind in the company folder.
    static QString AsetusTiedosto();
    // The file "&Aloita" accepted, as a whole path (the import reads it).
    const QString& Tiedosto() const { return m_tiedosto; }

    void cmdValitse_Click();
    void cmdTestaa_Click();
    void cmdAloita_Click();
    void cmdPeruuta_Click();
    void cmdNaytaVinkki_Click();
    void Command1_Click();

  protected:
    void Form_Load() override;

  private:
    int kenttia() const;
    QString m_tiedosto;
};
