// CSV transfer files: the column reader of one line, the writer of a recordset's transfer
// file and the import of a file into a recordset with a column map.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Column n (from 1) of a line separated by `erotin` (";" when empty). A column that begins
// with a double quote ends at the next unpaired quote followed by the separator (or, when
// none follows, at the next unpaired quote, the line's last column); a doubled quote is one
// quote. n of 0 or less, or past the last column, gives "".
QString fe_CsvKentta(const QString& rivi, int n, const QString& erotin = QString());

// One line of the transfer file: every item in double quotes (a quote inside doubled) and
// followed by ";", the last one too.
QString fe_CsvRivi(const QStringList& arvot);

// The field's value as the transfer file shows it: the locale's text of numbers and dates
// (a date with its time only when it is not midnight), Null as "".
QString fe_CsvArvo(const QVariant& arvo);

// Writes the heading line and one line per record from the first, Windows-1252, CR LF, to the
// file the user named (rt::NamedBy::User).
void se_KirjoitaCsv(db::Recordset& rs, const QString& polku);

// "Ei tallennettavia rivejä." for an empty recordset; otherwise asks a file name (the main
// window's save dialog, company folder) and writes the transfer file. Cancel writes
// nothing; failures go to the error logger (2050, "euro.bas", "se_RsLevylleCsv").
void se_RsLevylleCsv(db::Recordset& rs);

// One import column choice per field of the target, in field order: "Tuo kenttä" and
// "ja kenttä" (0 for none).
struct CsvSarakkeet {
    int tuo = 0;
    int ja = 0;
};

// Appends one record per line of the file to rs with the column choices, in one
// transaction; a first line that names the target's fields (the heading line the export
// writes) is skipped. Auto-number fields are skipped; text fields take column tuo, a blank
// and column ja (the blank only when column ja is not empty), cut to the field's size and
// trimmed; memo fields the same without the cut; date fields a Finnish (d.m.yyyy) or ISO
// date, else nothing; yes/no fields "Tosi"/"True"/"1" or "Epätosi"/"False"/"0"; other
// fields the number of column tuo (fe_yleisval). Returns the number of records appended.
// A failing line rolls the whole import back and raises an error whose text begins with
// the line's number.
int fe_TuoCsv(db::Recordset& rs, const QString& polku, const QVector<CsvSarakkeet>& kartta,
              const QString& erotin = QString());

// The message shown when an import stopped (names the failing line).
QString fe_CsvTuontiVirhe(const QString& virhe);

} // namespace EuroBasYhteinen
