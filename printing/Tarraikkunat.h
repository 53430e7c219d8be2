// The label-sheet windows: "hintalaput" prints price or address labels from any record set
// a register view or the SQL window hands over, "frmTarratMyyntitilaus" labels for the rows
// of the open sales order with data from the row and its product. Both describe a sheet in
// millimetres, five text lines with their fonts and formats, and an optional barcode.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "registers/KoRsTulosta.h"

// What the two windows share; the twins add their quantity frame and where a line's value
// comes from.
class Tarraikkuna : public forms::Form {
  public:
    explicit Tarraikkuna(const QString& nimi);

    forms::Frame fraArkki{this, "fraArkki", {120, 120, 3720, 3900}};
    forms::ControlArray<forms::Label> lblArkki{&fraArkki, "lblArkki", 8};
    forms::TextBox txtRinnan{&fraArkki, "txtRinnan", {2640, 300, 900, 315}};
    forms::TextBox txtAlekkain{&fraArkki, "txtAlekkain", {2640, 740, 900, 315}};
    forms::TextBox txtTarranKorkeus{&fraArkki, "txtTarranKorkeus", {2640, 1180, 900, 315}};
    forms::TextBox txtTarranLeveys{&fraArkki, "txtTarranLeveys", {2640, 1620, 900, 315}};
    forms::TextBox txtTulostusalueenKorkeus{&fraArkki, "txtTulostusalueenKorkeus", {2640, 2060, 900, 315}};
    forms::TextBox txtTulostusAlueenLeveys{&fraArkki, "txtTulostusAlueenLeveys", {2640, 2500, 900, 315}};
    forms::TextBox txtYlaReuna{&fraArkki, "txtYlaReuna", {2640, 2940, 900, 315}};
    forms::TextBox txtVasenReunus{&fraArkki, "txtVasenReunus", {2640, 3380, 900, 315}};

    forms::Frame fraRivit{this, "fraRivit", {3960, 120, 8280, 2760}};
    forms::Label lblTietoOts{&fraRivit, "lblTietoOts", {480, 270, 2400, 255}};
    forms::Label lblMuotoOts{&fraRivit, "lblMuotoOts", {2940, 270, 1560, 255}};
    forms::Label lblKokoOts{&fraRivit, "lblKokoOts", {4560, 270, 540, 255}};
    forms::Label lblBoldOts{&fraRivit, "lblBoldOts", {5160, 270, 540, 255}};
    forms::Label lblItalicOts{&fraRivit, "lblItalicOts", {5700, 270, 600, 255}};
    forms::Label lblFonttiOts{&fraRivit, "lblFonttiOts", {6300, 270, 1200, 255}};
    forms::ControlArray<forms::Label> lblRivi{&fraRivit, "lblRivi", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::ComboBox> cboRivi{&fraRivit, "cboRivi", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::ComboBox> cboMuoto{&fraRivit, "cboMuoto", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::TextBox> txtFontSize{&fraRivit, "txtFontSize", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::CheckBox> optBold{&fraRivit, "optBold", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::CheckBox> chkFontItalic{&fraRivit, "chkFontItalic", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::ComboBox> cboFontName{&fraRivit, "cboFontName", {1, 2, 3, 4, 5}};
    forms::ControlArray<forms::CommandButton> cmdValitse{&fraRivit, "cmdValitse", {1, 2, 3, 4, 5}};

    forms::Frame fraViivakoodi{this, "fraViivakoodi", {3960, 3000, 8280, 1020}};
    forms::ComboBox cboViivakoodiinTieto{&fraViivakoodi, "cboViivakoodiinTieto", {120, 540, 2760, 315}};
    forms::ComboBox cboViivaKoodi{&fraViivakoodi, "cboViivaKoodi", {2940, 540, 1560, 315}};
    forms::Label lblViivakoodinKorkeus{&fraViivakoodi, "lblViivakoodinKorkeus", {4620, 270, 2520, 255}};
    forms::TextBox txtViivakoodinKorkeus{&fraViivakoodi, "txtViivakoodinKorkeus", {4620, 540, 900, 315}};
    forms::Label lblViivakoodiOts{&fraViivakoodi, "lblViivakoodiOts", {120, 270, 2760, 255}};

    forms::Frame fraKirjoitin{this, "fraKirjoitin", {8400, 4140, 3840, 1500}};
    forms::Label lblTppx{&fraKirjoitin, "lblTppx", {120, 270, 3600, 255}};
    forms::Label lblTppy{&fraKirjoitin, "lblTppy", {120, 555, 3600, 255}};
    forms::Label lblDpi{&fraKirjoitin, "lblDpi", {120, 840, 3600, 255}};
    forms::Label lblDot{&fraKirjoitin, "lblDot", {120, 1125, 3600, 255}};

    forms::Frame fraHuom{this, "fraHuom", {120, 4140, 3720, 1500}};
    forms::Label lblHuom{&fraHuom, "lblHuom", {120, 270, 3480, 1140}};

    forms::Label lblAlaOhje{this, "lblAlaOhje", {120, 5760, 12120, 255}};
    forms::ControlArray<forms::CommandButton> cmdTulosta{this, "cmdTulosta", 2};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {8040, 6120, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {10905, 6120, 1335, 375}};
    forms::CommandButton cmdAlustaFormi{this, "cmdAlustaFormi", {0, 0, 0, 0}};
    forms::Label lblAction{this, "lblAction", {0, 0, 0, 0}};
    forms::DataControl dat{this, "dat", {0, 0, 0, 0}};
    forms::CommonDialog dlgFontti{this, "dlgFontti"};

    // The set-up run by a change of lblAction: printer facts, lists, saved settings.
    void AlustaFormi();
    void AsetaKirjoitin();
    static void AsetaCboIndex(forms::ComboBox& cbo);
    void ValitseFonttiHintalappuun(int rivi);
    void Tallennaformi();
    // Index 0 prints, 1 prints a test sheet.
    void cmdTulosta_Click(int index);

  protected:
    // The field names the line and barcode lists offer, in order.
    virtual QStringList kentat() = 0;
    virtual QString oletustiedosto() const = 0;
    virtual QString asetustiedosto() const = 0;
    virtual bool ean13Kaytossa() const = 0;
    virtual int muotoja() const = 0;
    // Quantity and the value of a list item for the print.
    virtual void maaritaTulostus(KoRsTulosta::TarraArkki& arkki) = 0;
    // The text of list item i of the current record.
    virtual QString kentanArvo(db::Recordset& rs, int i) = 0;
};

class hintalaput : public Tarraikkuna {
  public:
    hintalaput();

    forms::Frame fraMaara{this, "fraMaara", {3960, 4140, 4320, 1500}};
    forms::OptionButton optSamaa{&fraMaara, "optSamaa", {120, 300, 2880, 315}};
    forms::TextBox txtArkkia{&fraMaara, "txtArkkia", {3060, 300, 600, 315}};
    forms::Label lblArkkia{&fraMaara, "lblArkkia", {3720, 330, 540, 255}};
    forms::OptionButton optKutakin{&fraMaara, "optKutakin", {120, 780, 2880, 315}};
    forms::TextBox txtTarraa{&fraMaara, "txtTarraa", {3060, 780, 600, 315}};
    forms::Label lblTarraa{&fraMaara, "lblTarraa", {3720, 810, 540, 255}};

  protected:
    QStringList kentat() override;
    QString oletustiedosto() const override;
    QString asetustiedosto() const override;
    bool ean13Kaytossa() const override { return true; }
    int muotoja() const override { return 6; }
    void maaritaTulostus(KoRsTulosta::TarraArkki& arkki) override;
    QString kentanArvo(db::Recordset& rs, int i) override;
};

class frmTarratMyyntitilaus : public Tarraikkuna {
  public:
    frmTarratMyyntitilaus();

    forms::Frame fraMaara{this, "fraMaara", {3960, 4140, 4320, 1500}};
    forms::OptionButton optRivinMaara{&fraMaara, "optRivinMaara", {120, 300, 4080, 315}};
    forms::OptionButton optVakioMaara{&fraMaara, "optVakioMaara", {120, 780, 2280, 315}};
    forms::TextBox txtVakioMaara{&fraMaara, "txtVakioMaara", {2460, 780, 600, 315}};
    forms::Label lblVakioMaara{&fraMaara, "lblVakioMaara", {3120, 810, 1080, 255}};

    // The labels of a row in the row-quantity mode: its Määrä rounded up, at least one (an
    // empty or zero quantity gives one label).
    static int tarrojaRiville(const QVariant& maara);

  protected:
    QStringList kentat() override;
    QString oletustiedosto() const override;
    QString asetustiedosto() const override;
    bool ean13Kaytossa() const override { return false; }
    int muotoja() const override { return 4; }
    void maaritaTulostus(KoRsTulosta::TarraArkki& arkki) override;
    QString kentanArvo(db::Recordset& rs, int i) override;

  private:
    int m_rivikenttia = 0;
    QStringList m_tuotekentat;
    QString m_tuote;             // product number of the cached product record
    QList<QString> m_tuotearvot; // its field texts; empty when not in the register
};

namespace Tarrat {
// Hooks the label windows into the registers' "Tarrat arkille" and the sales window's
// "Ta&rrat...".
void asenna();
// "Ta&rrat..." of the sales window: the working rows into frmTarratMyyntitilaus, shown modally.
void TarratMyyntitilaukselle();
} // namespace Tarrat
