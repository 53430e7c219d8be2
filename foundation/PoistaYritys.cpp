// EuroBasYhteinen::se_PoistaYritys: deleting a company's folder. Only a direct subfolder
// of the data root that holds the company's own database is ever touched, and never
// while another process has that database open. The folder goes whole or not at all: it
// leaves the list in one step before anything of it is removed.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Rakennuskansio.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYhteinen {
namespace {

// Why the folder must not be deleted; "" when it may.
QString refusal(const QString& name, const QString& folder) {
    const QString f = rt::fixPath(folder);
    if (f.trimmed().isEmpty())
        return QStringLiteral("hakemisto '") + folder + QStringLiteral("' tyhjä, ei poisteta");
    const QFileInfo fi(rt::findPath(f.endsWith(QLatin1Char('/')) && f.size() > 1 ? f.chopped(1) : f));
    const QString root = QFileInfo(EuroBasYht2::fe_apppath()).canonicalFilePath();
    const QString own = fi.canonicalFilePath();
    const QString database = own + QLatin1Char('/') + fi.fileName() + QStringLiteral(".kvx");
    if (!fi.isDir() || fi.isSymLink() || own.isEmpty() || root.isEmpty() || QFileInfo(own).path() != root ||
        !QFileInfo(rt::findPath(database)).isFile())
        return QStringLiteral("Hakemisto '") + folder +
               QStringLiteral("' ei ole yrityksen hakemisto, ei poisteta");
    if (db::isInUse(rt::findPath(database)))
        return QStringLiteral("Yrityksen ") + name +
               QStringLiteral(" tietokanta on käytössä toisessa ohjelmassa, ei poisteta");
    return {};
}

// The first folder below `nimi` of `ylempiFd` (itself included) that this account cannot
// empty: no right to write or pass, a read-only disk, another disk mounted there. "" when
// there is none. Links are not followed.
QString estavaKansio(int ylempiFd, const QByteArray& nimi, const QString& polku) {
    const int fd = ::openat(ylempiFd, nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat oma {};
    struct stat ylempi {};
    if (fd < 0 || ::fstat(fd, &oma) != 0 || ::fstat(ylempiFd, &ylempi) != 0 || oma.st_dev != ylempi.st_dev ||
        ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        if (fd >= 0) ::close(fd);
        return polku;
    }
    QString estava;
    for (const QByteArray& n : rt::folderEntries(fd)) {
        struct stat st {};
        if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            estava = estavaKansio(fd, n, polku + QLatin1Char('/') + QFile::decodeName(n));
        if (!estava.isEmpty()) break;
    }
    ::close(fd);
    return estava;
}

} // namespace

void se_PoistaYritys(const QString& name, const QString& folder) {
    const QString why = refusal(name, folder);
    if (!why.isEmpty()) {
        forms::MsgBox(why);
        return;
    }
    const QString title = QStringLiteral("POISTETAAN YRITYKSEN AINEISTO");
    const int buttons = forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton2;
    const QString lf = QStringLiteral("\n");
    const QString tail = name + lf + QStringLiteral("aineisto hakemistosta ") + folder + lf;
    const auto notDeleted = [] {
        forms::MsgBox(QStringLiteral("Ei poistettu"), forms::vbOKOnly, QStringLiteral("EI POISTETTU"));
    };
    if (forms::MsgBox(QStringLiteral("Poistetaan yrityksen ") + lf + tail, buttons, title) != forms::vbYes)
        return notDeleted();
    if (forms::MsgBox(QStringLiteral("VAROITUS:") + lf + QStringLiteral("POISTAMINEN ON LOPULLINEN") + lf +
                          QStringLiteral("POISTETTUA AINEISTOA EI VOI PALAUTTAA") + lf + lf +
                          QStringLiteral("Poistetaanko yrityksen") + lf + tail,
                      buttons, title) != forms::vbYes)
        return notDeleted();

    // Checked again: the other process may have opened it while the questions were up.
    const QString again = refusal(name, folder);
    if (!again.isEmpty()) {
        forms::MsgBox(again);
        return;
    }
    const QString f =
        QFileInfo(rt::findPath(rt::fixPath(folder).endsWith(QLatin1Char('/')) ? rt::fixPath(folder).chopped(1)
                                                                              : rt::fixPath(folder)))
            .canonicalFilePath();
    const QString root = QFileInfo(f).path();
    const QByteArray nimi = QFile::encodeName(QFileInfo(f).fileName());
    const int rootFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemistoa ") + folder +
                          QStringLiteral(" ei poistettu: kansiota ") + root +
                          QStringLiteral(" ei voitu avata. Yritys on ennallaan."),
                      forms::vbExclamation, QStringLiteral("EI POISTETTU"));
        return;
    }
    poistaJaanteet(rootFd);
    // Nothing goes unless all of it can: every folder of the company must be one this account
    // may empty, on this same disk.
    const QString estava = estavaKansio(rootFd, nimi, f);
    if (!estava.isEmpty()) {
        ::close(rootFd);
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemistoa ") + folder +
                          QStringLiteral(" ei poistettu: kansiosta ") + estava +
                          QStringLiteral(" ei voi poistaa tiedostoja (levy on kirjoitussuojattu, kansio on toisen "
                                         "levyn liitoskohta tai sinulla ei ole kansioon kirjoitusoikeutta). Mitään ei "
                                         "poistettu; yritys on ennallaan. Pyydä kansion omistajaa tai ylläpitäjää "
                                         "antamaan kansiolle yhteisen ryhmän oikeudet ja yritä sitten uudelleen."),
                      forms::vbExclamation, QStringLiteral("EI POISTETTU"));
        return;
    }
    // The company leaves the list in one step: its folder is moved into a private work folder
    // of this run, marked as its work (".~<folder>.<random>.poisto"), so that a deletion cut
    // short (a kill, a power cut) never leaves half a company listed, and what was not removed
    // yet is removed by a later run (poistaJaanteet). Nothing but the company goes in there.
    rt::WorkFolder tyo;
    int virhe = tyo.create(rootFd, ".~" + nimi + '.', kPoistoTyo);
    if (virhe == 0 && ::renameat(rootFd, nimi.constData(), tyo.fd(), nimi.constData()) != 0) virhe = errno;
    if (virhe != 0) {
        tyo.remove();
        ::close(rootFd);
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemistoa ") + folder +
                          QStringLiteral(" ei poistettu: ") + korvio::systemErrorText(virhe) +
                          QStringLiteral(". Yritys on ennallaan."),
                      forms::vbExclamation, QStringLiteral("EI POISTETTU"));
        return;
    }
    (void)::fsync(rootFd);
    const QString syrjassa = root + QLatin1Char('/') + QFile::decodeName(tyo.name());
    const bool poistettu = tyo.remove();
    ::close(rootFd);
    if (!poistettu)
        forms::MsgBox(QStringLiteral("Yritys ") + name + QStringLiteral(" poistettiin yritysluettelosta, mutta kaikkia "
                                                                        "sen tiedostoja ei voitu poistaa; ne ovat "
                                                                        "kansiossa ") +
                          syrjassa + QStringLiteral(". Poista kansio resurssienhallinnalla."),
                      forms::vbOKOnly, QStringLiteral("Poista hakemisto Resurssienhallinnalla"));
    else
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemisto ") + folder +
                          QStringLiteral(" poistettu !"),
                      forms::vbOKOnly, QStringLiteral("HAKEMISTO POISTETTU"));
}

} // namespace EuroBasYhteinen
