#include "shell/Tietokantasuoja.h"

#include "foundation/Globaalit.h"
#include "platform/runtime/FileRefusals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace Aloitus {

namespace {

// The database's work files beside it: SQLite rolls a journal found beside a database into it
// at the next opening, so a file written under such a name damages the database.
const char* const kSivunimet[] = {"-journal", "-wal", "-shm"};

// Whether two folders are one, however their paths are spelt.
bool samaKansio(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

const bool g_nollaus = (Globaalit::addSharedStateReset([] { rt::setProtectedFileTest({}); }), true);

} // namespace

QString fe_TietokannanKirjoituskielto(const QString& polku) {
    const QFileInfo fi(polku);
    QString nimi = fi.fileName();
    QString tietokanta;
    for (const char* liite : kSivunimet) {
        if (nimi.endsWith(QLatin1String(liite), Qt::CaseInsensitive)) {
            nimi.chop(qsizetype(qstrlen(liite)));
            tietokanta = fi.absolutePath() + QLatin1Char('/') + nimi;
            break;
        }
    }
    const QString kansio = fi.absolutePath();
    const bool yrityksen =
        nimi.compare(QFileInfo(kansio).fileName() + QStringLiteral(".kvx"), Qt::CaseInsensitive) == 0 &&
        samaKansio(QFileInfo(kansio).absolutePath(), gDataKansio);
    const bool avoimen = !gdbkvx.isEmpty() &&
                         nimi.compare(QFileInfo(gdbkvx).fileName(), Qt::CaseInsensitive) == 0 &&
                         samaKansio(kansio, QFileInfo(gdbkvx).absolutePath());
    if (!yrityksen && !avoimen) return {};
    const QString nimetty = QDir::toNativeSeparators(polku);
    if (!tietokanta.isEmpty())
        return QStringLiteral(
                   "Tiedosto %1 kuuluu yrityksen tietokantaan %2, eikä ohjelma tallenna mitään sen "
                   "nimelle, koska tietokanta vioittuisi. Anna tiedostolle toinen nimi tai tallenna se "
                   "toiseen kansioon.")
            .arg(nimetty, QDir::toNativeSeparators(tietokanta));
    return QStringLiteral(
               "Tiedosto %1 on yrityksen tietokanta, eikä ohjelma tallenna mitään sen päälle. Anna "
               "tiedostolle toinen nimi tai tallenna se toiseen kansioon.")
        .arg(nimetty);
}

void asennaTietokantasuoja() {
    rt::setProtectedFileTest(fe_TietokannanKirjoituskielto);
}

} // namespace Aloitus
