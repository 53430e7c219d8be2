#include "platform/os/Environment.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/os/EnvGuard.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return int(st.st_mode & 07777);
}

int refusalNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

TEST(PrivateTempFolder, IsCreatedPrivateUnderTmpdirAndReused)
{
    testsupport::ScratchDir scratch;
    EnvGuard tmp("TMPDIR", QFile::encodeName(scratch.path() + "/"));
    const QString folder = os::privateTempFolder();
    EXPECT_EQ(folder, scratch.path() + "/korvio-" + os::userName());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(os::privateTempFolder(), folder);
    EXPECT_EQ(os::privateTempFile("~inikirj.tmp"), folder + "/~inikirj.tmp");
}

TEST(PrivateTempFolder, EachProgramHasItsOwnFolderAndEndedOnesAreCleared)
{
    testsupport::ScratchDir scratch;
    EnvGuard tmp("TMPDIR", QFile::encodeName(scratch.path()));
    const QString base = os::privateTempFolder();
    // A program that has ended (its process is gone) and one that still runs (ours' parent).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const QString left = base + "/p" + QString::number(ended);
    const QString running = base + "/p" + QString::number(::getppid());
    for (const QString& f : {left, running}) {
        QDir().mkpath(f);
        QFile(f + "/myrividb.tmp").open(QIODevice::WriteOnly);
    }
    const QString own = os::instanceTempFolder();
    EXPECT_EQ(own, base + "/p" + QString::number(::getpid()));
    EXPECT_EQ(modeOf(own), 0700);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(running + "/myrividb.tmp"));
    EXPECT_EQ(os::instanceTempFolder(), own);
}

TEST(PrivateTempFolder, RefusesFoldersThatAreNotPrivateOrNotOurs)
{
    testsupport::ScratchDir scratch;
    const QByteArray name = QFile::encodeName(scratch.file("x"));

    // Open to the group.
    ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
    ASSERT_EQ(::chmod(name.constData(), 0750), 0);
    EXPECT_EQ(refusalNumber([&] { os::ensurePrivateFolder(scratch.file("x")); }), korvio::err::PermissionDenied);

    // A link to a perfectly private folder of ours is still refused: the name could
    // be pointed anywhere by whoever made the link.
    ASSERT_EQ(::chmod(name.constData(), 0700), 0);
    ASSERT_EQ(::symlink(name.constData(), QFile::encodeName(scratch.file("link")).constData()), 0);
    EXPECT_EQ(refusalNumber([&] { os::ensurePrivateFolder(scratch.file("link")); }), korvio::err::PermissionDenied);

    // A plain file in the folder's place.
    QFile plain(scratch.file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(refusalNumber([&] { os::ensurePrivateFolder(scratch.file("plain")); }), korvio::err::PermissionDenied);

    // Our own private folder passes.
    EXPECT_EQ(refusalNumber([&] { os::ensurePrivateFolder(scratch.file("x")); }), 0);
}

// What another account made first at $TMPDIR/korvio-<user>, in a folder that everyone may write
// as /tmp: its own folder (private, or open to all), its link to a folder of ours, a file. None
// of it is used and nothing is raised or told: the program works in a folder of its own beside
// it, made new under a random name, private, the same for the rest of the run, with the
// program's folders and files inside it. At the program's end its own folder goes with what it
// holds, and the other account's stays as it was.
TEST(PrivateTempFolder, WhatAnotherAccountMadeAtTheNameIsPassedSilently)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand a folder to another user";
    testsupport::ScratchDir scratch;
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 01777), 0);
    EnvGuard tmp("TMPDIR", QFile::encodeName(scratch.path()));
    const QString name = scratch.path() + "/korvio-" + os::userName();
    const QByteArray planted = QFile::encodeName(name);
    const QString ours = scratch.path() + "/ours";
    ASSERT_TRUE(QDir().mkdir(ours));
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"another account's private folder",
         [&] {
             ASSERT_EQ(::mkdir(planted.constData(), 0700), 0);
             QFile(name + "/ajo.lock").open(QIODevice::WriteOnly);
             ASSERT_EQ(::chown((name + "/ajo.lock").toUtf8().constData(), 65534, 65534), 0);
             ASSERT_EQ(::chown(planted.constData(), 65534, 65534), 0);
         }},
        {"another account's folder open to all",
         [&] {
             ASSERT_EQ(::mkdir(planted.constData(), 0777), 0);
             ASSERT_EQ(::chmod(planted.constData(), 0777), 0);
             ASSERT_EQ(::chown(planted.constData(), 65534, 65534), 0);
         }},
        {"another account's link to a folder of ours",
         [&] {
             ASSERT_EQ(::symlink(QFile::encodeName(ours).constData(), planted.constData()), 0);
             ASSERT_EQ(::lchown(planted.constData(), 65534, 65534), 0);
         }},
        {"another account's file",
         [&] {
             QFile(name).open(QIODevice::WriteOnly);
             ASSERT_EQ(::chown(planted.constData(), 65534, 65534), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        struct stat before {};
        ASSERT_EQ(::lstat(planted.constData(), &before), 0);

        const QString own = os::privateTempFolder();
        EXPECT_TRUE(own.startsWith(name + ".")) << own.toStdString();
        EXPECT_TRUE(QFileInfo(own).isDir());
        EXPECT_FALSE(QFileInfo(own).isSymLink());
        EXPECT_EQ(modeOf(own), 0700);
        EXPECT_EQ(QFileInfo(own).ownerId(), ::geteuid());
        EXPECT_EQ(os::privateTempFolder(), own);
        EXPECT_EQ(os::instanceTempFolder(), own + "/p" + QString::number(::getpid()));
        EXPECT_EQ(os::privateTempFile("~debug.tmp"), own + "/~debug.tmp");
        EXPECT_EQ(QDir(ours).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

        os::removeOwnTempFolder();
        EXPECT_FALSE(QFileInfo::exists(own));
        struct stat after {};
        ASSERT_EQ(::lstat(planted.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISDIR(before.st_mode)) QDir(name).removeRecursively();
        else QFile::remove(name);
    }
}

// A program killed while it worked in a folder of its own leaves it; the next program that needs
// one removes it, by its mark, and never a like-named folder that is not its work.
TEST(PrivateTempFolder, AFolderOfItsOwnThatAKilledProgramLeftIsSweptByTheNext)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand a folder to another user";
    testsupport::ScratchDir scratch;
    EnvGuard tmp("TMPDIR", QFile::encodeName(scratch.path()));
    const QString name = scratch.path() + "/korvio-" + os::userName();
    ASSERT_EQ(::mkdir(QFile::encodeName(name).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    // A folder of the user's with a like name, which is no work of the program.
    ASSERT_TRUE(QDir().mkpath(name + ".oma/tiedosto"));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const QByteArray made = QFile::encodeName(os::instanceTempFolder());
        (void)!::write(pipe[1], made.constData(), size_t(made.size()));
        ::_exit(0); // as killed: nothing is removed
    }
    ::close(pipe[1]);
    char buffer[4096] = {};
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer - 1);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(n, 0);
    const QString left = QFileInfo(QFile::decodeName(QByteArray(buffer, int(n)))).path();
    ASSERT_TRUE(QFileInfo(left).isDir());

    const QString own = os::privateTempFolder();
    EXPECT_NE(own, left);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(name + ".oma/tiedosto"));
    os::removeOwnTempFolder();
}

TEST(ExclusiveFile, OnlyTheFirstCreatorWins)
{
    testsupport::ScratchDir scratch;
    const QString lock = scratch.file("kesken_mytitallennus_1.tmp");
    EXPECT_TRUE(os::createExclusiveFile(lock, "ws1\r\n"));
    EXPECT_FALSE(os::createExclusiveFile(lock, "ws2\r\n"));
    QFile f(lock);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ws1\r\n"));
}

TEST(ExclusiveFile, DoesNotFollowAPlantedLink)
{
    testsupport::ScratchDir scratch;
    const QString target = scratch.file("victim");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(scratch.file("lock")).constData()), 0);
    EXPECT_FALSE(os::createExclusiveFile(scratch.file("lock"), "x"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(ExclusiveFile, MissingFolderIsPathNotFound)
{
    testsupport::ScratchDir scratch;
    EXPECT_EQ(refusalNumber([&] { os::createExclusiveFile(scratch.file("no/such/lock.tmp")); }), korvio::err::PathNotFound);
}

// The account's lock folder lies in its home, and only what is the account's own leads there: in a
// home that others may write (a mistake of its owner's), another account's link on the way is
// refused before anything is made through it, and so is anything at the folder's name that is not
// the account's private folder. Every folder on the way (~/.local, ~/.local/state) must be the
// account's own and writable by nobody else: one that others may write is refused with the command
// that makes it the user's alone, one that another account owns as not the user's, naming it and
// whom to ask, never with a change the user cannot make. The account's own link there (its dotfiles
// kept elsewhere) leads on, to a folder that passes the same look.
TEST(AccountLockFile, OnlyWhatIsTheAccountsOwnLeadsToIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand files to another user";
    testsupport::ScratchDir scratch;
    const QString home = scratch.path() + "/koti";
    EnvGuard homeGuard("HOME", QFile::encodeName(home));
    const QString elsewhere = scratch.path() + "/muualla";
    const QString local = home + "/.local";
    const QString state = home + "/.local/state";
    const QString korvio = home + "/.local/state/korvio";
    const QString other = QString::fromLocal8Bit(::getpwuid(65534) ? ::getpwuid(65534)->pw_name : "65534");
    const auto plantAs = [](const QString& path, uid_t uid) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, uid), 0) << path.toStdString();
    };
    const auto folder = [](const QString& path, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    const auto othersFolder = [&](const QString& path) {
        return "Ohjelma ei käytä kansiota " + path + ", koska se on toisen käyttäjän (" + other +
               ") eikä sinun. Et voi itse muuttaa sitä: pyydä ylläpitäjää poistamaan se tai antamaan se sinulle, ja "
               "yritä sitten uudelleen.";
    };
    const auto openToOthers = [](const QString& path, const char* rights) {
        return "Ohjelma ei käytä kansiota " + path + ", koska muutkin käyttäjät voivat kirjoittaa siihen (oikeudet " +
               rights + "). Tee siitä vain sinun kirjoitettavasi komennolla chmod go-w " + path +
               ", ja yritä sitten uudelleen.";
    };
    const struct {
        const char* what;
        std::function<void()> plant;
        int refusal;  // 0: opened
        QString says;  // what the refusal tells, when it is to be checked
        QString lockFolder;
    } cases[] = {
        {"another account's link at ~/.local",
         [&] {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             plantAs(elsewhere, 65534);
             ASSERT_TRUE(QFile::link(elsewhere, local));
             plantAs(local, 65534);
         },
         korvio::err::PathFileAccessError, {}, {}},
        {"another account's folder at the lock folder's name",
         [&] {
             folder(korvio, 0777);
             plantAs(korvio, 65534);
         },
         korvio::err::PermissionDenied, othersFolder(korvio), {}},
        {"another account's link at the lock folder's name",
         [&] {
             folder(state, 0755);
             ASSERT_TRUE(QFile::link(elsewhere, korvio));
             plantAs(korvio, 65534);
         },
         korvio::err::PermissionDenied, othersFolder(korvio), {}},
        {"the account's own folder there, open to its group",
         [&] { folder(korvio, 0770); },
         korvio::err::PermissionDenied,
         "Ohjelma ei käytä kansiota " + korvio +
             ", koska sen oikeudet ovat 770: sen pitää olla vain sinun tavallinen kansiosi (oikeudet 700). Anna sille "
             "nämä oikeudet komennolla chmod 700 " + korvio + " tai poista se, ja yritä sitten uudelleen.",
         {}},
        {"a file at the lock folder's name",
         [&] {
             folder(state, 0755);
             QFile f(korvio);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         korvio::err::PermissionDenied, {}, {}},
        {"~/.local that everyone may write", [&] { folder(local, 0777); }, korvio::err::PermissionDenied,
         openToOthers(local, "777"), {}},
        {"~/.local that a group of others may write",
         [&] {
             folder(local, 0775);
             ASSERT_EQ(::chown(QFile::encodeName(local).constData(), ::geteuid(), 65534), 0);
         },
         korvio::err::PermissionDenied, openToOthers(local, "775"), {}},
        {"~/.local/state that everyone may write, with the sticky bit",
         [&] {
             folder(local, 0755);
             folder(state, 01777);
         },
         korvio::err::PermissionDenied, openToOthers(state, "777"), {}},
        {"~/.local that another account owns",
         [&] {
             folder(local, 0755);
             plantAs(local, 65534);
         },
         korvio::err::PermissionDenied, othersFolder(local), {}},
        {"~/.local/state that another account owns, open to all",
         [&] {
             folder(local, 0755);
             folder(state, 0777);
             plantAs(state, 65534);
         },
         korvio::err::PermissionDenied, othersFolder(state), {}},
        {"the account's own link at ~/.local",
         [&] {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             ASSERT_TRUE(QFile::link(elsewhere, local));
         },
         0, {}, elsewhere + "/state/korvio"},
        {"the account's own link at ~/.local, to a folder that everyone may write",
         [&] {
             folder(elsewhere, 0777);
             ASSERT_TRUE(QFile::link(elsewhere, local));
         },
         korvio::err::PermissionDenied, openToOthers(local, "777"), {}},
        {"the account's own folders, ~/.local open to reading",
         [&] {
             folder(local, 0755);
             folder(state, 0700);
         },
         0, {}, korvio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0777), 0);
        c.plant();
        QString path;
        int fd = -1;
        QString told;
        int refusal = 0;
        try {
            fd = os::openAccountLockFile("ajo-koe", &path);
        } catch (const korvio::RuntimeError& e) {
            refusal = e.number;
            told = e.description;
        }
        EXPECT_EQ(refusal, c.refusal);
        if (!c.says.isEmpty())
            EXPECT_EQ(told.toStdString(), c.says.toStdString());
        if (c.refusal == 0) {
            EXPECT_GE(fd, 0);
            EXPECT_TRUE(QFileInfo(c.lockFolder + "/" + QFileInfo(path).fileName()).isFile()) << path.toStdString();
            EXPECT_EQ(modeOf(c.lockFolder), 0700);
            if (fd >= 0)
                ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            // Nothing was made through what another account planted, nor in it.
            EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
            if (QFileInfo(korvio).isDir() && !QFileInfo(korvio).isSymLink())
                EXPECT_EQ(QDir(korvio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        }
        QDir(home).removeRecursively();
        QFile::remove(elsewhere);
        QDir(elsewhere).removeRecursively();
    }
}

// Where each account has a login group of its own (named as the account, with no other member), a
// mask of 002 leaves the account's folders writable by that group: nobody else may write them, and
// the lock is made there. A group that has another member is another account's way in.
TEST(AccountLockFile, TheAccountsOwnGroupMayWriteTheWay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as another user";
    // The superuser's login group is its own where the system has no other member in it.
    const struct passwd* root = ::getpwuid(0);
    const struct group* rootGroup = ::getgrgid(0);
    if (!root || !rootGroup || std::strcmp(rootGroup->gr_name, root->pw_name) != 0 ||
        (rootGroup->gr_mem && rootGroup->gr_mem[0] && std::strcmp(rootGroup->gr_mem[0], root->pw_name) != 0))
        GTEST_SKIP() << "the superuser's group is not its own here";
    testsupport::ScratchDir scratch;
    const QString home = scratch.path() + "/koti";
    EnvGuard homeGuard("HOME", QFile::encodeName(home));
    ASSERT_TRUE(QDir().mkpath(home + "/.local/state"));
    ASSERT_EQ(::chmod(QFile::encodeName(home + "/.local").constData(), 0775), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home + "/.local/state").constData(), 0775), 0);
    QString path;
    const int fd = os::openAccountLockFile("ajo-koe", &path);
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        ::close(fd);
    // An access list that lets another account write ~/.local as well: refused.
    struct Merkinta {
        quint16 laji, oikeudet;
        quint32 tunnus;
    };
    const Merkinta merkinnat[] = {{0x01, 7, 0xFFFFFFFF}, {0x02, 7, 65534}, {0x04, 7, 0xFFFFFFFF},
                                  {0x10, 7, 0xFFFFFFFF}, {0x20, 5, 0xFFFFFFFF}};
    QByteArray lista(4, '\0');
    lista[0] = 2; // the list's version, little-endian
    for (const Merkinta& m : merkinnat)
        lista.append(reinterpret_cast<const char*>(&m), sizeof m);
    if (::setxattr(QFile::encodeName(home + "/.local").constData(), "system.posix_acl_access", lista.constData(),
                   size_t(lista.size()), 0) == 0) {
        EXPECT_EQ(refusalNumber([&] { os::openAccountLockFile("ajo-koe", &path); }), korvio::err::PermissionDenied);
        ASSERT_EQ(::removexattr(QFile::encodeName(home + "/.local").constData(), "system.posix_acl_access"), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(home + "/.local").constData(), 0775), 0);
    } else {
        ADD_FAILURE() << "no access list: " << std::strerror(errno);
    }
    // Another group: refused.
    ASSERT_EQ(::chown(QFile::encodeName(home + "/.local/state").constData(), 0, 65534), 0);
    EXPECT_EQ(refusalNumber([&] { os::openAccountLockFile("ajo-koe", &path); }), korvio::err::PermissionDenied);
}

// A program started by another account with its HOME left as it was (su without a login) makes
// nothing in that home: an account whose own home is not there has no place for a lock, and goes on.
TEST(AccountLockFile, NothingIsMadeInAHomeThatIsNotTheAccounts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as another user";
    testsupport::ScratchDir scratch;
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    const QString home = scratch.path() + "/toisen-koti";
    ASSERT_TRUE(QDir().mkdir(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    EnvGuard homeGuard("HOME", QFile::encodeName(home));
    // An account that the password database does not know, so it has no home of its own either.
    const uid_t account = 54321;
    ASSERT_EQ(::getpwuid(account), nullptr);
    const int rc = testsupport::lapsessa(
        [account] {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(account, account, account) != 0 ||
                ::setresuid(account, account, account) != 0)
                ::_exit(121);
        },
        [] {
            QString path;
            const int fd = os::openAccountLockFile("ajo-koe", &path);
            return fd < 0 && errno == ENOENT ? 0 : 1;
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A home on a disk that has become read-only keeps the lock file it has: it opens and locks as
// before. One that is not there is not made, and nobody can hold it.
TEST(AccountLockFile, AReadOnlyHomeKeepsTheLockFileItHas)
{
    testsupport::ScratchDir scratch;
    const QString home = scratch.path() + "/koti";
    testsupport::OwnFileSystem disk(home, 1 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    EnvGuard homeGuard("HOME", QFile::encodeName(home));
    QString made;
    const int first = os::openAccountLockFile("ajo-koe", &made);
    ASSERT_GE(first, 0);
    ::close(first);
    ASSERT_TRUE(disk.makeReadOnly());

    QString again;
    const int fd = os::openAccountLockFile("ajo-koe", &again);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(again, made);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    QString other;
    EXPECT_EQ(os::openAccountLockFile("ajo-toinen", &other), -1);
    EXPECT_EQ(errno, EROFS);
}

} // namespace
