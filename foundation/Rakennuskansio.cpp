#include "foundation/Rakennuskansio.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYhteinen {
namespace {

// A full disk is told of the company folder the user asked for (`kohde`), never of the
// hidden work folder.
QString taysiLevy(const QString& kohde) {
    return QStringLiteral("Yrityksen kansiota %1 ei voitu tehdä. ").arg(QDir::toNativeSeparators(kohde)) +
           korvio::diskFullMessage();
}

[[noreturn]] void eiTehty(int virhe, const QString& juuri, const QString& kohde) {
    switch (virhe) {
    case ENOSPC:
    case EDQUOT:
        korvio::raise(korvio::err::DiskFull, taysiLevy(kohde));
    case EACCES:
    case EPERM:
    case EROFS:
        korvio::raise(korvio::err::PermissionDenied, korvio::noWriteAccessMessage(juuri));
    default:
        korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(juuri, virhe));
    }
}

mode_t nykyinenUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

} // namespace

namespace {

// The work that a run of this module or a company deletion makes in the data root.
const QList<rt::WorkShape>& yritystenTyot() {
    static const QList<rt::WorkShape> muodot{{QByteArray(".~"), QByteArray(kUusiYritysTyo)},
                                             {QByteArray(".~"), QByteArray(kEurokopioTyo)},
                                             {QByteArray(".~"), QByteArray(kPoistoTyo)}};
    return muodot;
}

} // namespace

void poistaJaanteet(int juuriFd) {
    rt::sweepWork(juuriFd, yritystenTyot());
}

void poistaJaanteet(const QString& juuri) {
    rt::sweepWork(QDir::cleanPath(juuri), yritystenTyot());
}

Rakennuskansio::Rakennuskansio(const QString& juuri, const QString& nimi, const char* loppu) {
    m_juuri = QDir::cleanPath(juuri);
    m_nimi = QFile::encodeName(nimi);
    m_juuriFd = rt::openShared(m_juuri, O_RDONLY | O_DIRECTORY);
    if (m_juuriFd < 0) eiTehty(errno, m_juuri, kohde());
    poistaJaanteet(m_juuriFd);
    // A constructor that raises gets no destructor: the work folder goes and the data root is
    // closed here.
    const auto eiTyokansiota = [this](int virhe) {
        m_tyo.remove();
        ::close(m_juuriFd);
        eiTehty(virhe, m_juuri, kohde());
    };
    if (const int virhe = m_tyo.create(m_juuriFd, ".~" + m_nimi + '.', loppu)) eiTyokansiota(virhe);
    // Nobody else can reach into the private work folder, so what is built there is this
    // run's alone until it is moved out.
    if (::mkdirat(m_tyo.fd(), m_nimi.constData(), 0777) != 0) eiTyokansiota(errno);
    m_fd = ::openat(m_tyo.fd(), m_nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) eiTyokansiota(errno);
}

Rakennuskansio::~Rakennuskansio() {
    if (m_fd >= 0) ::close(m_fd);
    // The work folder goes with all it holds, the company unless it was moved out.
    m_tyo.remove();
    if (m_juuriFd >= 0) ::close(m_juuriFd);
}

QString Rakennuskansio::polku() const {
    return m_juuri + QLatin1Char('/') + QFile::decodeName(m_tyo.name()) + QLatin1Char('/') + QFile::decodeName(m_nimi);
}

QString Rakennuskansio::kohde() const {
    return m_juuri + QLatin1Char('/') + QFile::decodeName(m_nimi);
}

korvio::RuntimeError Rakennuskansio::kohteenVirhe(const korvio::RuntimeError& virhe) const {
    if (virhe.number == korvio::err::DiskFull)
        return korvio::RuntimeError(virhe.number, taysiLevy(kohde()), virhe.detail);
    korvio::RuntimeError kerrottu = virhe;
    kerrottu.description.replace(QDir::toNativeSeparators(polku()), QDir::toNativeSeparators(kohde()));
    return kerrottu;
}

bool Rakennuskansio::omaNimella() const {
    struct stat oma {};
    struct stat nimella {};
    return m_tyo.isMade() && ::fstat(m_fd, &oma) == 0 &&
           ::fstatat(m_tyo.fd(), m_nimi.constData(), &nimella, AT_SYMLINK_NOFOLLOW) == 0 &&
           oma.st_dev == nimella.st_dev && oma.st_ino == nimella.st_ino;
}

bool Rakennuskansio::paikalleen() {
    if (m_paikalla) return true;
    if (!omaNimella())
        korvio::raise(korvio::err::PathFileAccessError,
                      QStringLiteral("Työkansio ") + polku() +
                          QStringLiteral(" vaihtui kesken työn. Mitään ei tallennettu; yritä uudelleen."));
    struct stat st {};
    (void)::fstat(m_fd, &st);
    // The rights of any other folder made here: the group's as the umask gives them, and the
    // group bit that a data root shared through a group passes to its folders.
    (void)::fchmod(m_fd, (0777 & ~nykyinenUmask()) | (st.st_mode & S_ISGID));
    (void)::fsync(m_fd);
    if (const int e = rt::renameNoReplace(m_tyo.fd(), m_nimi, m_juuriFd, m_nimi)) {
        if (e == EEXIST) return false;
        eiTehty(e, m_juuri, kohde());
    }
    m_paikalla = true;
    (void)::fsync(m_juuriFd);
    m_tyo.remove();
    return true;
}

} // namespace EuroBasYhteinen
