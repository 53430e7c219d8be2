// User roles of the start-up module: which work stages and menus each role may reach,
// which price columns it may see, and the role options of "nakyma.oma". The rules are
// plain functions over the role and the options, so windows only apply their answers.
#pragma once
#include <QString>
#include <QStringList>

namespace forms {
class Form;
class Grid;
}

namespace Aloitus {

enum class Rooli { Paakayttaja, Varastotyontekija, Myyja, Katsoja };

// The role held in the four flags. A run where no flag of an alternative role is set is
// the main user's; a warehouse worker is anyone who is not main user, seller or viewer.
Rooli nykyinenRooli();
// Sets the four flags for the role (exactly one of them true).
void asetaRooli(Rooli rooli);

// ---- Role options ("nakyma.oma") -----------------------------------------------------
// Whether the check box of the password-settings dialog is ticked in the options file of
// the data root, read as the dialog reads it: the last line of the box decides, and "1",
// "True" or "Tosi" ticks it; a missing file or line is not ticked. The file is read at
// every call: an option changes at the next load of each window.
bool fe_Optio(const QString& checkBoxName);

// ---- Work stages --------------------------------------------------------------------
// The stage codes: "my" sales, "os" purchase, "ak" customers, "tk" products, "mk"
// suppliers, "pk" quick register.
//
// Whether the role may open the stage. The main user may open every stage; the seller
// sales only, the others too when the option "Näytä muutkin työvaiheet kuin myynti" is
// ticked; the warehouse worker sales and purchase; the viewer sales and purchase (every
// other stage item is locked in a viewer's windows). An unknown code is refused. Every
// stage launcher and every stage menu asks this.
bool mayOpenStage(Rooli rooli, const QString& stageCode, bool myyjaNaytaJokainenTyovaihe);
// The same for the role of this run, reading the seller's option from "nakyma.oma".
bool SaakoAvataTyovaiheen(const QString& stageCode);
// For the stage launchers: true when the role of this run may open the stage; otherwise
// shows "Tämä työvaihe ei ole käytettävissä tällä salasanalla." and returns false, and
// the launcher leaves everything as it was.
bool VarmistaTyovaihe(const QString& stageCode);
// The stages of the role in the order of the Työvaihe menu.
QStringList sallitutTyovaiheet(Rooli rooli, bool myyjaNaytaJokainenTyovaihe);
// The stage a Työvaihe menu item switches to ("" for a name that is no stage item).
// The quick-register submenu and its two items count as stage "pk".
QString tyovaiheValikosta(const QString& menuName);

// ---- Menus by role -----------------------------------------------------------------
struct ValikonNakyvyys {
    QString valikko;  // menu name
    bool nakyy;       // shown (true) or hidden (false)
};
// The menus whose visibility the role fixes, by name; menus not listed keep theirs.
// Seller: the register, quick-register and purchase stage items follow the option, the
// statistics and stock-value menus are hidden; warehouse worker: the register and
// quick-register stage items, statistics, stock value, "remove zero-price rows" and
// "product rows to clipboard" hidden; main user and viewer: nothing.
QList<ValikonNakyvyys> roolinValikot(Rooli rooli, bool myyjaNaytaJokainenTyovaihe);

// The viewer's lock: whether a window is exempt from it, and whether a menu of a locked
// window stays enabled.
bool katsojanLukitsema(const QString& formName);
bool katsojanSallimaValikko(const QString& menuName);

// ---- Price columns -------------------------------------------------------------------
// Whether a grid column with this caption is hidden from the role (a case-sensitive
// substring test of the caption).
bool piilotetaankoSarake(Rooli rooli, const QString& caption);
// The fields of the product window's grid hidden from the role.
QStringList piilotettavatTuotekentat(Rooli rooli);
// Whether the sales window shows its button "Kirjaa lähetetyksi varastosta": false only
// for a seller whose option "Älä näytä Kirjaa lähetetyksi varastosta -painiketta" is on.
bool saakoNayttaaKirjaaLahetetyksi(Rooli rooli, bool myyjaLahetyskyvyton);

// ---- Applied to a window ---------------------------------------------------------------
// Menus by role: sets the visibility of the form's menus that roolinValikot() names.
// Also called by the main window's Load, so that its own Työvaihe menu follows the role.
void NaytetaankoHintatiedot(forms::Form& form);
// Hides every stage item of the form's Työvaihe menu (tyovaiheValikosta()) that the role
// of this run may not open.
void RajaaTyovaiheet(forms::Form& form);
// The main window's Load: menus by role and the stage items limited to the role's stages,
// so that its own menu offers exactly what the stage launchers accept. (It takes no
// viewer lock: a viewer may still use its Tiedosto, Yritys, Ikkuna and Ohje menus.)
void AsetaPaaikkunanValikot(forms::Form& form);
// The viewer lock of a window (nothing for other roles or exempt windows): menus other
// than the allowed ones are disabled, and so are the controls that change data.
void LukitseKatselutilaan(forms::Form& form);
// Marks the running stage (gTyovaihe) in the form's Työvaihe menu: checked and disabled.
void PiilotaTurhaTyovaiheMenu(forms::Form& form);
// Price columns of every grid of the form hidden by role (piilotetaankoSarake()).
void PiilotaHintatiedotGridista(forms::Form& form);
// The product window's columns: column i belongs to field i of the window's product
// recordset (kentat, in field order). For the main user and a viewer every column is
// shown; for the others the columns of piilotettavatTuotekentat() are hidden and the
// rest shown. The product window calls it with its grid and its recordset's field names.
void PiilotaHintatiedotTuoteikkunasta(forms::Grid& grid, const QStringList& kentat);
// The load-time role rules of a window: stage mark, menus by role, viewer lock.
void AsetaConnect(forms::Form& form);

} // namespace Aloitus

namespace TmvGlobaalit {
// The dispatch-button rule for the role of this run; false after a failure.
bool SaakoNayttaaKirjaaLahetetyksiPainikkeen();
} // namespace TmvGlobaalit
