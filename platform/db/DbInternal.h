// Inside of the database layer: the shared per-file connection with its statement cache,
// lock and transaction state, value conversion, and the implementation classes behind the
// handles of Database.h and Recordset.h. Not for use outside platform/db.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_vfs;

namespace db {

// The byte of a database file that carries the in-use lock (Connection.cpp): 1 GiB + 1 KiB,
// beside SQLite's own lock bytes, which end at 1 GiB + 511.
constexpr off_t kInUseByte = 0x40000000 + 1024;

// One column of a table as the file declares it.
struct ColumnInfo {
    QString name;
    QString declared;
    ColumnType type;
    bool required = false;
    bool allowZeroLength = true;
    QVariant defaultValue;
};

struct RsColumn {
    QString name;
    QString sourceTable;
    QString sourceField;
    ColumnType type;
    int attributes = 0;
    bool required = false;
    bool allowZeroLength = true;
    int ordinal = 0;
    // SQLite's affinity of the column as its declared type gives it ('A' none, 'B' text,
    // 'C' numeric, 'D' integer, 'E' real; 0 unknown), so that a written row's stored form
    // can be told without reading it back.
    char affinity = 0;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    int indexOf(const QString& column) const; // without regard to case, -1 if none

    // What a recordset over the whole table needs, made once per definition and shared by
    // every recordset opened on it: its columns, their index by lower-case name and the
    // quoted column list.
    struct Recordsets {
        std::shared_ptr<std::vector<RsColumn>> cols;
        std::shared_ptr<QHash<QString, int>> colIndex;
        QString columnList;
        QStringList quoted; // each column's quoted name
    };
    const Recordsets& recordsets() const;
    // Statements of keyed lookups on a column, by what they look up and how many forms of
    // the key they bind (RecordsetFind.cpp), so a loop builds each text once.
    mutable QHash<quint64, QString> keyStatements;

private:
    mutable std::shared_ptr<Recordsets> m_recordsets;
};

// The file layer that counts syncs, made SQLite's default before the first file opens.
void installCountingFileLayer();
// True when the file is in a work folder or is a work file (Database.h).
bool isWorkFile(const QString& path);
void applyWorkFileSettings(sqlite3* h);

// Throws the classic error that an SQLite failure stands for.
[[noreturn]] void raiseSqlite(sqlite3* h, int rc, const QString& context = QString());
// A message with what it concerns after it in brackets ("… (kenttä Nimi)", "… (funktio
// Round)"); the message alone when nothing is named.
QString withName(const QString& text, const QString& name);
// The engine's words of an object whose name is taken ("index X already exists", "there is
// already a table named X"), told in Finnish with the kind of object and its name; "" for
// any other message. An index is looked up in the schema of the connection `h` for its table.
QString alreadyExistsText(const QString& engineMessage, sqlite3* h);
// The text of a database file that is not at its name (3024), naming it.
QString missingDatabaseMessage(const QString& path);
// A database file that could not be opened, named, with the system's reason when there is one
// (an errno value; 0: none, the file is then no database the program knows or is damaged).
QString couldNotOpenMessage(const QString& path, int osError);
// The error that a function of a statement (a caller's, Database::defineFunction, or a classic
// one) raised last on this thread and that no statement's failure has been raised as yet.
std::optional<korvio::RuntimeError>& pendingFunctionError();
// Copies the database of `src` into the new file `target` with SQLite's online backup.
void backupConnection(sqlite3* src, const QString& target);
// SQLite makes a new file 0644 less the umask; a database the program creates gets the
// mode of its other files instead (0666 less the umask), so a group can share it. `native`
// is the name SQLite made it by; a link there is left alone.
void giveCreatedFileMode(const QByteArray& native);
// Database files reached through their folder, held open (HeldFolders.cpp). The folder of a
// database is reached once, part by part under the link rule (rt::holdFolderOf: below the
// data root, and on the way to a picked name, no link of another account is followed), and
// kept open; SQLite is given the name "<the folder's real path>/<file>", and every call that
// SQLite's file layer makes on that name or on a name beside it (its journal, WAL and index,
// a super-journal, the folder itself) reaches the file relative to the held folder, never
// through a link at the file's own name. So the database, its journals and their removal all
// stay in the folder that was checked, whatever is renamed or swapped on the way afterwards.
// The name is still a real path that another process resolves, as a journal naming its
// super-journal needs after a crash.
struct HeldFolderEntry;
class HeldName {
public:
    HeldName() = default;
    HeldName(HeldName&& other) noexcept;
    HeldName& operator=(HeldName&& other) noexcept;
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;
    ~HeldName();
    bool isHeld() const { return m_folder != nullptr; }
    // The name SQLite is given, and the system calls below take.
    const QByteArray& name() const { return m_name; }
    // The same as a clean path: the file's real path as the walk found it.
    QString path() const;
    // The held folder's own name, as the system calls below take it.
    QByteArray folderName() const;
    void reset();

private:
    friend HeldName holdDatabaseFolder(const QString&, bool);
    HeldFolderEntry* m_folder = nullptr;
    QByteArray m_name;
};
// Holds the folder of the database `path`. With `followLink` a link at the file's name leads
// on where the rule lets it (a file that is only read). Another account's link raises
// LinkRefused (3051) with the walk's Finnish text naming it; a folder that cannot be reached
// gives an empty hold with errno set.
HeldName holdDatabaseFolder(const QString& path, bool followLink = false);
// True when the walk to `path`, made again now under the same rule, reaches the file `file` (by
// its device and inode): a file that was removed, or whose folder was moved away, since it was
// reached is not there. Another account's link on the way now raises LinkRefused as the walk
// does.
bool reachesFile(const QString& path, const struct stat& file, bool followLink = false);
// The same, raising where the folder cannot be reached: 3024 when it is missing, else 3051
// with the system's reason.
HeldName holdDatabaseFolderOrRefuse(const QString& path, bool followLink = false);
// The file layer's hold of the folder of a file SQLite opened by a held name (nullptr for any
// other name), released when the file closes.
HeldFolderEntry* takeHold(const char* name);
void releaseHold(HeldFolderEntry* entry);
bool isHeldName(const char* name);
// open, stat (lstat without `followLink`), unlink and access (of the effective user) by a name:
// a name in a held folder relative to it, never through a link at the file's own name when
// opened or removed; any other name as it is.
int openByName(const char* name, int flags, mode_t mode);
int statByName(const char* name, struct stat* st, bool followLink);
int unlinkByName(const char* name);
int accessByName(const char* name, int mode);
// Removes the file that a failed copy or compaction made at `native`: only a plain file with
// one name that this account owns, so that whatever another account put there stays.
bool removeOwnNewFile(const QByteArray& native);
// The same of a database that a failed routine made at `path`, its folder reached again.
void removeNewDatabase(const QString& path) noexcept;
// A URI of SQLite for the file `native`, with the query (e.g. "mode=ro").
QByteArray fileUri(const QByteArray& native, const char* query);
// Replaces the system calls of SQLite's unix file layer that take a name, but for open (the
// file layer's own, which comes to openByName).
void installHeldFolderCalls(sqlite3_vfs* vfs);

// Links at a database's name. The data root, a company folder and a backup folder are
// shared: whoever can write there can leave a symbolic link, or a second name (a hard link)
// of a file of their choosing, under the name of a database or of its journal. No database
// file is ever opened through one, so nothing is written into the file it leads to.
// Below the data root a link of another account on the way to the file is refused too
// (Foreign, with the link's path).
enum class LinkAtName { None, Symbolic, Hard, Foreign };
// What stands at the path's own name (a link on the way to its folder is no link at it).
LinkAtName linkAtName(const QByteArray& nativePath);
// Raises the refusal (LinkRefused) when a link stands at the path's name; with `native`, the
// name as it is reached (a held name), the path only naming it.
void refuseLinkAt(const QString& path);
void refuseLinkAt(const QString& path, const QByteArray& native);
[[noreturn]] void raiseLinkRefused(const QString& path, LinkAtName link);
// The file layer's own refusal of a file that SQLite opens (WorkFiles.cpp): noted on this
// thread when it refuses, so that the failure SQLite then reports is told as the refusal.
// An opening that is not refused forgets an earlier note.
void noteLinkRefused(const QString& path, LinkAtName link);
std::optional<std::pair<QString, LinkAtName>> takeLinkRefused();

// How a connection reads its file: as one of the program's own, or as a file from outside
// the company (openOutsideDatabase), for reading only or for writing too. Outside
// connections are never shared with the program's own openings of the same file.
enum class Origin { Own, Outside, OutsideReadOnly };

// The settings of a connection to a file from outside the company, made before anything of
// its schema is read: SQLite's defensive mode, no trust in the schema (a function that is not
// one of SQLite's harmless built-ins may not run from it), no trigger fires and no view is read.
void applyOutsideSettings(sqlite3* h);
// Refuses an outside file (OutsideDatabaseRefused) whose schema could not be read under those
// settings (it calls a function that may not run from a schema), or that holds a view.
// `rc` is the result of the first read of the schema.
void checkOutsideSchema(sqlite3* h, int rc, const QString& path);
// The longest text or blob, and row, that a connection to an outside file reads or makes.
constexpr int kOutsideValueLimit = 16 * 1024 * 1024;
// The name under which SQLite opens an outside file for reading only (`native`, the path as
// the layer opens it), so that nothing is written beside it: the plain name for a file in
// rollback mode; for one in WAL mode (its header says so, or a WAL stands beside it) a URI
// that reads the file alone as it stands (immutable), as the WAL and its index would have to
// be made beside it. A WAL beside it that holds changes not yet in the file refuses the file
// (OutsideDatabaseRefused), as reading the file alone would miss them.
QByteArray outsideReadingName(const QByteArray& native, const QString& path);
// After SQLite found the outside file of the connection malformed (SQLITE_CORRUPT or
// SQLITE_NOTADB) while reading it: refuses it (OutsideDatabaseRefused, naming `path` and saying
// that it changed while it was read) when the file, looked at anew, reads whole, as then it
// was changed under the reading by another program. A file that is malformed in itself, or a
// connection with other files attached, is left to the caller's own report.
void refuseIfChangedWhileRead(sqlite3* h, const QString& path);
// A computed (virtual generated) column of an outside file computes its value with an
// expression of the file's maker at every reading, as a view does: a statement on an outside
// connection that reads one is refused (OutsideDatabaseRefused, naming the file, the table
// and the column). Notes the columns of the schema `schema` ("main" or an attached file's
// alias) of the connection and installs the refusal.
class Connection;
void watchComputedColumns(Connection& c, const QString& schema);
// The refusal that the last statement met, taken: its Finnish text, if there was one.
std::optional<QString> takeComputedColumnRefusal();

// The one SQLite connection of a file in this process.
class Connection {
public:
    // `create`: the file must not exist and is made. Throws 3024/3045/3343/3204.
    static std::shared_ptr<Connection> acquire(const QString& path, bool exclusive, bool create,
                                               Origin origin = Origin::Own);
    // The open connection of a file in this process, if any.
    static std::shared_ptr<Connection> find(const QString& path);
    static QString canonical(const QString& path);
    // Every connection open in this process.
    static std::vector<std::shared_ptr<Connection>> openConnections();
    ~Connection();

    sqlite3* h = nullptr;
    QString path; // canonical
    long ownerPid = 0; // a child process after fork never reuses its parent's connection
    int lockFd = -1;
    qint64 busySince = 0; // when the current wait for another's lock began
    int exclusiveHolders = 0;
    bool readOnlyFile = false;
    Origin origin = Origin::Own;
    // A user's query is asking its watcher whether to go on (openUserQuery): SQLite allows
    // no other statement on the connection until the watcher returns.
    bool insideWatch = false;
    [[noreturn]] static void refuseWhileWatched();
    bool workFile = false; // opened without syncs, its journal in memory (WorkFiles.cpp)
    // Of an outside connection: the computed columns of its files, as "schema\x1ftable\x1fcolumn"
    // spelt as SQLite names them (watchComputedColumns).
    QSet<QString> computedColumns;

    void addExclusive();
    void releaseExclusive();

    // Statements
    sqlite3_stmt* prepare(const QString& sql, bool cached = true, QString* tail = nullptr);
    // The translation of a statement of the classic dialect, made once per text: a loop
    // that runs one statement with other bound values translates it once. `repeated` tells
    // whether the text was translated before (so its statement is worth keeping prepared).
    // A translation is kept while the file's schema stays as it was and, where it names
    // another file, while that file stays attached; one that reads data to build its
    // columns (TRANSFORM) is never kept.
    std::shared_ptr<const sql::Translation> translate(const QString& classicSql, bool* repeated = nullptr);
    void release(sqlite3_stmt* st, bool cached);
    void exec(const QString& sql);

    // Transactions: BeginTrans marks a pending BEGIN that the next statement starts.
    int depth = 0;
    // Row readers (RowReader.cpp) reading now, and the main file's page cache (as PRAGMA
    // cache_size gives it) that the connection had before the first of them set SQLite's default.
    int smallCacheReaders = 0;
    int cacheBeforeReaders = 0;
    // Per statement text: whether SQLite's plan sorts a whole table's rows in a temporary
    // B-tree (Recordset.cpp). A plan changes only with the indexes: a stale answer only
    // chooses the cache of one sort.
    QHash<QString, bool> sortsScans;
    bool beginPending = false;
    // The last commit failed and rolled the transaction back, and no transaction began since.
    bool rolledBackByCommit = false;
    bool immediateBegin = true;
    void ensureBegun();
    void beginTrans(bool immediate);
    // A commit that fails rolls the whole transaction back itself and raises its reason.
    void commitTrans();
    // Ends the innermost level, undoing its work. The rollback that a caller makes after a
    // failed commit finds nothing left and does nothing; any other rollback without a
    // transaction raises 3219.
    void rollbackTrans();
    bool inSqliteTransaction() const;
    // A file this process has just created gets its header with the first write (see
    // writeHeader), or when it is copied or closed before any.
    bool headerPending = false;
    bool headerInTransaction = false;
    void writeHeader();
    void writePendingHeader();
    void headerRolledBack();

    // Attached files: canonical path -> alias.
    QHash<QString, QString> attached;
    QHash<QString, QString> attachedPaths; // paths as statements give them -> canonical path
    QSet<QString> persistentAttachments; // attach() calls, kept until detach()
    QString attachFile(const QString& path, const QString& alias, bool readOnly);
    void detachTransient();
    qint64 attachEpoch = 0; // counts ATTACH and DETACH, for translations that name other files

    // The key lists that live on the connection (Database::keyList), by folded name; each is a
    // database in memory attached under an alias of its own (keyListAlias).
    QSet<QString> keyLists;
    int keyListCounter = 0;
    static bool isKeyListAlias(const QString& alias);
    // Lists gone while a transaction had them: their databases are detached (and their memory
    // freed) once no transaction holds them.
    QStringList keyListsToDetach;
    void detachGoneKeyLists();
    // Drops every kept translation: a key list made or dropped changes what a statement that
    // names it translates to, which the file's schema version does not tell.
    void forgetTranslations() { m_translations.clear(); }

    // Writes seen on this connection, so that a recordset's read cache is dropped only by
    // writes to its own table: every changed row stamps its table with the next serial; a
    // rollback or a change of the schema stamps them all.
    qint64 writeSerial = 0;
    qint64 allTablesSerial = 0;
    QHash<QByteArray, qint64> tableWrites; // lower-case table name -> serial of its last write
    const char* lastWrittenName = nullptr;  // the last table the hook saw, as SQLite names it
    QByteArray lastWrittenRaw;
    QByteArray lastWrittenKey;
    qint64* lastWrittenStamp = nullptr;
    void noteWrite(const char* table, qint64 oldRowid, qint64 newRowid);
    // The rows of the last writes, so that a recordset whose block another writer touched
    // reads again only those rows: every changed row with its serial and table, the
    // oldest overwritten first.
    struct RowWrite {
        qint64 serial;
        qint64 rowid;
        QByteArray table; // lower-case
    };
    static constexpr int kRecentRows = 256;
    std::vector<RowWrite> recentRows;
    int recentNext = 0;
    qint64 recentFrom = 0; // every write from this serial on is kept
    void noteRow(qint64 rowid);
    // The row ids written to the table since the serial, at most `most`: false when they
    // are not all known (too many, lost, or every table changed).
    bool rowsWrittenSince(const QByteArray& key, qint64 serial, std::vector<qint64>* rowids, size_t most) const;
    void noteAllChanged();
    // Installs the engine's hooks through which the connection learns of every row written and
    // of every rollback (noteWrite, noteAllChanged), for the recordsets' read caches.
    void watchChanges();
    static QByteArray tableKey(const QString& table) { return table.toUtf8().toLower(); }
    bool changedSince(const QByteArray& key, qint64 serial) const
    {
        return allTablesSerial > serial || tableWrites.value(key) > serial;
    }

    // Table definitions, cached until the schema changes.
    const TableInfo* table(const QString& name);
    // The stored spelling of a table and of one of its columns, named with any case: a
    // table already read gives them from memory, any other from its column names alone,
    // without reading its whole definition. False when either is missing.
    bool columnName(const QString& table, const QString& column, QString* actualTable, QString* actualColumn);
    QStringList tableNames();
    // The stored spelling of a table named with any case; empty when there is none.
    QString storedTableName(const QString& bareName);
    void schemaChanged();
    // After this connection has made or dropped an index inside its transaction: the
    // tables, their names and the translations stay valid (an index changes none of them,
    // and no other workstation can change the schema while the transaction holds the
    // file), so only the schema version is read anew.
    void indexChanged();
    void ensureCounterTriggers();
    // Files of earlier versions declared text columns COLLATE NORDIC; converted on opening.
    void dropStoredCollation();

private:
    QHash<QString, sqlite3_stmt*> m_cache; // by SQL text
    // The last text found in the cache: a loop that runs one statement row after row passes
    // the same shared text each time, recognised without hashing it again.
    QString m_lastCachedSql;
    sqlite3_stmt* m_lastCached = nullptr;
    QHash<sqlite3_stmt*, bool> m_inUse;    // every cached statement: whether one is borrowed
    struct CachedTranslation {
        std::shared_ptr<const sql::Translation> t;
        qint64 attachEpoch = 0;
    };
    QHash<QString, CachedTranslation> m_translations;
    QHash<QString, std::shared_ptr<TableInfo>> m_tables; // lower-case name
    QHash<QString, std::shared_ptr<TableInfo>> m_tablesAsNamed; // the same by the names callers use
    QStringList m_tableNames;
    int m_schemaVersion = -1;
    sqlite3_stmt* m_schemaStmt = nullptr;
    void checkSchema();
    int readSchemaVersion();
    std::shared_ptr<TableInfo> loadTable(const QString& actualName);
    int m_aliasCounter = 0;
};

// Binds a value to a statement's parameter (from 1) as the layer stores it: dates as their
// stored text, yes/no as -1/0, texts without NUL characters.
void bindValue(sqlite3_stmt* st, int index, const QVariant& value);
void bindText(sqlite3_stmt* st, int index, const QString& text);

// A prepared statement borrowed from the connection; reset and returned on destruction.
// The page cache of the main file of every connection, in KiB, and the statement that sets it.
inline constexpr int kPageCacheKiB = 32768;
inline constexpr const char* kPageCacheSql = "PRAGMA main.cache_size = -32768";

class Stmt {
public:
    Stmt(Connection& c, const QString& sql, bool cached = true);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void bind(int index, const QVariant& value); // from 1
    void bindText(int index, const QString& text);
    void bindInt64(int index, qint64 v);
    bool step(); // true: a row; false: done; throws on failure
    int columnCount() const;
    qint64 int64(int col) const;
    QString text(int col) const;
    QVariant value(int col) const; // by storage class
    sqlite3_stmt* st = nullptr;
    Connection& conn;

private:
    bool m_cached;
};

// Keyed lookups of one text key through the field's NOCASE key index, compared as a find's
// "field = 'key'" compares (RecordsetFind.cpp). The texts that NOCASE must be asked for to
// find every stored text equal to the key (none: too many, the comparison alone decides);
// the condition on the quoted column with the key bound as ?1 and the forms from ?2 on;
// the binding of both; the table and column, 3078 / 3265 when missing, with the waiting
// transaction begun.
QStringList nocaseForms(const QString& key);
// The characters that tie in the Text comparison with some other one NOCASE tells apart:
// each mapped to its class (code point order, one of each NOCASE pair). Built once.
const QHash<char16_t, QVector<char16_t>>& textTies();
// The same for one ASCII character without the table of every character: its class, or
// null when it ties with none (the Text comparison weighs ı as I and ſ as S).
const QVector<char16_t>* asciiTextTies(char16_t c);
QString keyCondition(const QString& column, const QStringList& forms);
void bindKey(Stmt& st, const QString& key, const QStringList& forms);
std::pair<const TableInfo*, int> keyColumn(Connection& c, const QString& table, const QString& field);

// Converts a value for storing into a column of the type: 13 when it cannot be read as
// that type, 6 when it does not fit, 3163 when a text is too long.
QVariant coerceForColumn(const QVariant& value, const ColumnType& type);
// Reads a stored value as the classic type gives it (dates back to QDate/QDateTime).
QVariant fromStorage(const QVariant& stored, FieldType type);
// A value written into a field of a recordset's column: converted for storing, refused
// where the column takes no writes (3164) or no empty text (3315).
QVariant fieldValueFor(const RsColumn& column, const QVariant& value);
// A field's value as text with Null as "" (Field::text).
QString fieldText(const QVariant& value);

// Rows kept compactly: values are turned into QVariants only when read.
struct RowStore {
    struct Cell {
        union {
            qint64 i;
            double d;
            struct {
                quint32 off;
                quint32 len;
            } s;
        };
        quint8 kind; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    };
    int columns = 0;
    std::vector<Cell> cells;
    std::string arena;
    int rows() const { return columns ? int(cells.size() / size_t(columns)) : 0; }
    // Memory the rows take, about.
    qint64 bytes() const { return qint64(cells.size() * sizeof(Cell) + arena.size()); }
    void clear() { cells.clear(); arena.clear(); }
    // Appends columns [first, first + columns) of the statement's current row.
    void append(sqlite3_stmt* st, int first);
    QVariant value(int row, int col, FieldType type) const;
    // A cell's value read as a column of the type reads it; `data` holds its text or bytes.
    static QVariant cellValue(const Cell& c, const char* data, FieldType type);
    QVariant raw(int row, int col) const;
    bool isNull(int row, int col) const { return cells[size_t(row) * size_t(columns) + size_t(col)].kind == 5; }
};

// Record keys of a recordset over one table, shared with its clones: rows added through
// any of them appear in all, rows deleted through them are skipped.
struct KeySet {
    std::vector<qint64> ids;
    std::vector<char> dead;
    int deadCount = 0;
    bool ascending = true;
    QHash<qint64, int> positions; // built when a bookmark is set
    int positionOf(qint64 id);
    void append(qint64 id);
};

class DatabaseImpl;

class RecordsetImpl : public std::enable_shared_from_this<RecordsetImpl> {
public:
    std::shared_ptr<Connection> conn;
    std::weak_ptr<DatabaseImpl> database;
    bool readOnly = false;
    RecordsetType type = dbOpenDynaset;
    int options = 0;
    QString name;
    bool open = true;

    std::shared_ptr<std::vector<RsColumn>> cols;
    std::shared_ptr<QHash<QString, int>> colIndex; // lower-case name -> index
    mutable QHash<QString, int> exactIndex;        // names as callers spell them, found before
    mutable QString lastFieldName;                 // the last of them, and its index
    mutable int lastFieldIndex = -1;

    // Over one table (updatable unless read-only): keys plus rows fetched in blocks.
    bool tableBacked = false;
    QString table;   // actual table name
    QString baseSql; // SELECT rowid AS __korvio_rowid, <columns> ... (for filters and finds)
    QStringList fetchNames; // each column's quoted name in the table, in the order of cols
    std::shared_ptr<KeySet> keys;
    RowStore block;
    int blockStart = 0;
    std::vector<int> blockRow; // per position from blockStart: row in `block` or -1
    QByteArray tableKey;       // Connection::tableKey(table)
    qint64 blockStamp = -1;    // the connection's write serial when the block was read
    qint64 blockTime = 0;      // and the time, so other workstations' changes show
    // A walk in another order than the stored one reads the rest of its rows in one pass
    // over the table (fetchBlock). Such a block is kept only while no other connection has
    // committed to the file: that is asked every kInWalk rows and after kStaleMs.
    bool blockScanned = false;
    int nextCheck = std::numeric_limits<int>::max(); // the position at which a scanned block is checked next
    qint64 blockDataVersion = 0;  // the file's data version read before the pass
    bool othersWriting = false;   // a scanned block was dropped for another's commit
    bool scannedBlockStillCurrent();

    // Over any other SQL: every row read when the recordset opens.
    std::shared_ptr<RowStore> rows;
    QString querySql; // translated SQL, for Requery and Filter
    QVariantList params; // values bound to querySql's ? parameters, in order

    int pos = -1; // -1 before the first, count() after the last
    bool bof = true;
    bool eof = true;
    int visited = 0; // forward-only record count

    EditMode mode = dbEditNone;
    std::vector<QVariant> buffer;
    std::vector<char> dirty;
    Bookmark lastModified;
    bool noMatch = false;
    QString filter;
    QString sort;
    QHash<QByteArray, QString> writeSql; // UPDATE/INSERT text per set of changed fields
    // The last of them, for loops that write the same fields row after row.
    QByteArray lastWriteMask;
    QString lastWriteSql;

    // Construction
    static std::shared_ptr<RecordsetImpl> openTable(std::shared_ptr<Connection> c, const TableInfo& t,
                                                    RecordsetType type, int options, bool readOnly);
    static std::shared_ptr<RecordsetImpl> openSql(std::shared_ptr<Connection> c, const QString& classicSql,
                                                  RecordsetType type, int options, bool readOnly);
    static std::shared_ptr<RecordsetImpl> openTranslated(std::shared_ptr<Connection> c, const QString& name,
                                                         const QString& sql, RecordsetType type, int options,
                                                         bool readOnly, const QVector<int>& kinds,
                                                         bool keepPrepared = false,
                                                         const QueryWatch* watch = nullptr,
                                                         const QVariantList& params = {});
    // A read-only snapshot of a SELECT of the classic dialect with values for its ?
    // parameters (3061 when too few).
    static std::shared_ptr<RecordsetImpl> openSnapshotWith(std::shared_ptr<Connection> c, const QString& classicSql,
                                                           const QVariantList& params);
    // A dynaset of the table's records whose column `column` equals the key as a find
    // compares, found through its key index.
    static std::shared_ptr<RecordsetImpl> openKeyed(std::shared_ptr<Connection> c, const TableInfo& t, int column,
                                                    const QString& key, bool readOnly);
    std::shared_ptr<RecordsetImpl> clone() const;

    void checkOpen() const;
    int count() const; // positions, dead ones included
    bool alive(int p) const;
    void loadKeys(const QString& keySql);
    void loadRows(const QString& sql, const QVector<int>& kinds, bool keepPrepared = false,
                  const QueryWatch* watch = nullptr);
    void moveTo(int p, int direction); // lands on an alive position in the direction, or BOF/EOF
    void first();
    void last();
    void next();
    void previous();
    void afterMoveCheck();
    int recordCount() const;
    int absolutePosition() const;

    // The current row's values. Throws 3021 without a current record, 3167 when deleted.
    QVariant value(int col);
    // Reads the block of rows from position p. A walk that has read only some of the
    // columns fetches only those (`every`: all of them); reading another column of such a
    // block reads the block again whole.
    void fetchBlock(int p, bool every = false);
    std::vector<char> usedColumns; // per column: read through value() since opening
    std::vector<int> blockColumns;  // the columns the block holds, in its order; empty: all
    std::vector<int> blockPlace;    // per column: its place in the block, -1 when not held
    QString blockSelect;            // the select list of the block's columns
    int currentRowInBlock();
    // Keeping the block across this recordset's own writes and others' writes of a few
    // rows (Recordset.cpp).
    bool blockIsCurrent() const;
    bool refreshWrittenRows();
    void rereadRow(int position);
    // The row at the position as this recordset has just written it (`values` of the
    // columns marked in `written`), kept in the block without reading it back; false when
    // the stored form of some value cannot be told here, and nothing is changed.
    bool keepWrittenRow(int position, const std::vector<QVariant>& values, const std::vector<char>& written);
    // Field::storedValue of the record being edited or added.
    bool storedValue(int col, QVariant& out) const;
    void keepBlockAfterOwnWrite(bool blockWasCurrent, qint64 serialBefore, int changedPos,
                                const std::vector<QVariant>* values = nullptr,
                                const std::vector<char>* written = nullptr);
    QString rowSql; // SELECT of one row by its row id

    int fieldIndex(const QString& name) const; // 3265 when missing
    int lookupField(const QString& name) const;
    void setField(int col, const QVariant& v);
    void edit();
    void addNew();
    void update();
    void cancelUpdate();
    void remove();
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);
    void find(const QString& criterion, int start, int direction);
    std::shared_ptr<RecordsetImpl> reopen(RecordsetType type, int options) const;
    void requery();
    void close();
};

class DatabaseImpl : public std::enable_shared_from_this<DatabaseImpl> {
public:
    std::shared_ptr<Connection> conn;
    QString name;
    bool readOnly = false;
    bool exclusive = false;
    int recordsAffected = 0;
    int ownDepth = 0; // transactions this Database began and has not ended
    void endOwnTransactions();
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;
    void checkOpen() const;
    void track(const std::shared_ptr<RecordsetImpl>& rs);
    void close();
    ~DatabaseImpl();
};

// A field definition's data, shared by the handles that point to it.
struct FieldDef::Data {
    QString name;
    ColumnType type;
    int attributes = 0;
    bool attributesSet = false;
    bool required = false;
    bool allowZeroLength = true;
    QVariant defaultValue;
    int ordinal = 0;
    std::weak_ptr<TableDefImpl> table; // set once appended to a table that exists
};

class TableDefImpl {
public:
    std::shared_ptr<DatabaseImpl> db; // null until appended or when read from the file
    QString name;
    bool appended = false;
    std::vector<std::shared_ptr<FieldDef::Data>> fields;
    void reload(); // from the file
};

// The connection of a database in memory (createMemoryDatabase) by its name, while a handle
// holds it; null for any other name.
std::shared_ptr<Connection> memoryConnection(const QString& name);
// How large a database in memory may grow, in bytes: just below the largest block the engine
// allocates.
constexpr qint64 kMemoryDatabaseLimit = 0x7fff0000;
// The block its buffer starts with, in bytes (InMemory.cpp).
constexpr qint64 kMemoryDatabaseFirstBlock = qint64(64) << 20;
// The file of the connection's database `schema`, as sqlite3_db_filename gives it, but "" for a
// database in memory (the engine names the buffer of one in memory "x", which is no file).
const char* databaseFileName(sqlite3* h, const char* schema);
// True when the main database of the connection is one in memory that has grown to its limit,
// so that its next write was refused (SQLITE_FULL) for want of memory, not of disk.
bool atMemoryLimit(sqlite3* h);

// The type of a result column whose kind the translation inferred (Translation::columnKinds);
// an unknown kind gives a text of size 0, to be decided from the values (Recordset.cpp).
ColumnType typeFromKind(int kind);
// The columns' places by their lower-case names, the first of equal names winning.
std::shared_ptr<QHash<QString, int>> indexColumns(const std::vector<RsColumn>& cols);

// The query with "ORDER BY rowid" added where it reads one table with no order of its own,
// so its rows come in the stored order even where an index could answer it (Recordset.cpp).
QString inStoredOrder(sqlite3* h, const QString& sql);

// Lexical helpers over SQLite SQL text (quotes and brackets skipped).
namespace sqltext {
// True when the text holds, outside quotes, one of the words (case-insensitive).
bool hasWord(const QString& sql, const QStringList& words);
// True when an aggregate function is called.
bool hasAggregate(const QString& sql);
// Replaces an identifier used as a schema name (`alias.` / `"alias".` / `[alias].`).
QString replaceSchema(const QString& sql, const QString& from, const QString& to);
// Inserts text right after the leading SELECT keyword; empty result when there is none.
QString afterSelect(const QString& sql, const QString& insert);
} // namespace sqltext

} // namespace db
