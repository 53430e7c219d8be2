// Folder backups: the tree copy, the automatic backup and the exit offer.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LayoutFiles.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/Desktop.h"
#include "platform/os/Environment.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/TextFile.h"
#include "shell/TuoreTiedosto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>
#include <sys/stat.h>

namespace EuroBasYht2 {

int gKopioimattaLkm = 0;

namespace {

// The lines of the run's list of uncopied files, kept so the list is written whole each time.
QStringList g_kopioimattomat;

const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gKopioimattaLkm = 0;
                          g_kopioimattomat.clear();
                      }),
                      true);

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// SQLite's side files: a copy of a rollback journal beside a consistent copy of its
// database would undo that copy when it is next opened.
bool isJournal(const QString& name)
{
    const QString n = name.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal"))
        || n.endsWith(QLatin1String("-shm"));
}

// Copies the bytes of `from` into the open work file (errors as se_KopioiEhjana's).
void kopioiTavut(const QString& from, Aloitus::TuoreTiedosto& side, const QString& source)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        korvio::raise(korvio::err::PermissionDenied, in.errorString() + QLatin1Char(' ') + source);
    QFile& out = side.tiedosto();
    QByteArray buffer;
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size())
            korvio::raise(out.error() == QFileDevice::ResourceError ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                          out.errorString() + QLatin1Char(' ') + side.polku());
    }
    if (in.error() != QFileDevice::NoError)
        korvio::raise(korvio::err::PathFileAccessError, in.errorString() + QLatin1Char(' ') + source);
}

void listUncopied(const QString& source, const QString& target)
{
    if (gKopioimattaLkm == 0) {
        g_kopioimattomat = {
            QStringLiteral("Varmuuskopiointi ei voinut kopioida seuraavia tiedostoja, koska"),
            QStringLiteral("ne olivat käytössä. Voit kopioida ko. tiedostot Korvio-ohjelman"),
            QStringLiteral("sammuttamisen jälkeen; kullakin rivillä on tiedosto ja sen kohde."),
            QString(),
        };
    }
    g_kopioimattomat << source + QStringLiteral(" -> ") + target;
    ++gKopioimattaLkm;
    // The data root is shared: the list is written as a fresh file each time, never
    // appended to whatever is under its name.
    QString text;
    for (const QString& line : g_kopioimattomat)
        text += line + QStringLiteral("\r\n");
    Aloitus::kirjoitaTuoreena(fe_KopioimattomatLista(), rt::encode(text));
}

struct Walk {
    QString rootTarget;  // canonical
    QString filterFolder;
    QString keptName;
    QString dbExtension;
};

void copyFile(const QString& source, const QString& target)
{
    try {
        se_KopioiEhjana(source, target);
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::PermissionDenied) {
            const QString lower = QFileInfo(source).fileName().toLower();
            if (!lower.endsWith(QLatin1String(".ldb")) && !lower.endsWith(QLatin1String(".tmp")))
                listUncopied(source, target);
            return;
        }
        se_Pulma(e, 2346, QStringLiteral("euro:se_KopioiTiedosto2"), source + QStringLiteral("->") + target);
    }
}

void walk(const QString& source, const QString& target, const Walk& w)
{
    QStringList subFolders;
    try {
        if (!QFileInfo(target).isDir() && !QDir().mkpath(target))
            korvio::raise(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + target);
        const QDir dir(source);
        if (!dir.exists())
            korvio::raise(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + source);
        // Hidden entries are not listed, as the classic listing left them out.
        const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entries) {
            if (!e.isDir())
                continue;
            if (canonical(e.filePath()) == w.rootTarget)
                continue;  // never copy the backup into itself
            const QString sub = target + QLatin1Char('/') + e.fileName();
            if (!QFileInfo(sub).isDir() && !QDir().mkpath(sub))
                korvio::raise(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + sub);
            subFolders << e.fileName();
        }
        const bool filtered = !w.filterFolder.isEmpty() && canonical(source) == canonical(w.filterFolder);
        for (const QFileInfo& e : entries) {
            if (e.isDir() || isJournal(e.fileName()))
                continue;
            if (filtered && e.fileName().endsWith(w.dbExtension, Qt::CaseInsensitive) && e.fileName() != w.keptName)
                continue;
            copyFile(e.filePath(), target + QLatin1Char('/') + e.fileName());
        }
    } catch (...) {
        se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
        return;
    }
    for (const QString& sub : subFolders)
        walk(source + QLatin1Char('/') + sub, target + QLatin1Char('/') + sub, w);
}

} // namespace

QString fe_KopioimattomatLista()
{
    return fe_apppath() + QStringLiteral("/loput.txt");
}

bool fe_OnkoSQLiteTiedosto(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void se_KopioiEhjana(const QString& source, const QString& target)
{
    const QFileInfo info(source);
    if (!info.exists())
        korvio::raise(korvio::err::FileNotFound, korvio::errorText(korvio::err::FileNotFound) + QLatin1Char(' ') + source);
    if (!info.isReadable())
        korvio::raise(korvio::err::PermissionDenied, korvio::errorText(korvio::err::PermissionDenied) + QLatin1Char(' ') + source);
    // The backup folder may be shared: the copy goes into a fresh work file beside the
    // target (never a file or link already there), renamed over the target when whole.
    Aloitus::TuoreTiedosto side(target, QStringLiteral(".~kopio"));
    if (fe_OnkoSQLiteTiedosto(source)) {
        // The online backup writes a database of its own name; it is made in the private
        // temporary folder and then copied into the work file.
        const QString tmp = EuroBasYhteinen::fe_TempHakemisto() + QStringLiteral("~kopio.tmp");
        QFile::remove(tmp);
        try {
            db::backupDatabase(source, tmp);
            kopioiTavut(tmp, side, source);
        } catch (...) {
            QFile::remove(tmp);
            throw;
        }
        QFile::remove(tmp);
    } else {
        kopioiTavut(source, side, source);
        // The copy keeps the source's rights, but never gives others any.
        struct stat st {};
        if (::stat(QFile::encodeName(source).constData(), &st) == 0)
            side.asetaTila(st.st_mode & 0770);
    }
    // rename() replaces the target in one step: a reader sees the old file or the new.
    side.siirra();
}

void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder,
                         const QString& keptName, const QString& dbExtension)
{
    const QString src = withoutTrailingSlash(source);
    const QString dst = withoutTrailingSlash(target);
    if (!QFileInfo(dst).isDir())
        QDir().mkpath(dst);
    Walk w{canonical(dst), filterFolder.isEmpty() ? QString() : withoutTrailingSlash(filterFolder), keptName, dbExtension};
    walk(src, dst, w);
}

QString fe_OletusAutoVarmuusKansio()
{
    const QString root = QStorageInfo(fe_apppath()).rootPath();
    const QString base = (root.isEmpty() || root == QLatin1String("/")) ? os::homeFolder() : withoutTrailingSlash(root);
    return base + QStringLiteral("/korviovarmuus");
}

AutoVarmuus fe_LueAutoVarmuus()
{
    AutoVarmuus a;
    try {
        for (const auto& e : foundation::readFormState(fe_apppath() + QStringLiteral("/varmauto.oma"))) {
            if (e.name.compare(QLatin1String("chkTeeAutomaattinenVarmuuskopio"), Qt::CaseInsensitive) == 0)
                a.paalla = e.value.trimmed() == QLatin1String("1");
            else if (e.name.compare(QLatin1String("txtHakemistoon"), Qt::CaseInsensitive) == 0)
                a.kansio = rt::fixPath(e.value.trimmed());
        }
    } catch (...) {
        // An unreadable settings file leaves the defaults.
    }
    if (a.kansio.isEmpty())
        a.kansio = fe_OletusAutoVarmuusKansio();
    return a;
}

QString fe_AutoVarmuusKohde(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                            const QDate& day)
{
    const QString h = withoutTrailingSlash(backupFolder);
    const QString root = withoutTrailingSlash(dataRoot);
    const QString r = QLatin1Char('/') + (root.size() < 4 ? gTuotekoodi : QFileInfo(root).fileName());
    const QString f = QLatin1Char('/') + QFileInfo(withoutTrailingSlash(companyFolder)).fileName();
    const QString month = h + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMM")) + r + f;
    if (!QFileInfo(month).isDir())
        return month;
    return h + QLatin1Char('/') + day.toString(QStringLiteral("dd")) + r + f;
}

void VarmuuskopiointiAutomaattisesti()
{
    auto& windows = Aloitus::varmuusIkkunat();
    bool waiting = false;
    try {
        const AutoVarmuus a = fe_LueAutoVarmuus();
        if (!a.paalla)
            return;
        if (windows.odotus) {
            windows.odotus(true);
            waiting = true;
        }
        forms::DoEvents();
        // Nothing is closed first: the databases of the folder are copied with the online
        // backup, which gives a consistent copy while they are open.
        const QString company = withoutTrailingSlash(gFirmanPolku);
        const QString target = fe_AutoVarmuusKohde(a.kansio, fe_apppath(), company, QDate::currentDate());
        gKopioimattaLkm = 0;
        se_LuoHaketKopTstot(company, target);
        if (waiting) {
            waiting = false;
            windows.odotus(false);
        }
        if (gKopioimattaLkm >= 1) {
            forms::setMousePointer(forms::vbDefault);
            os::openInTextEditor(fe_KopioimattomatLista());
        }
    } catch (...) {
        if (waiting)
            windows.odotus(false);
        se_Pulma(7489, QStringLiteral("EuroBasYht2"), QStringLiteral("VarmuuskopiointiAutomaattisesti"));
    }
}

} // namespace EuroBasYht2

namespace Aloitus {

VarmuusIkkunat& varmuusIkkunat()
{
    static VarmuusIkkunat windows;
    return windows;
}

void TarjoaVarmuus()
{
    EuroBasYht2::suojattu(13, QStringLiteral("VovAloitus"), QStringLiteral("TarjoaVarmuus"), [] {
        EuroBasYht2::VarmuuskopiointiAutomaattisesti();
        const QString answer =
            EuroBasYht2::fe_LueEnsimmainenRivi(EuroBasYht2::fe_apppath() + QStringLiteral("/varmuus.oma"));
        if (answer.trimmed() == QLatin1String("ei"))
            return;
        const QString question = EuroBasYht2::fe_LueAutoVarmuus().paalla
                                     ? QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?")
                                     : QStringLiteral("Tallennetaanko varmuuskopio ?");
        if (forms::MsgBox(question, forms::vbYesNo + forms::vbDefaultButton2) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbDefault);
        if (varmuusIkkunat().varmuusikkuna)
            varmuusIkkunat().varmuusikkuna(gdbkvx);
    });
}

} // namespace Aloitus
