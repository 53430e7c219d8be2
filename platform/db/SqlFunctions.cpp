// The NORDIC collation and the classic functions registered on every connection.
#include "platform/db/SqlDialect.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>

namespace db::sql {

namespace {
int nordicCompare(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    auto* coll = static_cast<QCollator*>(arg);
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return coll->compare(a, b);
}

void destroyCollator(void* arg)
{
    delete static_cast<QCollator*>(arg);
}
} // namespace

void registerFunctions(sqlite3* conn)
{
    auto* coll = new QCollator(QLocale(QLocale::Finnish, QLocale::Finland));
    coll->setCaseSensitivity(Qt::CaseInsensitive);
    sqlite3_create_collation_v2(conn, "NORDIC", SQLITE_UTF8, coll, nordicCompare, destroyCollator);
}

} // namespace db::sql
