// Translation of the classic SQL dialect to SQLite SQL.
#include "platform/db/SqlDialect.h"

namespace db::sql {

Translation translate(sqlite3*, const QString& classicSql)
{
    Translation t;
    t.sql = classicSql.trimmed();
    t.isSelect = t.sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    return t;
}

QString translateExpression(sqlite3*, const QString& criterion)
{
    return criterion;
}

QString quote(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace db::sql
