// Database files from outside the company for the harnesses of their readers. An input is the
// file itself when it begins as a database file does ("SQLite format 3"); otherwise it is SQL
// that the sqlite3 tool runs on a new file in its safe mode, which reaches no other file (a
// statement that fails is passed over). The seeds' files carry triggers that write a row into
// the table "merkki" whenever they run: a reader under which nothing the file carries runs
// leaves that table as it was.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fuzz {

// Makes the file at `polku` (its folder made) from the input.
void teeTietokanta(const QString& polku, const QByteArray& syote);

// The values of a query of one column of the file as the sqlite3 tool gives them, read-only,
// one for each row (a value may hold line feeds); empty when the file or the query cannot be
// read.
QStringList sqliteRivit(const QString& polku, const QString& kysely);

// The rows of the table "merkki" of the file (0 without one).
int merkkeja(const QString& polku);

// A recording printer as the only and default printer, so that a reader's printout goes
// nowhere.
void tallentavaTulostin();

} // namespace fuzz
