// Inside of the database layer: why a database file that is to be opened cannot be, told
// before SQLite tries it, in Finnish and naming the file. Not for use outside platform/db.
#pragma once
#include <QByteArray>
#include <QString>

namespace db {

// Raises when the file is missing (3024), when a folder stands at its name (75), when
// anything else but a plain file stands there or at the name of its journal beside it (a
// pipe, a device, a socket: 75, naming that file), and when it is there but this account
// may not read it, or may not pass through one of its folders (3051, a rights problem
// naming the file and that folder).
void refuseUnopenable(const QString& path);
// The same of the file reached as `native` (a held name, DbInternal.h), `path` naming it.
void refuseUnopenable(const QString& path, const QByteArray& native);

// The first of the database and the files SQLite keeps beside it (its journal, its WAL and
// the WAL's index) at whose name stands something that is not a plain file; "" when none
// does. A link counts as what it leads to.
QString notPlainFileAt(const QString& databasePath);
// The same of the database reached as `native` (a held name), told by its path.
QString notPlainFileAt(const QString& databasePath, const QByteArray& native);
// Raises 75 for `file`, which notPlainFileAt found for the database `databasePath`: the
// database itself, or one of the files beside it, named.
[[noreturn]] void raiseNotPlainFile(const QString& databasePath, const QString& file);

} // namespace db
