// What the database engine's own (English) words name, read so that the user is told it in
// Finnish: the kind of object and its name when something of that name is already there.
#include "platform/db/DbInternal.h"

#include <sqlite3.h>

namespace db {

namespace {

// A name as the engine quotes it from the statement: "x", [x], `x` or 'x' (a doubled quote
// inside standing for one), or bare.
QString unquoted(const QString& name)
{
    if (name.size() < 2)
        return name;
    const QChar first = name.front();
    const QChar last = name.back();
    if (first == QLatin1Char('[') && last == QLatin1Char(']'))
        return name.mid(1, name.size() - 2);
    if ((first == QLatin1Char('"') || first == QLatin1Char('`') || first == QLatin1Char('\'')) && last == first) {
        QString inner = name.mid(1, name.size() - 2);
        return inner.replace(QString(2, first), QString(first));
    }
    return name;
}

// The table an index of the file belongs to, "" when there is no index of that name. (The
// index's name as the engine spelt it in its message, read back from the schema.)
QString tableOfIndex(sqlite3* h, const QString& index)
{
    QString table;
    sqlite3_stmt* st = nullptr;
    if (h && sqlite3_prepare_v2(h, "SELECT tbl_name FROM sqlite_schema WHERE type = 'index' AND name = ?1", -1, &st,
                                nullptr) == SQLITE_OK) {
        const QByteArray name = index.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return table;
}

} // namespace

QString alreadyExistsText(const QString& engineMessage, sqlite3* h)
{
    const QString& msg = engineMessage;
    // The engine's words before and after the name, and the Finnish with the name in it. The
    // name is all between them, as a name may itself hold blanks or any of these words.
    static const struct {
        QLatin1String before;
        QLatin1String after;
        const char* finnish;
    } texts[] = {
        // "<kind> <name> already exists"
        {QLatin1String("table "), QLatin1String(" already exists"), "Taulu '%1' on jo olemassa."},
        {QLatin1String("index "), QLatin1String(" already exists"), "Indeksi '%1' on jo olemassa."},
        {QLatin1String("view "), QLatin1String(" already exists"), "Näkymä '%1' on jo olemassa."},
        {QLatin1String("trigger "), QLatin1String(" already exists"), "Laukaisin '%1' on jo olemassa."},
        // The name given to one kind is another's.
        {QLatin1String("there is already a table named "), QLatin1String(), "Tietokannassa on jo taulu '%1'."},
        {QLatin1String("there is already an index named "), QLatin1String(), "Tietokannassa on jo indeksi '%1'."},
        {QLatin1String("there is already another table or index with this name: "), QLatin1String(),
         "Tietokannassa on jo taulu tai indeksi '%1'."},
    };
    for (const auto& t : texts) {
        if (msg.size() <= t.before.size() + t.after.size() || !msg.startsWith(t.before) || !msg.endsWith(t.after))
            continue;
        const QString name = unquoted(msg.mid(t.before.size(), msg.size() - t.before.size() - t.after.size()));
        // The classic dialect names an index within its table and the file keeps it as
        // "table.name" (SqlTranslator.cpp): told as the table's index, by its own name.
        if (t.before == QLatin1String("index ")) {
            const QString table = tableOfIndex(h, name);
            if (!table.isEmpty() && name.size() > table.size() + 1 && name.startsWith(table + QLatin1Char('.')))
                return QStringLiteral("Taulussa '%1' on jo indeksi '%2'.").arg(table, name.mid(table.size() + 1));
        }
        return QString::fromUtf8(t.finnish).arg(name);
    }
    return {};
}

} // namespace db
