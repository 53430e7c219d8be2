#include "platform/os/Environment.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/os/EnvGuard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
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

TEST(PrivateTempFolder, RefusesAFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to hand a folder to another user";
    testsupport::ScratchDir scratch;
    EnvGuard tmp("TMPDIR", QFile::encodeName(scratch.path()));
    const QString planted = scratch.path() + "/korvio-" + os::userName();
    ASSERT_EQ(::mkdir(QFile::encodeName(planted).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    EXPECT_EQ(refusalNumber([] { os::privateTempFolder(); }), korvio::err::PermissionDenied);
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

} // namespace
