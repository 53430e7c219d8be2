// The subset dialogs of a register: frmRajaus builds the condition from a field, an
// operator and a value; frmRajausSQL runs one of ten stored free conditions, assembled
// from field names, operators and connectives put into the condition boxes.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmRajaus : public forms::Form {
  public:
    frmRajaus();

    forms::Label lblKentta{this, "lblKentta", {120, 120, 2520, 255}};
    forms::ComboBox lstKentta{this, "lstKentta", {120, 375, 2520, 315}};
    forms::Label lblOperaattori{this, "lblOperaattori", {2760, 120, 1200, 255}};
    forms::ComboBox lstOperaattori{this, "lstOperaattori", {2760, 375, 1200, 315}};
    forms::Label lblEhto{this, "lblEhto", {4080, 120, 2760, 255}};
    forms::TextBox txtEhto{this, "txtEhto", {4080, 375, 2760, 315}};
    forms::Label lblEsim{this, "lblEsim", {120, 840, 6720, 255}};
    forms::Label lblVinkki{this, "lblVinkki", {120, 1140, 6720, 255}};
    forms::Label lblTahti{this, "lblTahti", {120, 1400, 6720, 255}};
    forms::Label lblKysymys{this, "lblKysymys", {120, 1660, 6720, 255}};
    forms::Label lblEsimerkki{this, "lblEsimerkki", {120, 1920, 6720, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 2340, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5460, 2340, 1335, 375}};

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void cmdOK_Click();
};

class frmRajausSQL : public forms::Form {
  public:
    frmRajausSQL();

    forms::Label lblOhje{this, "lblOhje", {120, 60, 9600, 435}};
    forms::ControlArray<forms::Label> lblRajaus{this, "lblRajaus", 10};
    forms::ControlArray<forms::TextBox> txtSQL{this, "txtSQL", 10};
    forms::ControlArray<forms::CommandButton> cmdOK{this, "cmdOK", 10};
    forms::Label lblKentta{this, "lblKentta", {7440, 540, 2280, 255}};
    forms::ListBox lstKentta{this, "lstKentta", {7440, 780, 2280, 1800}};
    forms::Label lblOperaattori{this, "lblOperaattori", {7440, 2640, 2280, 255}};
    forms::ListBox lstOperaattori{this, "lstOperaattori", {7440, 2880, 2280, 1140}};
    forms::Label lblConcat{this, "lblConcat", {7440, 4080, 2280, 255}};
    forms::ListBox lstConcat{this, "lstConcat", {7440, 4320, 2280, 1020}};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {6000, 5520, 1560, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7800, 5520, 1560, 375}};

    // Writes the dialog's state (the ten conditions and the list choices).
    void tallennakentat();
    // Dropping a list on condition box i: its chosen entry goes into the box, after a
    // blank when the box already holds text.
    void pudota(forms::ListBox& lista, int laatikko);

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void cmdOK_Click(int index);
    // The condition box last focused: a double click on a list entry drops it there.
    int m_kohde = 0;
};
