// The Edit-menu tools of the order windows that work on the product rows as a whole:
// insert an empty row before the current one, delete the current row or the rows without
// a unit price, copy the rows to the clipboard and paste rows or names from it, and the
// rows handed over by other windows (the stock window's sell button) added as if typed;
// the sales window's sort dialog and the purchase window's picker that takes the rows of a
// stored sales order as the base of a purchase order.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "registers/Tilausikkunat.h"

#include <QString>
#include <QVector>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Rivityokalut {

// Installs the menu commands and the window's row hand-over (liitos.lisaaTuoterivit).
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

// The rows of a stored sales order as purchase rows: a product row by its trimmed number and
// quantity, any other row by its name alone; in the database's order.
QVector<Tilausikkunat::Tulorivi> myyntitilauksenRivit(const QString& tunniste);

} // namespace Rivityokalut

// "Järjestä myyntitilausrivit": the working rows of the sales window sorted by one column.
class frmJarjMyTiRivi : public forms::Form {
  public:
    frmJarjMyTiRivi();
    forms::Label Label1{this, "Label1", {120, 120, 3900, 255}};
    forms::ComboBox lstKentat{this, "lstKentat", {120, 420, 3900, 315}};
    forms::Frame fraSuunta{this, "fraSuunta", {120, 900, 3900, 900}};
    forms::OptionButton optNouseva{&fraSuunta, "optNouseva", {120, 240, 3600, 255}};
    forms::OptionButton optLaskeva{&fraSuunta, "optLaskeva", {120, 540, 3600, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {1380, 1980, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2820, 1980, 1200, 375}};

    // Sorts the rows in one transaction and shows them again; the totals stay.
    void cmdOK_Click();

  protected:
    void Form_Load() override;
};

// "Ostotilauksen pohjaksi myyntitilauksen rivit": the sales orders listed, the chosen one's
// rows added to the purchase window as if typed.
class frmPohjaksiMyTiRivit : public forms::Form {
  public:
    frmPohjaksiMyTiRivit();
    forms::DataControl datMyyntitilaukset{this, "datMyyntitilaukset", {120, 4560, 2400, 345}};
    forms::TDBGrid grdMyyntitilaukset{this, "grdMyyntitilaukset", {120, 120, 11400, 3900}};
    forms::Frame fraJarjestys{this, "fraJarjestys", {120, 4080, 3600, 900}};
    forms::OptionButton optTilausnumeron{&fraJarjestys, "optTilausnumeron", {120, 240, 3300, 255}};
    forms::OptionButton optToimituspaivan{&fraJarjestys, "optToimituspaivan", {120, 540, 3300, 255}};
    forms::CommandButton cmdEtsi{this, "cmdEtsi", {3840, 4200, 1500, 375}};
    forms::CommandButton cmdAvaaMyyntitilaus{this, "cmdAvaaMyyntitilaus", {5460, 4200, 2100, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {7680, 4200, 1500, 375}};

    void cmdAvaaMyyntitilaus_Click();
    // Opens the chosen sales order in the sales window as the base of a new sales order, as
    // the sales order list's "A&vaa pohjaksi" does. No control of this window raises it.
    void cmdAvaaMyyntitilausPohjaksi_Click();

  protected:
    void Form_Load() override;

  private:
    void lue(bool tilausnumeronMukaan);
};
