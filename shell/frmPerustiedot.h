// The basic-settings dialog of a company: every user-editable value of perus.oma on four
// tabs, the bank accounts kept in step between domestic form, IBAN and BIC, and the VAT
// rates of perusalv.oma edited live in a grid.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>
#include <array>

namespace Perusasetukset {

// Set when a settings dialog was left with Peruuta (the classic gPeruttu).
extern bool gPeruttu;

// The five paper-bin items of both bin lists.
QStringList fe_Lokerot();
// The bin item a stored value selects: "" the "7 - oletus" item, otherwise the last item
// that begins with the value, the first item when none does.
int fe_LokeronIndeksi(const QStringList& lokerot, const QString& arvo);
// What is stored for a bin item: its leading number as a plain integer.
QString fe_LokeronArvo(const QString& kohta);
// What is stored for the cent-rounding box: its text when it reads as a number other
// than 0, else "e".
QString fe_PenninpyoristysArvo(const QString& teksti);
// The first VAT rate that occurs more than once in AlvTilit of the file, as text; "" when
// none does or the file has no such table.
QString fe_KahdestiEsiintyvaVerokanta(const QString& perusalvPolku);
// The letters of a reference-number pattern with what each stands for, in columns.
QString fe_ViitekaavanVinkki();

} // namespace Perusasetukset

class frmPerustiedot : public forms::Form {
  public:
    frmPerustiedot();

    // Shows the dialog modally for the open company (the main window's menu item).
    static void avaa();

    forms::TabControl SSTab1{this, "SSTab1", {120, 120, 9480, 6720}, 4};

    // ---- Yrityksen tiedot
    forms::Label lblNimi{SSTab1.page(0), "lblNimi", {240, 525, 2040, 255}};
    forms::TextBox txtNimi{SSTab1.page(0), "txtNimi", {2280, 480, 5400, 300}};
    forms::Label lblOsoite{SSTab1.page(0), "lblOsoite", {240, 915, 2040, 255}};
    forms::TextBox txtOsoite{SSTab1.page(0), "txtOsoite", {2280, 870, 5400, 300}};
    forms::Label lblPaikka{SSTab1.page(0), "lblPaikka", {240, 1305, 2040, 255}};
    forms::TextBox txtPaikka{SSTab1.page(0), "txtPaikka", {2280, 1260, 5400, 300}};
    forms::Label lblPuh1{SSTab1.page(0), "lblPuh1", {240, 1695, 2040, 255}};
    forms::TextBox txtPuh1{SSTab1.page(0), "txtPuh1", {2280, 1650, 2700, 300}};
    forms::Label lblPuh2{SSTab1.page(0), "lblPuh2", {240, 2085, 2040, 255}};
    forms::TextBox txtPuh2{SSTab1.page(0), "txtPuh2", {2280, 2040, 2700, 300}};
    forms::Label lblSuomalainen{SSTab1.page(0), "lblSuomalainen", {2280, 2580, 2100, 255}};
    forms::Label lblIBAN{SSTab1.page(0), "lblIBAN", {4980, 2580, 2880, 255}};
    forms::Label lblBIC{SSTab1.page(0), "lblBIC", {7920, 2580, 1320, 255}};
    forms::Label lblPankki1{SSTab1.page(0), "lblPankki1", {240, 2895, 2040, 255}};
    forms::TextBox txtPankki1{SSTab1.page(0), "txtPankki1", {2280, 2850, 2100, 300}};
    forms::CommandButton cmdTilimuunto1{SSTab1.page(0), "cmdTilimuunto1", {4440, 2850, 480, 300}};
    forms::TextBox txtIBAN1{SSTab1.page(0), "txtIBAN1", {4980, 2850, 2880, 300}};
    forms::TextBox txtBIC1{SSTab1.page(0), "txtBIC1", {7920, 2850, 1320, 300}};
    forms::Label lblPankki2{SSTab1.page(0), "lblPankki2", {240, 3285, 2040, 255}};
    forms::TextBox txtPankki2{SSTab1.page(0), "txtPankki2", {2280, 3240, 2100, 300}};
    forms::CommandButton cmdTilimuunto2{SSTab1.page(0), "cmdTilimuunto2", {4440, 3240, 480, 300}};
    forms::TextBox txtIBAN2{SSTab1.page(0), "txtIBAN2", {4980, 3240, 2880, 300}};
    forms::TextBox txtBIC2{SSTab1.page(0), "txtBIC2", {7920, 3240, 1320, 300}};
    forms::Label lblPankki3{SSTab1.page(0), "lblPankki3", {240, 3675, 2040, 255}};
    forms::TextBox txtPankki3{SSTab1.page(0), "txtPankki3", {2280, 3630, 2100, 300}};
    forms::CommandButton cmdTilimuunto3{SSTab1.page(0), "cmdTilimuunto3", {4440, 3630, 480, 300}};
    forms::TextBox txtIBAN3{SSTab1.page(0), "txtIBAN3", {4980, 3630, 2880, 300}};
    forms::TextBox txtBIC3{SSTab1.page(0), "txtBIC3", {7920, 3630, 1320, 300}};
    forms::Label lblPankki4{SSTab1.page(0), "lblPankki4", {240, 4065, 2040, 255}};
    forms::TextBox txtPankki4{SSTab1.page(0), "txtPankki4", {2280, 4020, 2100, 300}};
    forms::CommandButton cmdTilimuunto4{SSTab1.page(0), "cmdTilimuunto4", {4440, 4020, 480, 300}};
    forms::TextBox txtIBAN4{SSTab1.page(0), "txtIBAN4", {4980, 4020, 2880, 300}};
    forms::TextBox txtBIC4{SSTab1.page(0), "txtBIC4", {7920, 4020, 1320, 300}};
    forms::Label lblALVrek{SSTab1.page(0), "lblALVrek", {240, 4665, 2040, 255}};
    forms::TextBox txtALVrek{SSTab1.page(0), "txtALVrek", {2280, 4620, 2700, 300}};
    forms::Label lblLYtunnus{SSTab1.page(0), "lblLYtunnus", {240, 5055, 2040, 255}};
    forms::TextBox txtLYtunnus{SSTab1.page(0), "txtLYtunnus", {2280, 5010, 2700, 300}};

    // ---- Tiedostot ja tulostus
    forms::Label lblMyyntitilaussovitus{SSTab1.page(1), "lblMyyntitilaussovitus", {240, 525, 2640, 255}};
    forms::TextBox txtMyyntitilaussovitus{SSTab1.page(1), "txtMyyntitilaussovitus", {2880, 480, 4080, 300}};
    forms::CommandButton cmdValitseMyTiLomSov{SSTab1.page(1), "cmdValitseMyTiLomSov", {7020, 480, 1080, 300}};
    forms::CommandButton cmdMuokkaaMyTiLomSov{SSTab1.page(1), "cmdMuokkaaMyTiLomSov", {8160, 480, 1080, 300}};
    forms::Label lblOstotilaussovitus{SSTab1.page(1), "lblOstotilaussovitus", {240, 870, 2640, 255}};
    forms::TextBox txtOstotilaussovitus{SSTab1.page(1), "txtOstotilaussovitus", {2880, 825, 4080, 300}};
    forms::CommandButton cmdValitseOsTiLomSov{SSTab1.page(1), "cmdValitseOsTiLomSov", {7020, 825, 1080, 300}};
    forms::CommandButton cmdMuokkaaOsTiLomSov{SSTab1.page(1), "cmdMuokkaaOsTiLomSov", {8160, 825, 1080, 300}};
    forms::Label lblLahetesovitus{SSTab1.page(1), "lblLahetesovitus", {240, 1215, 2640, 255}};
    forms::TextBox txtLahetesovitus{SSTab1.page(1), "txtLahetesovitus", {2880, 1170, 4080, 300}};
    forms::CommandButton cmdValitseLahSov{SSTab1.page(1), "cmdValitseLahSov", {7020, 1170, 1080, 300}};
    forms::CommandButton cmdMuokkaaLahSov{SSTab1.page(1), "cmdMuokkaaLahSov", {8160, 1170, 1080, 300}};
    forms::Label lblKateiskuittisovitus{SSTab1.page(1), "lblKateiskuittisovitus", {240, 1560, 2640, 255}};
    forms::TextBox txtKateiskuittisovitus{SSTab1.page(1), "txtKateiskuittisovitus", {2880, 1515, 4080, 300}};
    forms::CommandButton cmdValitseKuiSov{SSTab1.page(1), "cmdValitseKuiSov", {7020, 1515, 1080, 300}};
    forms::CommandButton cmdMuokkaaKuiSov{SSTab1.page(1), "cmdMuokkaaKuiSov", {8160, 1515, 1080, 300}};
    forms::Label lblOsoitekorttisovitus{SSTab1.page(1), "lblOsoitekorttisovitus", {240, 1905, 2640, 255}};
    forms::TextBox txtOsoitekorttisovitus{SSTab1.page(1), "txtOsoitekorttisovitus", {2880, 1860, 4080, 300}};
    forms::CommandButton cmdValitseOsoiteSov{SSTab1.page(1), "cmdValitseOsoiteSov", {7020, 1860, 1080, 300}};
    forms::CommandButton cmdMuokkaaOsoiteSov{SSTab1.page(1), "cmdMuokkaaOsoiteSov", {8160, 1860, 1080, 300}};
    // Left column: copies, header texts, paper bins.
    forms::Label lblMyyntitilausKpl{SSTab1.page(1), "lblMyyntitilausKpl", {240, 2445, 1800, 255}};
    forms::TextBox txtMyyntitilausKpl{SSTab1.page(1), "txtMyyntitilausKpl", {2040, 2400, 600, 300}};
    forms::Label lblOstotilausKpl{SSTab1.page(1), "lblOstotilausKpl", {240, 2790, 1800, 255}};
    forms::TextBox txtOstotilausKpl{SSTab1.page(1), "txtOstotilausKpl", {2040, 2745, 600, 300}};
    forms::Label lblLaheteKpl{SSTab1.page(1), "lblLaheteKpl", {240, 3135, 1800, 255}};
    forms::TextBox txtLaheteKpl{SSTab1.page(1), "txtLaheteKpl", {2040, 3090, 600, 300}};
    forms::Label lblYlaosanTeksti1{SSTab1.page(1), "lblYlaosanTeksti1", {240, 3480, 1800, 255}};
    forms::TextBox txtYlaosanTeksti1{SSTab1.page(1), "txtYlaosanTeksti1", {2040, 3435, 2520, 300}};
    forms::Label lblYlaosanTeksti2{SSTab1.page(1), "lblYlaosanTeksti2", {240, 3825, 1800, 255}};
    forms::TextBox txtYlaosanTeksti2{SSTab1.page(1), "txtYlaosanTeksti2", {2040, 3780, 2520, 300}};
    forms::Label lblLaskuLokerosta{SSTab1.page(1), "lblLaskuLokerosta", {240, 4515, 1800, 255}};
    forms::ComboBox lstLaskuLokerosta{SSTab1.page(1), "lstLaskuLokerosta", {2040, 4470, 1800, 315}};
    forms::Label lblKopiotLokerosta{SSTab1.page(1), "lblKopiotLokerosta", {240, 4905, 1800, 255}};
    forms::ComboBox lstKopiotLokerosta{SSTab1.page(1), "lstKopiotLokerosta", {2040, 4860, 1800, 315}};
    // Right column: document titles and print texts.
    forms::Label lblMyyntitilausteksti{SSTab1.page(1), "lblMyyntitilausteksti", {4800, 2445, 2160, 255}};
    forms::TextBox txtMyyntitilausteksti{SSTab1.page(1), "txtMyyntitilausteksti", {6960, 2400, 2280, 300}};
    forms::Label lblOstotilausteksti{SSTab1.page(1), "lblOstotilausteksti", {4800, 2790, 2160, 255}};
    forms::TextBox txtOstotilausteksti{SSTab1.page(1), "txtOstotilausteksti", {6960, 2745, 2280, 300}};
    forms::Label lblTarjousteksti{SSTab1.page(1), "lblTarjousteksti", {4800, 3135, 2160, 255}};
    forms::TextBox txtTarjousteksti{SSTab1.page(1), "txtTarjousteksti", {6960, 3090, 2280, 300}};
    forms::Label lblOstoslistateksti{SSTab1.page(1), "lblOstoslistateksti", {4800, 3480, 2160, 255}};
    forms::TextBox txtOstoslistateksti{SSTab1.page(1), "txtOstoslistateksti", {6960, 3435, 2280, 300}};
    forms::Label lblTarjouspyyntoteksti{SSTab1.page(1), "lblTarjouspyyntoteksti", {4800, 3825, 2160, 255}};
    forms::TextBox txtTarjouspyyntoteksti{SSTab1.page(1), "txtTarjouspyyntoteksti", {6960, 3780, 2280, 300}};
    forms::Label lblLaheteteksti{SSTab1.page(1), "lblLaheteteksti", {4800, 4170, 2160, 255}};
    forms::TextBox txtLaheteteksti{SSTab1.page(1), "txtLaheteteksti", {6960, 4125, 2280, 300}};
    forms::Label lblALVteksti{SSTab1.page(1), "lblALVteksti", {4800, 4515, 2160, 255}};
    forms::TextBox txtALVteksti{SSTab1.page(1), "txtALVteksti", {6960, 4470, 2280, 300}};
    forms::Label lblValisummaTeksti{SSTab1.page(1), "lblValisummaTeksti", {4800, 4860, 2160, 255}};
    forms::TextBox txtValisummaTeksti{SSTab1.page(1), "txtValisummaTeksti", {6960, 4815, 2280, 300}};
    forms::Label lblAlennusTeksti{SSTab1.page(1), "lblAlennusTeksti", {4800, 5205, 2160, 255}};
    forms::TextBox txtAlennusTeksti{SSTab1.page(1), "txtAlennusTeksti", {6960, 5160, 2280, 300}};
    forms::Label lblAlennettuTeksti{SSTab1.page(1), "lblAlennettuTeksti", {4800, 5550, 2160, 255}};
    forms::TextBox txtAlennettuTeksti{SSTab1.page(1), "txtAlennettuTeksti", {6960, 5505, 2280, 300}};
    forms::Label lblPyoristysTeksti{SSTab1.page(1), "lblPyoristysTeksti", {4800, 5895, 2160, 255}};
    forms::TextBox txtPyoristysTeksti{SSTab1.page(1), "txtPyoristysTeksti", {6960, 5850, 2280, 300}};
    forms::Label lblLoppusummaTeksti{SSTab1.page(1), "lblLoppusummaTeksti", {4800, 6240, 2160, 255}};
    forms::TextBox txtLoppusummaTeksti{SSTab1.page(1), "txtLoppusummaTeksti", {6960, 6195, 2280, 300}};

    // ---- Syöttötoiminnot
    forms::Frame fraHinnoittelutapa{SSTab1.page(2), "fraHinnoittelutapa", {240, 480, 3360, 735}};
    forms::OptionButton optNetto{&fraHinnoittelutapa, "optNetto", {240, 330, 1200, 255}};
    forms::OptionButton optBrutto{&fraHinnoittelutapa, "optBrutto", {1680, 330, 1200, 255}};
    forms::Label lblHuomautusaika{SSTab1.page(2), "lblHuomautusaika", {240, 1485, 2280, 255}};
    forms::TextBox txtHuomautusaika{SSTab1.page(2), "txtHuomautusaika", {2520, 1440, 1080, 300}};
    forms::Label lblViivekorko{SSTab1.page(2), "lblViivekorko", {240, 1875, 2280, 255}};
    forms::TextBox txtViivekorko{SSTab1.page(2), "txtViivekorko", {2520, 1830, 1080, 300}};
    forms::Label lblPenninpyoristys{SSTab1.page(2), "lblPenninpyoristys", {240, 2265, 2280, 255}};
    forms::TextBox txtPenninpyoristys{SSTab1.page(2), "txtPenninpyoristys", {2520, 2220, 1080, 300}};
    forms::Label lblPyoristysVinkki{SSTab1.page(2), "lblPyoristysVinkki", {3720, 2265, 5520, 255}};
    forms::Label lblOletusALVkoodi{SSTab1.page(2), "lblOletusALVkoodi", {240, 2655, 2280, 255}};
    forms::TextBox txtOletusALVkoodi{SSTab1.page(2), "txtOletusALVkoodi", {2520, 2610, 1080, 300}};
    forms::Label lblOletusyksikkokoodi{SSTab1.page(2), "lblOletusyksikkokoodi", {240, 3045, 2280, 255}};
    forms::TextBox txtOletusyksikkokoodi{SSTab1.page(2), "txtOletusyksikkokoodi", {2520, 3000, 1080, 300}};
    forms::Frame fraViitteemmeJaa{SSTab1.page(2), "fraViitteemmeJaa", {240, 3600, 4560, 735}};
    forms::OptionButton optViitteemmeJaaEi{&fraViitteemmeJaa, "optViitteemmeJaaEi", {240, 330, 1200, 255}};
    forms::OptionButton optViitteemmeJaaKylla{
        &fraViitteemmeJaa, "optViitteemmeJaaKylla", {1680, 330, 1200, 255}};
    forms::Frame fraToimitusJaa{SSTab1.page(2), "fraToimitusJaa", {240, 4500, 4560, 735}};
    forms::OptionButton optToimitusJaaEi{&fraToimitusJaa, "optToimitusJaaEi", {240, 330, 1200, 255}};
    forms::OptionButton optToimitusJaaKylla{&fraToimitusJaa, "optToimitusJaaKylla", {1680, 330, 1200, 255}};
    // The reference-number pattern and the hint to its letters, shown while the field has
    // the focus.
    forms::Label lblViitenumeronMuodostus{SSTab1.page(2), "lblViitenumeronMuodostus", {240, 5445, 2280, 255}};
    forms::TextBox txtViitenumeronMuodostus{
        SSTab1.page(2), "txtViitenumeronMuodostus", {2520, 5400, 2280, 300}};
    forms::Label lblVinkki{SSTab1.page(2), "lblVinkki", {240, 5820, 9000, 540}};

    // ---- ALV
    forms::DataControl datAlvTilit{SSTab1.page(3), "datAlvTilit", {240, 6120, 4200, 345}};
    // The grid's caption drawn as a label: the desktop grid shows no caption bar.
    forms::Label lblAlvTilit{SSTab1.page(3), "lblAlvTilit", {240, 480, 4560, 255}};
    forms::DBGrid grdAlvTilit{SSTab1.page(3), "grdAlvTilit", {240, 780, 4560, 5220}};
    forms::Label lblAlvVinkki{SSTab1.page(3), "lblAlvVinkki", {5040, 780, 4200, 3600}};

    forms::CommandButton cmdOK{this, "cmdOK", {7080, 6960, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {8400, 6960, 1200, 375}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    // Binds the VAT tab to AlvTilit of the company's perusalv.oma.
    void AlustaAlvKannat();

    void cmdOK_Click();
    void cmdPeruuta_Click();
    // Puts the letters of the reference-number pattern into the hint label and shows it.
    void NaytaVinkki();
    void txtViitenumeronMuodostus_GotFocus();
    void txtViitenumeronMuodostus_LostFocus();

  protected:
    void Form_Load() override;

  private:
    struct Tili {
        forms::TextBox* pankki;
        forms::TextBox* iban;
        forms::TextBox* bic;
    };
    std::array<Tili, 4> tilit() const;
    void leveydet();
    void pankkiPoistui(int n);
    void ibanMuuttui(int n);
    void tilimuunto(int n);
    // Stops OK and Peruuta while a rate occurs twice: true when it showed the message.
    bool verokantaKahdesti();
    QString m_vinkki;
};
