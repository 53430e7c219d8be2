// The automatic backup on leaving a company, its settings and the offer of a further backup at
// exit.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LayoutFiles.h"
#include "platform/forms/Forms.h"
#include "platform/os/Desktop.h"
#include "platform/os/Environment.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"
#include "shell/Varmuuskohde.h"
#include "shell/VarmuuskopioPuu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYht2 {

using varmuuspuu::withoutTrailingSlash;

QString fe_OletusAutoVarmuusKansio() {
    const QString koti = os::homeFolder() + QStringLiteral("/korviovarmuus");
    const QString root = QStorageInfo(fe_apppath()).rootPath();
    if (root.isEmpty() || root == QLatin1String("/")) return koti;
    // The top of the data root's disk only where this account may make its backups there: the
    // administrator made the folder for the group, or the top is open to everyone (1777). The
    // top of a disk of the home folders is not, and an ordinary account gets its home folder; so
    // does one who finds there a folder another account made in the open top, where no backup
    // is made.
    const QString ylin = withoutTrailingSlash(root);
    const QString kansio = ylin + QStringLiteral("/korviovarmuus");
    const auto saa = [](const QString& polku) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(polku).constData(), W_OK | X_OK, AT_EACCESS) == 0;
    };
    struct stat st {};
    struct stat ylla {};
    if (::stat(QFile::encodeName(kansio).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) && saa(kansio) && ::stat(QFile::encodeName(ylin).constData(), &ylla) == 0 &&
                       !varmuuspuu::vierasKansio(ylla, st, varmuuspuu::juurenRyhma())
                   ? kansio
                   : koti;
    return errno == ENOENT && saa(ylin) ? kansio : koti;
}

AutoVarmuus fe_LueAutoVarmuus() {
    AutoVarmuus a;
    try {
        for (const auto& e : foundation::readFormState(fe_apppath() + QStringLiteral("/varmauto.oma"))) {
            if (e.name.compare(QLatin1String("chkTeeAutomaattinenVarmuuskopio"), Qt::CaseInsensitive) == 0)
                a.paalla = e.value.trimmed() == QLatin1String("1");
            else if (e.name.compare(QLatin1String("txtHakemistoon"), Qt::CaseInsensitive) == 0) {
                // A network share's name from Windows ("\\palvelin\jako") is kept as stored, to be
                // refused naming the share rather than read as a folder at the top of the disk.
                const QString kansio = e.value.trimmed();
                a.kansio = rt::typedNameKind(kansio) == rt::TypedName::Network ? kansio : rt::fixPath(kansio);
            }
        }
    } catch (...) {
        // An unreadable settings file leaves the defaults.
    }
    if (a.kansio.isEmpty()) a.kansio = fe_OletusAutoVarmuusKansio();
    return a;
}

namespace {

// The automatic backup's folder of the period folder `kausi` (a month "202612", a day "17").
QString kaudenKansio(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                     const QString& kausi) {
    const QString root = withoutTrailingSlash(dataRoot);
    const QString r = QLatin1Char('/') + (root.size() < 4 ? gTuotekoodi : QFileInfo(root).fileName());
    const QString f = QLatin1Char('/') + QFileInfo(withoutTrailingSlash(companyFolder)).fileName();
    return withoutTrailingSlash(backupFolder) + QLatin1Char('/') + kausi + r + f;
}

// The automatic backup's folder named by `kausi` (the month "yyyyMM" or the day "dd").
QString autoKansio(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                   const QDate& day, const QString& kausi) {
    return kaudenKansio(backupFolder, dataRoot, companyFolder, day.toString(kausi));
}

// The company's other automatic backups in `backupFolder` (its month and day folders but
// `target`), the oldest first: what may go to make room for today's when the disk is full.
QStringList muutVarmuudet(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                          const QString& target) {
    static const QRegularExpression kausi(QStringLiteral("^([0-9]{6}|[0-9]{2})$"));
    QList<std::pair<qint64, QString>> loydetyt;
    for (const QString& n :
         QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (!kausi.match(n).hasMatch()) continue;
        const QString polku = kaudenKansio(backupFolder, dataRoot, companyFolder, n);
        const QFileInfo fi(polku);
        if (polku == target || fi.isSymLink() || !fi.isDir()) continue;
        loydetyt.append({fi.lastModified().toMSecsSinceEpoch(), polku});
    }
    std::stable_sort(loydetyt.begin(), loydetyt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList l;
    for (const auto& [aika, polku] : loydetyt)
        l << polku;
    return l;
}

} // namespace

QString fe_AutoVarmuusKohde(const QString& backupFolder, const QString& dataRoot,
                            const QString& companyFolder, const QDate& day) {
    const QString month = autoKansio(backupFolder, dataRoot, companyFolder, day, QStringLiteral("yyyyMM"));
    if (!QFileInfo(month).isDir()) return month;
    return autoKansio(backupFolder, dataRoot, companyFolder, day, QStringLiteral("dd"));
}

bool VarmuuskopiointiAutomaattisesti() {
    auto& windows = Aloitus::varmuusIkkunat();
    bool waiting = false;
    try {
        const AutoVarmuus a = fe_LueAutoVarmuus();
        if (!a.paalla) return true;
        if (windows.odotus) {
            windows.odotus(true);
            waiting = true;
        }
        forms::DoEvents();
        // Nothing is closed first: the databases of the folder are copied with the online
        // backup, which gives a consistent copy while they are open.
        const QString company = withoutTrailingSlash(gFirmanPolku);
        const QDate today = QDate::currentDate();
        // The folder as typed: "~" the home folder; a name that is no whole path, or a folder in
        // a company's folder, is refused with the reason.
        if (const QString syy = Varmuuskohde::fe_AutoVarmuusKielto(a.kansio, company); !syy.isEmpty())
            throw korvio::RuntimeError(korvio::err::PathFileAccessError, syy);
        const QString kansio = Varmuuskohde::fe_AutoVarmuusKansio(a.kansio);
        // A month's backup that a killed run set aside is put back before the month folder is
        // looked for, so that it is found as the month's backup and this one goes to the day.
        varmuuspuu::siivoaPaikka(autoKansio(kansio, fe_apppath(), company, today, QStringLiteral("yyyyMM")));
        const QString target = fe_AutoVarmuusKohde(kansio, fe_apppath(), company, today);
        gKopioimattaLkm = 0;
        // On a data root shared through a group (the group bit set on it, or a group other than
        // the user's own) its messages of rights name the group and give the administrator's
        // commands, and a folder it makes in a folder everyone may write (1777) is the group's;
        // elsewhere its folders take what the folder they are made in gives them.
        varmuuspuu::Ajonohjeet ohjeet;
        ohjeet.pohja = kansio;
        // On a full disk the month's backup, or an earlier day's, may go to make room for today's.
        ohjeet.tilalle = muutVarmuudet(kansio, fe_apppath(), company, target);
        ohjeet.ryhma = varmuuspuu::juurenRyhma();
        const bool tehty = varmuuspuu::kopioiPuu(company, target, ohjeet);
        if (waiting) {
            waiting = false;
            windows.odotus(false);
        }
        if (gKopioimattaLkm >= 1) {
            forms::setMousePointer(forms::vbDefault);
            os::openInTextEditor(fe_KopioimattomatLista());
        }
        se_KerroPuuttuvat();
        return tehty;
    } catch (const korvio::RuntimeError& e) {
        if (waiting) windows.odotus(false);
        // A full disk before the copy began (the backup folder could not be made) is told as
        // the copy tells one: in a box, as no fault of the program.
        if (e.number == korvio::err::DiskFull) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(e.description.isEmpty() ? korvio::diskFullMessage() : e.description, forms::vbExclamation,
                          QStringLiteral("Varmuuskopiointi"));
        } else {
            se_Pulma(e, 7489, QStringLiteral("EuroBasYht2"), QStringLiteral("VarmuuskopiointiAutomaattisesti"));
        }
    } catch (...) {
        if (waiting) windows.odotus(false);
        se_Pulma(7489, QStringLiteral("EuroBasYht2"), QStringLiteral("VarmuuskopiointiAutomaattisesti"));
    }
    return false;
}

} // namespace EuroBasYht2

namespace Aloitus {

VarmuusIkkunat& varmuusIkkunat() {
    static VarmuusIkkunat windows;
    return windows;
}

void TarjoaVarmuus() {
    EuroBasYht2::suojattu(13, QStringLiteral("VovAloitus"), QStringLiteral("TarjoaVarmuus"), [] {
        // After a backup that failed, a second one is not offered: the first has said why.
        if (!EuroBasYht2::VarmuuskopiointiAutomaattisesti()) return;
        const QString answer =
            EuroBasYht2::fe_LueEnsimmainenRivi(EuroBasYht2::fe_apppath() + QStringLiteral("/varmuus.oma"));
        if (answer.trimmed() == QLatin1String("ei")) return;
        const QString question = EuroBasYht2::fe_LueAutoVarmuus().paalla
                                     ? QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?")
                                     : QStringLiteral("Tallennetaanko varmuuskopio ?");
        if (forms::MsgBox(question, forms::vbYesNo + forms::vbDefaultButton2) != forms::vbYes) return;
        forms::setMousePointer(forms::vbDefault);
        if (varmuusIkkunat().varmuusikkuna) varmuusIkkunat().varmuusikkuna(gdbkvx);
    });
}

} // namespace Aloitus
