// The folder backup's tree copy as the folder backup's own files share it (the run in
// Varmuuskopio.cpp and the files beside it, the automatic backup in Automaattivarmuus.cpp); not
// for other callers.
#pragma once
#include <QString>

#include <sys/types.h>

namespace EuroBasYht2::varmuuspuu {

// The data root's group, when the automatic backup runs for a data root shared through a
// group: its messages of rights name the group, and a folder it makes in a folder that everyone
// may write (1777, the top of a disk of its own) is made for that group.
struct Ryhma {
    bool kaytossa = false;
    gid_t gid = 0;
    mode_t ryhmanOikeudet = 0; // the data root's rights for the group (0070 at most)
};

// The tree copy of se_LuoHaketKopTstot; `ryhma`: the shared data root of the automatic backup.
void kopioiPuu(const QString& source, const QString& target, const QString& filterFolder,
               const QString& keptName, const QString& dbExtension, const Ryhma& ryhma);

// Sweeps what killed backups left beside the backup folder `kohde` when its folder is there;
// nothing is made.
void siivoaPaikka(const QString& kohde);

inline QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace EuroBasYht2::varmuuspuu
