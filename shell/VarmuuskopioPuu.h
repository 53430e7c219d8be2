// The folder backup's tree copy as the folder backup's own files share it (the run in
// Varmuuskopio.cpp and the files beside it, the automatic backup in Automaattivarmuus.cpp); not
// for other callers.
#pragma once
#include <QString>
#include <QStringList>

#include <sys/stat.h>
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
// The data root's group when the data root is shared through a group (the group bit set on it,
// or a group other than the user's own); `kaytossa` false otherwise.
Ryhma juurenRyhma();

// Whether the folder `st` in the folder `ylla` is another account's folder in a folder where
// everyone may make folders, with the sticky bit (a shared 1777 folder, the top of a disk of its
// own): its owner could rename a backup away and put a crafted one in its place, so no backup is
// made in it. Root's folders, those this account may not write anyway, and the folders the
// automatic backup makes there for the data root's group (`juuri`) are not.
bool vierasKansio(const struct stat& ylla, const struct stat& st, const Ryhma& juuri);

// What one run of the tree copy is given beside its source and target.
struct Ajonohjeet {
    // se_LuoHaketKopTstot's filter: in `filterFolder` a file ending in `dbExtension` is copied
    // only when it is `keptName`.
    QString filterFolder;
    QString keptName;
    QString dbExtension;
    // The folder the user named for backups (the backup window's path, the automatic backup's
    // folder); where the backup lies in the data root it is marked as a backup folder.
    QString pohja;
    // The shared data root of the automatic backup.
    Ryhma ryhma;
    // Earlier backups of the company beside the target that may go to make room when the disk
    // is full (the automatic backup's month and day folders), the first to offer first.
    QStringList tilalle;
};

// The tree copy of se_LuoHaketKopTstot. True when the backup is in place; false when it was not
// made and the user was told why (a full disk in a box, as no fault of the program, or the
// earlier backup that the user chose to keep; anything else in the problem window).
bool kopioiPuu(const QString& source, const QString& target, const Ajonohjeet& ohjeet);

// Sweeps what killed backups left beside the backup folder `kohde` when its folder is there;
// nothing is made.
void siivoaPaikka(const QString& kohde);

inline QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace EuroBasYht2::varmuuspuu
