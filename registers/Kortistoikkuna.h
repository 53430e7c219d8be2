// The frame shared by the customer, product and supplier windows that stand beside the
// order windows: one editable grid over a whole register table, go-to-field list, find,
// the menus and the grid rules (new-row numbers and defaults, duplicate checks, "." copy,
// emptied numbers as Null, decimal key, delete question). Each window adds its data
// control and grid and tells the frame which register it shows.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Kortistoikkunat {

// What these windows call above the registers (the order calculation and the order
// windows). The layers above install them at start-up; an unset hook does nothing.
struct Liitokset {
    // Refresh of the customer window before its find (Syotto::UudistaAsiakkaatIkkuna).
    std::function<void()> uudistaAsiakkaatIkkuna;
    // The recommended arrangement of the stage's windows (Myyntitilaus::IkkunatSuositusasetelmaan).
    std::function<void()> ikkunatSuositusasetelmaan;
};
Liitokset& liitokset();

// Options of "numtark.oma" in the company folder: a value "0" switches a duplicate check
// off; any other value, a missing key and a missing file leave it on.
bool numerotarkistusPaalla(const QString& valinta);

// The caption of a register column: a field whose name ends in "mk" (compared in lower
// case) shows as its name without those letters followed by the currency word.
QString sarakkeenOtsikko(const QString& kentta, const QString& rahayksikko);

// A field that holds money (a price, a sum in marks or euros): the row views show it with
// two decimals, as the card view does.
bool onRahakentta(const QString& kentta);

// The find criterion over every field: "'' & [field] LIKE '*text*'" joined by " OR ",
// with every apostrophe of the text doubled.
QString etsintaehto(const QStringList& kentat, const QString& teksti);

// The product window's go-to-field list for the role of this run: every field for the main
// user and a viewer, the purchase prices left out for a seller, every price and sales
// figure left out for a warehouse worker.
QStringList tuotekentatRoolille(const QStringList& kentat);

// The new-row defaults of a product: the VAT code of OLETUSALVKOODI (trailing "%" signs
// dropped, read as a number; Null when the setting is empty) and the unit of
// OLETUSYKSIKKÖKOODI.
QVariant oletusAlvKoodi();
QString oletusYksikko();

} // namespace Kortistoikkunat

// The frame of the three register windows. Not a window of its own: frmAsiakas, frmTuote
// and frmToimittaja derive from it.
class Kortistoikkuna : public forms::Form {
  public:
    enum class Laji { Asiakas, Tuote, Toimittaja };

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuMuokkaaLisaaEteen{&mnuMuokkaa, "mnuMuokkaaLisaaEteen", "Lisää e&teen"};
    forms::Menu mnuMuokkaaJarjesta{&mnuMuokkaa, "mnuMuokkaaJarjesta", "&Järjestä..."};
    forms::Menu mnuMuokkaaNaytaKaikkiSarat{&mnuMuokkaa, "mnuMuokkaaNaytaKaikkiSarat", "&Näytä kaikki sarat"};
    // Only the product window shows this menu.
    forms::Menu mnuNayta{this, "mnuNayta", "&Näytä"};
    forms::Menu mnuTuotteenVarastotilanne{&mnuNayta, "mnuTuotteenVarastotilanne",
                                          "&Tuotteen varastotilanne..."};
    forms::Menu mnuVarastotilanneIlmanOstohintoja{&mnuNayta, "mnuVarastotilanneIlmanOstohintoja",
                                                  "Tuotteen varastotilanne &ilman ostohintoja..."};
    forms::Menu mnuTuotteenValokuva{&mnuNayta, "mnuTuotteenValokuva", "Tuotteen valokuva"};
    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto",
                                              "To&imittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    forms::Menu mnuTyovaihePikakortisto{&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuTyovaihePikakortisto, "mnuPikakortistoTasta",
                                     "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta",
                                         "&Valitusta tietokannasta..."};
    forms::Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    forms::Menu mnuYritysVaihdaYritys{&mnuYritys, "mnuYritysVaihdaYritys", "Vaihda &yritys"};
    forms::Menu mnuIkkuna{this, "mnuIkkuna", "&Ikkuna"};
    forms::Menu mnuIkkunaVainLaskunSyotto{&mnuIkkuna, "mnuIkkunaVainLaskunSyotto", "Vain laskun &syöttö"};
    forms::Menu mnuIkkunaSyottoJaKortistot{&mnuIkkuna, "mnuIkkunaSyottoJaKortistot", "Syöttö ja &kortistot"};
    forms::Menu mnuIkkunaLimittain{&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"};
    forms::Menu mnuIkkunaVierekkain{&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"};
    forms::Menu mnuIkkunaJarjesta{&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"};
    forms::Menu mnuIkkunaTallennaPaikat{&mnuIkkuna, "mnuIkkunaTallennaPaikat", "Tallenna ikkunoiden paikat"};
    forms::Menu mnuIkkunaLuePaikat{&mnuIkkuna, "mnuIkkunaLuePaikat", "Lue ikkunoiden paikat"};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuOhjeOhjekirja{&mnuOhje, "mnuOhjeOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivut{&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"};
    forms::Menu mnuOhjePaivita{&mnuOhje, "mnuOhjePaivita", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    forms::Label lblKelaaKentta{this, "lblKelaaKentta", {60, 90, 1300, 255}};
    forms::ComboBox lstKelaaKentta{this, "lstKelaaKentta", {1380, 45, 2000, 315}};
    forms::TextBox txtEtsi{this, "txtEtsi", {3480, 45, 1600, 315}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {5160, 30, 900, 345}};
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 450, 9000, 4000}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    Laji laji() const { return m_laji; }
    // The register table the window shows ("Asiakkaat", "Tuotteet" or the supplier table).
    QString taulu() const;
    // The column-width and window-place files of the window in the current stage ("" none).
    QString leveystiedosto() const;
    QString paikkatiedosto() const;
    // The window's data control and grid.
    forms::DataControl& data() const { return *m_dat; }
    forms::TDBGrid& grid() const { return *m_grd; }

    // Binds the data control to the register table of gdbkvx again, moves it to the last
    // and first row and rebuilds the grid's columns with their captions.
    void sidoTietokantaan();
    // Reads the column widths and visibility from the window's width file.
    void lueSaraleveydet();
    // The go-to-field list, as Load fills it.
    void taytaKelaaKentta();
    // The handlers, callable by code as the user's actions call them.
    void etsi();          // cmdEtsi
    void lisaaEteen();    // Muokkaa|Lisää eteen
    void kelaaKenttaan(); // lstKelaaKentta Click

  protected:
    Kortistoikkuna(const QString& nimi, Laji laji);
    // Each window calls this from its constructor with its own controls.
    void kytke(forms::DataControl& dat, forms::TDBGrid& grd);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // What differs per window; the defaults do nothing.
    virtual void lataaOmat() {}          // the window's own steps of Load
    virtual void uusiRivi();             // AfterInsert
    virtual void riviVaihtui() = 0;      // Reposition: the caption
    virtual void kaksoisnapsautus() = 0; // grid DblClick
    // Go to field: the column index of the chosen item of lstKelaaKentta.
    virtual int kelattavaSarake() const { return lstKelaaKentta.ListIndex(); }
    // New-row defaults of an inserted row (Lisää eteen), the row being edited.
    virtual void tyhjanRivinOletukset(db::Recordset& rs);

    // Customer and supplier: an empty Numero gets the next free number; otherwise the
    // duplicate check offers the next free number for each older row with that number.
    void numeroUudelleRiville(const QString& valinta, const QString& kysymysAlku);
    // Field names of the register in table order.
    QStringList kentat() const;
    // Runs a menu's action under the error logger with the window's name as module.
    void suojaa(int koodi, const QString& rutiini, const std::function<void()>& toiminto);
    void vaihdaTyovaihe(const QString& koodi, int koodiNumero, const QString& rutiini);

  private:
    void sidoValikot();
    void sidoRuudukko();
    void sarakePaivittyy(int sarake, int& cancel);
    void nappainAlas(int& keyCode, int shift);
    void vaihdaYritys();

    Laji m_laji;
    forms::DataControl* m_dat = nullptr;
    forms::TDBGrid* m_grd = nullptr;
    bool m_erotinLahetetty = false; // the decimal separator was sent by the key handler
    int m_nykyinenSarake = 0;
};
