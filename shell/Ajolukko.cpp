#include "shell/Ajolukko.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/RuntimeError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace Aloitus {

namespace {
int g_lukko = -1;      // descriptor that holds the lock, -1 when none
QString g_lukonPolku;  // the file it is on
} // namespace

QString ajolukonNimi(const QString& dataRoot)
{
    const QFileInfo info(dataRoot);
    QString juuri = info.canonicalFilePath();
    if (juuri.isEmpty())
        juuri = info.absoluteFilePath();
    while (juuri.size() > 1 && juuri.endsWith(QLatin1Char('/')))
        juuri.chop(1);
    const QByteArray tiiviste = QCryptographicHash::hash(QFile::encodeName(juuri), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("ajo-%1").arg(QString::fromLatin1(tiiviste.left(32)));
}

bool fe_VaraaAjolukko(const QString& dataRoot)
{
    // A lock file that is not there and cannot be made (no room for it, a read-only home): no
    // running copy holds one, as a running copy made its file and nobody else can remove it, so
    // this one goes on without it. The company list needs no room, and a company can be deleted
    // there to make some.
    QString polku;
    const int fd = os::openAccountLockFile(ajolukonNimi(dataRoot), &polku);
    if (fd < 0)
        return true;
    if (g_lukko >= 0 && polku == g_lukonPolku) {
        ::close(fd);  // held already by this run: a second descriptor's lock would meet its own
        return true;
    }
    se_VapautaAjolukko();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int virhe = errno;
        ::close(fd);
        if (virhe == EWOULDBLOCK)
            return false;
        // A home over the network whose server keeps no locks: no copy can hold one there.
        if (virhe == ENOLCK)
            return true;
        throw korvio::RuntimeError(korvio::err::PathFileAccessError, korvio::fileErrorMessage(polku, virhe));
    }
    g_lukko = fd;
    g_lukonPolku = polku;
    return true;
}

void se_VapautaAjolukko()
{
    if (g_lukko >= 0)
        ::close(g_lukko);  // closing the only descriptor releases the lock
    g_lukko = -1;
    g_lukonPolku.clear();
}

QString ajolukonPolku()
{
    return g_lukonPolku;
}

bool fe_ToinenKopioKaynnissa()
{
    try {
        if (fe_VaraaAjolukko(EuroBasYht2::fe_apppath()))
            return false;
    } catch (const korvio::RuntimeError& e) {
        // Something on the way to the lock is not the account's own: the program does not start
        // unguarded, and the box says what to mend.
        forms::MsgBox(e.description, forms::vbOKOnly | forms::vbExclamation);
        return true;
    }
    forms::MsgBox(QStringLiteral("Korvio Windows Tilaustenkäsittely voi olla avoimena vain kerran !"),
                  forms::vbOKOnly | forms::vbExclamation);
    return true;
}

} // namespace Aloitus
