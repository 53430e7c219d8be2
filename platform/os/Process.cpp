/*
 * Finds programs, runs them to their end or starts them detached. A run goes through start, input,
 * a loop that waits in short slices while collecting output, and then either the stop after a
 * timeout or the reading of the exit status. Running and starting ask the active FakeOs first and
 * then touch no real process, while findProgram() looks at the real file system even under a fake.
 */
#include "platform/os/Process.h"

#include "platform/os/FakeOs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace os {

QString findProgram(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A name with a slash, such as "./tool", is taken relative to the current folder and not
    // searched for in PATH.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo fi(name);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

RunResult runProgram(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    if (FakeOs* fake = FakeOs::active()) {
        fake->record({EffectKind::ProgramRun, program, arguments, options.workingDirectory});
        // The handler's result is returned as it is; startSucceeds matters only without a handler.
        if (fake->runHandler)
            return fake->runHandler(program, arguments);
        RunResult ok;
        ok.started = fake->startSucceeds;
        ok.exitCode = fake->startSucceeds ? 0 : -1;
        return ok;
    }

    RunResult result;
    QProcess proc;
    // QProcess hands program and arguments straight to exec: no shell sees them.
    proc.setProgram(program);
    proc.setArguments(arguments);
    if (!options.workingDirectory.isEmpty())
        proc.setWorkingDirectory(options.workingDirectory);
    proc.start(QIODevice::ReadWrite);
    // Starting has its own limit of 30 seconds, because the deadline for timeoutMs is set only
    // afterwards. A failed start leaves started false and exitCode -1.
    if (!proc.waitForStarted(30000)) {
        result.errorText =
            QStringLiteral("Ohjelmaa %1 ei voitu käynnistää: sitä ei löydy, tai sinulla ei ole oikeutta "
                           "suorittaa sitä. Tarkista ohjelman nimi ja yritä uudelleen.")
                .arg(program);
        return result;
    }
    result.started = true;
    if (!options.standardInput.isEmpty())
        proc.write(options.standardInput);
    // Closed even when there is no input, since a program that reads to the end of its input would
    // otherwise wait forever. Data already written is still delivered first.
    proc.closeWriteChannel();

    QDeadlineTimer deadline(options.timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(options.timeoutMs));
    bool finished = false;
    while (!finished) {
        // Short slices let events be handled about every 50 ms. The slice never outlasts the
        // deadline: with 120 ms left, 1000 becomes 120.
        int slice = options.processEvents ? 50 : 1000;
        if (!deadline.isForever())
            slice = int(qMin<qint64>(slice, qMax<qint64>(deadline.remainingTime(), 0)));
        // waitForFinished() also returns false for a process that has already ended, for instance
        // while events were handled, so the state is checked too.
        finished = proc.waitForFinished(slice) || proc.state() == QProcess::NotRunning;
        // Read as we go, so a chatty program never blocks on a full pipe.
        result.standardOutput += proc.readAllStandardOutput();
        result.standardError += proc.readAllStandardError();
        if (finished)
            break;
        // Event handlers run inside this call, so the caller's own objects may change during the
        // wait.
        if (options.processEvents && QCoreApplication::instance())
            QCoreApplication::processEvents();
        // Checked after the finish, so a program that ends within the last slice does not count as
        // timed out.
        if (deadline.hasExpired()) {
            result.timedOut = true;
            break;
        }
    }

    if (result.timedOut) {
        // Rounds up to whole seconds: 1500 ms gives 2499 / 1000 = 2.
        result.errorText = QStringLiteral("Ohjelma %1 ei päättynyt %2 sekunnissa, joten se pysäytettiin.")
                               .arg(program)
                               .arg((options.timeoutMs + 999) / 1000);
        // Ask politely first, so the program can clean up its own files.
        proc.terminate();
        if (!proc.waitForFinished(2000)) {
            proc.kill();
            proc.waitForFinished(2000);
        }
        // Output collected up to the limit is kept, and exitCode stays -1.
        return result;
    }

    // Each read empties the buffer, so nothing is added twice.
    result.standardOutput += proc.readAllStandardOutput();
    result.standardError += proc.readAllStandardError();
    if (proc.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        result.errorText = QStringLiteral("Ohjelma %1 kaatui kesken työnsä.").arg(program);
    } else {
        result.exitCode = proc.exitCode();
    }
    return result;
}

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory, qint64* pid)
{
    if (FakeOs* fake = FakeOs::active()) {
        fake->record({EffectKind::ProgramStarted, program, arguments, workingDirectory});
        // The caller may pass no pid pointer; a failed fake start reports 0.
        if (pid)
            *pid = fake->startSucceeds ? 4242 : 0;
        return fake->startSucceeds;
    }
    return QProcess::startDetached(program, arguments, workingDirectory, pid);
}

} // namespace os
