// The register commands that the register windows' hidden menus reach: a new empty register
// database, the search result saved as a table of a new database, removing rows from the
// subset and sorting it or the register for a while, re-sorting the search result, and
// showing the search dialog again. asenna() hooks them into the register windows.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace forms {
class DataControl;
}

namespace KoTiedosto {

// After "Suljenko nykyisen kortiston?" (when a register is open) closes the register's
// windows and runs UusiKortisto. Failures: logged (10, "KoTiedosto").
void TiedostoUusi();
// A new register database chosen in the main window's save dialog: an existing file is
// deleted (never one another program has open), the company database's tables are created
// in it and it opens as the register. Failures: logged (15).
void UusiKortisto();
// The rows of the search-result window as a table of a new database: the save dialog, the
// table's name asked (an empty name or one holding "[" or "]" gives "En tallentanut."),
// the table made with the register table's columns and the rows copied in one transaction.
// Failures: logged (6).
void TallennaHakutulosKortistoksi();

} // namespace KoTiedosto

namespace KoMuokkaa {

// Set by the temporary-sort menus: true for the subset window, false for the row view.
extern bool gJarjestetaanRajattu;

// After "Poistan tämän rivin/kortin valittujen joukosta." (OK) leaves the current row out of
// the subset window; the register keeps it. Failures: logged (28, "KoMuokkaa").
void RajatutMuokkaaPoista();
// The subset in the order of the register field at position p. Failures: logged (27).
void RajatutJarjestaKortit(int p, bool nouseva);
// The register reopened in the order of the field at position p and bound to the card and
// row views. Failures: logged (25).
void JarjestaKortit(int p, bool nouseva);
// "[field] ASC" or "[field] DESC".
QString fe_Jarjestys(const QString& kentta, bool nouseva);

} // namespace KoMuokkaa

namespace EuroBasYhteinen {

// The sort window over the fields of the data control's recordset (a name ending " mk"
// shows the currency word), with the current order chosen; the order the user picks
// replaces the record source's ORDER BY (a table name becomes "SELECT * FROM [name]"), or
// re-sorts an assigned recordset. Failures: logged (2049, "euroyht"), a date field missing
// from some rows (3464) with its own message.
void se_aakkostaRs(forms::DataControl& data);
// The record source with its ORDER BY part replaced by the clause (which begins "ORDER BY").
QString fe_JarjestettyLahde(const QString& lahde, const QString& jarjestys);

} // namespace EuroBasYhteinen

namespace KoGlobaalit {
// Unloads the search dialog and shows it again, modally.
void NaytaHaku();
} // namespace KoGlobaalit

namespace Piilokomennot {
// Installs the commands (and the euro calculator) into the register windows' hidden menus.
void asenna();
} // namespace Piilokomennot

// The temporary-sort dialog of the subset window and the row view: a field of the register
// and the direction.
class frmJarjestaValiaikaisesti : public forms::Form {
  public:
    frmJarjestaValiaikaisesti();
    forms::Label lblKentat{this, "lblKentat", {120, 120, 4200, 255}};
    forms::ComboBox lstKentat{this, "lstKentat", {120, 375, 4200, 315}};
    forms::Frame fraSuunta{this, "fraSuunta", {120, 840, 4200, 975}};
    forms::OptionButton optNouseva{&fraSuunta, "optNouseva", {120, 240, 3960, 300}};
    forms::OptionButton optLaskeva{&fraSuunta, "optLaskeva", {120, 570, 3960, 300}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 1980, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2985, 1980, 1335, 375}};

  protected:
    void Form_Load() override;
};

// The sort window of se_aakkostaRs: the shown names in lst, the field names beside them in
// the hidden lst2; OK leaves "ORDER BY [field] ASC|DESC" in the Tag, Cancel an empty Tag.
class frmAakkostaRs : public forms::Form {
  public:
    frmAakkostaRs();
    forms::Label lblKentat{this, "lblKentat", {120, 120, 4200, 255}};
    forms::ListBox lst{this, "lst", {120, 375, 4200, 2400}};
    forms::ListBox lst2{this, "lst2", {4440, 375, 1200, 2400}};
    forms::Frame fraSuunta{this, "fraSuunta", {120, 2880, 4200, 975}};
    forms::OptionButton optNouseva{&fraSuunta, "optNouseva", {120, 240, 3960, 300}};
    forms::OptionButton optLaskeva{&fraSuunta, "optLaskeva", {120, 570, 3960, 300}};
    forms::CommandButton cmdOK{this, "cmdOK", {1560, 4020, 1335, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {2985, 4020, 1335, 375}};
};
