#include "shell/TuoreTiedosto.h"

#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Aloitus {

namespace {

QString satunnainen()
{
    static const char merkit[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 10; ++i)
        s += QLatin1Char(merkit[QRandomGenerator::system()->bounded(int(sizeof merkit) - 1)]);
    return s;
}

[[noreturn]] void virhe(int numero, const QString& polku, int err)
{
    korvio::raise(numero, QStringLiteral("%1: %2").arg(polku, QString::fromLocal8Bit(std::strerror(err))));
}

} // namespace

TuoreTiedosto::TuoreTiedosto(const QString& kohde, const QString& paate) : m_kohde(kohde)
{
    for (int yritys = 0; yritys < 100; ++yritys) {
        const QString polku = kohde + QLatin1Char('.') + satunnainen() + paate;
        const int fd = ::open(QFile::encodeName(polku).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) {
            m_fd = fd;
            m_polku = polku;
            break;
        }
        if (errno != EEXIST)
            virhe(korvio::err::PathFileAccessError, polku, errno);
    }
    if (m_fd < 0)
        virhe(korvio::err::PathFileAccessError, kohde, EEXIST);
    if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        korvio::raise(korvio::err::PathFileAccessError, m_file.errorString() + QLatin1Char(' ') + m_polku);
}

TuoreTiedosto::~TuoreTiedosto()
{
    m_file.close();
    if (m_fd >= 0) {
        if (!m_siirretty) {
            // Only the file this object made is removed: a name that now holds something
            // else is left as it is.
            struct stat oma {}, nyt {};
            if (::fstat(m_fd, &oma) == 0 && ::lstat(QFile::encodeName(m_polku).constData(), &nyt) == 0
                && oma.st_dev == nyt.st_dev && oma.st_ino == nyt.st_ino)
                ::unlink(QFile::encodeName(m_polku).constData());
        }
        ::close(m_fd);
    }
}

void TuoreTiedosto::asetaTila(unsigned tila)
{
    if (::fchmod(m_fd, mode_t(tila & 07777)) != 0)
        virhe(korvio::err::PathFileAccessError, m_polku, errno);
}

void TuoreTiedosto::kirjoitettu()
{
    if (!m_file.flush())
        korvio::raise(m_file.error() == QFileDevice::ResourceError ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                      m_file.errorString() + QLatin1Char(' ') + m_polku);
    if (::fsync(m_fd) != 0)
        virhe(errno == ENOSPC ? korvio::err::DiskFull : korvio::err::PathFileAccessError, m_polku, errno);
}

void TuoreTiedosto::siirra()
{
    kirjoitettu();
    m_file.close();
    struct stat oma {}, nyt {};
    if (::fstat(m_fd, &oma) != 0 || ::lstat(QFile::encodeName(m_polku).constData(), &nyt) != 0 || !S_ISREG(nyt.st_mode)
        || oma.st_dev != nyt.st_dev || oma.st_ino != nyt.st_ino)
        virhe(korvio::err::PathFileAccessError, m_polku, EPERM);
    if (std::rename(QFile::encodeName(m_polku).constData(), QFile::encodeName(m_kohde).constData()) != 0)
        virhe(korvio::err::PathFileAccessError, m_kohde, errno);
    m_siirretty = true;
}

void kirjoitaTuoreena(const QString& polku, const QByteArray& sisalto)
{
    TuoreTiedosto t(polku, QStringLiteral(".tmp"));
    if (t.tiedosto().write(sisalto) != sisalto.size())
        korvio::raise(t.tiedosto().error() == QFileDevice::ResourceError ? korvio::err::DiskFull
                                                                        : korvio::err::PathFileAccessError,
                      t.tiedosto().errorString() + QLatin1Char(' ') + polku);
    t.siirra();
}

int avaaUutena(const QString& polku)
{
    const QByteArray nimi = QFile::encodeName(polku);
    ::unlink(nimi.constData());
    return ::open(nimi.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace Aloitus
