// Another account that swaps two names of a shared folder over and over, in a child of the
// test: a folder of the user's and that account's own link in its place (or another entry that
// is there already), and back, each swap one atomic exchange (renameat2 with RENAME_EXCHANGE),
// as fast as it can until it is stopped.
// For tests of what the program does while a name on its way keeps changing under it; they
// run as the superuser, which plays the other account by its numbers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class Vaihtaja {
  public:
    // The account `uid` (its own group of the same number, and `ryhma`) makes its link `linkki`
    // in `kansio`, leading to `kohde`, and swaps it with the entry `nimi` beside it until stop().
    Vaihtaja(uid_t uid, gid_t ryhma, const QString& kansio, const QString& nimi, const QString& linkki,
             const QString& kohde)
        : Vaihtaja(uid, ryhma, kansio, nimi, linkki, kohde, true) {}
    // The account swaps the entries `nimi` and `toinen` of `kansio`, both there already (a folder
    // of the user's renamed, say), until stop(); while one of the names is missing (the program
    // under test moved it away), a swap fails and is tried again.
    Vaihtaja(uid_t uid, gid_t ryhma, const QString& kansio, const QString& nimi, const QString& toinen)
        : Vaihtaja(uid, ryhma, kansio, nimi, toinen, QString(), false) {}

  private:
    Vaihtaja(uid_t uid, gid_t ryhma, const QString& kansio, const QString& nimi, const QString& linkki,
             const QString& kohde, bool teeLinkki) {
        int aloitus[2];
        int tulos[2];
        if (::pipe2(aloitus, O_CLOEXEC) != 0 || ::pipe2(tulos, O_CLOEXEC) != 0) return;
        const QByteArray k = QFile::encodeName(kansio);
        const QByteArray n = QFile::encodeName(nimi);
        const QByteArray l = QFile::encodeName(linkki);
        const QByteArray t = QFile::encodeName(kohde);
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(aloitus[1]);
            ::close(tulos[0]);
            const gid_t ryhmat[] = {ryhma};
            long vaihdot = -1;
            const int kansioFd = ::open(k.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (::setgroups(1, ryhmat) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0 &&
                kansioFd >= 0 && (!teeLinkki || ::symlinkat(t.constData(), kansioFd, l.constData()) == 0)) {
                vaihdot = 0;
                pollfd p{aloitus[0], POLLIN, 0};
                // Asked every 64 tries, swapped or not: a swap fails while the program under test
                // has moved one of the names away.
                for (unsigned long yritykset = 0;; ++yritykset) {
                    if ((yritykset & 63) == 0 && ::poll(&p, 1, 0) > 0) break; // stopped
                    if (::renameat2(kansioFd, n.constData(), kansioFd, l.constData(), RENAME_EXCHANGE) == 0) ++vaihdot;
                }
                // What stood at the name at the start stands there again.
                if (vaihdot % 2 != 0 &&
                    ::renameat2(kansioFd, n.constData(), kansioFd, l.constData(), RENAME_EXCHANGE) == 0)
                    ++vaihdot;
            }
            (void)!::write(tulos[1], &vaihdot, sizeof vaihdot);
            ::_exit(0);
        }
        ::close(aloitus[0]);
        ::close(tulos[1]);
        m_stop = aloitus[1];
        m_result = tulos[0];
    }

  public:
    ~Vaihtaja() { stop(); }
    Vaihtaja(const Vaihtaja&) = delete;
    Vaihtaja& operator=(const Vaihtaja&) = delete;

    // Stops the swaps, with what stood at the name at the start standing there again; the number
    // of swaps made, -1 when the account could not make its link or the child failed.
    long stop() {
        if (m_pid <= 0) return m_swaps;
        (void)!::write(m_stop, "x", 1);
        long vaihdot = -1;
        if (::read(m_result, &vaihdot, sizeof vaihdot) != ssize_t(sizeof vaihdot)) vaihdot = -1;
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_stop);
        ::close(m_result);
        m_pid = -1;
        m_swaps = vaihdot;
        return m_swaps;
    }

  private:
    pid_t m_pid = -1;
    int m_stop = -1;
    int m_result = -1;
    long m_swaps = -1;
};

} // namespace testsupport
