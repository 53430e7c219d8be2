// The purchase-ledger sibling's payment list in the screen grid, and a tab list finished
// into a file that the caller has opened and shown in the text editor.
#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Recordset;
}

namespace EuroBasYht2 {

// The recordset in the shared screen-grid window: columns 0, 1, 3, 7 and 8 narrowed to 50
// twips, 4 and 5 doubled, every Double column 1000 twips with "0.00" and its sum
// ("### ### ##0.00") in a box under it; the window placed over the main window's inner
// area with a 1 % margin. "Ei tulostettavia rivejä." for no rows. Failures: logged (20381,
// "euro").
void se_RsRuudulleMaksulista(const db::Recordset& rs);

// Writes the titles, the headings and the records of rs as tab lines into the open file
// number `tiedosto` (the caller opened `polku` for output), closes it and opens the file in
// the program ("NOTEPAD" the text editor when none is given). Failures: logged (8103).
void se_RsRuudulleMuistioonTabPatka(db::Recordset& rs, const QString& polku, int tiedosto,
                                    const std::optional<QString>& otsikko1 = std::nullopt,
                                    const std::optional<QString>& otsikko2 = std::nullopt,
                                    const std::optional<QString>& otsikko3 = std::nullopt,
                                    const std::optional<QStringList>& otsikot = std::nullopt,
                                    const QString& ohjelma = QString());

} // namespace EuroBasYht2
