// The SQL report window: forty stored query slots, a query's questions and answers, the
// run against the company database and its result in a grid with column sums, and the
// outputs of the result (paper, clipboard, CSV, spreadsheet, own printouts, own forms, label
// sheets, schema dump).
// Statistics hand their finished query to it.
#pragma once
#include "platform/db/Database.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <functional>

class frmSQLtilasto : public forms::Form {
  public:
    frmSQLtilasto();

    // Opening the window (modal; returns when it closes). Query menu "Luo kyselyitä...":
    // maintenance mode on slot 0. Query menu entry n (1..40): runs slot n − 1 for the end
    // user first.
    static void LuoKyselyita();
    static void AjaValikosta(int valikonNumero);
    // The caller's query (a statistic): name, questions, answers and SQL filled in, answers
    // kept, the list hidden, run at once without asking. Returns when the window closes.
    struct Luovutus {
        QString otsikko;
        QString kysymykset[3];
        QString vastaukset[3];
        QString kysely;
    };
    static void NaytaTilasto(const Luovutus& l);

    // Menus.
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTallennaCsv{&mnuTiedosto, "mnuTallennaCsv", "Tallenna &CSV tiedostoksi"};
    forms::Menu mnuVieExceliin{&mnuTiedosto, "mnuVieExceliin", "Vie Exceliin"};
    forms::Menu mnuPoistu{&mnuTiedosto, "mnuPoistu", "&Poistu"};
    forms::Menu mnuTulosta{this, "mnuTulosta", "T&ulosta"};
    forms::Menu mnuPikalistaus{&mnuTulosta, "mnuPikalistaus", "&Pikalistaus tulostimelle"};
    forms::ControlArray<forms::Menu> mnuLista{&mnuPikalistaus, "mnuLista", 8};
    forms::Menu mnuOmatulosteet{&mnuTulosta, "mnuOmatulosteet", "&Omatuloste"};
    forms::ControlArray<forms::Menu> mnuOmaTuloste{&mnuOmatulosteet, "mnuOmaTuloste", {1}};
    forms::Menu mnuArkkitarrat{&mnuTulosta, "mnuArkkitarrat", "&Arkkitarrat"};
    forms::Menu mnuOmalomakkeet{&mnuTulosta, "mnuOmalomakkeet", "Oma&lomakkeet"};
    forms::ControlArray<forms::Menu> mnuOmaLomakeSQL1{&mnuOmalomakkeet, "mnuOmaLomakeSQL1", {1}};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuKopioi{&mnuMuokkaa, "mnuKopioi", "&Kopioi leikepöydälle"};
    forms::Menu mnuKopioiSummat{&mnuMuokkaa, "mnuKopioiSummat", "Kopioi leikepöydälle laskien &Loppusummat"};
    forms::Menu mnuSarakesummat{&mnuMuokkaa, "mnuSarakesummat", "Laske sarakkeiden &summat yhteen"};
    forms::Menu mnuAvaaSarat{&mnuMuokkaa, "mnuAvaaSarat", "&Avaa kaikki sarat"};
    forms::Menu mnuAsetukset{this, "mnuAsetukset", "&Asetukset"};
    forms::Menu mnuMaarita{&mnuAsetukset, "mnuMaarita", "&Määritä tämä kysely"};

    // Value controls in the order of the slot file.
    forms::Label lblFonttiKoko{this, "lblFonttiKoko", {9720, 1560, 2200, 255}};
    forms::ComboBox lstFonttiKoko{this, "lstFonttiKoko", {9720, 1830, 900, 315}};
    forms::Frame fraVastaukset{this, "fraVastaukset", {9720, 2220, 4500, 1140}};
    forms::OptionButton optTallenna{&fraVastaukset, "optTallenna", {120, 240, 4260, 255}};
    forms::OptionButton optSijoita{&fraVastaukset, "optSijoita", {120, 525, 4260, 255}};
    forms::OptionButton optSailyta{&fraVastaukset, "optSailyta", {120, 810, 4260, 255}};
    forms::Label lblOtsikko{this, "lblOtsikko", {6240, 150, 1500, 255}};
    forms::TextBox txtOtsikko{this, "txtOtsikko", {7740, 120, 6480, 315}};
    forms::TextBox txtKysely{this, "txtKysely", {120, 1560, 9480, 2300}};
    forms::ControlArray<forms::Label> lblKysymys{this, "lblKysymys", 3};
    forms::ControlArray<forms::TextBox> txtKysymys{this, "txtKysymys", 3};
    forms::ControlArray<forms::TextBox> txtVastaus{this, "txtVastaus", 3};
    forms::ComboBox cboKysely{this, "cboKysely", {120, 120, 6000, 315}};

    forms::CommandButton cmdSuorita{this, "cmdSuorita", {120, 3960, 1200, 375}};
    forms::CommandButton cmdLue{this, "cmdLue", {1440, 3960, 1400, 375}};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {2960, 3960, 1200, 375}};
    forms::CommandButton cmdKentatMuistioon{this, "cmdKentatMuistioon", {4280, 3960, 1800, 375}};
    forms::CommandButton cmdOheisetMuistioon{this, "cmdOheisetMuistioon", {6200, 3960, 2400, 375}};
    forms::CommandButton cmdPoistu{this, "cmdPoistu", {12900, 3960, 1320, 375}};
    forms::DataControl dat{this, "dat", {8720, 3975, 3000, 345}};
    forms::DBGrid grid{this, "grid", {120, 4920, 14100, 3000}};
    forms::ControlArray<forms::Panel3D> pnlSaranSumma{this, "pnlSaranSumma", 1};
    forms::Label lblAction{this, "lblAction", {0, 0, 100, 100}};
    // Shown while a query runs: that it runs, and the button (Esc too) that stops it.
    forms::Label lblAjossa{this, "lblAjossa", {120, 8580, 6600, 255}};
    forms::CommandButton cmdKeskeyta{this, "cmdKeskeyta", {6840, 8520, 1500, 375}};

    // The selected slot (0..39).
    int slot() const { return cboKysely.ListIndex() < 0 ? 0 : cboKysely.ListIndex(); }
    bool yllapitotilassa() const { return txtKysely.Visible(); }

    // The mailing-list tables of the housing-company program (product code XF), built in the
    // window's database by its load before the data control is bound, so that the user's
    // queries can read them. The family's statistics install the routines at start-up.
    void OsakkaatPostitukseen();
    void AsukkaatPostitukseen();
    void OsakkaatJaAsukkaatPostitukseen();
    struct Postitustaulut {
        std::function<void(const QString& kanta)> osakkaat;
        std::function<void(const QString& kanta)> asukkaat;
        std::function<void(const QString& kanta)> osakkaatJaAsukkaat;
    };
    static Postitustaulut& postitustaulut();

    void TallennaSQLLomake();
    void LueSQLLomake();
    void SQLLoppukayttajatilaan();
    void SQLYllapitotilaan();
    void AlustaFonttiKoko();
    void TallennaSQLSarat();
    void LueSQLSarat();
    void LueOmaLomakeValikot();
    void PaivitaSarakkeidenSummatLuukkuihin();
    void PaivitaSarakkeidenSummaluukkujenSijainti();
    void cmdSuorita_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

  private:
    void cboKysely_Click();
    void lblAction_Change();
    void sovitaGridi();
    void levennaKatkeavatSarakkeet();
    void oletustaulu();
    db::Database kanta();
    void pikalista(int n);
    void omatuloste(int i);
    // A copy of the result standing on the grid's current record (when it has one).
    db::Recordset kopioNykyisella();
    void omalomake(int i);
    void arkkitarrat();
    void vieExceliin();
    void kentatMuistioon();
    // Runs the completed query, showing that it runs; Esc or "Keskeytä" stops it.
    db::Recordset ajaKysely(const QString& sql);

    bool m_ladataan = false;  // the loading guard
    bool m_oletusOdottaa = false; // the default table waits for the window to be shown
    bool m_slotVahti = false; // the slot guard
    bool m_ajossa = false;    // a run is going on: no second one starts inside it
    bool m_kysely = false;    // its query is running
    bool m_keskeytetty = false;
    db::Database m_kanta;
};
