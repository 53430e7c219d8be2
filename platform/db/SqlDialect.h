// The classic SQL dialect on SQLite: one tokenizer-based translator from the classic
// dialect to SQLite SQL, and the functions, collation and LIKE that the translated
// statements call. Used only inside platform/db.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace db::sql {

// A database named by `IN 'path'` in a classic statement. The translated SQL refers to
// it by `alias`; the caller ATTACHes `path` under that alias with the path bound as a
// parameter before running the statement, and DETACHes it afterwards.
struct Attachment {
    QString alias;
    QString path;
};

// The classic type a result column is believed to carry, for formats and sums.
enum class ColumnKind { Unknown, Text, Integer, Double, Date, Boolean };

struct Translation {
    QString sql;                     // one SQLite statement
    QVector<Attachment> attachments; // databases to attach first
    bool isSelect = false;           // returns rows
    QString intoTable;               // SELECT ... INTO: the table the rows go to ("" if none)
    QVector<ColumnKind> columnKinds; // per result column where it could be inferred
};

// Translates one statement of the classic dialect. `conn` is used to resolve table and
// field names without regard to case and to expand `SELECT *` where needed.
// Throws korvio::RuntimeError with a classic number on a syntax error.
Translation translate(sqlite3* conn, const QString& classicSql);

// Translates a classic criterion ("[Nimi] Like 'A*' And Hinta > 10", "Tunniste = 5",
// "Pvm = #12/31/2024#") into a SQLite expression. Without a row source the names are
// kept as written; with one (a table name, or a SQLite SELECT used as the row source)
// they are resolved against its columns without regard to case, and a text compared
// with a date column is read as a date.
QString translateExpression(sqlite3* conn, const QString& criterion);
QString translateExpression(sqlite3* conn, const QString& criterion, const QString& rowSource);

// Translates a classic sort text ("Nimi DESC, [Paikka]", with or without ORDER BY) into
// the terms of a SQLite ORDER BY over the columns of `rowSource`.
QString translateOrderBy(sqlite3* conn, const QString& sort, const QString& rowSource);

// Registers the NORDIC collation, the classic LIKE and every classic function on a
// freshly opened connection.
void registerFunctions(sqlite3* conn);

// Quotes a text as an SQL string literal of the classic dialect ('O''Brien').
QString quote(const QString& text);

} // namespace db::sql
