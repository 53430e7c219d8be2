/*
 * Runs real child programs through the os process calls and checks what the caller gets back:
 * output, exit code, crash, time-out or failure to start. Most cases use small shell scripts that
 * writeScript puts into a ScratchDir belonging to that test. Effects a result can't show, such as
 * a stray or late file, are looked for in that folder.
 */
#include "platform/os/Process.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString writeScript(const QString& path, const QByteArray& body)
{
    // A failed open is only recorded, so the caller still gets the path back. Closing before the
    // file is run matters: it flushes the text, and Linux can refuse to execute a file that is
    // open for writing.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(RunProgram, OddProgramNameAndArgumentsReachTheProgramUntouched)
{
    testsupport::ScratchDir scratch;
    // The brackets make an empty argument visible as [], and 7 is a code the shell would hardly
    // return by itself.
    const QString prog = writeScript(scratch.file("my \"odd\" prog.sh"),
                                     "printf '%s\\n' \"$0\"\n"
                                     "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                                     "exit 7\n");
    // Everything here would be changed by a shell: word splitting, command
    // substitution, globbing, quote removal, command separators, variables.
    const QStringList args = {"two words", "$(touch pwned)", "*", "'q'", "; touch pwned2", "", "$HOME"};
    os::RunOptions opt;
    // If a shell did run one of the touch commands, its file would land here, where the last two
    // checks look.
    opt.workingDirectory = scratch.path();
    const os::RunResult r = os::runProgram(prog, args, opt);

    ASSERT_TRUE(r.started) << r.errorText.toStdString();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_FALSE(r.succeeded());
    const QString expected = prog + "\n[two words]\n[$(touch pwned)]\n[*]\n['q']\n[; touch pwned2]\n[]\n[$HOME]\n";
    EXPECT_EQ(QString::fromUtf8(r.standardOutput), expected);
    EXPECT_FALSE(QFileInfo::exists(scratch.file("pwned")));
    EXPECT_FALSE(QFileInfo::exists(scratch.file("pwned2")));
}

TEST(RunProgram, InputOutputAndExitCodes)
{
    const os::RunResult cat = [] {
        os::RunOptions o;
        // cat ends only when its input does, so this also needs the input to be closed after the
        // last byte.
        o.standardInput = "rivi 1\r\nåäö €\r\n";
        return os::runProgram("cat", {}, o);
    }();
    EXPECT_TRUE(cat.succeeded());
    EXPECT_EQ(cat.standardOutput, QByteArray("rivi 1\r\nåäö €\r\n"));

    const os::RunResult err = os::runProgram("sh", {"-c", "echo oops >&2; exit 3"});
    EXPECT_TRUE(err.started);
    EXPECT_EQ(err.exitCode, 3);
    EXPECT_EQ(err.standardError, QByteArray("oops\n"));

    // $$ is the shell's own process id, so it dies by a signal and has no exit code of its own.
    const os::RunResult crash = os::runProgram("sh", {"-c", "kill -9 $$"});
    EXPECT_TRUE(crash.started);
    EXPECT_TRUE(crash.crashed);
    EXPECT_FALSE(crash.succeeded());

    const os::RunResult missing = os::runProgram("/no/such/program", {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.errorText.isEmpty());
}

TEST(RunProgram, TimeLimitStopsTheProgram)
{
    testsupport::ScratchDir scratch;
    const QString marker = scratch.file("finished");
    const QString prog = writeScript(scratch.file("slow.sh"), "sleep 3\ntouch \"$1\"\n");
    os::RunOptions o;
    // 200 ms ends well inside the script's 3 s sleep, so the marker can appear only if the script
    // outlives the limit.
    o.timeoutMs = 200;
    o.processEvents = true;
    const os::RunResult r = os::runProgram(prog, {marker}, o);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.succeeded());
    // Had it been left running it would have finished by now.
    QThread::msleep(3500);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(StartProgram, DetachedProgramRunsWithItsArguments)
{
    testsupport::ScratchDir scratch;
    // out.txt is relative, so it is found only if the program starts in the folder given.
    const QString prog = writeScript(scratch.file("writer it's.sh"), "printf '%s' \"$1\" > out.txt\n");
    qint64 pid = 0;
    ASSERT_TRUE(os::startProgram(prog, {"a \"b\" c"}, scratch.path(), &pid));
    EXPECT_GT(pid, 0);
    QDeadlineTimer deadline(10000);
    QFile out(scratch.file("out.txt"));
    QByteArray text;
    while (!deadline.hasExpired()) {
        if (out.open(QIODevice::ReadOnly)) {
            text = out.readAll();
            out.close();
            // The redirection creates the file before printf fills it, so an empty read means try
            // again.
            if (!text.isEmpty())
                break;
        }
        QThread::msleep(20);
    }
    EXPECT_EQ(text, QByteArray("a \"b\" c"));
    EXPECT_FALSE(os::startProgram(scratch.file("missing"), {}));
}

TEST(FindProgram, SearchesPathOnlyForBareNames)
{
    EXPECT_TRUE(os::findProgram("sh").endsWith("/sh"));
    // A path with a slash is not reduced to its last part, though a bare sh is found.
    EXPECT_EQ(os::findProgram("/no/such/sh"), QString());
    EXPECT_EQ(os::findProgram("no-such-program-xyz"), QString());
}

} // namespace
