// Recordsets: opening over a table or SQL, keys and row blocks, moves, positions and
// bookmarks, and Edit/AddNew/Update/Delete through the row id.
//
// A table, a dynaset over one table, or a dynaset over a SELECT of plain columns of one
// table reads its key list (row ids) when it opens and fetches rows in blocks by row id,
// so others' changes to rows show when the rows are read again, rows added by others
// appear only after Requery, and rows deleted by others raise 3167. Every other recordset
// (snapshots, forward-only, SQL over joins or with aggregates) reads its rows when it
// opens and is not updatable.
#include "platform/db/DbInternal.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <exception>

#include <ctime>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace db {

namespace {

constexpr int kBlock = 512;   // rows per block fetched by a row-id range
constexpr int kInBlock = 64;  // rows per block fetched by a list of row ids
constexpr int kInWalk = 512;  // the same once a walk goes on from one such block to the next
// A walk that goes on past such a block of kInWalk rows reads the rest of its rows in one
// pass over their row-id range, when the rest holds at most this many values and fills at
// least a quarter of that range: a pass reads a row for a fraction of what a lookup by row
// id costs.
constexpr qint64 kScanCells = qint64(1) << 19;

qint64 nowMs()
{
    // The coarse clock is enough for a one-second staleness and costs next to nothing,
    // which matters as it is read at every field access.
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Another workstation's changes to rows already fetched show within this time, as the
// classic engine's page timeout let them.
constexpr qint64 kStaleMs = 1000;

// SQLite's rules for the affinity of a declared type, in their order.
char affinityOf(const QString& declared)
{
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT")))
        return 'D';
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return 'B';
    if (d.contains(QLatin1String("BLOB")) || d.trimmed().isEmpty())
        return 'A';
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return 'E';
    return 'C';
}

RsColumn columnFromTable(const TableInfo& t, const ColumnInfo& c, int ordinal)
{
    RsColumn r;
    r.affinity = affinityOf(c.declared);
    r.name = c.name;
    r.sourceTable = t.name;
    r.sourceField = c.name;
    r.type = c.type;
    r.attributes = defaultAttributes(c.type);
    r.required = c.required;
    r.allowZeroLength = c.allowZeroLength;
    r.ordinal = ordinal;
    return r;
}

} // namespace

ColumnType typeFromKind(int kind)
{
    switch (kind) {
    case 1:
        return {dbText, 255, false};
    case 2:
        return {dbLong, 4, false};
    case 3:
        return {dbDouble, 8, false};
    case 4:
        return {dbDate, 8, false};
    case 5:
        return {dbBoolean, 1, false};
    default:
        return {dbText, 0, false}; // unknown: decided from the values below
    }
}

std::shared_ptr<QHash<QString, int>> indexColumns(const std::vector<RsColumn>& cols)
{
    auto h = std::make_shared<QHash<QString, int>>();
    for (int i = int(cols.size()) - 1; i >= 0; --i)
        h->insert(cols[size_t(i)].name.toLower(), i); // the first of equal names wins
    return h;
}

// A query of one table with no order of its own reads in the stored order, as a scan of the
// table does: where a key index holds every field the query reads, SQLite would answer it
// from that index, in the index's order, and a walk over the rows would change its order.
QString inStoredOrder(sqlite3* h, const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    if (!s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
        sqltext::hasWord(s, {QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("DISTINCT"),
                             QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
                             QStringLiteral("JOIN"), QStringLiteral("LIMIT"), QStringLiteral("HAVING")}) ||
        sqltext::hasAggregate(s))
        return sql;
    s += QStringLiteral(" ORDER BY rowid");
    // Where the rows have no single row id (a view, tables joined by a comma) the statement
    // does not compile, and the query stays as it was.
    sqlite3_stmt* st = nullptr;
    const QByteArray u = s.toUtf8();
    const bool ok = sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    return ok ? s : sql;
}

const TableInfo::Recordsets& TableInfo::recordsets() const
{
    if (!m_recordsets) {
        auto r = std::make_shared<Recordsets>();
        r->cols = std::make_shared<std::vector<RsColumn>>();
        QStringList quoted;
        for (size_t i = 0; i < columns.size(); ++i) {
            r->cols->push_back(columnFromTable(*this, columns[i], int(i)));
            quoted << quoteIdentifier(columns[i].name);
        }
        r->colIndex = indexColumns(*r->cols);
        r->columnList = quoted.isEmpty() ? QStringLiteral("NULL") : quoted.join(QStringLiteral(", "));
        r->quoted = quoted;
        m_recordsets = r;
    }
    return *m_recordsets;
}

// ---- KeySet ----

int KeySet::positionOf(qint64 id)
{
    if (positions.size() != qsizetype(ids.size())) {
        positions.clear();
        positions.reserve(qsizetype(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            positions.insert(ids[i], int(i));
    }
    return positions.value(id, -1);
}

void KeySet::append(qint64 id)
{
    if (!ids.empty() && id <= ids.back())
        ascending = false;
    ids.push_back(id);
    dead.push_back(0);
    if (!positions.isEmpty())
        positions.insert(id, int(ids.size() - 1));
}

// ---- opening ----

std::shared_ptr<RecordsetImpl> RecordsetImpl::openTable(std::shared_ptr<Connection> c, const TableInfo& t,
                                                        RecordsetType type, int options, bool readOnly)
{
    if (type == dbOpenDefault)
        type = dbOpenTable;
    if (options & dbForwardOnly)
        type = dbOpenForwardOnly;
    const TableInfo::Recordsets& shared = t.recordsets();
    const QString& columnList = shared.columnList;
    auto rs = std::make_shared<RecordsetImpl>();
    rs->conn = std::move(c);
    rs->type = type;
    rs->options = options;
    rs->name = t.name;
    rs->cols = shared.cols;
    rs->colIndex = shared.colIndex;
    if (type == dbOpenSnapshot || type == dbOpenForwardOnly) {
        // A copy of the rows, read once: nothing to write back to.
        rs->readOnly = true;
        rs->querySql = QStringLiteral("SELECT %1 FROM %2").arg(columnList, quoteIdentifier(t.name));
        rs->loadRows(inStoredOrder(rs->conn->h, rs->querySql), {});
        rs->first();
        return rs;
    }
    rs->readOnly = readOnly;
    rs->tableBacked = true;
    rs->table = t.name;
    rs->fetchNames = shared.quoted;
    rs->baseSql = QStringLiteral("SELECT rowid AS __korvio_rowid, %1 FROM %2").arg(columnList, quoteIdentifier(t.name));
    rs->loadKeys((options & dbAppendOnly) ? QString() : rs->baseSql);
    rs->first();
    return rs;
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::openSql(std::shared_ptr<Connection> c, const QString& classicSql,
                                                      RecordsetType type, int options, bool readOnly)
{
    bool repeated = false;
    const std::shared_ptr<const sql::Translation> translation = c->translate(classicSql, &repeated);
    const sql::Translation& t = *translation;
    if (!t.intoTable.isEmpty() || !t.isSelect)
        korvio::raise(korvio::err::InvalidOperation, korvio::errorText(korvio::err::InvalidOperation) + QLatin1String(" [") + classicSql + QLatin1Char(']'));
    if (type == dbOpenDefault)
        type = dbOpenDynaset;
    if (options & dbForwardOnly)
        type = dbOpenForwardOnly;
    QVector<int> kinds;
    for (auto k : t.columnKinds)
        kinds << int(k);

    if (!t.attachments.isEmpty()) {
        // Rows of another file are read at once; the file is detached again.
        const bool wasInTrans = c->depth > 0;
        std::shared_ptr<RecordsetImpl> rs;
        try {
            QString sqlText = t.sql;
            for (const auto& a : t.attachments)
                sqlText = sqltext::replaceSchema(sqlText, a.alias, c->attachFile(a.path, wasInTrans ? QString() : a.alias, true));
            rs = openTranslated(c, classicSql, sqlText, type == dbOpenForwardOnly ? type : dbOpenSnapshot, options, true, kinds, repeated);
        } catch (...) {
            if (!wasInTrans)
                c->detachTransient();
            throw;
        }
        if (!wasInTrans)
            c->detachTransient();
        return rs;
    }

    if (type == dbOpenDynaset || type == dbOpenTable) {
        // Updatable when every column is a plain column of one table and nothing groups,
        // joins or folds rows.
        static const QStringList folding = {QStringLiteral("GROUP"), QStringLiteral("DISTINCT"), QStringLiteral("UNION"),
                                            QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("HAVING"),
                                            QStringLiteral("JOIN"), QStringLiteral("LIMIT"), QStringLiteral("WITH"),
                                            QStringLiteral("OVER")};
        if (!sqltext::hasWord(t.sql, folding) && !sqltext::hasAggregate(t.sql)) {
            QString origin;
            const TableInfo* info = nullptr; // of the origin, looked up once
            bool ok = true;
            auto cols = std::make_shared<std::vector<RsColumn>>();
            QStringList fetch;
            {
                Stmt probe(*c, t.sql, repeated);
                const int n = probe.columnCount();
                for (int i = 0; i < n && ok; ++i) {
                    const char* tab = sqlite3_column_table_name(probe.st, i);
                    const char* dbn = sqlite3_column_database_name(probe.st, i);
                    const char* org = sqlite3_column_origin_name(probe.st, i);
                    if (!tab || !org || !dbn || qstrcmp(dbn, "main") != 0) {
                        ok = false;
                        break;
                    }
                    const QString table = QString::fromUtf8(tab);
                    if (origin.isEmpty()) {
                        origin = table;
                        // Each lookup asks the file for its schema version: once is enough.
                        info = c->table(table);
                    } else if (origin != table) {
                        ok = false;
                    }
                    if (!ok)
                        break;
                    const int ci = info ? info->indexOf(QString::fromUtf8(org)) : -1;
                    if (ci < 0) {
                        ok = false;
                        break;
                    }
                    RsColumn col = columnFromTable(*info, info->columns[size_t(ci)], i);
                    col.name = QString::fromUtf8(sqlite3_column_name(probe.st, i));
                    cols->push_back(col);
                    fetch << quoteIdentifier(info->columns[size_t(ci)].name);
                }
                ok = ok && n > 0;
            }
            const QString injected = ok ? sqltext::afterSelect(t.sql, QStringLiteral("rowid AS __korvio_rowid,")) : QString();
            if (ok && !injected.isEmpty()) {
                auto rs = std::make_shared<RecordsetImpl>();
                rs->conn = c;
                rs->type = type;
                rs->options = options;
                rs->name = classicSql;
                rs->readOnly = readOnly;
                rs->tableBacked = true;
                rs->table = info->name;
                rs->cols = cols;
                rs->colIndex = indexColumns(*cols);
                rs->fetchNames = fetch;
                rs->baseSql = injected;
                rs->loadKeys((options & dbAppendOnly) ? QString() : injected);
                rs->first();
                return rs;
            }
        }
    }
    return openTranslated(c, classicSql, t.sql, type, options, true, kinds, repeated);
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::openTranslated(std::shared_ptr<Connection> c, const QString& name,
                                                             const QString& sql, RecordsetType type, int options,
                                                             bool readOnly, const QVector<int>& kinds, bool keepPrepared,
                                                             const QueryWatch* watch, const QVariantList& params)
{
    auto rs = std::make_shared<RecordsetImpl>();
    rs->conn = std::move(c);
    rs->type = type == dbOpenDefault ? dbOpenSnapshot : type;
    rs->options = options;
    rs->name = name;
    rs->readOnly = readOnly;
    rs->querySql = sql;
    rs->params = params;
    rs->loadRows(inStoredOrder(rs->conn->h, sql), kinds, keepPrepared, watch);
    rs->first();
    return rs;
}

void RecordsetImpl::loadKeys(const QString& keySql)
{
    // The keys alone: rows are read in blocks as they are reached, so opening a register
    // of any size costs one pass over its row ids (a sort carries only the sort key and the
    // row id), and the first screen reads one block.
    auto k = std::make_shared<KeySet>();
    block.clear();
    block.columns = cols ? int(cols->size()) : 0;
    blockRow.clear();
    blockStart = 0;
    blockScanned = false;
    nextCheck = std::numeric_limits<int>::max();
    othersWriting = false;
    if (!keySql.isEmpty()) {
        QString sql = keySql.trimmed();
        while (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        sql = QStringLiteral("SELECT __korvio_rowid FROM (%1)").arg(sql);
        // In the stored order unless the statement gives its own: SQLite may answer a
        // query of the key field alone from that field's index, in the index's order.
        if (!sqltext::hasWord(keySql, {QStringLiteral("ORDER")}))
            sql += QStringLiteral(" ORDER BY __korvio_rowid");
        Stmt st(*conn, sql, true);
        while (st.step()) {
            const qint64 id = st.int64(0);
            if (!k->ids.empty() && id <= k->ids.back())
                k->ascending = false;
            k->ids.push_back(id);
        }
        k->dead.assign(k->ids.size(), 0);
    }
    keys = k;
    if (tableKey.isEmpty())
        tableKey = Connection::tableKey(table);
    blockStamp = conn->writeSerial;
    blockTime = nowMs();
}

namespace {

qint64 g_resultLimit = qint64(1) << 30;

// Watches a user's query through SQLite's progress handler while its rows are read.
class Vahti {
public:
    Vahti(Connection& c, const QueryWatch& w) : m_conn(c), m_watch(w)
    {
        m_clock.start();
        sqlite3_progress_handler(m_conn.h, 1000, &Vahti::tick, this);
    }
    ~Vahti() { sqlite3_progress_handler(m_conn.h, 0, nullptr, nullptr); }
    Vahti(const Vahti&) = delete;
    Vahti& operator=(const Vahti&) = delete;

    qint64 limit() const { return m_watch.maxBytes > 0 ? m_watch.maxBytes : g_resultLimit; }
    // After the statement stopped: what stopped it, thrown; nothing when the watch did not.
    void rethrow() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (m_stopped)
            korvio::raise(korvio::err::OperationCancelled);
    }

private:
    static int tick(void* self) { return static_cast<Vahti*>(self)->goOn() ? 0 : 1; }
    bool goOn()
    {
        if (m_stopped)
            return false;
        const qint64 now = m_clock.elapsed();
        if (!m_watch.keepGoing || now - m_asked < 50)
            return true;
        m_asked = now;
        // Nothing may leave through SQLite: a failure is kept and thrown after the step.
        m_conn.insideWatch = true;
        try {
            m_stopped = !m_watch.keepGoing();
        } catch (...) {
            m_failure = std::current_exception();
            m_stopped = true;
        }
        m_conn.insideWatch = false;
        return !m_stopped;
    }

    Connection& m_conn;
    const QueryWatch& m_watch;
    QElapsedTimer m_clock;
    qint64 m_asked = 0;
    bool m_stopped = false;
    std::exception_ptr m_failure;
};

[[noreturn]] void tooLarge(qint64 limit)
{
    korvio::raise(korvio::err::OutOfMemory,
                  QStringLiteral("Kyselyn tulos on liian suuri: yli %1 Mt.").arg(limit >> 20));
}

} // namespace

qint64 userQueryResultLimit()
{
    return g_resultLimit;
}

void setUserQueryResultLimit(qint64 bytes)
{
    g_resultLimit = bytes;
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::openSnapshotWith(std::shared_ptr<Connection> c,
                                                               const QString& classicSql, const QVariantList& params)
{
    const std::shared_ptr<const sql::Translation> translation = c->translate(classicSql);
    const sql::Translation& t = *translation;
    if (!t.intoTable.isEmpty() || !t.isSelect || !t.attachments.isEmpty())
        korvio::raise(korvio::err::InvalidOperation, korvio::errorText(korvio::err::InvalidOperation) + QLatin1String(" [") + classicSql + QLatin1Char(']'));
    QVector<int> kinds;
    for (auto k : t.columnKinds)
        kinds << int(k);
    return openTranslated(std::move(c), classicSql, t.sql, dbOpenSnapshot, 0, true, kinds, false, nullptr, params);
}

namespace {

// SQLite's sorter holds as much in memory before it writes a sorted run out as the main
// file's page cache may hold. The layer's cache (kPageCacheKiB) keeps a register in memory
// between the walks of a window, but a sort of that size in one run is far slower than
// runs of SQLite's default size merged: a GROUP BY over a million order rows took about
// twice as long. So a statement that reads all its rows at once and sorts a whole table's
// rows in a temporary B-tree, over a main file larger than the cache, runs with the
// default cache; the layer's is set again once its rows are read. (The smaller cache drops
// the pages beyond its size: such a scan reads more than the cache holds anyway. A sort of
// the rows an index finds, such as one order's rows, keeps the cache as it is.)
class SortWithDefaultCache {
public:
    SortWithDefaultCache(Connection& c, const QString& sql)
    {
        static const QStringList sorting = {QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("DISTINCT"),
                                            QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
        if (!sqltext::hasWord(sql, sorting) || !largerThanCache(c))
            return;
        auto known = c.sortsScans.constFind(sql);
        if (known == c.sortsScans.constEnd()) {
            if (c.sortsScans.size() >= 512) // texts of a user's queries do not pile up
                c.sortsScans.clear();
            known = c.sortsScans.insert(sql, sortsScannedTable(c, sql));
        }
        if (!*known)
            return;
        if (sqlite3_exec(c.h, "PRAGMA main.cache_size = -2000", nullptr, nullptr, nullptr) == SQLITE_OK)
            m_h = c.h;
    }
    ~SortWithDefaultCache()
    {
        if (m_h)
            sqlite3_exec(m_h, kPageCacheSql, nullptr, nullptr, nullptr);
    }
    SortWithDefaultCache(const SortWithDefaultCache&) = delete;
    SortWithDefaultCache& operator=(const SortWithDefaultCache&) = delete;

private:
    static bool largerThanCache(Connection& c)
    {
        return QFileInfo(c.path).size() > qint64(kPageCacheKiB) * 1024;
    }
    static bool sortsScannedTable(Connection& c, const QString& sql)
    {
        sqlite3_stmt* plan = nullptr;
        const QByteArray u = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        if (sqlite3_prepare_v2(c.h, u.constData(), int(u.size()), &plan, nullptr) != SQLITE_OK) {
            sqlite3_finalize(plan);
            return false;
        }
        bool sorts = false, scans = false;
        while (sqlite3_step(plan) == SQLITE_ROW) {
            const char* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
            if (!detail)
                continue;
            sorts = sorts || std::strstr(detail, "TEMP B-TREE");
            // "SCAN Tuotteet", "SCAN r USING COVERING INDEX ..."; not a subquery, a view's
            // rows or a constant row.
            scans = scans || (std::strncmp(detail, "SCAN ", 5) == 0 && detail[5] != '(' &&
                              std::strncmp(detail + 5, "CONSTANT", 8) != 0);
        }
        sqlite3_finalize(plan);
        return sorts && scans;
    }
    sqlite3* m_h = nullptr;
};

} // namespace

void RecordsetImpl::loadRows(const QString& sql, const QVector<int>& kinds, bool keepPrepared, const QueryWatch* watch)
{
    const SortWithDefaultCache sortCache(*conn, sql);
    Stmt st(*conn, sql, keepPrepared);
    if (sqlite3_bind_parameter_count(st.st) > int(params.size()))
        korvio::raise(korvio::err::TooFewParameters,
                      QStringLiteral("Liian vähän parametreja: nimelle %1 ei ole arvoa.").arg(name));
    for (int i = 0; i < int(params.size()); ++i)
        st.bind(i + 1, params[i]);
    const int n = st.columnCount();
    // A SELECT * over a filtered recordset of one table carries the row id first.
    const int first = (n > 0 && qstrcmp(sqlite3_column_name(st.st, 0), "__korvio_rowid") == 0) ? 1 : 0;
    if (!cols || int(cols->size()) != n - first) {
        auto c = std::make_shared<std::vector<RsColumn>>();
        for (int i = first; i < n; ++i) {
            RsColumn col;
            col.name = QString::fromUtf8(sqlite3_column_name(st.st, i));
            col.ordinal = i - first;
            const char* decl = sqlite3_column_decltype(st.st, i);
            const char* tab = sqlite3_column_table_name(st.st, i);
            const char* org = sqlite3_column_origin_name(st.st, i);
            if (tab)
                col.sourceTable = QString::fromUtf8(tab);
            if (org)
                col.sourceField = QString::fromUtf8(org);
            if (decl)
                col.type = columnTypeFromDeclared(QString::fromUtf8(decl));
            else if (i - first < kinds.size())
                col.type = typeFromKind(kinds[i - first]);
            else
                col.type = {dbText, 0, false};
            col.attributes = defaultAttributes(col.type);
            c->push_back(col);
        }
        cols = c;
        colIndex = indexColumns(*cols);
        exactIndex.clear();
        lastFieldName.clear();
    }
    auto store = std::make_shared<RowStore>();
    store->columns = n - first;
    if (watch) {
        Vahti vahti(*conn, *watch);
        const qint64 limit = vahti.limit();
        try {
            while (st.step()) {
                store->append(st.st, first);
                if (store->bytes() > limit)
                    tooLarge(limit);
            }
        } catch (const std::bad_alloc&) {
            store.reset();
            tooLarge(limit);
        } catch (...) {
            vahti.rethrow();
            throw;
        }
    } else {
        while (st.step())
            store->append(st.st, first);
    }
    // Computed columns of unknown type take the type of their first value.
    for (size_t ci = 0; ci < cols->size(); ++ci) {
        RsColumn& col = (*cols)[ci];
        if (col.type.type != dbText || col.type.size != 0 || !col.sourceField.isEmpty())
            continue;
        col.type = {dbText, 255, false};
        for (int r = 0; r < store->rows(); ++r) {
            const auto& cell = store->cells[size_t(r) * size_t(store->columns) + ci];
            if (cell.kind == SQLITE_NULL)
                continue;
            if (cell.kind == SQLITE_INTEGER)
                col.type = {dbLong, 4, false};
            else if (cell.kind == SQLITE_FLOAT)
                col.type = {dbDouble, 8, false};
            else if (cell.kind == SQLITE_BLOB)
                col.type = {dbLongBinary, 0, false};
            break;
        }
        col.attributes = defaultAttributes(col.type);
    }
    rows = store;
}

// ---- state ----

void RecordsetImpl::checkOpen() const
{
    if (!open)
        korvio::raise(korvio::err::ObjectInvalid);
}

int RecordsetImpl::count() const
{
    if (tableBacked)
        return int(keys->ids.size());
    return rows ? rows->rows() : 0;
}

bool RecordsetImpl::alive(int p) const
{
    return !tableBacked || !keys->dead[size_t(p)];
}

int RecordsetImpl::recordCount() const
{
    checkOpen();
    if (type == dbOpenForwardOnly)
        return visited;
    if (tableBacked)
        return int(keys->ids.size()) - keys->deadCount;
    return count();
}

void RecordsetImpl::moveTo(int p, int direction)
{
    const int n = count();
    const int step = direction < 0 ? -1 : 1;
    while (p >= 0 && p < n && !alive(p))
        p += step;
    const bool empty = recordCount() == 0;
    if (p < 0) {
        pos = -1;
        bof = true;
        eof = empty;
    } else if (p >= n) {
        pos = n;
        eof = true;
        bof = empty;
    } else {
        pos = p;
        bof = eof = false;
        if (type == dbOpenForwardOnly && pos + 1 > visited)
            visited = pos + 1;
    }
    mode = dbEditNone;
}

void RecordsetImpl::first()
{
    moveTo(0, 1);
    if (count() == 0 || recordCount() == 0) {
        pos = -1;
        bof = eof = true;
    }
}

void RecordsetImpl::last()
{
    moveTo(count() - 1, -1);
    if (recordCount() == 0) {
        pos = count();
        bof = eof = true;
    }
}

void RecordsetImpl::next()
{
    moveTo(pos + 1, 1);
}

void RecordsetImpl::previous()
{
    moveTo(pos - 1, -1);
}

int RecordsetImpl::absolutePosition() const
{
    checkOpen();
    if (pos < 0 || pos >= count() || !alive(pos))
        return -1;
    if (!tableBacked || keys->deadCount == 0)
        return pos;
    int n = 0;
    for (int i = 0; i < pos; ++i)
        if (alive(i))
            ++n;
    return n;
}

Bookmark RecordsetImpl::bookmark() const
{
    checkOpen();
    if (pos < 0 || pos >= count())
        korvio::raise(korvio::err::NoCurrentRecord);
    if (tableBacked)
        return Bookmark{keys->ids[size_t(pos)], true};
    return Bookmark{pos, true};
}

void RecordsetImpl::gotoBookmark(const Bookmark& b)
{
    checkOpen();
    if (type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    int p = -1;
    if (b.valid) {
        if (tableBacked)
            p = keys->positionOf(b.value);
        else if (b.value >= 0 && b.value < count())
            p = int(b.value);
    }
    if (p < 0) korvio::raise(korvio::err::InvalidArgument, QStringLiteral("Kirjanmerkki ei kelpaa."));
    pos = p;
    bof = eof = false;
    mode = dbEditNone;
}

// ---- values ----

namespace {

// "?1,?2,...,?n", made once per size.
const QString& inParameters(int size)
{
    static const QString walk = [] {
        QString t;
        for (int i = 1; i <= kInWalk; ++i)
            t += (i > 1 ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i);
        return t;
    }();
    static const QString screen = walk.left(walk.indexOf(QStringLiteral(",?%1").arg(kInBlock + 1)));
    return size == kInWalk ? walk : screen;
}

// The count of commits that other connections have made to the file, as SQLite keeps it.
qint64 dataVersion(Connection& c)
{
    Stmt st(c, QStringLiteral("PRAGMA data_version"));
    return st.step() ? st.int64(0) : 0;
}

} // namespace

void RecordsetImpl::fetchBlock(int p, bool every)
{
    const int n = count();
    const auto& ids = keys->ids;
    const bool backwards = !blockRow.empty() && p == blockStart - 1;
    const bool onwards = !blockRow.empty() && p == blockStart + int(blockRow.size());
    // Past a block of kInWalk rows read by their row ids the walk is a walk, not a screen.
    const bool walking = onwards && !blockScanned && int(blockRow.size()) >= kInWalk;
    // The columns read so far, or all of them before any is read.
    std::vector<int> wanted;
    if (!every && usedColumns.size() == cols->size())
        for (size_t c = 0; c < usedColumns.size(); ++c)
            if (usedColumns[c])
                wanted.push_back(int(c));
    if (wanted.size() == cols->size())
        wanted.clear();
    if (wanted != blockColumns || blockSelect.isEmpty()) {
        blockColumns = wanted;
        blockPlace.clear();
        QStringList names;
        if (wanted.empty()) {
            names = fetchNames;
        } else {
            blockPlace.assign(cols->size(), -1);
            for (size_t i = 0; i < wanted.size(); ++i) {
                blockPlace[size_t(wanted[i])] = int(i);
                names << fetchNames[wanted[i]];
            }
        }
        blockSelect = names.isEmpty() ? QStringLiteral("NULL") : names.join(QStringLiteral(", "));
        rowSql.clear();
    }
    block.clear();
    block.columns = blockColumns.empty() ? int(cols->size()) : int(blockColumns.size());
    blockRow.clear();
    blockScanned = false;
    nextCheck = std::numeric_limits<int>::max();
    const QString rangeSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
    if (keys->ascending) {
        int start = p;
        if (backwards)
            start = qMax(0, p - kBlock + 1);
        const int end = qMin(n, start + kBlock);
        blockStart = start;
        blockRow.assign(size_t(end - start), -1);
        block.cells.reserve(size_t(end - start) * size_t(block.columns)); // one allocation a block
        Stmt st(*conn, rangeSql.arg(blockSelect, quoteIdentifier(table)));
        st.bindInt64(1, ids[size_t(start)]);
        st.bindInt64(2, ids[size_t(end - 1)]);
        int i = start;
        int r = 0;
        while (st.step()) {
            const qint64 id = st.int64(0);
            while (i < end && ids[size_t(i)] < id)
                ++i;
            if (i < end && ids[size_t(i)] == id) {
                block.append(st.st, 1);
                blockRow[size_t(i - start)] = r++;
            }
        }
    } else if (walking && !othersWriting && n - p > kInWalk && qint64(n - p) * block.columns <= kScanCells) {
        // The rest of the walk in one pass over its row-id range, each row put at its
        // position through a table indexed by row id.
        qint64 lo = ids[size_t(p)], hi = lo;
        for (int i = p; i < n; ++i) {
            lo = qMin(lo, ids[size_t(i)]);
            hi = qMax(hi, ids[size_t(i)]);
        }
        std::vector<int> place;
        if (hi - lo < 4 * qint64(n - p)) {
            place.assign(size_t(hi - lo + 1), -1);
            for (int i = p; i < n; ++i) {
                int& at = place[size_t(ids[size_t(i)] - lo)];
                if (at >= 0) { // a row twice: read by row ids below
                    place.clear();
                    break;
                }
                at = i - p;
            }
        }
        if (!place.empty()) {
            // Read before the pass: a commit in between is taken for one after it.
            blockDataVersion = dataVersion(*conn);
            blockStart = p;
            blockRow.assign(size_t(n - p), -1);
            block.cells.reserve(size_t(n - p) * size_t(block.columns));
            Stmt st(*conn, rangeSql.arg(blockSelect, quoteIdentifier(table)));
            st.bindInt64(1, lo);
            st.bindInt64(2, hi);
            int r = 0;
            while (st.step()) {
                const int at = place[size_t(st.int64(0) - lo)];
                if (at >= 0) {
                    block.append(st.st, 1);
                    blockRow[size_t(at)] = r++;
                }
            }
            blockScanned = true;
            nextCheck = p + kInWalk;
        }
    }
    if (!keys->ascending && blockRow.empty()) {
        // Rows in another order (a sorted view) are read by their row ids: a few for a
        // screen, more at a time once a walk goes on past the first block.
        const int size = onwards ? kInWalk : kInBlock;
        const int start = p;
        const int end = qMin(n, start + size);
        blockStart = start;
        blockRow.assign(size_t(end - start), -1);
        block.cells.reserve(size_t(end - start) * size_t(block.columns)); // one allocation a block
        Stmt st(*conn, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)").arg(blockSelect, quoteIdentifier(table), inParameters(size)));
        // The positions by row id, so the rows found (in row-id order) are put in place by
        // one merge.
        std::vector<std::pair<qint64, int>> where;
        where.reserve(size_t(end - start));
        for (int i = start; i < end; ++i) {
            st.bindInt64(i - start + 1, ids[size_t(i)]);
            where.emplace_back(ids[size_t(i)], i - start);
        }
        std::sort(where.begin(), where.end());
        for (int i = end - start; i < size; ++i)
            st.bind(i + 1, QVariant());
        int r = 0;
        while (st.step()) {
            const qint64 id = st.int64(0);
            block.append(st.st, 1);
            auto w = std::lower_bound(where.begin(), where.end(), std::pair<qint64, int>(id, std::numeric_limits<int>::min()));
            for (auto it = w; it != where.end() && it->first == id; ++it)
                blockRow[size_t(it->second)] = r;
            ++r;
        }
    }
    if (tableKey.isEmpty())
        tableKey = Connection::tableKey(table);
    blockStamp = conn->writeSerial;
    blockTime = nowMs();
}

bool RecordsetImpl::scannedBlockStillCurrent()
{
    if (!blockScanned)
        return false;
    if (dataVersion(*conn) != blockDataVersion) {
        // Another connection has committed: from here on the walk reads its rows as it
        // reaches them, as a walk beside a busy writer should.
        othersWriting = true;
        return false;
    }
    blockTime = nowMs();
    nextCheck = pos + kInWalk;
    return true;
}

int RecordsetImpl::currentRowInBlock()
{
    const bool inBlock = pos >= blockStart && pos < blockStart + int(blockRow.size());
    // Rows read in one pass for a walk are kept while no other connection commits, which is
    // asked as often as a walk by row ids would read them again.
    bool read = !inBlock ||
                ((nowMs() - blockTime > kStaleMs || pos >= nextCheck) && !scannedBlockStillCurrent());
    // Writes to other tables of the file leave the rows read here as they are; writes of a
    // few rows of this table are read again row by row.
    if (!read && conn->changedSince(tableKey, blockStamp) && !refreshWrittenRows())
        read = true;
    if (read)
        fetchBlock(pos);
    return blockRow[size_t(pos - blockStart)];
}

QVariant RecordsetImpl::value(int col)
{
    checkOpen();
    if (mode != dbEditNone)
        return buffer[size_t(col)];
    if (pos < 0 || pos >= count())
        korvio::raise(korvio::err::NoCurrentRecord);
    const FieldType ft = (*cols)[size_t(col)].type.type;
    if (!tableBacked)
        return rows->value(pos, col, ft);
    if (keys->dead[size_t(pos)])
        korvio::raise(korvio::err::RecordDeleted);
    int r = currentRowInBlock();
    if (r < 0)
        korvio::raise(korvio::err::RecordDeleted);
    if (usedColumns.size() != cols->size())
        usedColumns.assign(cols->size(), 0);
    usedColumns[size_t(col)] = 1;
    if (blockColumns.empty())
        return block.value(r, col, ft);
    if (const int place = blockPlace[size_t(col)]; place >= 0)
        return block.value(r, place, ft);
    // A column the walk has not read before: this block is read again with every column.
    fetchBlock(pos, true);
    r = blockRow[size_t(pos - blockStart)];
    if (r < 0)
        korvio::raise(korvio::err::RecordDeleted);
    return block.value(r, col, ft);
}

int RecordsetImpl::fieldIndex(const QString& name) const
{
    checkOpen();
    // A walk that reads one field row after row passes the same shared text each time:
    // known without hashing it again (the kept copy keeps that text from being freed).
    if (!lastFieldName.isNull() && name.constData() == lastFieldName.constData() && name.size() == lastFieldName.size())
        return lastFieldIndex;
    // Routines name the same fields over and over in loops: remember their spelling.
    auto known = exactIndex.constFind(name);
    const int i = known != exactIndex.constEnd() ? known.value() : lookupField(name);
    if (known == exactIndex.constEnd())
        exactIndex.insert(name, i);
    lastFieldName = name;
    lastFieldIndex = i;
    return i;
}

int RecordsetImpl::lookupField(const QString& name) const
{
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    auto it = colIndex->find(n.toLower());
    if (it == colIndex->end()) {
        // "Tuotteet.Nimike" names a field of a join by its table too.
        const int dot = n.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) {
            it = colIndex->find(n.mid(dot + 1).toLower());
            if (it != colIndex->end())
                return it.value();
        }
        korvio::raise(korvio::err::ItemNotInCollection, korvio::errorText(korvio::err::ItemNotInCollection) + QStringLiteral(" ('%1')").arg(name));
    }
    return it.value();
}

// ---- changes ----

static bool updatable(const RecordsetImpl& r)
{
    return r.tableBacked && !r.readOnly && r.type != dbOpenSnapshot && r.type != dbOpenForwardOnly;
}

void RecordsetImpl::setField(int col, const QVariant& v)
{
    checkOpen();
    if (mode == dbEditNone)
        korvio::raise(korvio::err::UpdateWithoutEdit);
    buffer[size_t(col)] = fieldValueFor((*cols)[size_t(col)], v);
    dirty[size_t(col)] = 1;
}

void RecordsetImpl::edit()
{
    checkOpen();
    if (!updatable(*this))
        korvio::raise(korvio::err::NotUpdatable);
    if (pos < 0 || pos >= count())
        korvio::raise(korvio::err::NoCurrentRecord);
    mode = dbEditNone;
    std::vector<QVariant> values(cols->size());
    for (size_t i = 0; i < cols->size(); ++i)
        values[i] = value(int(i)); // raises 3167 for a deleted record
    buffer = std::move(values);
    dirty.assign(cols->size(), 0);
    mode = dbEditInProgress;
}

void RecordsetImpl::addNew()
{
    checkOpen();
    if (!updatable(*this))
        korvio::raise(korvio::err::NotUpdatable);
    buffer.assign(cols->size(), QVariant());
    dirty.assign(cols->size(), 0);
    mode = dbEditAdd;
}

void RecordsetImpl::cancelUpdate()
{
    checkOpen();
    if (mode == dbEditNone)
        korvio::raise(korvio::err::UpdateWithoutEdit);
    mode = dbEditNone;
    buffer.clear();
    dirty.clear();
}

void RecordsetImpl::update()
{
    checkOpen();
    if (mode == dbEditNone)
        korvio::raise(korvio::err::UpdateWithoutEdit);
    conn->ensureBegun();
    const bool blockCurrent = blockIsCurrent();
    const qint64 serialBefore = conn->writeSerial;
    std::vector<int> which;
    for (size_t i = 0; i < cols->size(); ++i) {
        const RsColumn& c = (*cols)[i];
        if (c.required && (mode == dbEditAdd || dirty[i]) && (!buffer[i].isValid() || buffer[i].isNull()))
            korvio::raise(korvio::err::FieldRequired, korvio::errorText(korvio::err::FieldRequired) + QStringLiteral(" ('%1')").arg(c.name));
        if (dirty[i])
            which.push_back(int(i));
    }
    // The statement text for this set of changed fields, built once per recordset.
    const char kind = mode == dbEditAdd ? 'A' : 'E';
    const bool sameAsLast = lastWriteMask.size() == qsizetype(dirty.size()) + 1 && lastWriteMask.front() == kind &&
                            std::equal(dirty.begin(), dirty.end(), lastWriteMask.cbegin() + 1);
    if (!sameAsLast) {
        QByteArray mask(dirty.data(), qsizetype(dirty.size()));
        mask.prepend(kind);
        lastWriteSql = writeSql.value(mask);
        lastWriteMask = mask;
    }
    QString& sqlText = lastWriteSql;
    if (sqlText.isEmpty()) {
        QStringList names;
        for (int i : which)
            names << quoteIdentifier((*cols)[size_t(i)].sourceField);
        if (mode == dbEditInProgress) {
            QStringList sets;
            for (int i = 0; i < names.size(); ++i)
                sets << names[i] + QStringLiteral(" = ?") + QString::number(i + 1);
            sqlText = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(quoteIdentifier(table), sets.join(QStringLiteral(", "))).arg(names.size() + 1);
        } else if (which.empty()) {
            sqlText = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table));
        } else {
            QStringList params;
            for (int i = 0; i < names.size(); ++i)
                params << QStringLiteral("?") + QString::number(i + 1);
            sqlText = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteIdentifier(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
        }
        writeSql.insert(lastWriteMask, sqlText);
    }
    if (mode == dbEditInProgress) {
        const qint64 id = keys->ids[size_t(pos)];
        if (!which.empty()) {
            Stmt st(*conn, sqlText);
            for (size_t i = 0; i < which.size(); ++i)
                st.bind(int(i) + 1, buffer[size_t(which[i])]);
            st.bindInt64(int(which.size()) + 1, id);
            st.step();
            if (sqlite3_changes(conn->h) == 0)
                korvio::raise(korvio::err::RecordDeleted);
        }
        lastModified = Bookmark{id, true};
    } else {
        {
            Stmt st(*conn, sqlText);
            for (size_t i = 0; i < which.size(); ++i)
                st.bind(int(i) + 1, buffer[size_t(which[i])]);
            st.step();
        }
        const qint64 id = sqlite3_last_insert_rowid(conn->h);
        keys->append(id);
        lastModified = Bookmark{id, true};
        // The record that was current stays current (LastModified finds the new one); past
        // the end stays past the end.
        if (eof)
            pos = count();
    }
    const bool edited = mode == dbEditInProgress;
    mode = dbEditNone;
    // What was written, so that the block keeps the row without reading it back.
    const std::vector<QVariant> writtenValues = std::move(buffer);
    const std::vector<char> writtenMask = std::move(dirty);
    buffer.clear();
    dirty.clear();
    keepBlockAfterOwnWrite(blockCurrent, serialBefore, edited ? pos : -1, &writtenValues, &writtenMask);
}

void RecordsetImpl::remove()
{
    checkOpen();
    if (!updatable(*this))
        korvio::raise(korvio::err::NotUpdatable);
    if (pos < 0 || pos >= count())
        korvio::raise(korvio::err::NoCurrentRecord);
    if (keys->dead[size_t(pos)])
        korvio::raise(korvio::err::RecordDeleted);
    conn->ensureBegun();
    mode = dbEditNone;
    const bool blockCurrent = blockIsCurrent();
    const qint64 serialBefore = conn->writeSerial;
    {
        Stmt st(*conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(table)));
        st.bindInt64(1, keys->ids[size_t(pos)]);
        st.step();
        if (sqlite3_changes(conn->h) == 0)
            korvio::raise(korvio::err::RecordDeleted);
    }
    keys->dead[size_t(pos)] = 1;
    ++keys->deadCount;
    // A deleted position is never read from the block again.
    keepBlockAfterOwnWrite(blockCurrent, serialBefore, -1);
}

bool RecordsetImpl::blockIsCurrent() const
{
    return !blockRow.empty() && !tableKey.isEmpty() && !conn->changedSince(tableKey, blockStamp);
}

void RecordsetImpl::keepBlockAfterOwnWrite(bool blockWasCurrent, qint64 serialBefore, int changedPos,
                                           const std::vector<QVariant>* values, const std::vector<char>* written)
{
    // A loop that edits the rows it walks would otherwise read its whole block again after
    // every Update. When the block was current and the write touched only the one row (no
    // other writer and no trigger came between), that row is taken as written, in the form
    // the column's affinity stores it (or read again where that form is not plain), and the
    // rest of the block stays; anything else drops the block as before.
    const qint64 writes = conn->writeSerial - serialBefore;
    const bool onlyOwnRow = writes == 0 || (writes == 1 && conn->changedSince(tableKey, serialBefore) &&
                                            conn->allTablesSerial <= serialBefore);
    if (!blockWasCurrent || !onlyOwnRow || block.rows() > 4 * qMax(int(blockRow.size()), kBlock)) {
        blockRow.clear();
        return;
    }
    if (changedPos >= blockStart && changedPos < blockStart + int(blockRow.size()) &&
        blockRow[size_t(changedPos - blockStart)] >= 0 &&
        !(values && written && keepWrittenRow(changedPos, *values, *written)))
        rereadRow(changedPos);
    blockStamp = conn->writeSerial;
}

namespace {

// The stored form of a value that update() bound for a column of the affinity, as SQLite
// keeps it and gives it back: false when it is not plain (a text into a numeric column,
// which SQLite reads as a number if it can; a number into a text column; anything rare).
bool storedCell(const QVariant& v, char affinity, RowStore::Cell& cell, QByteArray& text)
{
    cell.i = 0;
    int kind = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    // What bindValue binds, in its order of cases.
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.contains(QChar(0)) || !QStringView(s).isValidUtf16())
            return false;
        text = s.toUtf8();
        kind = SQLITE_TEXT;
    } else if (v.typeId() == QMetaType::Double) {
        d = *static_cast<const double*>(v.constData());
        if (!std::isfinite(d))
            return false;
        kind = SQLITE_FLOAT;
    } else if (!v.isValid() || v.isNull()) {
        kind = SQLITE_NULL;
    } else {
        switch (v.typeId()) {
        case QMetaType::QDate:
            text = storedDateText(v.toDate()).toUtf8();
            kind = SQLITE_TEXT;
            break;
        case QMetaType::QDateTime:
            text = storedDateText(v.toDateTime()).toUtf8();
            kind = SQLITE_TEXT;
            break;
        case QMetaType::Float:
            d = v.toDouble();
            if (!std::isfinite(d))
                return false;
            kind = SQLITE_FLOAT;
            break;
        case QMetaType::Bool:
            i = v.toBool() ? -1 : 0;
            kind = SQLITE_INTEGER;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Long:
            i = v.toLongLong();
            kind = SQLITE_INTEGER;
            break;
        default:
            return false;
        }
    }
    // What the column's affinity makes of it.
    constexpr double kExact = 9007199254740992.0; // 2^53: every whole number below is exact
    switch (affinity) {
    case 'A': // none: kept as bound
        break;
    case 'B': // text
        if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT)
            return false;
        break;
    case 'C': // numeric and integer: a whole real number is kept as an integer
    case 'D':
        if (kind == SQLITE_TEXT)
            return false;
        if (kind == SQLITE_FLOAT && d == std::trunc(d)) {
            if (std::fabs(d) >= kExact)
                return false;
            i = qint64(d);
            kind = SQLITE_INTEGER;
        }
        break;
    case 'E': // real: an integer reads back as a real number, and -0 as 0 (stored as the integer 0)
        if (kind == SQLITE_TEXT)
            return false;
        if (kind == SQLITE_FLOAT && d == 0)
            d = 0.0;
        if (kind == SQLITE_INTEGER) {
            if (std::fabs(double(i)) >= kExact)
                return false;
            d = double(i);
            kind = SQLITE_FLOAT;
        }
        break;
    default:
        return false;
    }
    cell.kind = quint8(kind);
    if (kind == SQLITE_INTEGER)
        cell.i = i;
    else if (kind == SQLITE_FLOAT)
        cell.d = d;
    return true;
}

} // namespace

bool RecordsetImpl::storedValue(int col, QVariant& out) const
{
    if (!open)
        korvio::raise(korvio::err::ObjectInvalid);
    if (mode == dbEditNone)
        korvio::raise(korvio::err::UpdateWithoutEdit);
    // A field left unassigned in a new record takes what the file gives it (a default, a
    // counter's next number).
    if (mode == dbEditAdd && !dirty[size_t(col)])
        return false;
    const QVariant& v = buffer[size_t(col)];
    const RsColumn& c = (*cols)[size_t(col)];
    // A text in a text column reads back as it is, without a round trip through UTF-8.
    if (v.typeId() == QMetaType::QString && c.affinity == 'B' && (c.type.type == dbText || c.type.type == dbMemo)) {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.contains(QChar(0)) || !QStringView(s).isValidUtf16())
            return false;
        out = v;
        return true;
    }
    RowStore::Cell cell;
    QByteArray text;
    if (!storedCell(v, c.affinity, cell, text))
        return false;
    if (cell.kind == SQLITE_TEXT) {
        cell.s.off = 0;
        cell.s.len = quint32(text.size());
    }
    out = RowStore::cellValue(cell, text.constData(), c.type.type);
    return true;
}

bool RecordsetImpl::keepWrittenRow(int position, const std::vector<QVariant>& values, const std::vector<char>& written)
{
    const int old = blockRow[size_t(position - blockStart)];
    const int width = block.columns;
    // The block's columns: all of them, or those of blockColumns in its order.
    const bool all = blockColumns.empty();
    const size_t n = static_cast<size_t>(width);
    std::vector<RowStore::Cell> cells(n);
    std::vector<QByteArray> texts(n);
    std::vector<char> fresh(n, 0);
    for (int place = 0; place < width; ++place) {
        const int col = all ? place : blockColumns[size_t(place)];
        if (size_t(col) >= written.size() || !written[size_t(col)]) {
            cells[size_t(place)] = block.cells[size_t(old) * size_t(width) + size_t(place)];
            continue;
        }
        if (!storedCell(values[size_t(col)], (*cols)[size_t(col)].affinity, cells[size_t(place)], texts[size_t(place)]))
            return false;
        fresh[size_t(place)] = 1;
    }
    if (block.rows() == std::numeric_limits<int>::max())
        return false;
    for (int place = 0; place < width; ++place) {
        RowStore::Cell& c = cells[size_t(place)];
        if (!fresh[size_t(place)] || c.kind != SQLITE_TEXT)
            continue;
        const QByteArray& t = texts[size_t(place)];
        if (block.arena.size() + size_t(t.size()) > std::numeric_limits<quint32>::max())
            return false;
        c.s.off = quint32(block.arena.size());
        c.s.len = quint32(t.size());
        block.arena.append(t.constData(), size_t(t.size()));
    }
    block.cells.insert(block.cells.end(), cells.begin(), cells.end());
    blockRow[size_t(position - blockStart)] = block.rows() - 1;
    return true;
}

void RecordsetImpl::rereadRow(int position)
{
    if (rowSql.isEmpty())
        rowSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?1").arg(blockSelect, quoteIdentifier(table));
    Stmt st(*conn, rowSql);
    st.bindInt64(1, keys->ids[size_t(position)]);
    if (st.step()) {
        block.append(st.st, 1);
        blockRow[size_t(position - blockStart)] = block.rows() - 1;
    } else {
        blockRow[size_t(position - blockStart)] = -1;
    }
}

bool RecordsetImpl::refreshWrittenRows()
{
    // Another recordset (a clone, the window's grid, a statement) wrote a few rows of this
    // table: those rows are read again if the block holds them, the rest stays.
    constexpr size_t kMost = 32;
    if (blockRow.empty() || block.rows() > 4 * qMax(int(blockRow.size()), kBlock))
        return false;
    std::vector<qint64> written;
    if (!conn->rowsWrittenSince(tableKey, blockStamp, &written, kMost))
        return false;
    const int end = blockStart + int(blockRow.size());
    for (qint64 id : written) {
        if (keys->ascending) {
            auto first = keys->ids.begin() + blockStart, last = keys->ids.begin() + end;
            auto it = std::lower_bound(first, last, id);
            if (it != last && *it == id)
                rereadRow(int(it - keys->ids.begin()));
        } else if (int(blockRow.size()) <= kInWalk) {
            for (int p = blockStart; p < end; ++p)
                if (keys->ids[size_t(p)] == id)
                    rereadRow(p);
        } else {
            // A block of a whole walk: the row's position by the key list's own index.
            const int p = keys->positionOf(id);
            if (p >= blockStart && p < end)
                rereadRow(p);
        }
    }
    blockStamp = conn->writeSerial;
    return true;
}

void RecordsetImpl::close()
{
    open = false;
    mode = dbEditNone;
    buffer.clear();
    block.clear();
    blockRow.clear();
    rows.reset();
    keys = std::make_shared<KeySet>();
    conn.reset();
}

} // namespace db
