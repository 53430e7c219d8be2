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

} // namespace Aloitus
