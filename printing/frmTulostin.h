// The printing dialogs: the printer choice of the print start, the printer question of the
// company list, the font elements and the logos of the layout files.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

// "Valitse tulostin": the installed printers and the copy count; Tulosta! makes the
// chosen printer current for this print without changing the system's default.
class frmTulostin : public forms::Form {
  public:
    frmTulostin();

    forms::Label lblOhje{this, "lblOhje", {240, 180, 6360, 255}};
    forms::ComboBox lst{this, "lst", {240, 540, 6360, 315}};
    forms::Label lblKpl{this, "lblKpl", {240, 1035, 1695, 255}};
    forms::ComboBox txtKpl{this, "txtKpl", {2040, 990, 975, 315}};
    forms::CommandButton cmdOminaisuudet{this, "cmdOminaisuudet", {240, 1440, 6360, 855}};
    forms::CommandButton cmdOK{this, "cmdOK", {3360, 2460, 1515, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5085, 2460, 1515, 375}};
    forms::CommonDialog dlgTulostin{this, "dlgTulostin"};

  protected:
    void Form_Load() override;

  private:
    void valitseNykyinen();
    void tulosta();
    void ominaisuudet();
};

// "Tulostimen kysyminen": whether every paper printout asks for the printer.
class frmTulostimenKysyminen : public forms::Form {
  public:
    frmTulostimenKysyminen();

    forms::CheckBox chkKysyTulostin{this, "chkKysyTulostin", {240, 240, 6720, 495}};
    forms::CommandButton cmdOK{this, "cmdOK", {4080, 960, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5625, 960, 1335, 375}};

  protected:
    void Form_Load() override;
};

// "Fontin määrittäminen": font elements 0..7 of fontit.oma.
class frmFontit : public forms::Form {
  public:
    frmFontit();

    forms::Label lblSelitys{this, "lblSelitys", {240, 120, 8400, 855}};
    forms::Label lblNimiOts{this, "lblNimiOts", {3000, 1080, 2655, 255}};
    forms::Label lblKokoOts{this, "lblKokoOts", {5760, 1080, 735, 255}};
    forms::ControlArray<forms::Label> lblRivi{this, "lblRivi", 8};
    forms::ControlArray<forms::CommandButton> cmdValitse{this, "cmdValitse", 8};
    forms::ControlArray<forms::TextBox> txtFontName{this, "txtFontName", 8};
    forms::ControlArray<forms::TextBox> txtFontSize{this, "txtFontSize", 8};
    forms::ControlArray<forms::CheckBox> chkFontBold{this, "chkFontBold", 8};
    forms::ControlArray<forms::CheckBox> chkFontItalic{this, "chkFontItalic", 8};
    forms::CommandButton cmdOK{this, "cmdOK", {5700, 5160, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7200, 5160, 1335, 375}};
    forms::CommonDialog dlgFontti{this, "dlgFontti"};

    // The platform's font dialog for row n, seeded from the row; a cancel keeps the row.
    void valitsefontti(int n);

  protected:
    void Form_Load() override;
};

// "Logojen määrittely": the pictures @LOGO1 .. @LOGO4 of the layouts and their sizes.
class frmLogo : public forms::Form {
  public:
    frmLogo();

    forms::Label lblMuuttujaOts{this, "lblMuuttujaOts", {240, 120, 1095, 255}};
    forms::Label lblLeveysOts{this, "lblLeveysOts", {7080, 120, 1095, 255}};
    forms::Label lblKorkeusOts{this, "lblKorkeusOts", {8280, 120, 1095, 255}};
    forms::ControlArray<forms::Label> lblMuuttuja{this, "lblMuuttuja", 4};
    forms::ControlArray<forms::TextBox> txtLogo{this, "txtLogo", 4};
    forms::ControlArray<forms::CommandButton> cmdValitse{this, "cmdValitse", 4};
    forms::ControlArray<forms::PictureBox> picLogo{this, "picLogo", 4};
    forms::ControlArray<forms::TextBox> txtLeveys{this, "txtLeveys", 4};
    forms::ControlArray<forms::TextBox> txtKorkeus{this, "txtKorkeus", 4};
    forms::Label lblKoko{this, "lblKoko", {240, 4020, 9135, 495}};
    forms::Label lblKaytto{this, "lblKaytto", {240, 4560, 9135, 255}};
    forms::PictureBox pictLogo{this, "pictLogo", {0, 0, 0, 0}};
    forms::CommandButton cmdOK{this, "cmdOK", {6480, 5040, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {8040, 5040, 1335, 375}};
    forms::CommonDialog dlgLogo{this, "dlgLogo"};

  protected:
    void Form_Load() override;

  private:
    void piirraEsikatselu(int i);
    void valitse(int i);
    void tallenna();
};

namespace tulostus {
// A font line of a printing dialog: name, size as typed, bold and italic.
struct Fonttirivi {
    QString nimi;
    QString koko;
    bool lihava = false;
    bool kursiivi = false;
};
// The platform's font dialog seeded from the line; OK writes the choice back into it and
// gives true, Cancel keeps it. Other failures go to the error logger (4048, the window's
// name, "ValitseFontti").
bool kysyFontti(forms::CommonDialog& dialogi, Fonttirivi& rivi, const QString& ikkuna);
// The picture message of the logo dialog.
QString kuvaEiKelpaaViesti();
} // namespace tulostus
