// Databases that live in memory alone (Database.h, createMemoryDatabase).
#include "platform/db/DbInternal.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// The databases in memory by their names, while a handle holds them. Never destroyed: a
// handle that a shared variable keeps may close during exit.
struct MemoryDatabases {
    QMutex lock;
    QHash<QString, std::weak_ptr<Connection>> byName;
};
MemoryDatabases& memoryDatabases()
{
    static auto* m = new MemoryDatabases;
    return *m;
}

} // namespace

std::shared_ptr<Connection> memoryConnection(const QString& name)
{
    if (!name.startsWith(QLatin1String(":muisti:")))
        return nullptr;
    MemoryDatabases& m = memoryDatabases();
    QMutexLocker lock(&m.lock);
    std::shared_ptr<Connection> c = m.byName.value(name).lock();
    if (!c)
        m.byName.remove(name);
    return c && c->ownerPid == long(::getpid()) ? c : nullptr;
}

Database createMemoryDatabase()
{
    static std::atomic<qint64> made{0};
    auto c = std::make_shared<Connection>();
    // SQLite's database in memory kept as its file would be, in one buffer that grows as it
    // fills (an empty database given to the engine as its main database, its "memdb"): no file,
    // no journal on a disk (its journal is kept in memory), no lock to share, as nobody else can
    // reach it. Its pages are never held twice beyond the engine's small cache, and the finished
    // file is written out from that very buffer (fileBytes). The files a statement attaches
    // (IN 'file') are opened as files. Otherwise the connection is set up as a file's is: the
    // engine's extended codes, the classic functions and the Finnish order, and the hooks
    // through which recordsets learn of the rows written.
    int rc = sqlite3_open_v2(":memory:", &c->h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // The buffer starts as a block large enough that the allocator maps it by itself (glibc
        // maps every block of 32 MB or more): as the database outgrows it, it is moved to a
        // larger mapping without a copy, and nothing of it is left behind in the heap, whatever
        // the sizes of the blocks freed earlier in the run. The block takes address space only;
        // memory is taken as its pages are written. Where not even that much address space is to
        // be had, the buffer starts empty and grows by the allocator's own rule.
        const sqlite3_int64 first = kMemoryDatabaseFirstBlock;
        void* block = sqlite3_malloc64(sqlite3_uint64(first));
        rc = sqlite3_deserialize(c->h, "main", static_cast<unsigned char*>(block), 0, block ? first : 0,
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(c->h);
        c->h = nullptr;
        korvio::raise(korvio::err::OutOfMemory);
    }
    // The buffer doubles as it grows, and the engine allocates no block of 2 GB or more: up to
    // just below that it may grow (by default it stops at 1 GB), and a larger file is told as
    // memory that ran out (raiseSqlite).
    sqlite3_int64 limit = kMemoryDatabaseLimit;
    sqlite3_file_control(c->h, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
    sqlite3_extended_result_codes(c->h, 1);
    // A name that no file has, so that nothing of the layer takes it for one.
    c->path = QStringLiteral(":muisti:%1:%2").arg(::getpid()).arg(++made);
    c->ownerPid = long(::getpid());
    c->watchChanges();
    sql::registerFunctions(c->h);
    {
        MemoryDatabases& m = memoryDatabases();
        QMutexLocker lock(&m.lock);
        m.byName.insert(c->path, c);
    }
    auto d = std::make_shared<DatabaseImpl>();
    d->conn = std::move(c);
    d->name = d->conn->path;
    return Database(d);
}

namespace {

// The limit of the connection's database `schema` when it is one in memory: only such a database
// answers the question of its limit (-1 asks without a change).
std::optional<sqlite3_int64> memoryLimit(sqlite3* h, const char* schema)
{
    sqlite3_int64 limit = -1;
    if (!h || sqlite3_file_control(h, schema, SQLITE_FCNTL_SIZE_LIMIT, &limit) != SQLITE_OK)
        return std::nullopt;
    return limit;
}

} // namespace

const char* databaseFileName(sqlite3* h, const char* schema)
{
    return memoryLimit(h, schema) ? "" : sqlite3_db_filename(h, schema);
}

bool atMemoryLimit(sqlite3* h)
{
    const std::optional<sqlite3_int64> limit = memoryLimit(h, "main");
    if (!limit)
        return false;
    sqlite3_int64 size = 0;
    sqlite3_serialize(h, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    // The write refused would have taken it past the limit; what was written before it is in
    // (the engine writes its pages in order), so it has grown close to the limit, far above
    // where a full temporary folder could stop a statement of the work.
    return size > *limit / 2;
}

QByteArrayView Database::fileBytes() const
{
    const std::shared_ptr<DatabaseImpl>& d = impl();
    if (d->conn->inSqliteTransaction())
        korvio::raise(korvio::err::InvalidOperation,
                      QStringLiteral("Tietokannan %1 tapahtuma on kesken.").arg(d->name));
    sqlite3_int64 size = 0;
    const unsigned char* bytes = sqlite3_serialize(d->conn->h, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (size < 0 || (!bytes && size > 0))
        korvio::raise(korvio::err::InvalidOperation,
                      QStringLiteral("Tietokanta %1 ei ole muistissa.").arg(d->name));
    return QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

} // namespace db
