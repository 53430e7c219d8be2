// A new company's folder, made whole before the company list can show it.
#pragma once
#include <QString>

namespace Aloitus {

// Makes the company folder `kansio`, directly under the data root, for the company `nimi`:
// the layout templates of the data root copied in, the default perus.oma, and the database
// named after the folder with all its tables. All of it is built in a hidden work folder of
// the data root and renamed to its name in one step, so the list shows the company whole or
// not at all. False when a folder of that name appeared meanwhile (another workstation made
// it first): nothing is made. Any other failure raises, and nothing is made either.
bool LuoYrityksenKansio(const QString& nimi, const QString& kansio);

// True when `nimi`, outer blanks aside, is not empty and holds only the letters a-z, A-Z and
// the digits 0-9, as a company folder's name does.
bool fe_YrityskansionMerkitKelpaavat(const QString& nimi);
// Why `nimi` cannot be the name of a company's folder, made directly in the data root
// `dataKansio` where the company list looks: a path ("~", "/", folders) is never a name, and a
// name holds only a-z, A-Z and 0-9 (so no hidden name that begins with a dot). "" when it can
// (outer blanks aside), and for an empty name, which each dialog tells its own way.
QString fe_YrityskansionKielto(const QString& nimi, const QString& dataKansio);

} // namespace Aloitus
