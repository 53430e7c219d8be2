// EuroBasYht2::fe_AvaaTaiLuoKokonaisena: the small databases of a company folder (the stock-change
// log, the work-time stamps, the VAT accounts) opened, or made whole. Several workstations open a
// company at once, and a disk may fill or a program die while one of them is made: a file is
// never left at its name half made, nor one made over another workstation's. Any account of the
// company folder's group may rename what is in that folder at any moment: the file is made in the
// very work folder this run made, wherever that folder is by then, never in what stands at its
// name.
#include "foundation/EuroBasYht2.h"

#include "platform/db/Database.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The name by which the database layer reaches `nimi` in the work folder open as `fd`: through
// the descriptor itself, so that the kernel resolves it to that very folder wherever it has been
// renamed, and what another account put at the folder's name is never reached. The layer holds
// that folder open from there on (its journal is made in it too) and names it by its real path.
QString tyonNimi(int fd, const QByteArray& nimi) {
    return QStringLiteral("/proc/self/fd/%1/").arg(fd) + QFile::decodeName(nimi);
}

// Where the folder open as `fd` is now, as /proc tells it; "" without it.
QString missaNyt(int fd) {
    char polku[4096];
    const QByteArray linkki = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(linkki.constData(), polku, sizeof polku);
    return n > 0 && n < ssize_t(sizeof polku) && polku[0] == '/' ? QFile::decodeName(QByteArray(polku, n))
                                                                 : QString();
}

// A failure of the database layer in the work folder told as of the file the user knows: the
// names by which the layer may tell of the work file or its folder become `polku` and the company
// folder.
[[noreturn]] void kerroKohteena(const korvio::RuntimeError& e, const QString& polku, int fd,
                                const QByteArray& nimi) {
    if (e.number == korvio::err::DiskFull) rt::raiseFileError(korvio::err::DiskFull, polku, ENOSPC);
    const QString tiedosto = QDir::toNativeSeparators(polku);
    const QString kansio = QDir::toNativeSeparators(QFileInfo(polku).absolutePath());
    QList<std::pair<QString, QString>> nimet;
    for (const QString& tyokansio : {missaNyt(fd), QStringLiteral("/proc/self/fd/%1").arg(fd)}) {
        if (tyokansio.isEmpty()) continue;
        nimet.append(
            {QDir::toNativeSeparators(tyokansio + QLatin1Char('/') + QFile::decodeName(nimi)), tiedosto});
        nimet.append({QDir::toNativeSeparators(tyokansio), kansio});
    }
    korvio::RuntimeError kerrottu = e;
    for (const auto& [tyo, kohde] : nimet) {
        kerrottu.description.replace(tyo, kohde);
        kerrottu.detail.replace(tyo, kohde);
    }
    throw kerrottu;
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
    try {
        db::Database kanta =
            db::CreateDatabase(tyonNimi(tyo.fd(), nimi), QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        try {
            luo(kanta);
        } catch (...) {
            kanta.Close();
            throw;
        }
        kanta.Close();
    } catch (const korvio::RuntimeError& e) {
        kerroKohteena(e, polku, tyo.fd(), nimi);
    }
    // In place in one step, out of the folder made here into the company folder held since the
    // look. Another workstation that made it meanwhile keeps its own.
    if (const int e = rt::renameNoReplace(tyo.fd(), nimi, kansio, nimi); e != 0 && e != EEXIST) nosta(e, polku);
}

} // namespace

db::Database fe_AvaaTaiLuoKokonaisena(const QString& polku, const QString& taulu,
                                      const std::function<void(db::Database&)>& luo) {
    // A file found at the name was made whole aside, by this program on some workstation, and
    // opens straight. Its table is looked for only where it may lack it: in a file just made here
    // (or by another workstation a moment before), and in one found empty, which is what a kill or
    // a failed making of earlier versions left.
    bool katso = false;
    struct stat st {};
    if (::lstat(QFile::encodeName(polku).constData(), &st) != 0) {
        if (errno == ENOENT) {
            teeKokonaisena(polku, luo);
            katso = true;
        }
    } else {
        katso = S_ISREG(st.st_mode) && st.st_size == 0;
    }
    db::Database kanta = db::OpenDatabase(polku);
    if (!katso) return kanta;
    try {
        // One that a failed or killed making left empty gets the table now; under the write lock
        // another workstation doing the same waits and then finds it.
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
