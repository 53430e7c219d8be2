// Rows of a statement read one after another without holding them (Database.h, RowReader): the
// statement is stepped as the caller asks, and only the row read last is kept, in a row store of
// one row that a snapshot's rows would be kept in, so that its values read as a snapshot's do.
#include "platform/db/DbInternal.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>

namespace db {

struct RowReader::Data {
    std::shared_ptr<Connection> conn;
    std::unique_ptr<Stmt> st;
    std::vector<RsColumn> cols;
    std::shared_ptr<QHash<QString, int>> colIndex;
    std::vector<char> typed; // per column: its type is known, else its values read as stored
    RowStore row;            // the row read last, alone
    bool onRow = false;
    bool smallCache = false; // this reader counts in the connection's smallCacheReaders

    // The pass reads with SQLite's default page cache; the first reader of the connection keeps
    // the cache it had, to be set again when the last one ends.
    void takeSmallCache()
    {
        if (conn->smallCacheReaders == 0) {
            conn->cacheBeforeReaders = -2000;
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(conn->h, "PRAGMA main.cache_size", -1, &q, nullptr) == SQLITE_OK &&
                sqlite3_step(q) == SQLITE_ROW)
                conn->cacheBeforeReaders = sqlite3_column_int(q, 0);
            sqlite3_finalize(q);
            sqlite3_exec(conn->h, "PRAGMA main.cache_size = -2000", nullptr, nullptr, nullptr);
        }
        ++conn->smallCacheReaders;
        smallCache = true;
    }

    // Ends the statement (and with it the read lock it holds) and, for the last reader, gives the
    // connection its page cache back.
    void end() noexcept
    {
        onRow = false;
        st.reset();
        row.clear();
        if (!smallCache)
            return;
        smallCache = false;
        if (--conn->smallCacheReaders == 0 && conn->h) {
            const QByteArray pragma =
                "PRAGMA main.cache_size = " + QByteArray::number(conn->cacheBeforeReaders);
            sqlite3_exec(conn->h, pragma.constData(), nullptr, nullptr, nullptr);
        }
    }
};

RowReader::RowReader() = default;

RowReader::~RowReader()
{
    if (d)
        d->end();
}

RowReader::RowReader(RowReader&&) noexcept = default;

RowReader& RowReader::operator=(RowReader&& other) noexcept
{
    if (this != &other) {
        if (d)
            d->end();
        d = std::move(other.d);
    }
    return *this;
}

RowReader Database::readRows(const QString& classicSql, const QVariantList& parameters)
{
    const std::shared_ptr<DatabaseImpl>& db = impl();
    const std::shared_ptr<Connection>& c = db->conn;
    const std::shared_ptr<const sql::Translation> translation = c->translate(classicSql);
    const sql::Translation& t = *translation;
    if (!t.intoTable.isEmpty() || !t.isSelect || !t.attachments.isEmpty())
        korvio::raise(korvio::err::InvalidOperation, korvio::errorText(korvio::err::InvalidOperation) +
                                                         QLatin1String(" [") + classicSql + QLatin1Char(']'));
    c->ensureBegun();
    RowReader r;
    r.d = std::make_unique<RowReader::Data>();
    RowReader::Data& d = *r.d;
    d.conn = c;
    d.takeSmallCache();
    // Its own statement, never one of the connection's kept ones: it stays open between rows.
    d.st = std::make_unique<Stmt>(*c, inStoredOrder(c->h, t.sql), false);
    Stmt& st = *d.st;
    if (sqlite3_bind_parameter_count(st.st) > int(parameters.size()))
        korvio::raise(korvio::err::TooFewParameters,
                      QStringLiteral("Liian vähän parametreja: nimelle %1 ei ole arvoa.").arg(classicSql));
    for (int i = 0; i < int(parameters.size()); ++i)
        st.bind(i + 1, parameters[i]);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        RsColumn col;
        col.name = QString::fromUtf8(sqlite3_column_name(st.st, i));
        col.ordinal = i;
        bool known = true;
        if (const char* decl = sqlite3_column_decltype(st.st, i))
            col.type = columnTypeFromDeclared(QString::fromUtf8(decl));
        else if (i < t.columnKinds.size() && int(t.columnKinds[i]) != 0)
            col.type = typeFromKind(int(t.columnKinds[i]));
        else
            known = false;
        d.cols.push_back(col);
        d.typed.push_back(known ? 1 : 0);
    }
    d.colIndex = indexColumns(d.cols);
    d.row.columns = n;
    return r;
}

bool RowReader::next()
{
    if (!d || !d->st)
        return false;
    d->row.clear();
    d->onRow = false;
    try {
        if (!d->st->step()) {
            d->end();
            return false;
        }
        d->row.append(d->st->st, 0);
    } catch (...) {
        d->end();
        throw;
    }
    d->onRow = true;
    return true;
}

int RowReader::fieldCount() const
{
    if (!d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    return int(d->cols.size());
}

int RowReader::fieldIndex(const QString& name) const
{
    if (!d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    QString n = name;
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    const auto it = d->colIndex->constFind(n.toLower());
    if (it == d->colIndex->constEnd())
        korvio::raise(korvio::err::ItemNotInCollection, korvio::errorText(korvio::err::ItemNotInCollection) +
                                                            QStringLiteral(" ('%1')").arg(name));
    return it.value();
}

QVariant RowReader::value(int field) const
{
    if (!d || !d->onRow)
        korvio::raise(korvio::err::NoCurrentRecord);
    if (field < 0 || field >= int(d->cols.size()))
        korvio::raise(korvio::err::ItemNotInCollection);
    if (!d->typed[size_t(field)])
        return d->row.raw(0, field);
    return d->row.value(0, field, d->cols[size_t(field)].type.type);
}

void RowReader::close()
{
    if (d)
        d->end();
}

} // namespace db
