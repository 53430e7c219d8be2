// Fields of one table read and written by a key without a recordset: one keyed SELECT of
// the named columns and one UPDATE by row id, each prepared once for the connection.
#include "platform/db/DbInternal.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>

namespace db {

QVariant fieldValueFor(const RsColumn& c, const QVariant& v)
{
    if (c.type.autoIncrement)
        korvio::raise(korvio::err::FieldCannotBeUpdated, korvio::errorText(korvio::err::FieldCannotBeUpdated) + QStringLiteral(" ('%1')").arg(c.name));
    QVariant stored = coerceForColumn(v, c.type);
    if (!c.allowZeroLength && stored.typeId() == QMetaType::QString && static_cast<const QString*>(stored.constData())->isEmpty())
        korvio::raise(korvio::err::FieldCannotBeZeroLength);
    return stored;
}

struct KeyedFields::Data {
    std::shared_ptr<Connection> conn;
    bool readOnly = false;
    QString table;       // quoted
    QString keyColumn;   // quoted
    QString columnList;  // the named columns, quoted, in their order
    QStringList quoted;  // each named column, quoted
    std::vector<RsColumn> cols;
    // Statement texts: the find by the number of key forms it binds, the write by the set
    // of fields it writes (one bit each).
    QHash<int, QString> findSql;
    QHash<quint64, QString> writeSql;

    qint64 rowid = -1; // of the record found; -1: none
    std::vector<QVariant> values;
    quint64 dirty = 0;

    void checkConnection() const
    {
        if (!conn || !conn->h)
            korvio::raise(korvio::err::ObjectInvalid);
    }
    void checkRecord(int field) const
    {
        checkConnection();
        if (rowid < 0)
            korvio::raise(korvio::err::NoCurrentRecord);
        if (field < 0 || field >= int(values.size()))
            korvio::raise(korvio::err::ItemNotInCollection);
    }
};

KeyedFields::KeyedFields() = default;
KeyedFields::~KeyedFields() = default;
KeyedFields::KeyedFields(KeyedFields&&) noexcept = default;
KeyedFields& KeyedFields::operator=(KeyedFields&&) noexcept = default;

KeyedFields Database::keyedFields(const QString& tableName, const QString& keyField, const QStringList& fields)
{
    auto db = impl();
    const auto [t, key] = keyColumn(*db->conn, tableName, keyField);
    // Writes are by one bit per field.
    if (fields.size() > 64)
        korvio::raise(korvio::err::InvalidOperation);
    const TableInfo::Recordsets& shared = t->recordsets();
    KeyedFields k;
    k.d = std::make_unique<KeyedFields::Data>();
    KeyedFields::Data& d = *k.d;
    d.conn = db->conn;
    d.readOnly = db->readOnly;
    d.table = quoteIdentifier(t->name);
    d.keyColumn = quoteIdentifier(t->columns[size_t(key)].name);
    for (const QString& name : fields) {
        const int ci = t->indexOf(name);
        if (ci < 0)
            korvio::raise(korvio::err::ItemNotInCollection, korvio::errorText(korvio::err::ItemNotInCollection) + QStringLiteral(" ('%1')").arg(name));
        d.cols.push_back((*shared.cols)[size_t(ci)]);
        d.quoted << shared.quoted[ci];
    }
    d.columnList = d.quoted.join(QStringLiteral(", "));
    return k;
}

bool KeyedFields::find(const QString& key)
{
    if (!d)
        korvio::raise(korvio::err::ObjectInvalid);
    d->checkConnection();
    Connection& c = *d->conn;
    c.ensureBegun();
    d->rowid = -1;
    d->dirty = 0;
    const QStringList forms = nocaseForms(key);
    QString& sql = d->findSql[int(forms.size())];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT rowid%1%2 FROM %3 WHERE %4 ORDER BY rowid")
                  .arg(d->cols.empty() ? QString() : QStringLiteral(", "), d->columnList, d->table, keyCondition(d->keyColumn, forms));
    Stmt st(c, sql);
    bindKey(st, key, forms);
    if (!st.step())
        return false;
    // Read as a recordset reads its block, so a value is the same either way.
    RowStore row;
    row.columns = int(d->cols.size());
    row.append(st.st, 1);
    d->values.resize(d->cols.size());
    for (size_t i = 0; i < d->cols.size(); ++i)
        d->values[i] = row.value(0, int(i), d->cols[i].type.type);
    d->rowid = st.int64(0);
    return true;
}

QVariant KeyedFields::value(int field) const
{
    if (!d)
        korvio::raise(korvio::err::ObjectInvalid);
    d->checkRecord(field);
    return d->values[size_t(field)];
}

QString KeyedFields::text(int field) const
{
    return fieldText(value(field));
}

void KeyedFields::set(int field, const QVariant& value)
{
    if (!d)
        korvio::raise(korvio::err::ObjectInvalid);
    d->checkRecord(field);
    if (d->readOnly)
        korvio::raise(korvio::err::NotUpdatable);
    d->values[size_t(field)] = fieldValueFor(d->cols[size_t(field)], value);
    d->dirty |= quint64(1) << field;
}

void KeyedFields::update()
{
    if (!d)
        korvio::raise(korvio::err::ObjectInvalid);
    d->checkConnection();
    if (d->rowid < 0)
        korvio::raise(korvio::err::NoCurrentRecord);
    if (!d->dirty)
        return;
    Connection& c = *d->conn;
    c.ensureBegun();
    std::vector<int> which;
    for (int i = 0; i < int(d->cols.size()); ++i) {
        if (!(d->dirty & (quint64(1) << i)))
            continue;
        const RsColumn& col = d->cols[size_t(i)];
        const QVariant& v = d->values[size_t(i)];
        if (col.required && (!v.isValid() || v.isNull()))
            korvio::raise(korvio::err::FieldRequired, korvio::errorText(korvio::err::FieldRequired) + QStringLiteral(" ('%1')").arg(col.name));
        which.push_back(i);
    }
    QString& sql = d->writeSql[d->dirty];
    if (sql.isEmpty()) {
        QStringList sets;
        for (size_t i = 0; i < which.size(); ++i)
            sets << d->quoted[which[i]] + QStringLiteral(" = ?") + QString::number(i + 1);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(d->table, sets.join(QStringLiteral(", "))).arg(which.size() + 1);
    }
    // Through the connection like a recordset's Update: its write hook stamps the table,
    // so that every recordset open on it reads the row again.
    Stmt st(c, sql);
    for (size_t i = 0; i < which.size(); ++i)
        st.bind(int(i) + 1, d->values[size_t(which[i])]);
    st.bindInt64(int(which.size()) + 1, d->rowid);
    st.step();
    if (sqlite3_changes(c.h) == 0)
        korvio::raise(korvio::err::RecordDeleted);
    d->dirty = 0;
}

} // namespace db
