// Lists of stored documents in the order windows: the choosers that open a sales document,
// purchase document or delivery note for editing or as the base of a new one, the dialogs
// that delete one, and the File-menu commands that fill and show them.
#pragma once
#include "orders/windows/Asiakirjalajit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

#include <QString>

#include <utility>
#include <vector>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Asiakirjalistat {

// The lists the menus made, kept until the next menu replaces them.
extern db::Recordset gAvattavatMyTi;
extern db::Recordset gAvattavatOsTi;
extern QString gAvattavaTila; // "myyntitilaus", "tarjous", "lähetetty myyntitilaus" or empty
extern db::Recordset gPoistettavatMyTi;
extern db::Recordset gPoistettavatOsTi;

// The sales list in the confirmed-delivery-date order (undated last) or by identifier,
// newest first; limited to one Tila when it is given.
QString myyntilistanKysely(const QString& tila, bool tilausnumeronMukaan);

// ---- Open menus (each asks about unsaved changes first with the saver given) ---------------
void mnuTiedostoAvaaMyyntipuolenTapahtuma_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuTiedostoAvaaTarjous_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuTiedostoAvaaMyyntitilaus_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuTiedostoAvaaLahetettyMyyntitilaus_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuTiedostoAvaaLahete_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuTiedostoAvaaOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuAvaaTarjouspyynto_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuAvaaOstoslista_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuAvaaOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);
void mnuAvaaSaapunutOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);
// "&Avaa...": the menu that matches the window's kind.
void cmdAvaa_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t);
void cmdAvaa_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t);

// ---- Delete menus ----------------------------------------------------------------------------
void mnuTiedostoPoista_Click(frmMyyntitilaus& w);
void mnuTiedostoPoistaLahete_Click(frmMyyntitilaus& w);
void mnuTiedostoPoista_Click(frmOstotilaus& w);

// ---- List helpers shared with the other sales-order lists -------------------------------------
// The list query on the company database, read-only.
db::Recordset listanKysely(const QString& sql);
// A list dialog's set-up: size, a read-only snapshot data control and the grid's columns
// (caption, field; no field: the caption is the field).
void listaIkkunaksi(forms::Form& f, forms::DataControl& data, forms::TDBGrid& grid,
                    const std::vector<std::pair<const char*, const char*>>& lista);
// The list into the data control at its first row, prices hidden by the role.
void sidoListaan(forms::Form& f, forms::DataControl& data, const db::Recordset& rs);
// The search dialog over the list ("mytiavaa"); the list follows the row found.
void etsiListasta(forms::DataControl& data, const QString& kohde);
// The sort choice kept in myavjarj.oma: true for the order-number order.
bool listaNumeronMukaan();
// The sales order chosen in a list opened in the sales window: for correction keeping its
// number (sailyta), else as the base of a new order. The list's state is kept in
// myavjarj.oma and the list closed first. Failures: (5001 / 5002, the list's name, rutiini).
void avaaMyyntitilausListasta(forms::Form& lista, forms::DataControl& data, bool sailyta, const QString& rutiini);

} // namespace Asiakirjalistat

// ---- Choosers ----------------------------------------------------------------------------------
class frmVanhatMyyntitilaukset : public forms::Form {
  public:
    frmVanhatMyyntitilaukset();
    forms::DataControl datMyyntitilaukset{this, "datMyyntitilaukset", {120, 4560, 2400, 345}};
    forms::TDBGrid grdMyyntitilaukset{this, "grdMyyntitilaukset", {120, 120, 11400, 3900}};
    forms::Frame fraJarjestys{this, "fraJarjestys", {120, 4080, 3600, 900}};
    forms::OptionButton optTilausnumeron{&fraJarjestys, "optTilausnumeron", {120, 240, 3300, 255}};
    forms::OptionButton optToimituspaivan{&fraJarjestys, "optToimituspaivan", {120, 540, 3300, 255}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {3840, 4200, 1500, 375}};
    forms::CommandButton cmdAvaaMyyntitilaus{this, "cmdAvaaMyyntitilaus", {5460, 4200, 2100, 375}};
    forms::CommandButton cmdAvaaMyyntitilausPohjaksi{this, "cmdAvaaMyyntitilausPohjaksi", {7680, 4200, 2100, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {9900, 4200, 1500, 375}};

  protected:
    void Form_Load() override;

  private:
    void lue(bool tilausnumeronMukaan);
    void avaa(bool sailyta);
};

class frmVanhatOstotilaukset : public forms::Form {
  public:
    frmVanhatOstotilaukset();
    forms::DataControl datOstotilaukset{this, "datOstotilaukset", {120, 4560, 2400, 345}};
    forms::TDBGrid grdOstotilaukset{this, "grdOstotilaukset", {120, 120, 9600, 3900}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {120, 4200, 1500, 375}};
    forms::CommandButton cmdAvaaOstotilaus{this, "cmdAvaaOstotilaus", {1740, 4200, 2100, 375}};
    forms::CommandButton cmdAvaaOstotilausPohjaksi{this, "cmdAvaaOstotilausPohjaksi", {3960, 4200, 2100, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {6180, 4200, 1500, 375}};

  protected:
    void Form_Load() override;

  private:
    void avaa(bool sailyta);
};

class frmVanhatLahetteet : public forms::Form {
  public:
    frmVanhatLahetteet();
    forms::DataControl datLahetteet{this, "datLahetteet", {120, 4560, 2400, 345}};
    forms::TDBGrid grdLahetteet{this, "grdLahetteet", {120, 120, 9600, 3900}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {120, 4200, 1500, 375}};
    forms::CommandButton cmdAvaaLahete{this, "cmdAvaaLahete", {1740, 4200, 2100, 375}};
    forms::CommandButton cmdAvaaLahetePohjaksi{this, "cmdAvaaLahetePohjaksi", {3960, 4200, 2100, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {6180, 4200, 1500, 375}};

  protected:
    void Form_Load() override;

  private:
    void avaa(bool sailyta);
};

// ---- Delete dialogs ----------------------------------------------------------------------------
class frmPoistaMyyntitilaus : public forms::Form {
  public:
    frmPoistaMyyntitilaus();
    forms::DataControl datMyyntitilaukset{this, "datMyyntitilaukset", {120, 4560, 2400, 345}};
    forms::TDBGrid grdMyyntitilaukset{this, "grdMyyntitilaukset", {120, 120, 9600, 3900}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {120, 4200, 1500, 375}};
    forms::CommandButton cmdPoistaMyyntitilaus{this, "cmdPoistaMyyntitilaus", {1740, 4200, 3000, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4860, 4200, 1500, 375}};

  protected:
    void Form_Load() override;
};

class frmPoistaOstotilaus : public forms::Form {
  public:
    frmPoistaOstotilaus();
    forms::DataControl datOstotilaukset{this, "datOstotilaukset", {120, 4560, 2400, 345}};
    forms::TDBGrid grdOstotilaukset{this, "grdOstotilaukset", {120, 120, 9600, 3900}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {120, 4200, 1500, 375}};
    forms::CommandButton cmdPoistaOstotilaus{this, "cmdPoistaOstotilaus", {1740, 4200, 3000, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4860, 4200, 1500, 375}};

  protected:
    void Form_Load() override;
};

class frmPoistaLahete : public forms::Form {
  public:
    frmPoistaLahete();
    forms::DataControl datLahetteet{this, "datLahetteet", {120, 4560, 2400, 345}};
    forms::TDBGrid grdLahetteet{this, "grdLahetteet", {120, 120, 9600, 3900}};
    forms::CommandButton cmdPoistaLahete{this, "cmdPoistaLahete", {120, 4200, 3000, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3240, 4200, 1500, 375}};

  protected:
    void Form_Load() override;
};
