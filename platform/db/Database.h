// The database layer over SQLite that stands in for the classic Jet engine: databases,
// table definitions, statements of the classic SQL dialect, transactions, compact and
// online backup, and the advisory "file in use" lock. Recordsets are in Recordset.h.
//
// Every Database opened on one file in this process shares one SQLite connection, so a
// routine that opens the company database for itself never blocks the windows that keep
// recordsets on it. Failures throw korvio::RuntimeError with the classic numbers.
#pragma once
#include "platform/db/FieldTypes.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;

namespace db {

class Connection;
class DatabaseImpl;

// What may stop a user's query while it runs (Database::openUserQuery).
struct QueryWatch {
    // Asked now and then while the query works (about every 50 ms); false stops it with
    // korvio::err::OperationCancelled. It may let the window system run, so that the user
    // can press a key; a statement on the same database from inside it is refused with
    // korvio::err::CouldNotLock, as SQLite allows none then. What it throws ends the query
    // and reaches the caller.
    std::function<bool()> keepGoing;
    // The memory the result may take, in bytes; more is refused with
    // korvio::err::OutOfMemory. 0: the layer's limit (userQueryResultLimit).
    qint64 maxBytes = 0;
};

// What a user typed where the layer refuses a second statement after a ";": a statement of
// its own (a query of the report tool), or a condition that the program puts into a
// statement of its own (a criterion, a filter and its order, the condition after WHERE of a
// register's subset). The refusal is told in words that fit what was typed.
enum class UserTyped { Statement, Condition };

// The most memory a user's query result may take unless its watch says otherwise
// (1 GiB); settable, for a test that must not fill the machine.
qint64 userQueryResultLimit();
void setUserQueryResultLimit(qint64 bytes);
class TableDefImpl;

// A field definition: of a table in the file (changes go to the file at once) or of a
// table definition that is still being built (changes wait for TableDefs.Append).
class FieldDef {
public:
    FieldDef() = default;
    QString Name() const;
    void setName(const QString& name); // renames the column when the table exists
    FieldType Type() const;
    void setType(FieldType type);
    int Size() const;
    void setSize(int size);
    int Attributes() const;
    void setAttributes(int attributes); // dbAutoIncrField makes a counter
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool allow);
    bool Required() const;
    void setRequired(bool required);
    QVariant DefaultValue() const;
    void setDefaultValue(const QVariant& value);
    int OrdinalPosition() const;

public: // the layer's own state, not for callers
    friend class TableDef;
    friend class FieldDefs;
    friend class TableDefImpl;
    struct Data;
    std::shared_ptr<Data> d;
};

class FieldDefs {
public:
    int Count() const;
    FieldDef operator[](int index) const;
    FieldDef operator[](const QString& name) const; // 3265 when missing
    bool contains(const QString& name) const;
    // Appends a field: to the file at once (ALTER TABLE ADD COLUMN) when the table
    // exists, else to the definition being built. 3191 when the name is taken.
    void Append(const FieldDef& field);
    void Delete(const QString& name);

public: // the layer's own state, not for callers
    friend class TableDef;
    std::shared_ptr<TableDefImpl> t;
};

class TableDef {
public:
    TableDef() = default;
    QString Name() const;
    void setName(const QString& name); // renames the table when it exists
    FieldDefs Fields() const;
    FieldDef CreateField(const QString& name, FieldType type = dbText, int size = 0) const;
    bool isAppended() const; // exists in the file
    int RecordCount() const;

public: // the layer's own state, not for callers
    friend class TableDefs;
    friend class DatabaseImpl;
    std::shared_ptr<TableDefImpl> d;
};

class TableDefs {
public:
    int Count() const;
    TableDef operator[](int index) const;
    TableDef operator[](const QString& name) const; // without regard to case; 3265 when missing
    bool contains(const QString& name) const;
    QStringList names() const; // in creation order, SQLite's own tables left out
    void Append(const TableDef& table); // CREATE TABLE; 3010 when it exists
    void Delete(const QString& name);   // DROP TABLE; 3265 when missing
    void Refresh() {}

public: // the layer's own state, not for callers
    friend class Database;
    std::shared_ptr<DatabaseImpl> db;
};

// A keyed lookup on one field of one table, made once for a loop that asks of many keys:
// the table and the field are resolved when it is made and each key costs one prepared
// statement step through the field's key index. It compares as Database::hasKey does.
// Made by Database::keyLookup; it keeps the database's connection while it lives.
class KeyLookup {
public:
    KeyLookup();
    ~KeyLookup();
    KeyLookup(KeyLookup&&) noexcept;
    KeyLookup& operator=(KeyLookup&&) noexcept;
    KeyLookup(const KeyLookup&) = delete;
    KeyLookup& operator=(const KeyLookup&) = delete;

    // True when the table has a record whose field equals `key`.
    bool contains(const QString& key);

public: // the layer's own state, not for callers
    struct Data;
    std::unique_ptr<Data> d;
};

// Some fields of one table read and written by a key without a recordset, for loops that
// change a few fields of one record after another (a stock posting per row). find() reads
// the named fields of the first record, in the stored order, whose key field equals the
// key as openByKey compares, through the key field's index; set() and update() write the
// fields set since into that record by its row id, converted and checked as a recordset's
// Edit and Update do. Each statement's text is the same for every key, so the connection
// prepares it once. A write is part of the running transaction, and the recordsets open on
// the table see it as they see a recordset's own Update. Made by Database::keyedFields; it
// keeps the database's connection while it lives.
class KeyedFields {
public:
    KeyedFields();
    ~KeyedFields();
    KeyedFields(KeyedFields&&) noexcept;
    KeyedFields& operator=(KeyedFields&&) noexcept;
    KeyedFields(const KeyedFields&) = delete;
    KeyedFields& operator=(const KeyedFields&) = delete;

    // Reads the first record with the key: false, and no record, when there is none.
    bool find(const QString& key);
    // A field of the record found, by its place in the names the lookup was made with: as a
    // recordset reads it, or as set since. 3021 when no record was found.
    QVariant value(int field) const;
    // The same as text, Null as "" (Field::text).
    QString text(int field) const;
    // Sets a field of the record found for update(), converted as a recordset's field is
    // (13, 6, 3163, 3164, 3315); 3027 when the database is read-only, 3021 without a record.
    void set(int field, const QVariant& value);
    // Writes the fields set since find() into the record by its row id: 3314 when a field
    // that must have a value is Null, 3167 when the record is gone.
    void update();

public: // the layer's own state, not for callers
    struct Data;
    std::unique_ptr<Data> d;
};

// Many keys at once, for statements of the classic dialect that work on the records of all of
// them in one go, where a loop would run one statement for each key (the delivery notes a user
// picked, copied and marked by one statement each). Made by Database::keyList: the keys, in the
// order given, are the records of a table that only the database's connection sees, under the
// name given, with the fields Järjestys (LONG: 1, 2, ... in the order given) and Avain (TEXT: the
// key); the statements on the connection name it as any other table. It is a database in memory
// of its own: nothing of it goes into the database's file or to any disk, and its memory is given
// back when it goes.
// A text field compared with Avain (a join "ON t.[Field] = k.[Avain]", or "[Field] IN (SELECT
// [Avain] FROM k)") compares as texts compare everywhere: the case ignored, in the Finnish order.
// When every key is a text that SQLite's NOCASE finds equal to just the texts the Finnish order
// finds equal to it (every key of ASCII without I or S, as note and product numbers are:
// seeksThroughIndex()), that comparison seeks in the field's key index, so that the records of
// each key are read as a keyed lookup reads them: a join that walks the list in its Järjestys
// order gives each key's records in their stored order, key after key, without a sort. A list
// with any other key is compared in the Finnish order by means SQLite chooses for the statement
// (an index it builds for it), and the records of one key then come in an order of its choosing.
// Made inside a transaction that has begun (a statement has run in it), the list belongs to it: a
// rollback takes its table away. Dropped when this object goes (its memory once no transaction
// holds it); it keeps the database's connection while it lives.
class KeyList {
public:
    KeyList();
    ~KeyList();
    KeyList(KeyList&&) noexcept;
    KeyList& operator=(KeyList&&) noexcept;
    KeyList(const KeyList&) = delete;
    KeyList& operator=(const KeyList&) = delete;

    int count() const;
    bool seeksThroughIndex() const;
    // Whether a list of this key alone seeks through the index.
    static bool seekable(const QString& key);

public: // the layer's own state, not for callers
    struct Data;
    std::unique_ptr<Data> d;
};

// The rows of a SELECT read one after another, forward only, without holding them: a snapshot
// or a forward-only recordset reads every row of its statement when it opens, which a routine
// that goes once through more rows than it may keep in memory cannot afford. A row's values read
// as a snapshot of the same statement reads them, by the types its columns declare or the
// translation infers (a computed column of no known type reads each value as it is stored).
// While its rows are read the file's page cache is SQLite's small default, as one pass gains
// nothing from pages kept; the connection's own cache is set again when the last reader ends.
// The statement holds the file's read lock until the last row is read or the reader is closed:
// a routine that reads the file more than once and must find it the same each time reads inside
// Database::readTransaction. Made by Database::readRows; it keeps the database's connection
// while it lives.
class RowReader {
public:
    RowReader();
    ~RowReader();
    RowReader(RowReader&&) noexcept;
    RowReader& operator=(RowReader&&) noexcept;
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Reads the next row: false, and no row, after the last (the statement has then ended).
    bool next();
    int fieldCount() const;
    // A field's place by its name, without regard to case: 3265 when there is none.
    int fieldIndex(const QString& name) const;
    // A field of the row read last (Null an invalid QVariant): 3021 when there is none.
    QVariant value(int field) const;
    // Ends the statement before its last row, letting go of the file's read lock.
    void close();

public: // the layer's own state, not for callers
    struct Data;
    std::unique_ptr<Data> d;
};

class Database {
public:
    Database() = default; // Nothing

    bool isNothing() const { return !m_impl; }
    explicit operator bool() const { return m_impl != nullptr; }

    QString Name() const; // the path as given
    // The file the database works on, as Recordset::databasePath() names it.
    QString path() const;
    bool isOpen() const;
    bool Updatable() const;
    bool isExclusive() const;
    // Closes this database and every recordset opened from it. Other Database objects on
    // the same file stay open; the connection closes with the last of them.
    void Close();

    // Runs one statement of the classic dialect. `IN 'path'` databases are attached with
    // the path bound as a parameter and detached afterwards (kept attached until the end
    // of a running transaction); SELECT ... INTO creates the table from the result.
    void Execute(const QString& sql, int options = 0);
    // The same with values for the statement's ? parameters, bound in order (3061 when too
    // few): a statement that a loop runs row after row is translated and prepared once.
    void executeWith(const QString& sql, const QVariantList& parameters);
    int RecordsAffected() const;

    // A table name, or a SELECT of the classic dialect.
    Recordset OpenRecordset(const QString& source, RecordsetType type = dbOpenDefault, int options = 0);
    // A read-only snapshot of a SELECT of the classic dialect whose ? parameters get the
    // values, bound in order (3061 when too few): a condition that carries typed or stored
    // values never splices them into the statement's text. Requery, Filter and Sort keep them.
    Recordset openSnapshotWith(const QString& sql, const QVariantList& parameters);
    // The rows of a SELECT of the classic dialect whose ? parameters get the values, bound in
    // order (3061 when too few), read one at a time as RowReader tells.
    RowReader readRows(const QString& sql, const QVariantList& parameters = {});
    // A user's own SQL (report tool, typed criteria): translated, exactly one statement,
    // and only a read-only one, else korvio::err::QueryNotReadOnly and nothing is run.
    // Gives a snapshot. The watch can stop a query that runs too long or grows too large.
    // With UserTyped::Condition the user typed only the condition after WHERE of the caller's
    // SELECT: a second statement after it is refused as after any condition, with
    // korvio::err::SyntaxErrorInSql.
    Recordset openUserQuery(const QString& sql, UserTyped typed = UserTyped::Statement);
    Recordset openUserQuery(const QString& sql, const QueryWatch& watch,
                            UserTyped typed = UserTyped::Statement);

    TableDefs getTableDefs() const;
    TableDef CreateTableDef(const QString& name) const;
    bool hasTable(const QString& name) const;
    // The table's own spelling for a name compared without regard to case ("" if none).
    QString tableName(const QString& name) const;

    // Transactions of the connection (shared by every Database on the file), covering
    // attached files too; nested BeginTrans calls use savepoints. The first statement
    // after BeginTrans starts the SQLite transaction, so an `IN 'file'` statement at the
    // start of a transaction can still attach its file. A CommitTrans that fails (a full
    // disk, another workstation's lock) has undone the work and raises why; the Rollback a
    // caller makes after it does nothing, so the commit's reason is the one reported.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int transactionDepth() const;
    // Runs `work` inside BEGIN IMMEDIATE ... COMMIT (rolled back when it throws): for
    // counters that several workstations draw from.
    void immediateTransaction(const std::function<void()>& work);
    // Runs `work`, which only reads, in one read transaction: its statements take the
    // file's read lock once instead of one by one, and see the file as it was when the
    // first of them ran (another workstation's change waits until it ends). A write inside
    // it is refused (3027). Inside a running transaction it just runs `work`.
    void readTransaction(const std::function<void()>& work);

    // Makes sure the field has an index for keyed finds (FindFirst "Field = 'key'", a query
    // of one key and the like): on the field with SQLite's built-in NOCASE, so that any
    // SQLite tool still reads and writes the file. False, and nothing done, when the table
    // or the field is missing; an index in place is kept, so this is cheap on every opening,
    // and one an earlier version made in another form is made anew.
    bool ensureKeyIndex(const QString& table, const QString& field);
    // True when ensureKeyIndex would write: the table and the field are there but the
    // field's key index is not, or is in another form. Only reads.
    bool needsKeyIndex(const QString& table, const QString& field) const;

    // True when the file has an index of that name (compared without regard to case).
    bool hasIndex(const QString& name) const;
    // True when the table has an index of that name, as CREATE INDEX name ON table made it
    // (names compared without regard to case).
    bool hasIndex(const QString& table, const QString& name) const;

    // True when the table has a record whose field equals `key` as the criterion
    // "field = 'key'" of a find compares (Finnish order, case ignored), looked up through
    // the field's key index: a prepared keyed statement, for loops that ask of many keys.
    // 3078 when the table is missing, 3265 when the field is.
    bool hasKey(const QString& table, const QString& field, const QString& key);
    // The records of the table whose field equals `key` as hasKey compares, as an updatable
    // dynaset in the stored order (what "SELECT * FROM table WHERE field = 'key'" opens),
    // found through the field's key index with a prepared keyed statement: for loops that
    // edit one record after another by its key. 3078 / 3265 as hasKey.
    Recordset openByKey(const QString& table, const QString& field, const QString& key);
    // A lookup of many keys on the field, with the table and the field resolved once:
    // 3078 / 3265 as hasKey. For loops that would otherwise call hasKey row after row.
    KeyLookup keyLookup(const QString& table, const QString& field);
    // The fields of the table named in `fields`, read and written by a key of `keyField`
    // as KeyedFields describes: the table and the fields resolved once (3078 / 3265).
    KeyedFields keyedFields(const QString& table, const QString& keyField, const QStringList& fields);
    // The keys, in their order, as the table `name` of this database's connection (KeyList):
    // 3010 when the database has a table of that name, or a list of that name lives.
    KeyList keyList(const QString& name, const QStringList& keys);

    // Attaches another database file until detach() or Close(); statements of the classic
    // dialect that name the same file with IN 'path' use it. Returns the schema alias.
    // readOnly attaches the file so that no statement of this connection can change it.
    QString attach(const QString& path, bool readOnly = false);
    void detach(const QString& path);

    // Copies the live database into a new file with SQLite's online backup.
    void backupTo(const QString& targetPath) const;
    // The file a database in memory (createMemoryDatabase) would be, as the engine holds it, in
    // its own buffer and without a copy: what a caller writes out whole where it is to go. Valid
    // until the database next changes or closes. Outside a transaction only (3219 inside one),
    // and only for a database in memory (3219 for a file's).
    QByteArrayView fileBytes() const;

    // Defines the SQL function `name` of one argument on this database's connection, for
    // the statements run on it from now on (every Database open on the same file shares it):
    // `body` gets the value (Null an invalid QVariant) and gives the result. A
    // korvio::RuntimeError that `body` raises ends the statement, and the call that ran the
    // statement raises it again, its number and text as they were.
    void defineFunction(const QString& name, std::function<QVariant(const QVariant&)> body);

    // The raw connection, for the benchmarks and for this layer's own tests only.
    ::sqlite3* handle() const;

private:
    friend Database OpenDatabase(const QString&, bool, bool, const QString&);
    friend Database openOutsideDatabase(const QString&, bool);
    friend void copyOutsideTables(const QString&, const QString&, const QStringList&);
    friend Database CreateDatabase(const QString&, const QString&, int);
    friend Database createMemoryDatabase();
    friend class TableDefs;
    friend class RecordsetImpl;
    explicit Database(std::shared_ptr<DatabaseImpl> impl) : m_impl(std::move(impl)) {}
    void execute(const QString& sql, const QVariantList* parameters);
    const std::shared_ptr<DatabaseImpl>& impl() const;
    std::shared_ptr<DatabaseImpl> m_impl;
};

// A database file is never opened through a link at its own name: the data root, a company
// folder and a backup folder are shared, and whoever can write there could leave a symbolic
// link, or a second name (a hard link) of another file, under the name of a database or of
// its journal. Opening, creating, attaching for writing, copying into, compacting into and
// the journal of a change all refuse such a name with err::CouldNotOpenFile, thrown as
// LinkRefused, whose text tells the user in Finnish which file it is and what to do. A
// path the user chose in a file dialog may be a link of their own: the caller resolves it
// with rt::chosenPath first. A read-only attachment (IN 'file' of a user's query) reads the
// file a link at its name leads to, as nothing is written there, where the link rule lets the
// link lead on (below the data root only the user's own link or the system's; another
// account's link there, at the name or on the way, is refused with its Finnish text). Every
// database file is reached through its folder, held open from the walk to it: the file, its
// journals and their removal stay in that folder whatever is renamed or swapped on the way
// afterwards, and an opening refused for a link is never made read-only instead.
struct LinkRefused : korvio::RuntimeError {
    using korvio::RuntimeError::RuntimeError;
};

// Opens a database file. `exclusive` refuses (3045) when another process has it open and
// keeps others out while open; `readOnly` refuses every change (3027). The classic connect
// string is accepted and ignored. 3024 when the file is missing, 3343 when it is no database,
// 3051 (LinkRefused) for a link at its name, 75 at once for a pipe, a device or anything else
// but a plain file at its name or at its journal's (each database file, journals included, is
// opened without waiting, here and whenever SQLite opens one later).
Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                      const QString& connect = QString());
// A database file that comes from outside the company: a transfer file, a register or a
// database to merge, the stock check's files, a journal or a number file that a user or a
// setting names. Whoever made it chose its schema, and SQLite runs what a schema carries: a
// trigger fires with a write, a view computes what reading a "table" gives, a column's check,
// default or generated value calls functions. So such a file is opened on a connection of its
// own, never shared with the program's own openings of the file, with SQLite's defensive
// settings: no trigger of the file fires (its tables are read and written as plain data), no
// function but SQLite's harmless built-ins runs from its schema, and its schema cannot be
// written as data. A file that holds a view, or whose schema calls a function that may not
// run, is refused with OutsideDatabaseRefused, whose Finnish text names the file and says why.
// A computed column (VIRTUAL generated) computes its values by its maker's expression at each
// reading, as a view does: a statement that would read one is refused the same way, naming
// it. No text or blob read or made on the connection may be longer than 16 MB (refused so
// too). Another file attached to such a connection (IN 'file') is only read. Otherwise as
// OpenDatabase; `readOnly` opens the file itself read-only, and then nothing is written
// beside it: a file in WAL mode is read as it stands, and refused while a WAL beside it holds
// changes that are not in the file yet.
struct OutsideDatabaseRefused : korvio::RuntimeError {
    using korvio::RuntimeError::RuntimeError;
};
Database openOutsideDatabase(const QString& path, bool readOnly = true);
// An attached file is read with the settings of the connection it joins, so a file from
// outside the company is never attached to the program's own connections. A routine that
// must combine its tables with the company's in one statement copies them first: this makes
// the new database `target` with each named table of `source` (read through
// openOutsideDatabase): its stored columns (a computed column's expression is never run; a
// STORED one's value is copied as the file holds it), typed as this layer declares their
// types, and its rows, read with plain SELECTs, and nothing else of the source's schema. 3078
// for a table the source lacks, 3204 when `target` exists; a failure leaves no target.
void copyOutsideTables(const QString& source, const QString& target, const QStringList& tables);

// Creates a new, empty database (3204 when the file exists). The classic locale string
// (";LANGID=0x041D;CP=1252;COUNTRY=0") is accepted and ignored: text always sorts NORDIC.
Database CreateDatabase(const QString& path, const QString& locale = QString(), int options = 0);
// A new, empty database that lives in this process's memory alone: nothing of it is written to
// any disk, so it can be made when no disk has room for a file (the company list on a full
// disk), and a database can be built whole before it is written out (fileBytes). Its
// statements, recordsets and transactions are those of a file's. Its name (Name(), path()) is
// one of its own that no file has: OpenDatabase of that name opens it again while a Database or
// recordset on it lives (a routine that reopens a recordset's databasePath()); it is gone when
// the last closes. No other process can open it. It is kept as the file it would be, in one
// buffer that grows up to just below 2 GB; a write that would take it further, or memory that
// runs out, is refused as 7 (err::OutOfMemory), and the database is then to be dropped: the
// engine may leave such a statement half done in it.
Database createMemoryDatabase();
// Compacts `source` into the new file `target` (VACUUM INTO). 3204 when the target
// exists, 3024 when the source is missing, 3045 when another process has the source open.
void CompactDatabase(const QString& source, const QString& target, const QString& locale = QString());
// Copies a database, live or not, into `target` with SQLite's online backup.
void backupDatabase(const QString& source, const QString& target);
// True when another process holds the advisory in-use lock of the database file. Every
// open database holds that lock: an open-file-description lock (F_OFD_SETLK) on the one
// byte at 1 GiB + 1 KiB of the file, a range SQLite's own locks never use; read lock for a
// shared open, write lock for an exclusive one. This process's own open never counts.
bool isInUse(const QString& path);
// Takes the in-use lock of the database file `name` in the folder open as `folderFd` as an
// exclusive open takes it, for a routine that must have the file to itself while it works on
// the file and its folder (deleting a company): while the returned descriptor stays open, no
// program opens the file (an opening is refused with 3045, or told that the file is gone once
// it was removed). -1 with errno EBUSY when some program, this one included, has it open now;
// EACCES or EPERM when this account may not write the file, EROFS on a read-only disk: the
// lock a shared opening takes could not be kept out then, so the file cannot be held (a caller
// that needs the file to itself refuses its work, and does not settle for isInUse); EINVAL,
// ELOOP or ENOENT when no plain file of that folder stands at the name; another errno for what
// else the system met. Close the descriptor to let go.
int holdExclusively(int folderFd, const QByteArray& name);
// True when the file is a database that SQLite's "PRAGMA integrity_check" passes (its one
// row reads "ok"); false for a damaged database, a file that is no database (an empty one
// included), or one that cannot be opened. Opens the file read-only on a connection of its own.
bool passesIntegrityCheck(const QString& path);

// Commits made on the file by this process so far, every statement run outside a
// transaction counting as one: lets a test see that a routine wrote in one transaction.
qint64 commitCount(const QString& path);

// Sync requests (fsync) made on database files by this process so far, of every file
// together: lets a test see what a routine costs in syncs.
qint64 syncCount();

// Work files: database files that belong to this workstation alone and are made again
// from the company file whenever they are lost (row databases of the windows, VAT
// breakdowns, scratch tables). They are opened without syncs and keep their journal in
// memory. addWorkFolder names a folder whose every database file is one (the private
// temporary folder); addWorkFile one file. Files already open are switched at once.
void addWorkFolder(const QString& folder);
void addWorkFile(const QString& path);

// How long a statement waits for another workstation's lock before failing (3260).
void setBusyTimeout(int milliseconds); // default 10,000
int busyTimeout();

} // namespace db
