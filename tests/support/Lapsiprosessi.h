// Test work run in a forked child of the test program: with the superuser's capabilities
// dropped, so that file modes bind as for any user, or with a limit on its memory.
#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs `tehtava` in a forked child of this test program and returns its result (0..119);
// -1 when the child did not end normally. `valmistele` runs first in the child; an
// exception of the task gives 122.
inline int lapsessa(const std::function<void()>& valmistele, const std::function<int()>& tehtava)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 122;
        try {
            valmistele();
            rc = tehtava();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same in a child that the file modes bind as they bind any user: when the tests run as
// the superuser (as CI does), the child drops every capability, those that pass over file
// modes included, and cannot take them back.
inline int ilmanYlikayttajanOikeuksia(const std::function<int()>& tehtava)
{
    return lapsessa(
        [] {
            if (::geteuid() != 0)
                return;
            __user_cap_header_struct otsake{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct tiedot[2]{};
            if (::syscall(SYS_capset, &otsake, tiedot) != 0)
                ::_exit(120);
        },
        tehtava);
}

// The address space this process uses now, in bytes; 0 without /proc.
inline rlim_t kaytettyOsoiteavaruus()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long sivut = 0;
    const bool luettu = f && std::fscanf(f, "%lu", &sivut) == 1;
    if (f)
        std::fclose(f);
    return luettu ? rlim_t(sivut) * rlim_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// Limits this process's address space to `lisaa` bytes more than it uses now, for the rest of
// its life: for a forked child only. False when the limit could not be set. Under
// AddressSanitizer, whose shadow memory needs no limit, nothing is limited.
inline bool rajaaMuisti(qint64 lisaa)
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t nyt = kaytettyOsoiteavaruus();
    if (nyt == 0)
        return false;
    const rlim_t raja = nyt + rlim_t(lisaa);
    const rlimit r{raja, raja};
    return ::setrlimit(RLIMIT_AS, &r) == 0;
#else
    (void)lisaa;
    return true;
#endif
}

// Limits this process's address space as rajaaMuisti does, but so that the limit binds the work
// that follows as it would bind a fresh process: a child of a test program that has freed much (a
// large file built and dropped by an earlier test) would otherwise take its memory from the room
// the allocator holds free, in its heap and in the arenas of threads that earlier tests ran, which
// the allocator falls back on and which grow inside address space reserved long before. That room
// is taken up first, with no new address space allowed meanwhile, and left unused; then the work
// may take `lisaa` bytes more. Only the soft limit is set: the child may lift it again with
// vapautaMuisti(). For a forked child only; under AddressSanitizer nothing is limited.
inline bool rajaaUusiMuisti(qint64 lisaa)
{
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t nyt = kaytettyOsoiteavaruus();
    rlimit ennen{};
    if (nyt == 0 || ::getrlimit(RLIMIT_AS, &ennen) != 0)
        return false;
    const rlimit tiukka{nyt, ennen.rlim_max};
    if (::setrlimit(RLIMIT_AS, &tiukka) != 0)
        return false;
    for (size_t koko = size_t(1) << 20; koko >= 64; koko /= 4)
        for (;;) {
            void* volatile otettu = ::malloc(koko); // kept, never freed
            if (!otettu)
                break;
        }
    const rlimit raja{nyt + rlim_t(lisaa), ennen.rlim_max};
    return ::setrlimit(RLIMIT_AS, &raja) == 0;
#else
    (void)lisaa;
    return true;
#endif
}

// Lifts the soft limit that rajaaUusiMuisti set, up to the hard limit kept.
inline void vapautaMuisti()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_AS, &r) != 0)
        return;
    r.rlim_cur = r.rlim_max;
    ::setrlimit(RLIMIT_AS, &r);
}

// The same in a child whose address space allows only `lisaa` bytes more than it uses now
// (under AddressSanitizer, whose shadow memory needs no limit, the task runs unlimited).
inline int rajatullaMuistilla(qint64 lisaa, const std::function<int()>& tehtava)
{
    return lapsessa(
        [lisaa] {
            if (!rajaaMuisti(lisaa))
                ::_exit(121);
        },
        tehtava);
}

// Runs `tehtava` in a child of this test as another account: the user `uid` with its own group
// (the same number) and the shared group `ryhma`, its home `koti` and a temporary folder in it (made when missing),
// under the usual mask 022 of a session. What the task returns comes back as text.
inline QString tililla(uid_t uid, gid_t ryhma, const QString& koti, const std::function<QString()>& tehtava) {
    int putki[2];
    if (::pipe2(putki, O_CLOEXEC) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(putki[0]);
        QString tulos;
        const gid_t ryhmat[] = {ryhma};
        if (::setgroups(1, ryhmat) != 0 || ::setresgid(uid, uid, uid) != 0 ||
            ::setresuid(uid, uid, uid) != 0) {
            tulos = "no account";
        } else {
            ::umask(022);
            // A session of the account starts in its home.
            if (::chdir(QFile::encodeName(koti).constData()) != 0) tulos = "no home";
            qputenv("HOME", QFile::encodeName(koti));
            qputenv("TMPDIR", QFile::encodeName(koti + "/tmp"));
            QDir().mkpath(koti + "/tmp");
            qputenv("USER", QByteArray::number(uid));
            try {
                if (tulos.isEmpty()) tulos = tehtava();
            } catch (const korvio::RuntimeError& e) {
                tulos = QString("error %1: %2").arg(e.number).arg(e.description);
            } catch (...) {
                tulos = "error";
            }
        }
        const QByteArray b = tulos.toUtf8();
        (void)!::write(putki[1], b.constData(), size_t(b.size()));
        ::_exit(0);
    }
    ::close(putki[1]);
    QByteArray luettu;
    char puskuri[4096];
    for (ssize_t n; (n = ::read(putki[0], puskuri, sizeof puskuri)) > 0;)
        luettu.append(puskuri, n);
    ::close(putki[0]);
    ::waitpid(pid, nullptr, 0);
    return QString::fromUtf8(luettu);
}

} // namespace testsupport
