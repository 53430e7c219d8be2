// Lists of keys that one statement works on at once (Database.h, KeyList).
#include "platform/db/DbInternal.h"
#include "platform/db/FieldTypes.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

constexpr const char* kAliasPrefix = "korvio_avaimet";

// The name of a key list as the connection keeps it, folded as the translator folds names.
QString keyListKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// Whether NOCASE finds equal to the key just the texts that the Finnish order does: then a
// comparison with it may be made by NOCASE, and the compared field's key index serves it.
bool seeksByNocase(const QString& key)
{
    const QStringList forms = nocaseForms(key);
    return forms.size() == 1 && forms.front() == key;
}

bool detachListDatabase(sqlite3* h, const QString& alias)
{
    const QByteArray sql = (QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias)).toUtf8();
    return sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

bool Connection::isKeyListAlias(const QString& alias)
{
    return alias.startsWith(QLatin1String(kAliasPrefix));
}

void Connection::detachGoneKeyLists()
{
    for (auto it = keyListsToDetach.begin(); it != keyListsToDetach.end();)
        it = detachListDatabase(h, *it) ? keyListsToDetach.erase(it) : it + 1;
}

struct KeyList::Data {
    std::shared_ptr<Connection> conn;
    QString alias;
    QString key;
    QString table; // quoted, with its database
    int count = 0;
    bool seeks = false;

    ~Data()
    {
        if (!conn || !conn->h)
            return;
        conn->keyLists.remove(key);
        conn->forgetTranslations();
        // A transaction that has read or written the list holds its database until it ends:
        // the table goes now, so that its name is free, and the database when the transaction
        // has ended.
        if (!detachListDatabase(conn->h, alias)) {
            const QByteArray drop = (QStringLiteral("DROP TABLE IF EXISTS ") + table).toUtf8();
            sqlite3_exec(conn->h, drop.constData(), nullptr, nullptr, nullptr);
            conn->keyListsToDetach << alias;
        }
    }
};

KeyList::KeyList() = default;
KeyList::~KeyList() = default;
KeyList::KeyList(KeyList&&) noexcept = default;
KeyList& KeyList::operator=(KeyList&&) noexcept = default;

int KeyList::count() const
{
    return d ? d->count : 0;
}

bool KeyList::seeksThroughIndex() const
{
    return d && d->seeks;
}

bool KeyList::seekable(const QString& key)
{
    return seeksByNocase(key);
}

KeyList Database::keyList(const QString& name, const QStringList& keys)
{
    auto d = impl();
    Connection& c = *d->conn;
    if (c.insideWatch)
        Connection::refuseWhileWatched();
    const QString key = keyListKey(name);
    if (key.isEmpty())
        korvio::raise(korvio::err::InvalidArgument, QStringLiteral("Avainluettelon nimi puuttuu."));
    // A table of the file would take the name's place in the statements.
    if (c.keyLists.contains(key) || c.table(name))
        korvio::raise(korvio::err::TableAlreadyExists, QStringLiteral("Taulu '%1' on jo olemassa.").arg(name));
    c.detachGoneKeyLists();

    const bool seeks = std::all_of(keys.cbegin(), keys.cend(), seeksByNocase);
    // A database in memory of its own: nothing of it reaches any disk, and its memory is given
    // back when it is detached.
    const QString alias = QStringLiteral("%1%2").arg(QLatin1String(kAliasPrefix)).arg(++c.keyListCounter);
    const QString table = quoteIdentifier(alias) + QLatin1Char('.') + quoteIdentifier(name.trimmed());
    c.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS ") + quoteIdentifier(alias));
    // Outside a transaction the list is written in one of its own; inside one it is part of it.
    const bool own = !c.inSqliteTransaction();
    try {
        if (own)
            c.exec(QStringLiteral("SAVEPOINT korvio_avaimet"));
        try {
            c.exec(QStringLiteral("CREATE TABLE %1 (\"Järjestys\" INTEGER PRIMARY KEY, \"Avain\" %2%3)")
                       .arg(table, declaredType(dbText, 255), seeks ? QStringLiteral(" COLLATE NOCASE") : QString()));
            Stmt ins(c, QStringLiteral("INSERT INTO %1 (\"Avain\") VALUES (?1)").arg(table), false);
            for (const QString& k : keys) {
                bindText(ins.st, 1, k);
                const int rc = sqlite3_step(ins.st);
                sqlite3_reset(ins.st);
                if (rc != SQLITE_DONE)
                    raiseSqlite(c.h, rc, QString::fromUtf8(sqlite3_sql(ins.st)));
            }
            if (own)
                c.exec(QStringLiteral("RELEASE korvio_avaimet"));
        } catch (...) {
            if (own)
                sqlite3_exec(c.h, "ROLLBACK TO korvio_avaimet; RELEASE korvio_avaimet", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        if (!detachListDatabase(c.h, alias))
            c.keyListsToDetach << alias;
        throw;
    }
    c.keyLists.insert(key);
    c.forgetTranslations();
    KeyList list;
    list.d = std::make_unique<KeyList::Data>();
    list.d->conn = d->conn;
    list.d->alias = alias;
    list.d->key = key;
    list.d->table = table;
    list.d->count = int(keys.size());
    list.d->seeks = seeks;
    return list;
}

} // namespace db
