// Register search and subsets: the search context key, the conditions built from a field,
// an operator and a value, the filtered search result and its row taken back into the
// register recordset, the subset window's live query and the subset saved to a new database.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <functional>

namespace forms {
class Form;
}

namespace KoGlobaalit {

// The search context: "myyjäkortisto" for a register's own search, "mytiavaa", "ostiavaa",
// "mytipois", "ostipois" and "navok-lähete" for the order lists that put their list
// recordset into gKortistoRs before showing frmHaku. Set by the caller of the search.
extern QString gHakuKohde;

// Positions gKortistoRs on the record of the search-result window's current row and closes
// the result window; the row view follows. On failure shows "Valitse ensin rivi" with the
// error text and leaves the result window open.
void SiirryHakutuloksenRiviin();

} // namespace KoGlobaalit

namespace KoRajaus {

// The condition of the subset last shown (read when the subset is saved elsewhere).
extern QString gRajausEhto;

// "[field] op value": the value as typed for a double field (and, when arvoSellaisenaanPvm,
// a date field), otherwise as a text literal with its apostrophes doubled.
QString fe_Ehto(const db::Recordset& rs, const QString& kentta, const QString& operaattori,
                const QString& arvo, bool arvoSellaisenaanPvm);

// A typed filter split at a trailing ORDER BY outside quotes and brackets
// ("[Nimi] LIKE 'A*' ORDER BY Paikka" -> "[Nimi] LIKE 'A*'" and "Paikka").
struct Suodatin {
    QString ehto;
    QString jarjestys;
};
Suodatin fe_ErotaJarjestys(const QString& suodatin);

// A condition that matches the current record of `rivi` field by field over the fields
// of `rs` (Null by IsNull, doubles with a decimal point, texts quoted, dates by date value).
QString fe_RivinEhto(const db::Recordset& rivi, const db::Recordset& rs);

// Shows every record of gKortistoRs that meets the filter in frmKoHakutulos; "Ei löytyneitä !"
// when none does. Errors go to the logger (21, "KoRajaus", "Hae").
void Hae(const QString& ehto);

// The live subset: every column of gKortistoTaulu of gdbKortisto whose rows meet the
// condition (an ORDER BY at its end orders them), shown in frmRajattu. The condition runs
// as a read-only query first, so a condition that would change data is refused. Errors go
// to the logger (22, "KoRajaus", "RajausSQL").
void RajausSQL(const QString& ehto);

// The subset query of a condition: "SELECT * FROM [table] WHERE condition".
QString fe_RajausLause(const QString& taulu, const QString& ehto);

// Routines of neighbouring register modules that the subset and search-result windows
// call from their menus; a menu item whose routine is not installed is hidden.
struct Liitokset {
    std::function<void()> tiedostoAvaa;                           // KoTiedosto::TiedostoAvaa
    std::function<void(const QString& lahde)> tallennaDOS;        // KoTiedosto::TallennaDOSkortistoksi
    std::function<void(const QString& ikkuna, int n)> omatuloste; // KoRsTulosta::OmatulosteAk
    std::function<void(forms::Form& ikkuna)> tarratArkille;       // label sheet of a view
    std::function<void(db::Recordset& rs)> rsLeikepoydalle;       // EuroBasYht2::se_RsLeikepoydalle
    std::function<void(db::Recordset& rs)> rsLeikepoydalleKaikki; // EuroBasYht2::se_RsLeikepoydalleKaikki
    // The search-result window's print items: 0 list on paper, 1 rows side by side,
    // 2 the current row as a card, 3 every row as a card.
    std::function<void(forms::Form& hakutulos, int tuloste)> hakutulosTulosta;
};
Liitokset& liitokset();

// The recordset from its first row as clipboard text: one line per row ending in CR LF,
// values separated by tabs, line breaks inside values turned into blanks; every field, or
// all but the last.
QString fe_RsListana(const db::Recordset& rs, bool viimeinenPois = false);
// The recordset in card form: one line per field, its name and then its value of every
// record, separated by tabs.
QString fe_RsKortteina(const db::Recordset& rs);

// Installs the neighbouring register modules' routines (open, DOS save, own printouts,
// labels, search-result printouts) and the clipboard copies into liitokset().
void asenna();

} // namespace KoRajaus

namespace KoTiedosto {

// Saves the rows of the register table that meet gRajausEhto as a table of a new database
// chosen in a save dialog (an existing file is replaced). Errors: 7, "KoTiedosto",
// "TallennaToiseksiKortistoksi".
void TallennaToiseksiKortistoksi();

// The copy itself: a new database at `polku` holding table `taulu` with the rows of
// lahdeTaulu of lahdeKanta that meet `ehto` (an empty condition takes every row).
void se_KopioiRajausUuteenKantaan(const QString& lahdeKanta, const QString& lahdeTaulu, const QString& ehto,
                                  const QString& polku, const QString& taulu);

} // namespace KoTiedosto
