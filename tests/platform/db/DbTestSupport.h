// Shared helpers of the database layer tests: a scratch database and error checks.
#pragma once
#include "platform/db/Database.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace dbtest {

// Runs `f` and returns the error it raised (none when it raised nothing).
inline std::optional<korvio::RuntimeError> raisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e;
    }
    return std::nullopt;
}

// Runs `f` and returns the classic error number it raised (0 when none).
inline int errorOf(const std::function<void()>& f) {
    const std::optional<korvio::RuntimeError> e = raisedBy(f);
    return e ? e->number : 0;
}

// A company-like database with a customer table whose names hold blanks and Ä/Ö.
struct ScratchDb {
    testsupport::ScratchDir dir;
    QString path = dir.file("yritys.kvx");
    db::Database d = db::CreateDatabase(path, ";LANGID=0x041D;CP=1252;COUNTRY=0");

    ScratchDb() {
        makeTable(d, "Asiakkaat",
                  {{"Nimi", db::dbText, 255},
                   {"Lisänimi", db::dbText, 255},
                   {"Numero", db::dbText, 255},
                   {"Alennus", db::dbDouble, 0},
                   {"Muistio1", db::dbMemo, 0},
                   {"Toimitettu pvm", db::dbDate, 0}});
        const char* rows[][3] = {
            {"Öljy Oy", "1003", "5"}, {"Aalto", "1001", "0"}, {"Zeta Ab", "1002", "2.5"}};
        for (auto& r : rows)
            d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('%1', '%2', %3)")
                          .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])));
    }

    struct Col {
        const char* name;
        db::FieldType type;
        int size;
    };
    static void makeTable(db::Database& d, const QString& name, std::initializer_list<Col> cols) {
        db::TableDef td = d.CreateTableDef(name);
        for (const auto& c : cols)
            td.Fields().Append(td.CreateField(QString::fromUtf8(c.name), c.type, c.size));
        d.getTableDefs().Append(td);
    }
};

// The statements a connection runs while this lives, with their bound values written in.
struct StatementLog {
    sqlite3* h;
    QStringList statements;
    explicit StatementLog(sqlite3* handle) : h(handle) {
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &StatementLog::note, this);
    }
    ~StatementLog() { sqlite3_trace_v2(h, 0, nullptr, nullptr); }
    static int note(unsigned, void* self, void* stmt, void*) {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
            static_cast<StatementLog*>(self)->statements << QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    // The statements that hold `text`.
    QStringList containing(const QString& text) const { return statements.filter(text); }
};

// SQLite's plan for a statement, its steps joined by " | ".
inline QString queryPlan(sqlite3* h, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) !=
        SQLITE_OK)
        return QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(h)));
    QStringList steps;
    while (sqlite3_step(st) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return steps.join(QStringLiteral(" | "));
}

} // namespace dbtest
