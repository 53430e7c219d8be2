// Starting programs with an argument list, never through a shell, and waiting for
// them with a time limit.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace os {

struct RunOptions {
    QString workingDirectory;     // empty: the current folder
    int timeoutMs = -1;           // -1: wait as long as it takes; a program still
                                  // running at the limit is stopped (SIGTERM, then SIGKILL)
    bool processEvents = false;   // keep the windows alive while waiting
    QByteArray standardInput;     // written to the program, then its input is closed
};

struct RunResult {
    bool started = false;         // the program could be started at all
    bool timedOut = false;        // the time limit passed before it ended
    bool crashed = false;         // it ended by a signal
    int exitCode = -1;            // its exit code when it ended normally
    QByteArray standardOutput;
    QByteArray standardError;
    QString errorText;            // why it did not start or did not end well

    // Started, ended by itself within the limit, and returned 0.
    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
};

// Runs the program with the arguments (each one reaches the program as it is: no
// quoting, globbing or variable expansion happens anywhere) and waits for it. A
// program name without "/" is looked up in PATH.
RunResult runProgram(const QString& program, const QStringList& arguments, const RunOptions& options = {});

// Starts the program detached and returns at once. False when it cannot be started.
bool startProgram(const QString& program, const QStringList& arguments,
                  const QString& workingDirectory = {}, qint64* pid = nullptr);

// The full path of a program found in PATH (or the name itself when it holds a "/"
// and is executable); "" when there is none.
QString findProgram(const QString& name);

} // namespace os
