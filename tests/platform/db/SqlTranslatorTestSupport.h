// Helpers of the SQL dialect tests: an SQLite connection with the classic functions, and
// running a classic statement through the translator the way the database layer does
// (attachments bound as parameters), giving the rows as texts.
#pragma once
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{\"" << l.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}

namespace sqltest {

class Conn {
public:
    explicit Conn(const QString& path = QStringLiteral(":memory:"))
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db::sql::registerFunctions(h);
    }
    ~Conn() { sqlite3_close_v2(h); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    // Runs SQLite SQL directly (fixtures).
    void raw(const QString& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << "raw SQL failed: " << err << "\n" << sql.toStdString();
            sqlite3_free(err);
        }
    }

    // Translates and runs a classic statement; one line per row, values joined by "|",
    // Null as "NULL", reals at 15 significant digits.
    QStringList run(const QString& classic, QStringList* names = nullptr)
    {
        const db::sql::Translation t = db::sql::translate(h, classic);
        lastSql = t.sql;
        for (const auto& a : t.attachments)
            exec1(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(a.alias), a.path);
        QStringList rows;
        sqlite3_stmt* st = nullptr;
        const QByteArray u = t.sql.toUtf8();
        if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
            detach(t);
            throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery, msg + QStringLiteral(" in: ") + t.sql);
        }
        const int n = sqlite3_column_count(st);
        if (names)
            for (int i = 0; i < n; ++i)
                names->append(QString::fromUtf8(sqlite3_column_name(st, i)));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList vals;
            for (int i = 0; i < n; ++i)
                vals << valueText(st, i);
            rows << vals.join(u'|');
        }
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        detach(t);
        if (rc != SQLITE_DONE)
            throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery, msg + QStringLiteral(" in: ") + t.sql);
        return rows;
    }

    // The single value of a one-row, one-column result.
    QString value(const QString& classic)
    {
        const QStringList r = run(classic);
        return r.size() == 1 ? r.first() : QStringLiteral("<%1 rows>").arg(r.size());
    }

    static QString valueText(sqlite3_stmt* st, int i)
    {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return QString::number(sqlite3_column_double(st, i), 'g', 15);
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        }
    }

    sqlite3* h = nullptr;
    QString lastSql;

private:
    void exec1(const QString& sql, const QString& param)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        const QByteArray p = param.toUtf8();
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            ADD_FAILURE() << "attach failed: " << sqlite3_errmsg(h);
    }
    void detach(const db::sql::Translation& t)
    {
        for (const auto& a : t.attachments)
            raw(QStringLiteral("DETACH DATABASE \"%1\"").arg(a.alias));
    }
};

// Runs `f` and gives the classic error number it raised (0 when none).
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

} // namespace sqltest
