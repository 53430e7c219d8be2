/*
 * Finds the account's name and home folder by asking one source after another until one gives a
 * usable answer.
 */
#include "platform/os/Environment.h"

#include <pwd.h>
#include <unistd.h>

namespace os {

QString Environ(const QString& name)
{
    if (name.isEmpty())
        return {};
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString userName()
{
    // Looks up the effective user id. The entry lies in storage that a later getpwuid call may
    // overwrite, so the name is copied out at once.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString fromEnv = Environ(QStringLiteral("USER"));
    // A name from the environment must not be able to climb out of a folder.
    if (!fromEnv.isEmpty() && !fromEnv.contains(QLatin1Char('/')) && fromEnv != QLatin1String("..")
        && fromEnv != QLatin1String("."))
        return fromEnv;
    return QString::number(::geteuid());
}

QString homeFolder()
{
    const QString home = Environ(QStringLiteral("HOME"));
    if (!home.isEmpty())
        return home;
    const QString account = accountHomeFolder();
    // With neither source the answer is "/", so the result is never empty.
    return account.isEmpty() ? QStringLiteral("/") : account;
}

QString accountHomeFolder()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return {};
}

} // namespace os
