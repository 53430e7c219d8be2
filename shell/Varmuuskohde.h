// Where a folder backup may go: the folder the user typed for the backup window or for the
// automatic backup, read as a whole path, and the refusal of a backup that would land inside a
// company folder (the one it copies, or another of the data root). Elsewhere in the data root a
// backup is made; the company list and the backup of every company leave its folder out
// (EuroBasYht2::fe_OnVarmuuskansio).
#pragma once
#include <QString>

namespace Varmuuskohde {

// Why a typed backup folder that is a name without a folder ("varmuus") is refused, with an
// example built from what was typed ("~/varmuus"); "" for any other name. The backup would
// otherwise land wherever the program stands (the company's folder).
QString fe_NimiIlmanKansiota(const QString& kirjoitettu);

// The automatic backup's folder as stored in varmauto.oma (as the user typed it), read from
// its text: "~" is the home folder of the account that runs the backup. A name without a folder,
// a relative name with folders or a network share's name raises rt::TypedPathRefused.
QString fe_AutoVarmuusKansio(const QString& tallennettu);
// Why the automatic backup of the company folder `yritys` may not go into the stored folder
// `tallennettu`, or "" when it may.
QString fe_AutoVarmuusKielto(const QString& tallennettu, const QString& yritys);

// "" when a backup of `lahde` (a company folder or the data root) may go into `kohde`;
// otherwise why not, as the user reads it: the target lies inside the company it copies or
// inside another company folder of the data root (also through a link), where each backup of
// that company would carry it. An empty `lahde` checks the company folders of the data root.
QString fe_Kielto(const QString& kohde, const QString& lahde);

} // namespace Varmuuskohde
