// Lists of keys that one statement works on at once (Database.h, KeyList).
#include "platform/db/DbInternal.h"
#include "platform/db/FieldTypes.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>

namespace db {

namespace {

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

// Large enough for the temporary tables of any list that fits in memory: a list is kept in
// the connection's cache and never spilled into a temporary file, so that a full temporary
// folder cannot stop the statement that made it. The cache takes memory only as it fills.
constexpr const char* kKeyListCacheSql = "PRAGMA temp.cache_size = -262144";

} // namespace

struct KeyList::Data {
    std::shared_ptr<Connection> conn;
    QString table; // quoted, in the temporary schema
    QString key;
    int count = 0;
    bool seeks = false;

    ~Data()
    {
        if (!conn || !conn->h)
            return;
        conn->keyLists.remove(key);
        // A rollback may have taken the list away already; one that a later rollback brings
        // back is dropped when a list of the name is made again.
        const QByteArray drop = (QStringLiteral("DROP TABLE IF EXISTS ") + table).toUtf8();
        sqlite3_exec(conn->h, drop.constData(), nullptr, nullptr, nullptr);
        conn->forgetTranslations();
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

    bool seeks = true;
    for (const QString& k : keys) {
        if (!seeksByNocase(k)) {
            seeks = false;
            break;
        }
    }
    const QString table = QStringLiteral("temp.") + quoteIdentifier(name.trimmed());
    if (!c.keyListCacheSet) {
        c.exec(QString::fromLatin1(kKeyListCacheSql));
        c.keyListCacheSet = true;
    }
    c.ensureBegun();
    // Outside a transaction the list is made in one of its own; inside one it is part of it.
    const bool own = !c.inSqliteTransaction();
    if (own)
        c.exec(QStringLiteral("SAVEPOINT korvio_avaimet"));
    try {
        c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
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
    c.keyLists.insert(key);
    c.forgetTranslations();
    KeyList list;
    list.d = std::make_unique<KeyList::Data>();
    list.d->conn = d->conn;
    list.d->table = table;
    list.d->key = key;
    list.d->count = int(keys.size());
    list.d->seeks = seeks;
    return list;
}

} // namespace db
