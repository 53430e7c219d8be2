// "Tulosta eräajona": which stored documents a batch print takes, by an order-number range
// or by a condition on the header table built from the field, operator and joiner lists.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmEraAjoRajaus : public forms::Form {
  public:
    frmEraAjoRajaus();

    forms::Frame Frame1{this, "Frame1", {120, 120, 7335, 4935}};
    forms::OptionButton optRajausNumerolla{&Frame1, "optRajausNumerolla", {240, 360, 3615, 255}};
    forms::Label Label11{&Frame1, "Label11", {480, 720, 2175, 255}};
    forms::TextBox txtEkaLsno{&Frame1, "txtEkaLsno", {2760, 690, 1215, 315}};
    forms::Label Label12{&Frame1, "Label12", {480, 1110, 2175, 255}};
    forms::TextBox txtVikaLsno{&Frame1, "txtVikaLsno", {2760, 1080, 1215, 315}};
    forms::OptionButton optRajausSQL{&Frame1, "optRajausSQL", {240, 1560, 3615, 255}};
    forms::Label lblVihje{&Frame1, "lblVihje", {480, 1860, 6615, 675}};
    forms::Label lblRajaus{&Frame1, "lblRajaus", {480, 2610, 735, 255}};
    forms::TextBox txtSQL{&Frame1, "txtSQL", {1260, 2580, 5835, 555}};
    forms::Label lblKentta{&Frame1, "lblKentta", {480, 3240, 2295, 255}};
    forms::ListBox lstKentta{&Frame1, "lstKentta", {480, 3480, 2295, 1260}};
    forms::Label lblOperaattori{&Frame1, "lblOperaattori", {2880, 3240, 1935, 255}};
    forms::ListBox lstOperaattori{&Frame1, "lstOperaattori", {2880, 3480, 1935, 1260}};
    forms::Label lblConcat{&Frame1, "lblConcat", {4920, 3240, 2175, 255}};
    forms::ListBox lstConcat{&Frame1, "lstConcat", {4920, 3480, 2175, 1260}};
    forms::CommandButton cmdOK{this, "cmdOK", {7680, 240, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7680, 720, 1335, 375}};

    // Writes the dialog's state to the state file of the work stage.
    void tallennakentat();
    // sqleramy.oma in the sales stage, else sqleraos.oma (company folder).
    static QString tilatiedosto();

  protected:
    void Form_Load() override;

  private:
    void lisaaEhtoon(forms::ListBox& lista);
    bool m_lataus = false;
};
