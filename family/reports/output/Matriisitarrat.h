// Addresses as plain text in the DOS (OEM) code page: address labels for a matrix printer
// and the address list of a newspaper publisher.
#pragma once
#include <QString>
#include <array>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Writes one label per record to `kohde`, the port or file the user named (written as
// rt::NamedBy::User tells: a printer port or a pipe takes the labels as they come, a file is
// replaced) or an installed printer queue (a name without "/", sent raw through `lp`): the fields of kentat[1] to kentat[4] on four
// lines (Null empty) in the OEM code page without trailing blanks, then blank lines to the
// label height (lines per label above 4: the rest; 1 to 4: none; below 1: two), every line
// ended by CR LF. Over 12 records it first offers alignment labels ("Tulostetaanko
// kohdistus/otsikkotarra": Yes writes one and asks again, No goes on, Cancel ends). Failures
// (a path that cannot be written, a pipe nobody reads, a field the recordset lacks) reach the
// caller, told as rt::notSavedError tells them, and leave an older file as it was.
void se_rsTarratMatriisille(db::Recordset& rs, const QString& kohde, int rivejaTarrassa,
                            const std::array<int, 5>& kentat);

// The publisher's address file: asks for the file in the main window's save dialog (the
// company's lakana.oma names the publisher, txtJulkaisija, and the default list name,
// txtListanimi), then writes the records sorted by paikka and osoite, each as its first four
// fields in capitals, OEM code page, cut or padded to 25 characters, 100 characters and
// CR LF a line, and tells "Tallennettu n kpl" once the file is whole in its place. Failures:
// (12036, "euro", "se_rsTallennaLakana"), an older file left as it was.
void se_rsTallennaLakana(db::Recordset& rs);

// The publisher's name and the default list name of the company.
QString fe_LehdenJulkaisija();
QString fe_LehdenListanimi();

} // namespace EuroBasYhteinen
