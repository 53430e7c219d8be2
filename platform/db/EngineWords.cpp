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
    // "<kind> <name> already exists": the kind is the first word and the name all between it
    // and the last words, as a name may itself hold blanks or any of these words.
    static const struct {
        QLatin1String word;
        const char* finnish;
    } kinds[] = {
        {QLatin1String("table"), "Taulu"},
        {QLatin1String("index"), "Indeksi"},
        {QLatin1String("view"), "Näkymä"},
        {QLatin1String("trigger"), "Laukaisin"},
    };
    const QLatin1String tail(" already exists");
    if (msg.endsWith(tail)) {
        for (const auto& kind : kinds) {
            const qsizetype start = kind.word.size() + 1;
            if (msg.size() <= start + tail.size() || !msg.startsWith(kind.word) || msg.at(start - 1) != QLatin1Char(' '))
                continue;
            const QString name = unquoted(msg.mid(start, msg.size() - start - tail.size()));
            // The classic dialect names an index within its table and the file keeps it as
            // "table.name" (SqlTranslator.cpp): told as the table's index, by its own name.
            if (kind.word == QLatin1String("index")) {
                const QString table = tableOfIndex(h, name);
                if (!table.isEmpty() && name.size() > table.size() + 1 && name.startsWith(table + QLatin1Char('.')))
                    return QStringLiteral("Taulussa '%1' on jo indeksi '%2'.").arg(table, name.mid(table.size() + 1));
            }
            return QStringLiteral("%1 '%2' on jo olemassa.").arg(QString::fromUtf8(kind.finnish), name);
        }
    }
    // "there is already a table named <name>": the name given to one kind is another's.
    static const struct {
        QLatin1String words;
        const char* finnish;
    } taken[] = {
        {QLatin1String("there is already a table named "), "taulu"},
        {QLatin1String("there is already an index named "), "indeksi"},
        {QLatin1String("there is already another table or index with this name: "), "taulu tai indeksi"},
    };
    for (const auto& t : taken) {
        if (msg.startsWith(t.words) && msg.size() > t.words.size())
            return QStringLiteral("Tietokannassa on jo %1 '%2'.")
                .arg(QString::fromUtf8(t.finnish), unquoted(msg.mid(t.words.size())));
    }
    return {};
}

} // namespace db
