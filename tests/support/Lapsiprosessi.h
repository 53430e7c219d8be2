// Test work run in a forked child of the test program: with the superuser's capabilities
// dropped, so that file modes bind as for any user, or with a limit on its memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <linux/capability.h>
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

// The same in a child whose address space allows only `lisaa` bytes more than it uses now
// (under AddressSanitizer, whose shadow memory needs no limit, the task runs unlimited).
inline int rajatullaMuistilla(qint64 lisaa, const std::function<int()>& tehtava)
{
    return lapsessa(
        [lisaa] {
#if !defined(__SANITIZE_ADDRESS__)
            FILE* f = std::fopen("/proc/self/statm", "r");
            unsigned long sivut = 0;
            if (!f || std::fscanf(f, "%lu", &sivut) != 1)
                ::_exit(121);
            std::fclose(f);
            const rlim_t raja = rlim_t(sivut) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(lisaa);
            const rlimit r{raja, raja};
            if (::setrlimit(RLIMIT_AS, &r) != 0)
                ::_exit(121);
#else
            (void)lisaa;
#endif
        },
        tehtava);
}

} // namespace testsupport
