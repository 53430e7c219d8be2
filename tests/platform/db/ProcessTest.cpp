// Several workstations on one file, played by real processes: counters drawn under
// BEGIN IMMEDIATE, a writer waiting for another's lock, the in-use lock and exclusive open.
// Each child process opens its own connection after fork and leaves with _exit.
#include "DbTestSupport.h"

#include <QElapsedTimer>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <sys/wait.h>
#include <unistd.h>

using namespace db;
using dbtest::errorOf;

namespace {

// Runs `body` in a child process; its return value is the exit code.
pid_t spawn(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            rc = 98;
        }
        ::_exit(rc);
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString createCounterDb(const testsupport::ScratchDir& dir)
{
    const QString path = dir.file("laskuri.kvx");
    Database d = CreateDatabase(path);
    dbtest::ScratchDb::makeTable(d, "Laskuri", {{"Arvo", dbLong, 0}});
    d.Execute("INSERT INTO Laskuri (Arvo) VALUES (0)");
    d.Close();
    return path;
}

// Draws `count` numbers and writes them to `out`, one a line.
int drawNumbers(const QString& path, const QString& out, int count)
{
    Database d = OpenDatabase(path);
    Recordset rs = d.OpenRecordset("Laskuri", dbOpenDynaset);
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    QTextStream ts(&f);
    for (int i = 0; i < count; ++i) {
        int drawn = 0;
        d.immediateTransaction([&] {
            rs.Requery();
            drawn = rs["Arvo"].asInt() + 1;
            rs.Edit();
            rs["Arvo"] = drawn;
            rs.Update();
        });
        ts << drawn << '\n';
    }
    return 0;
}

QList<int> readNumbers(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QList<int> out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << line.toInt();
    return out;
}

} // namespace

TEST(DbProcesses, TwoProcessesDrawDistinctCounterValues)
{
    testsupport::ScratchDir dir;
    const QString path = createCounterDb(dir);
    const pid_t a = spawn([&] { return drawNumbers(path, dir.file("a.txt"), 500); });
    const pid_t b = spawn([&] { return drawNumbers(path, dir.file("b.txt"), 500); });
    ASSERT_EQ(waitFor(a), 0);
    ASSERT_EQ(waitFor(b), 0);
    const QList<int> all = readNumbers(dir.file("a.txt")) + readNumbers(dir.file("b.txt"));
    EXPECT_EQ(all.size(), 1000);
    const QSet<int> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 1000);
    EXPECT_EQ(OpenDatabase(path).OpenRecordset("Laskuri")["Arvo"].asInt(), 1000);
}

TEST(DbProcesses, SecondWriterWaitsForTheLockInsteadOfFailing)
{
    testsupport::ScratchDir dir;
    const QString path = createCounterDb(dir);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The first workstation holds a write transaction for a while.
    const pid_t holder = spawn([&] {
        Database d = OpenDatabase(path);
        d.BeginTrans();
        d.Execute("UPDATE Laskuri SET Arvo = Arvo + 1");
        char c = 'x';
        if (::write(ready[1], &c, 1) != 1)
            return 3;
        ::usleep(800 * 1000);
        d.CommitTrans();
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    QElapsedTimer t;
    t.start();
    Database d = OpenDatabase(path);
    EXPECT_EQ(errorOf([&] { d.Execute("UPDATE Laskuri SET Arvo = Arvo + 10"); }), 0);
    EXPECT_GE(t.elapsed(), 300); // it did have to wait
    EXPECT_EQ(waitFor(holder), 0);
    EXPECT_EQ(d.OpenRecordset("Laskuri")["Arvo"].asInt(), 11);

    // With a short timeout the waiting writer gives up with the lock error instead.
    const pid_t holder2 = spawn([&] {
        Database d2 = OpenDatabase(path);
        d2.BeginTrans();
        d2.Execute("UPDATE Laskuri SET Arvo = 0");
        char x = 'x';
        if (::write(ready[1], &x, 1) != 1)
            return 3;
        ::usleep(1500 * 1000);
        d2.Rollback();
        return 0;
    });
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    setBusyTimeout(100);
    try {
        d.Execute("UPDATE Laskuri SET Arvo = Arvo + 1");
        ADD_FAILURE() << "no error";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::LockedByAnotherUser);
        EXPECT_EQ(e.description, korvio::fileInUseMessage(QFileInfo(path).canonicalFilePath()));
    }
    setBusyTimeout(10000);
    EXPECT_EQ(waitFor(holder2), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DbProcesses, InUseLockIsSeenByOtherProcessesAndExclusiveOpenRefused)
{
    testsupport::ScratchDir dir;
    const QString path = createCounterDb(dir);
    EXPECT_FALSE(isInUse(path));
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t user = spawn([&] {
        Database d = OpenDatabase(path);
        char c = 'x';
        if (::write(ready[1], &c, 1) != 1)
            return 3;
        if (::read(done[0], &c, 1) != 1)
            return 4;
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(isInUse(path));
    {
        Database mine = OpenDatabase(path); // a shared open next to it works
        EXPECT_TRUE(isInUse(path));         // and still sees the other process
        EXPECT_EQ(errorOf([&] { OpenDatabase(path, true); }), korvio::err::FileInUse);
        EXPECT_EQ(errorOf([&] { CompactDatabase(path, dir.file("t.kvx")); }), korvio::err::FileInUse);
    }
    ASSERT_EQ(::write(done[1], "x", 1), 1);
    EXPECT_EQ(waitFor(user), 0);
    EXPECT_FALSE(isInUse(path));

    // Our own open database is not "in use by another", and an exclusive open keeps
    // another process out.
    Database exclusive = OpenDatabase(path, true);
    EXPECT_FALSE(isInUse(path));
    const pid_t intruder = spawn([&] { return errorOf([&] { OpenDatabase(path); }) == korvio::err::FileInUse ? 0 : 5; });
    EXPECT_EQ(waitFor(intruder), 0);
    exclusive.Close();
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}
