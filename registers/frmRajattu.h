// The subset window "Rajattu osakortisto": a live query of the open register's table over
// the rows that meet a condition, with the register windows' stage, company, window and
// help menus, and the subset's own save, clipboard, printout and label commands.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

class frmRajattu : public forms::Form {
  public:
    frmRajattu();

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoAvaa{&mnuTiedosto, "mnuTiedostoAvaa", "&Avaa kortisto..."};
    forms::Menu mnuTiedostoTallennaOsa{&mnuTiedosto, "mnuTiedostoTallennaOsa", "&Tallenna osakortisto"};
    forms::Menu mnuTiedostoTallennaOsaToiseksi{&mnuTiedostoTallennaOsa, "mnuTiedostoTallennaOsaToiseksi",
                                               "&Toiseksi kortistoksi..."};
    forms::Menu mnuTiedostoTallennaOsaDOS{&mnuTiedostoTallennaOsa, "mnuTiedostoTallennaOsaDOS",
                                          "&DOS-muotoon..."};
    forms::Menu mnuTiedostoViiva{&mnuTiedosto, "mnuTiedostoViiva", "-"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuKopioiLeikepoydalle{&mnuMuokkaa, "mnuKopioiLeikepoydalle", "&Kopioi leikepöydälle"};
    forms::Menu mnuNaytaKaikkiSarat{&mnuMuokkaa, "mnuNaytaKaikkiSarat", "&Näytä kaikki sarat"};
    // Register commands of the product family, never shown here.
    forms::Menu mnuTiedostoUusi{&mnuTiedosto, "mnuTiedostoUusi", "&Uusi kortisto..."};
    forms::Menu mnuLiitaLeikepoydalta{&mnuMuokkaa, "mnuLiitaLeikepoydalta", "&Liitä leikepöydältä"};
    forms::Menu mnuMuokkaaPoista{&mnuMuokkaa, "mnuMuokkaaPoista", "&Poista osakortistosta..."};
    forms::Menu mnuMuokkaaTyhjenna{&mnuMuokkaa, "mnuMuokkaaTyhjenna", "&Tyhjennä osakortisto..."};
    forms::Menu mnuMuokkaaJarjesta{&mnuMuokkaa, "mnuMuokkaaJarjesta", "&Järjestä osakortisto..."};
    forms::Menu mnuTulosta{this, "mnuTulosta", "T&ulosta"};
    forms::Menu mnuMyyjaTarratArkille{&mnuTulosta, "mnuMyyjaTarratArkille", "tarrat &arkille"};
    forms::Menu mnuOmatuloste{this, "mnuOmatuloste", "Om&atuloste"};
    forms::ControlArray<forms::Menu> mnuOmatulosteAk1{&mnuOmatuloste, "mnuOmatulosteAk1", 10};
    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto",
                                              "To&imittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    forms::Menu mnuPikakortisto{&mnuTyovaihe, "mnuPikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuPikakortisto, "mnuPikakortistoTasta", "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuPikakortisto, "mnuPikakortistoValitusta",
                                         "&Valitusta tietokannasta..."};
    forms::Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    forms::Menu mnuYritysVaihdaYritys{&mnuYritys, "mnuYritysVaihdaYritys", "Vaihda &yritys"};
    forms::Menu mnuIkkuna{this, "mnuIkkuna", "&Ikkuna"};
    forms::Menu mnuIkkunaLimittain{&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"};
    forms::Menu mnuIkkunaVierekkain{&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"};
    forms::Menu mnuIkkunaJarjesta{&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuAvaaOhjekirja{&mnuOhje, "mnuAvaaOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivutNetissa{&mnuOhje, "mnuTukisivutNetissa", "Tukisivut &netissä"};
    forms::Menu mnuPaivitaOhjelmaNetista{&mnuOhje, "mnuPaivitaOhjelmaNetista", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeViiva{&mnuOhje, "mnuOhjeViiva", "-"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    forms::DataControl datRajattu{this, "datRajattu", {0, 0, 3000, 345}};
    forms::TDBGrid grdRajattu{this, "grdRajattu", {0, 0, 9000, 4500}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    // Binds the window to the subset query and shows it (loading it first).
    void nayta(const QString& lause);
    // Runs the subset anew under another condition (an ORDER BY at its end orders it) and
    // makes it the subset's condition; the register table keeps every row.
    void rajaa(const QString& ehto);
    // Puts the currency word into the captions of the columns whose field name ends in "mk".
    void asetaRahasarakkeet();
    // Dropping the row panel of an order window, or another register view, on the grid:
    // appends the row view's current record to the subset (the register table).
    void grdRajattu_DragDrop();
    // The product family's procedures bound to no menu: the purchase-ledger stage, the seller
    // register of a quick-register stage, the euro calculator.
    void mnuTyovaiheOstolaskut_Click();
    void AvaaMyyjakortisto();
    void Eurolaskin();

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

  private:
    void tyovaihe(const QString& koodi, int koodiNumero, const QString& rutiini);
    void vaihdaYritys();
};
