// EuroBasYht2::fe_AvaaTaiLuoKokonaisena: the small databases of a company folder (the stock-change
// log, the work-time stamps, the VAT accounts) opened, or made whole. Several workstations open a
// company at once, and a disk may fill or a program die while one of them is made: a file is
// never left at its name half made, nor one made over another workstation's.
#include "foundation/EuroBasYht2.h"

#include "platform/db/Database.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYht2 {
namespace {

// A failure met while the file was made aside is told of the file it was to become: a full disk
// names that file (and so its disk), never the work folder the user did not ask for.
// A folder this account may not write (or a read-only disk) is told as that folder, as the
// database layer tells it for a file it cannot make there.
[[noreturn]] void nosta(int virhe, const QString& polku) {
    if (virhe == ENOSPC || virhe == EDQUOT || virhe == EFBIG) rt::raiseFileError(korvio::err::DiskFull, polku, virhe);
    if (virhe == EACCES || virhe == EPERM || virhe == EROFS)
        korvio::raise(korvio::err::PermissionDenied,
                      korvio::noWriteAccessMessage(QDir::toNativeSeparators(QFileInfo(polku).absolutePath())));
    rt::raiseFileError(korvio::err::PathFileAccessError, polku, virhe);
}

// The database made in a marked work folder beside `polku` and moved to its name, unless
// something stands there by then.
void teeKokonaisena(const QString& polku, const std::function<void(db::Database&)>& luo) {
    QByteArray nimi;
    const rt::Fd pidetty(rt::holdFolderOf(polku, &nimi));
    const int kansio = pidetty.get();
    if (kansio < 0) rt::raiseFileError(korvio::err::PathNotFound, QFileInfo(polku).absolutePath(), errno);
    rt::WorkFolder tyo;
    if (const int e = tyo.create(kansio, QByteArrayLiteral(".~") + nimi + '.', QByteArrayLiteral(".uusi")))
        nosta(e, polku);
    const QString tyotiedosto =
        QFileInfo(polku).absolutePath() + QLatin1Char('/') + QFile::decodeName(tyo.name() + '/' + nimi);
    try {
        db::Database kanta = db::CreateDatabase(tyotiedosto, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        try {
            luo(kanta);
        } catch (...) {
            kanta.Close();
            throw;
        }
        kanta.Close();
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::DiskFull) rt::raiseFileError(korvio::err::DiskFull, polku, ENOSPC);
        throw;
    }
    // In place in one step. Another workstation that made it meanwhile keeps its own.
    if (const int e = rt::renameNoReplace(tyo.fd(), nimi, kansio, nimi); e != 0 && e != EEXIST) nosta(e, polku);
}

} // namespace

db::Database fe_AvaaTaiLuoKokonaisena(const QString& polku, const QString& taulu,
                                      const std::function<void(db::Database&)>& luo) {
    struct stat st {};
    if (::lstat(QFile::encodeName(polku).constData(), &st) != 0 && errno == ENOENT) teeKokonaisena(polku, luo);
    db::Database kanta = db::OpenDatabase(polku);
    try {
        // One that a failed or killed making left empty (or any file without the table) gets it
        // now; under the write lock another workstation doing the same waits and then finds it.
        if (!kanta.hasTable(taulu))
            kanta.immediateTransaction([&] {
                if (!kanta.hasTable(taulu)) luo(kanta);
            });
    } catch (...) {
        kanta.Close();
        throw;
    }
    return kanta;
}

} // namespace EuroBasYht2
