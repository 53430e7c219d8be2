// Finds with classic criteria, Filter and Sort, Requery and Clone.
#include "platform/db/DbInternal.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>
#include <limits>
#include <unordered_set>

namespace db {

namespace {

// Splits "Nimi DESC, Hinta" at the commas outside brackets, quotes and parentheses.
QStringList splitTopLevel(const QString& text)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            quote = ch;
        else if (ch == QLatin1Char('['))
            quote = QLatin1Char(']');
        else if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (ch == QLatin1Char(',') && depth == 0) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << text.mid(start).trimmed();
    parts.removeAll(QString());
    return parts;
}

QString translateCriterion(sqlite3* h, const QString& criterion)
{
    const QString expr = sql::translateExpression(h, criterion);
    if (expr.trimmed().isEmpty())
        korvio::raise(korvio::err::SyntaxErrorInCriteria);
    return expr;
}

QString translateSort(sqlite3* h, const QString& sort)
{
    QStringList out;
    for (QString item : splitTopLevel(sort)) {
        QString dir;
        const QString upper = item.toUpper();
        if (upper.endsWith(QLatin1String(" DESC"))) {
            dir = QStringLiteral(" DESC");
            item.chop(5);
        } else if (upper.endsWith(QLatin1String(" ASC"))) {
            item.chop(4);
        }
        out << sql::translateOrderBy(h, item.trimmed(), QString()) + dir; // texts in the Finnish order
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

void RecordsetImpl::find(const QString& criterion, int start, int direction)
{
    checkOpen();
    if (type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    mode = dbEditNone;
    const QString expr = translateCriterion(conn->h, criterion);
    const int n = count();
    int found = -1;
    if (n > 0) {
        if (tableBacked) {
            // The rows that meet the criterion, then the first of them in this recordset's
            // order from the start position.
            std::unordered_set<qint64> match;
            qint64 lo = std::numeric_limits<qint64>::max();
            qint64 hi = std::numeric_limits<qint64>::min();
            Stmt st(*conn, QStringLiteral("SELECT __korvio_rowid FROM (%1) WHERE %2").arg(baseSql, expr), false);
            while (st.step()) {
                const qint64 id = st.int64(0);
                match.insert(id);
                lo = qMin(lo, id);
                hi = qMax(hi, id);
            }
            // The range test turns away most keys before the set is asked, which keeps a
            // find of one product among 100,000 cheap.
            const auto& ids = keys->ids;
            if (!match.empty())
                for (int p = start; p >= 0 && p < n; p += direction) {
                    const qint64 id = ids[size_t(p)];
                    if (id < lo || id > hi || keys->dead[size_t(p)])
                        continue;
                    if (match.count(id)) {
                        found = p;
                        break;
                    }
                }
        } else {
            // Rows read at open: the criterion is evaluated on each row's own values, text
            // compared with the NORDIC collation as the columns of a table would be.
            QStringList sel;
            for (size_t i = 0; i < cols->size(); ++i) {
                const RsColumn& c = (*cols)[i];
                const bool text = c.type.type == dbText || c.type.type == dbMemo;
                sel << QStringLiteral("?%1%2 AS %3").arg(i + 1).arg(text ? QStringLiteral(" COLLATE NORDIC") : QString(), quoteIdentifier(c.name));
            }
            Stmt st(*conn, QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(expr, sel.join(QStringLiteral(", "))), false);
            for (int p = start; p >= 0 && p < n; p += direction) {
                sqlite3_reset(st.st);
                for (size_t i = 0; i < cols->size(); ++i)
                    st.bind(int(i) + 1, rows->raw(p, int(i)));
                if (st.step() && sqlite3_column_type(st.st, 0) != SQLITE_NULL && sqlite3_column_double(st.st, 0) != 0) {
                    found = p;
                    break;
                }
            }
        }
    }
    noMatch = found < 0;
    if (found >= 0) {
        pos = found;
        bof = eof = false;
    }
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::reopen(RecordsetType t, int opts) const
{
    checkOpen();
    if (t == dbOpenDefault)
        t = type == dbOpenTable ? dbOpenDynaset : type;
    QString tail;
    if (!filter.trimmed().isEmpty())
        tail += QStringLiteral(" WHERE ") + translateCriterion(conn->h, filter);
    if (!sort.trimmed().isEmpty())
        tail += QStringLiteral(" ORDER BY ") + translateSort(conn->h, sort);
    if (tableBacked) {
        const QString base = QStringLiteral("SELECT * FROM (%1)%2").arg(baseSql, tail);
        if (t == dbOpenSnapshot || t == dbOpenForwardOnly) {
            auto rs = openTranslated(conn, name, base, t, opts, true, {});
            rs->cols = cols;
            rs->colIndex = colIndex;
            rs->database = database;
            return rs;
        }
        auto rs = std::make_shared<RecordsetImpl>();
        rs->conn = conn;
        rs->database = database;
        rs->type = t;
        rs->options = opts;
        rs->name = name;
        rs->readOnly = readOnly || (opts & dbReadOnly);
        rs->tableBacked = true;
        rs->table = table;
        rs->cols = cols;
        rs->colIndex = colIndex;
        rs->fetchColumns = fetchColumns;
        rs->baseSql = base;
        rs->loadKeys(base);
        rs->first();
        return rs;
    }
    auto rs = openTranslated(conn, name, QStringLiteral("SELECT * FROM (%1)%2").arg(querySql, tail),
                             t == dbOpenForwardOnly ? t : dbOpenSnapshot, opts, true, {});
    rs->database = database;
    return rs;
}

void RecordsetImpl::requery()
{
    checkOpen();
    mode = dbEditNone;
    if (tableBacked) {
        loadKeys((options & dbAppendOnly) ? QString() : baseSql);
    } else {
        QVector<int> kinds;
        for (const auto& c : *cols)
            kinds << (c.type.type == dbText ? 1 : 0);
        auto keep = cols;
        loadRows(querySql, {});
        if (keep && keep->size() == cols->size())
            cols = keep;
    }
    visited = 0;
    first();
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::clone() const
{
    checkOpen();
    if (type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    auto rs = std::make_shared<RecordsetImpl>();
    rs->conn = conn;
    rs->database = database;
    rs->readOnly = readOnly;
    rs->type = type;
    rs->options = options;
    rs->name = name;
    rs->cols = cols;
    rs->colIndex = colIndex;
    rs->tableBacked = tableBacked;
    rs->table = table;
    rs->baseSql = baseSql;
    rs->fetchColumns = fetchColumns;
    rs->keys = keys; // shared: records added or deleted through either show in both
    rs->rows = rows;
    rs->querySql = querySql;
    // A clone has no current record until it is moved or given a bookmark.
    rs->pos = -1;
    rs->bof = rs->recordCount() == 0;
    rs->eof = rs->recordCount() == 0;
    return rs;
}

} // namespace db
