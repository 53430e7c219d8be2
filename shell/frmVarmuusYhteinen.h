// The backup window: a backup on demand of the open company, this database only or every
// company, copied into a folder tree (with a dated sub-folder) or made by a program of the
// user's own; the last choices are kept in varmuusi.oma of the data root.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QString>

namespace Varmuusikkuna {

// The five sub-folder choices, in the order of the window's options.
enum class Alikansio { Suoraan, PP, KK, VVVVKKPP, KKPP };

// The target folder of a copy: P + the sub-folder of the choice + "/" + the data root's
// last folder name (the product code when the data root is shorter than 4 characters)
// + "/" + the company folder's name, the last part left out for every company
// (`yritysKansio` empty).
QString fe_Kohde(const QString& perusPolku, Alikansio valinta, const QString& dataKansio,
                 const QString& yritysKansio, const QDate& paiva);

} // namespace Varmuusikkuna

class frmVarmuusYhteinen : public forms::Form {
  public:
    frmVarmuusYhteinen();

    // Shows the window modally for the company of the database (its folder becomes the
    // company folder's stand-in for the copy); "" means the open company's gdbkvx.
    static void avaa(const QString& tietokanta = {});
    // Lets the exit offer and the company list open this window (Aloitus::varmuusIkkunat).
    static void asennaVarmuusikkuna();

    forms::Frame fraTehdaan{this, "fraTehdaan", {120, 120, 11160, 5700}};
    forms::OptionButton optKopioimallaHakemistoon{
        &fraTehdaan, "optKopioimallaHakemistoon", {240, 300, 3240, 255}};
    forms::TextBox txtVarmuuspuunPolku{&fraTehdaan, "txtVarmuuspuunPolku", {480, 630, 6720, 300}};
    forms::CommandButton cmdSelaaVarmuuspuunPolku{
        &fraTehdaan, "cmdSelaaVarmuuspuunPolku", {7320, 630, 1080, 300}};
    forms::Label lblEsimPolku{&fraTehdaan, "lblEsimPolku", {8520, 675, 2400, 255}};
    forms::Frame fraMita{&fraTehdaan, "fraMita", {480, 1050, 10440, 600}};
    forms::OptionButton optTamaTilikausi{&fraMita, "optTamaTilikausi", {120, 270, 2520, 255}};
    forms::OptionButton optTamaYritys{&fraMita, "optTamaYritys", {2880, 270, 2520, 255}};
    forms::OptionButton optKaikkiYritykset{&fraMita, "optKaikkiYritykset", {5640, 270, 2520, 255}};
    forms::Frame fraMihin{&fraTehdaan, "fraMihin", {480, 1740, 10440, 1800}};
    forms::OptionButton optHakeSuoraan{&fraMihin, "optHakeSuoraan", {120, 270, 3000, 255}};
    forms::Panel3D pnlHakeSuoraan{&fraMihin, "pnlHakeSuoraan", {3180, 255, 7140, 285}};
    forms::OptionButton optHakePP{&fraMihin, "optHakePP", {120, 570, 3000, 255}};
    forms::Panel3D pnlHakePP{&fraMihin, "pnlHakePP", {3180, 555, 7140, 285}};
    forms::OptionButton optHakeKK{&fraMihin, "optHakeKK", {120, 870, 3000, 255}};
    forms::Panel3D pnlHakeKK{&fraMihin, "pnlHakeKK", {3180, 855, 7140, 285}};
    forms::OptionButton optHakeVVVVKKPP{&fraMihin, "optHakeVVVVKKPP", {120, 1170, 3000, 255}};
    forms::Panel3D pnlHakeVVVVKKPP{&fraMihin, "pnlHakeVVVVKKPP", {3180, 1155, 7140, 285}};
    forms::OptionButton optHakeKKPP{&fraMihin, "optHakeKKPP", {120, 1470, 3000, 255}};
    forms::Panel3D pnlHakeKKPP{&fraMihin, "pnlHakeKKPP", {3180, 1455, 7140, 285}};

    forms::OptionButton optSuorittamalla{&fraTehdaan, "optSuorittamalla", {240, 3720, 2160, 255}};
    forms::Label lblOmaMenetelma{&fraTehdaan, "lblOmaMenetelma", {2520, 3720, 6600, 255}};
    forms::Label lblOhjelma{&fraTehdaan, "lblOhjelma", {480, 4095, 2280, 255}};
    forms::TextBox txtOhjelma{&fraTehdaan, "txtOhjelma", {2760, 4050, 4800, 300}};
    forms::CommandButton cmdSelaaOhjelma{&fraTehdaan, "cmdSelaaOhjelma", {7680, 4050, 1080, 300}};
    forms::Label lblArgumentit{&fraTehdaan, "lblArgumentit", {480, 4485, 2280, 255}};
    forms::TextBox txtArgumentit{&fraTehdaan, "txtArgumentit", {2760, 4440, 4800, 300}};
    forms::CommandButton cmdSelaaTiedosto{&fraTehdaan, "cmdSelaaTiedosto", {7680, 4440, 1080, 300}};
    forms::Label lblEsimerkki1{&fraTehdaan, "lblEsimerkki1", {480, 4860, 1200, 225}};
    forms::Label lblEsimerkki1Ohjelma{&fraTehdaan, "lblEsimerkki1Ohjelma", {1680, 4860, 2400, 225}};
    forms::Label lblEsimerkki1Argumentit{&fraTehdaan, "lblEsimerkki1Argumentit", {4080, 4860, 3480, 225}};
    forms::Label lblEsimerkki2{&fraTehdaan, "lblEsimerkki2", {480, 5100, 1200, 225}};
    forms::Label lblEsimerkki2Ohjelma{&fraTehdaan, "lblEsimerkki2Ohjelma", {1680, 5100, 2400, 225}};
    forms::Label lblEsimerkki2Argumentit{&fraTehdaan, "lblEsimerkki2Argumentit", {4080, 5100, 3480, 225}};
    forms::Label lblEsimerkki3{&fraTehdaan, "lblEsimerkki3", {480, 5340, 1200, 225}};
    forms::Label lblEsimerkki3Ohjelma{&fraTehdaan, "lblEsimerkki3Ohjelma", {1680, 5340, 2400, 225}};
    forms::Label lblEsimerkki3Argumentit{&fraTehdaan, "lblEsimerkki3Argumentit", {4080, 5340, 3480, 225}};

    // The diskette method: hidden in this program.
    forms::OptionButton optLevykkeelle{&fraTehdaan, "optLevykkeelle", {240, 3720, 5400, 255}};
    forms::CheckBox chkTallennaPalleKysymatta{
        &fraTehdaan, "chkTallennaPalleKysymatta", {480, 4050, 3600, 255}};
    forms::Label Label1{&fraTehdaan, "Label1", {480, 4380, 8280, 450}};

    forms::CommandButton cmdTeeVarmuuskopio{this, "cmdTeeVarmuuskopio", {120, 5940, 2580, 375}};
    forms::CommandButton cmdTestaa{this, "cmdTestaa", {2940, 5940, 2580, 375}};
    forms::CommandButton cmdPoistu{this, "cmdPoistu", {5760, 5940, 2580, 375}};
    forms::CommandButton cmdResurssienhallinta{this, "cmdResurssienhallinta", {8580, 5940, 2700, 375}};
    forms::CommonDialog fileDialog{this, "fileDialog"};

    // The database the window copies (the classic gdbKysely).
    QString gdbKysely;

    void PaivitaHakePaneelit();
    void AvaaValittu();
    bool SaakoKopioidaEtteiMeneItsensaPaalle();
    void AjaVarmuuskopiointi();
    void AjaKopioimallaHakemistoon();

    void cmdTeeVarmuuskopio_Click();
    void cmdTestaa_Click();
    void cmdPoistu_Click();

  protected:
    void Form_Load() override;

  private:
    QString yrityskansio() const; // the company folder without a trailing "/"
    QString valittuKohde() const;
    void selaa(forms::TextBox& box, bool kansio, const QString& otsikko, const QString& suodatin);
};
