// The company list: every folder of the data root is a company. From it the user opens a
// company, creates a new one, compacts or rebuilds a database, deletes a company and
// reaches the program-wide settings windows.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <QVector>

#include <functional>

namespace Aloitus {

// Windows of other modules that the company list opens; an item whose window is not
// installed is not shown.
struct YritysluettelonIkkunat {
    std::function<void(const QString& tietokanta)> varmuuskopioiYritys; // backup window
    std::function<void(const QString& kansio)> palautaVarmuuskopio;     // old diskette restore
    std::function<void()> maaritaVarmuus;                               // backup settings
    std::function<void()> maaritaAutoVarmuus;                           // automatic backup settings
    std::function<void()> salasanaAsetus;                               // the password dialog
    std::function<void()> tulostimenKysyminen;                          // printer question settings
    // Copies the layout templates of the data root into a new company's folder.
    std::function<void(const QString& lahde, const QString& kohde)> kopioiLomakesovitukset;
};
YritysluettelonIkkunat& yritysluettelonIkkunat();
// Installs the shell's own windows: the password prompt and dialog, the backup windows.
// The desktop program calls it once after the window backend is in place.
void asennaYritysluettelonIkkunat();

struct Yritysrivi {
    QString nimi;           // "NIMI" of perus.oma, "" when missing
    QString kansio;         // full path of the folder, without a trailing "/"
    bool muunnettu = false; // "TILA" of muunnett.oma is set: listed last
};
// The companies of a data root in the order of the list: the converted ones last, each
// group by name without regard to case (Finnish order), then by folder.
QVector<Yritysrivi> fe_Yritykset(const QString& dataRoot);

// The purchase-ledger sibling's developer routines of the company list, installed by the
// family's tools (they print, which the shell cannot). No menu of this program shows them.
struct Kehitystyokalut {
    std::function<void()> korjaaTiliointirivienSummat;
    std::function<void()> varastotarkistus;
};
Kehitystyokalut& kehitystyokalut();

// Compacts the database into a new file beside it and renames it over the original, so
// the original stays whole until the compacted copy is complete. Refuses with a message
// while another process has the database open. True when compacted.
bool TiivistaTietokanta(const QString& tietokanta);

} // namespace Aloitus

class frmYritykset : public forms::Form {
  public:
    frmYritykset();

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoVarmuuskopioi{&mnuTiedosto, "mnuTiedostoVarmuuskopioi",
                                         "V&armuuskopioi yritys..."};
    forms::Menu mnuTiedostoPalauta{&mnuTiedosto, "mnuTiedostoPalauta",
                                   "&Palauta varmuuskopio USB-muistista tai kansiosta (vanhentunut tapa)..."};
    forms::Menu mnuTiedostoMaaritaVarmuus{&mnuTiedosto, "mnuTiedostoMaaritaVarmuus",
                                          "M&ääritä varmuuskopiointi..."};
    forms::Menu mnuTiedostoMaaritaAutoVarmuus{&mnuTiedosto, "mnuTiedostoMaaritaAutoVarmuus",
                                              "Määr&itä automaattinen varmuuskopiointi..."};
    forms::Menu mnuTiedostoSep1{&mnuTiedosto, "mnuTiedostoSep1", "-"};
    forms::Menu mnuTiedostoTiivista{&mnuTiedosto, "mnuTiedostoTiivista", "&Korjaa ja tiivistä tietokanta..."};
    forms::Menu mnuTiedostoPelastaTietokanta{&mnuTiedosto, "mnuTiedostoPelastaTietokanta",
                                             "Uudelleenrakenna tietokanta..."};
    forms::Menu mnuTiedostoTuhoaMyrividb{&mnuTiedosto, "mnuTiedostoTuhoaMyrividb", "Tuhoa &myrividb.tmp"};
    forms::Menu mnuTiedostoTuhoaOsrividb{&mnuTiedosto, "mnuTiedostoTuhoaOsrividb", "Tuhoa &osrividb.tmp"};
    forms::Menu mnuTiedostoSep2{&mnuTiedosto, "mnuTiedostoSep2", "-"};
    forms::Menu mnuTiedostoVirheloki{&mnuTiedosto, "mnuTiedostoVirheloki", "&Virhelokin tarkastelu"};
    forms::Menu mnuTiedostoResurssienhallinta{&mnuTiedosto, "mnuTiedostoResurssienhallinta",
                                              "&Resurssienhallinta ..."};
    forms::Menu mnuTiedostoPoistaYritys{&mnuTiedosto, "mnuTiedostoPoistaYritys", "Poista &yritys"};
    forms::Menu mnuTiedostoWindowsHakemisto{&mnuTiedosto, "mnuTiedostoWindowsHakemisto",
                                            "Kerro kotikansio..."};
    forms::Menu mnuTiedostoSep3{&mnuTiedosto, "mnuTiedostoSep3", "-"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuSalasana{this, "mnuSalasana", "S&alasana"};
    forms::Menu mnuSalasanaAseta{&mnuSalasana, "mnuSalasanaAseta", "&Aseta..."};
    forms::Menu mnuMaarita{this, "mnuMaarita", "&Määritä"};
    forms::Menu mnuMaaritaTulostin{&mnuMaarita, "mnuMaaritaTulostin", "Tulostimen kysyminen..."};
    forms::Menu mnuMaaritaNimenKysyminen{&mnuMaarita, "mnuMaaritaNimenKysyminen",
                                         "Aikaleiman työntekijännimen kysyminen..."};
    forms::Menu mnuMaaritaTyontekijanNimi{&mnuMaarita, "mnuMaaritaTyontekijanNimi",
                                          "Aikaleiman työntekijän nimi..."};
    forms::Menu mnuMaaritaLevyasema{&mnuMaarita, "mnuMaaritaLevyasema", "Käyttäjäkohtainen levyasema..."};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuOhjeOhjekirja{&mnuOhje, "mnuOhjeOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivut{&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"};
    forms::Menu mnuOhjePaivita{&mnuOhje, "mnuOhjePaivita", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeSep{&mnuOhje, "mnuOhjeSep", "-"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    forms::Panel3D SSPanel1{this, "SSPanel1", {150, 200, 11000, 6000}};
    forms::DBGrid grdYritykset{&SSPanel1, "grdYritykset", {60, 60, 10880, 5880}};
    forms::DataControl dataNaytaYritykset{this, "dataNaytaYritykset", {0, 0, 2000, 345}};
    forms::CommandButton cmdSiirryYritykseen{this, "cmdSiirryYritykseen", {150, 6400, 2200, 420}};
    forms::CommandButton cmdLuoUusiYritys{this, "cmdLuoUusiYritys", {2500, 6400, 2200, 420}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    // The list database of this load ("yrlu0000.tmp" or the first free number); "" when the
    // data root's disk had no room for it and the list is kept in memory.
    const QString& luettelotiedosto() const { return m_luettelo; }
    // Companies shown, in list order.
    const QVector<Aloitus::Yritysrivi>& yritykset() const { return m_yritykset; }
    // Opens the company of the grid's current row ("&Siirry yritykseen").
    void SiirryYritykseen();
    // "&Korjaa ja tiivistä tietokanta...": under product code "XE" a purchase-ledger
    // database is compacted into a new file of the user's choice, under any other code the
    // company database is compacted in place.
    void mnuTiedostoTiivista_Click();
    // The developer routines (kehitystyokalut()); a failure goes to the error logger under
    // this window's name and the routine's.
    void KorjaaTiliointirivienSummat();
    void AjaVarastotarkistus();

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

  private:
    void luoLuettelotietokanta();
    void tiivista();
    void tiivistaOstoreskontra();
    void pelasta();
    QString valitseTietokanta(const QString& otsikko, const QString& suodatin);
    int nykyinenRivi() const;

    QString m_luettelo;
    db::Database m_muistissa; // the list, when no disk had room for its file
    db::Database m_pidetty;   // the list's file, held open while the window shows it
    QVector<Aloitus::Yritysrivi> m_yritykset;
};

// The new-company dialog.
class frmUusiYritys : public forms::Form {
  public:
    frmUusiYritys();

    forms::Label lblNimi{this, "lblNimi", {240, 240, 1800, 255}};
    forms::TextBox txtYrityksenNimi{this, "txtYrityksenNimi", {2100, 200, 4200, 315}};
    forms::Label lblHakemisto{this, "lblHakemisto", {240, 720, 1800, 255}};
    forms::Label lblAppPath{this, "lblAppPath", {2100, 720, 3000, 255}};
    forms::TextBox txtHakemisto{this, "txtHakemisto", {5160, 680, 1140, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {3000, 1300, 1500, 420}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4800, 1300, 1500, 420}};

    // True when the folder text is not empty after trimming and holds only 0-9, A-Z, a-z.
    bool HakemistoOK();
    // The folder proposed for a company name: its ASCII letters in lower case, at most 5.
    static QString ehdotettuHakemisto(const QString& nimi);

  protected:
    void Form_Load() override;

  private:
    void ok();
};
