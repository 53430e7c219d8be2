// Where a folder backup may go: the folder the user typed for the backup window or for the
// automatic backup, read as a whole path, and the refusal of a backup that would land inside
// the company it copies or inside the data root.
#pragma once
#include <QString>

namespace Varmuuskohde {

// The automatic backup's folder as stored in varmauto.oma (as the user typed it), read from
// its text: "~" is the home folder of the account that runs the backup, a bare name lies in
// the data root (where it is then refused). A relative name with folders or a network share's
// name raises rt::TypedPathRefused.
QString fe_AutoVarmuusKansio(const QString& tallennettu);
// Why the automatic backup of the company folder `yritys` may not go into the stored folder
// `tallennettu`, or "" when it may.
QString fe_AutoVarmuusKielto(const QString& tallennettu, const QString& yritys);

// "" when a backup of `lahde` (a company folder or the data root) may go into `kohde`;
// otherwise why not, as the user reads it: the target lies inside the company it copies or
// inside the data root (also through a link). An empty `lahde` checks the data root alone.
QString fe_Kielto(const QString& kohde, const QString& lahde);

} // namespace Varmuuskohde
