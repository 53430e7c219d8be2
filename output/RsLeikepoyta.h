// Recordsets out to the clipboard and to tab-separated text files, and clipboard text back
// in as new records.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class Recordset;
}

namespace EuroBasYht2 {

// ---- Tab text of records, the one builder of every copy --------------------------------------
// One line per record: the values as text concatenation gives them (Null empty), separated
// by TAB, the line ended by CR LF. The options say what a value may keep and which fields go.
struct RsTabTapa {
    bool rivinvaihdotValeiksi = true; // each LF, then each CR, inside a value becomes a blank
    bool sarkaimetValeiksi = true;    // a TAB inside a value becomes a blank (else it starts a cell)
    int ohitettava = -1;              // a field left out of every line; -1: none
    bool ilmanViimeista = false;      // the last field left out
    // Fields whose values stay out of the text: their cells are left empty, so that the
    // other values keep their places and a paste of the text puts them into their own fields.
    QVector<int> tyhjina;
};
// The text built so far and where each of its whole lines ends.
struct RsTabTeksti {
    QString teksti;
    QVector<qsizetype> rivienLoput;
    // Ends the text at its last whole line (after a build that stopped inside a line).
    void katkaiseKokonaisiin();
};
// Appends the line of the current record.
void se_RsTabRivi(db::Recordset& rs, const RsTabTapa& tapa, RsTabTeksti& kohde);
// Appends the lines of every record from the first (an empty recordset raises 3021).
void se_RsTabRivit(db::Recordset& rs, const RsTabTapa& tapa, RsTabTeksti& kohde);
// Clears the clipboard, lets pending events run and puts the text there. When the clipboard
// does not take it all, or `kesken` says the build stopped early, the longest run of whole
// lines that it takes goes there and the user is told "Leikepöydälle mahtui vain aineiston
// alkuosa.".
void se_RsTabLeikepoydalle(const RsTabTeksti& teksti, bool kesken = false);

// List form, no heading line: one line per record (every field, or all but the last with
// ilmanViimeista), values separated by TAB, each line ended by CR LF. eiViestia: an empty
// recordset ends silently instead of "Ei tulostettavia rivejä.". Failures: (2014, "euro",
// "se_RsLeikepoydalle").
void se_RsLeikepoydalle(db::Recordset& rs, bool eiViestia = false, bool ilmanViimeista = false);
// The same with the lines built as the options say.
void se_RsLeikepoydalle(db::Recordset& rs, const RsTabTapa& tapa, bool eiViestia = false);
// Card form: one line per field, its name and its value in every record, TAB-separated.
void se_RsLeikepoydalleKaikki(db::Recordset& rs);
// List form with an optional heading line (asked) and a final line of the Double columns'
// sums ("### ### ##0.00").
void se_RsLeikepoydalleSummineen(db::Recordset& rs);

// The clipboard's tab text appended to rs as new records, cell by cell into the fields in
// order, in one transaction. Without kysymatta the user is asked first. Text over 64 kB
// is refused whole with a message. Failures: (2015, "euro:se_RsLeikepoydalta", "Rivillä:"
// and the line).
void se_RsLeikepoydalta(db::Recordset& rs, bool kysymatta = false);
// One new record per clipboard line, the line's text (TABs dropped) in the field Nimike.
void se_RsLeikepoydaltaNimikkeeseen(db::Recordset& rs);

// The cells of clipboard tab text, line by line, as the paste reads them: with trimmaa,
// blanks trimmed at both ends and one final line break dropped first; CR LF or LF alone (as
// the desktop's programs copy) ends a line, TAB a cell, a lone CR is dropped; a last line
// without a line break is a line all the same.
QVector<QStringList> fe_LeikepoydanRivit(const QString& teksti, bool trimmaa = true);

// The clipboard's whole text for a paste, or nothing when it is empty or longer than 64 kB
// (the user is told, and nothing is pasted).
std::optional<QString> fe_LiitettavaTeksti();

// How the paste writer puts lines into records. The live paste appends; the family's
// variants overwrite records in place, start at a later field, skip counter fields or read
// whole-number cells the tolerant way.
struct Liitostapa {
    enum class Kohde {
        Jatkeeksi,     // a new record per line; ends on the last record
        Nykyisesta,    // overwrites from the current record on; a line past the last record fails
        Alusta,        // overwrites from the first record on; lines past the last are left out
    };
    Kohde kohde = Kohde::Jatkeeksi;
    int ensimmainenKentta = 0;  // the field that cell 0 goes to
    int soluja = -1;            // the cells of a line that are stored; -1 every one
    bool ohitaLaskuri = false;  // a counter field at the cell's place passes it to the next field
    // Integer and Long cells read with fe_yleisval (else the plain Val reading).
    bool kokonaisluvutYleisval = false;
    // The failure report: code, module, and the routine text, to which the line is added.
    int koodi = 2015;
    QString moduuli = QStringLiteral("euro:se_RsLeikepoydalta");
    QString rutiini = QStringLiteral("Rivillä:");
};
// Writes the lines into rs in one transaction on its file, each cell into its field by the
// field's type (a Text field takes as many characters as its size, a Date field only a date,
// other types nothing). A failure rolls every line back and is reported naming the line.
// True when the paste was written.
bool fe_KirjoitaLiitos(db::Recordset& rs, const QVector<QStringList>& rivit, const Liitostapa& tapa);

// The lines of a tab list: the titles given, each on its own line, an empty line after them
// when the first is given, the headings line and one line per record (the records only
// when there are any), every item followed by TAB.
QStringList fe_RsTabRivit(db::Recordset& rs, const std::optional<QString>& otsikko1,
                          const std::optional<QString>& otsikko2, const std::optional<QString>& otsikko3,
                          const std::optional<QStringList>& otsikot);

// Writes rs as a tab file at polku (titles each on its own line, an empty line after them
// when the first is given, then the headings line and one line per record, every item
// followed by TAB) and opens it with ohjelma: "NOTEPAD" the text editor, "EXCEL" the
// desktop's spreadsheet (the file then takes the suffix .tsv), any other a program.
void se_RsRuudulleMuistioonTab(db::Recordset& rs, const QString& polku,
                               const std::optional<QString>& otsikko1 = std::nullopt,
                               const std::optional<QString>& otsikko2 = std::nullopt,
                               const std::optional<QString>& otsikko3 = std::nullopt,
                               const std::optional<QStringList>& otsikot = std::nullopt,
                               const QString& ohjelma = QStringLiteral("NOTEPAD"));

} // namespace EuroBasYht2

namespace EuroBasYhteinen {
// The text cut or padded with "." to exactly pituus characters ("" for 0 or less).
QString pi(const QString& teksti, int pituus);
} // namespace EuroBasYhteinen
