// Recordsets to text files for the family's statistics: a fixed-width report laid out like
// the paper report (column widths in cm turned into characters with the printer font's
// metrics), an equal-width table, and semicolon-separated files with quoted values. Every
// file is Windows-1252 with CR LF line ends.
#pragma once
#include "platform/runtime/TextFile.h"

#include <QString>
#include <optional>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Asks for a new text file (title "Tilasto levylle") and writes the title, the company name,
// the subtitle and the third line, then the report block; the file ends with the sums line
// and no line end. widths: cm per field (empty: the page shared equally); on return it holds
// the widths in characters (" 12;0; 18;"). An empty formats list gets the defaults ("0.00"
// for Double fields, "v" for the others), written back. The widths are measured with the
// printer font Times New Roman 10 whether or not a printer is installed. An empty recordset
// shows "Ei tulostettavia rivejä." unless hiljaa. Failures: (2037, "euro", "se_RsLevylleTxt").
void se_RsLevylleTxt(db::Recordset& rs, const QString& otsikko, const QString& alaotsikko,
                     const QString& kolmasRivi, const QString& otsikot, QString& leveydet, QString& muodot,
                     const QString& eiKaytossa1 = {}, int eiKaytossa2 = 0, const QString& eiKaytossa3 = {},
                     bool hiljaa = false);
// The report block (rule, headings, rule, rows, rule, sums line ended by CR LF) at the end of
// the caller's open file, which stays open. Failures close it: (3656, "euro",
// "se_RsLevylleTxtPatka").
void se_RsLevylleTxtPatka(rt::FileNum tiedosto, db::Recordset& rs, const QString& otsikot, QString& leveydet,
                          QString& muodot, const QString& eiKaytossa1 = {}, int eiKaytossa2 = 0,
                          const QString& eiKaytossa3 = {}, bool hiljaa = false);

// A semicolon-separated heading line of the field names (a name holding ";", a double quote,
// CR or LF quoted) and one line of quoted values per record, into the caller's open file;
// nothing for an empty recordset. Failures close the file: (9307, "euro",
// "se_RsLevylleCsvPatka").
void se_RsLevylleCsvPatka(db::Recordset& rs, rt::FileNum tiedosto);
// The same with the third, seventh and twenty-fifth fields only. A recordset of fewer than 25
// fields is reported (9307) before anything is written, and the file stays open.
void se_RsLevylleCsvPatka3(db::Recordset& rs, rt::FileNum tiedosto);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// Every column 15 characters wide (the first `ekaLeveys` when given) between rules of
// hyphens: the field names right-justified (left with vasemmatOtsikot), text fields left,
// Double fields "0.00" right and summed under a closing rule, other values right. Into the
// caller's open file, which stays open. Failures: (2914, "euro", "se_RsLevylleTasa").
void se_RsLevylleTasa(db::Recordset& rs, rt::FileNum tiedosto, std::optional<int> ekaLeveys = std::nullopt,
                      bool vasemmatOtsikot = false);

} // namespace EuroBasYht2
