// The register's row view: the whole register table in one editable grid over the shared
// register recordset, with the register's menus (files, editing, printouts, subsets,
// stages). An emptied number cell is stored as Null, "." or "," copies the cell above, an
// account number is tested, a new row of a numbered table gets the next free number, and
// Shift-click selects a range of rows.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "registers/KortistonValikot.h"

namespace KoGlobaalit {
// A mouse press on the row view's grid was made with Shift held: the next row change
// fills a range selection. True only between that press and the end of the fill.
extern bool gVaihtoPohjassa;
// A range selection is being filled; selection changes then keep the anchor.
extern bool gAluevalintaKaynnissa;
} // namespace KoGlobaalit

class frmRivitila : public forms::Form {
  public:
    frmRivitila();

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoAvaa{&mnuTiedosto, "mnuTiedostoAvaa", "&Avaa kortisto..."};
    forms::Menu mnuTiedostoYhdista{&mnuTiedosto, "mnuTiedostoYhdista", "&Yhdistä kortisto..."};
    forms::Menu mnuTiedostoYhdistaDOS{&mnuTiedosto, "mnuTiedostoYhdistaDOS", "Yhdistä &DOS-kortisto..."};
    forms::Menu mnuTiedostoYhdistaCsv{&mnuTiedosto, "mnuTiedostoYhdistaCsv", "Yhdistä &csv-tiedosto..."};
    forms::Menu mnuTiedostoTallennaCsv{&mnuTiedosto, "mnuTiedostoTallennaCsv", "Tall&enna csv-tiedosto..."};
    forms::Menu mnuTiedostoSep1{&mnuTiedosto, "mnuTiedostoSep1", "-"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    // Register commands of the product family, never shown here.
    forms::Menu mnuTiedostoUusi{&mnuTiedosto, "mnuTiedostoUusi", "&Uusi kortisto..."};
    forms::Menu mnuTiedostoTallennaDOS{&mnuTiedosto, "mnuTiedostoTallennaDOS", "&Tallenna DOS-kortistoksi..."};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuMuokkaaKopioi{&mnuMuokkaa, "mnuMuokkaaKopioi", "&Kopioi leikepöydälle"};
    forms::Menu mnuMuokkaaLiita{&mnuMuokkaa, "mnuMuokkaaLiita", "&Liitä leikepöydältä"};
    forms::Menu mnuMuokkaaEtsi{&mnuMuokkaa, "mnuMuokkaaEtsi", "&Etsi"};
    forms::Menu mnuMuokkaaKorvaa{&mnuMuokkaa, "mnuMuokkaaKorvaa", "&Korvaa..."};
    forms::Menu mnuMuokkaaKorvaaEnter{&mnuMuokkaa, "mnuMuokkaaKorvaaEnter", "Ko&rvaa enter ja sarkain tyhjällä..."};
    forms::Menu mnuMuokkaaMuutaTietoa{&mnuMuokkaa, "mnuMuokkaaMuutaTietoa", "&Muuta tietoa..."};
    forms::Menu mnuMuokkaaLisaaEteen{&mnuMuokkaa, "mnuMuokkaaLisaaEteen", "Lisää e&teen"};
    forms::Menu mnuMuokkaaPoista{&mnuMuokkaa, "mnuMuokkaaPoista", "&Poista"};
    // The permanent sort that rewrites the register table.
    forms::Menu mnuMuokkaaJarjestaPysyvasti{&mnuMuokkaa, "mnuMuokkaaJarjestaPysyvasti", "&Järjestä..."};
    // The product family's temporary sort, never shown here.
    forms::Menu mnuMuokkaaJarjesta{&mnuMuokkaa, "mnuMuokkaaJarjesta", "Järjestä &väliaikaisesti..."};
    forms::Menu mnuMuokkaaNaytaSarat{&mnuMuokkaa, "mnuMuokkaaNaytaSarat", "&Näytä kaikki sarat"};
    forms::Menu mnuTulosta{this, "mnuTulosta", "T&ulosta"};
    forms::Menu mnuTarratArkille{&mnuTulosta, "mnuTarratArkille", "tarrat &arkille"};
    forms::Menu mnuTulostaVarastotilanne{&mnuTulosta, "mnuTulostaVarastotilanne",
                                         "&Tuotteen varastotilanne ruudulle..."};
    forms::Menu mnuOmatuloste{this, "mnuOmatuloste", "Om&atuloste"};
    forms::ControlArray<forms::Menu> mnuOmatulosteTuloste{&mnuOmatuloste, "mnuOmatulosteTuloste", 10};
    forms::Menu mnuOsakortisto{this, "mnuOsakortisto", "&Osakortisto"};
    forms::Menu mnuOsakortistoValitse{&mnuOsakortisto, "mnuOsakortistoValitse", "&Valitse joukko..."};
    forms::Menu mnuOsakortistoValitseSQL{&mnuOsakortisto, "mnuOsakortistoValitseSQL", "&Valitse joukko (SQL)..."};
    KortistonValikot valikot{this, QStringLiteral("frmRivitila")};

    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 3000, 345}};
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 0, 6000, 4000}};
    forms::TDBGrid grdRivitila{&SSPanel1, "grdRivitila", {0, 0, 6000, 4000}};

    // Writes a value into a cell of the current row as if typed there, so that the row
    // view's own cell checks run, and stores the row (the auxiliary windows' double click).
    void kirjoitaSoluun(int sarake, const QString& arvo);
    // The euro calculator of the product family (bound to no menu).
    void Eurolaskin();
    // The anchor of a range selection (the data control's bookmark at the last selection
    // change).
    QVariant ankkuri() const { return m_ankkuri; }

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

  private:
    void asetaOtsikot();
    QString leveystiedosto() const;
    void grdRivitila_BeforeColUpdate(int sarake, int& peru);
    void grdRivitila_AfterInsert();
    void grdRivitila_SelChange();
    void grdRivitila_RowColChange();
    void grdRivitila_MouseDown(int painike, int vaihto);
    void datKortisto_Reposition();
    void mnuMuokkaaEtsi_Click();
    void kytkeMuidenValikot();
    void mnuIkkunaLista();

    QVariant m_ankkuri;
};
