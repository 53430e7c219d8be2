// Inside of the database layer: why a database file that is to be opened cannot be, told
// before SQLite tries it, in Finnish and naming the file. Not for use outside platform/db.
#pragma once
#include <QString>

namespace db {

// Raises when the file is missing (3024), when a folder stands at its name (75), and when it
// is there but this account may not read it, or may not pass through one of its folders
// (3051, a rights problem naming the file and that folder).
void refuseUnopenable(const QString& path);

} // namespace db
