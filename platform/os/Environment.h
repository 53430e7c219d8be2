// The process environment and who runs the program.
#pragma once
#include <QString>

namespace os {

// The value of an environment variable, "" when it is not set (the classic Environ).
QString Environ(const QString& name);

// The login name of the user running the program (from the password database,
// else $USER, else the numeric user id).
QString userName();

// The user's home folder ($HOME, else the password database).
QString homeFolder();

// The home the password database gives the account running the program, "" when it gives none.
QString accountHomeFolder();

} // namespace os
