// Table definitions: the tables of a file with their fields read back from the declared
// column types, and creating, dropping, renaming tables and appending or renaming fields.
#include "platform/db/DbInternal.h"
#include "platform/runtime/RuntimeError.h"

#include <sqlite3.h>

namespace db {

namespace {

// Builds a field's data from one column of the connection's table info. The link to the owning
// table and the explicit attributes are not filled in here, so callers that need the link must set
// it afterwards.
std::shared_ptr<FieldDef::Data> dataFromColumn(const ColumnInfo& c, int ordinal)
{
    auto d = std::make_shared<FieldDef::Data>();
    d->name = c.name;
    d->type = c.type;
    d->required = c.required;
    d->allowZeroLength = c.allowZeroLength;
    d->defaultValue = c.defaultValue;
    d->ordinal = ordinal;
    return d;
}

// Marked noreturn so that lookups returning a value can end with this call and need no return
// statement after it.
[[noreturn]] void notFound(const QString& what)
{
    korvio::raise(korvio::err::ItemNotInCollection, korvio::errorText(korvio::err::ItemNotInCollection) + QStringLiteral(" ('%1')").arg(what));
}

// Gate for changes to the file. The open check comes first, so a closed database is reported as
// such before its read-only flag is looked at.
void checkWritable(const DatabaseImpl& d)
{
    d.checkOpen();
    if (d.readOnly)
        korvio::raise(korvio::err::ReadOnlyDatabase);
}

} // namespace

// Rebuilds the field list from the column info held by the connection. It does nothing for a table
// that is not yet in a file, so db and appended must be set before calling it, and schemaChanged
// must follow any ALTER or CREATE before it.
void TableDefImpl::reload()
{
    if (!db || !appended)
        return;
    db->checkOpen();
    const TableInfo* t = db->conn->table(name);
    if (!t) korvio::raise(korvio::err::TableNotFound, QStringLiteral("Taulua '%1' ei ole enää.").arg(name));
    // Takes over the stored spelling, which may differ in letter case from the name used for the
    // lookup.
    name = t->name;
    // Keep the handles that callers hold: update them in place by name.
    std::vector<std::shared_ptr<FieldDef::Data>> fresh;
    // The new list follows column order with ordinals from 0. A column with no matching field gets
    // new data, and a field whose column is gone drops out of the list, though handles to it keep
    // their data alive.
    for (size_t i = 0; i < t->columns.size(); ++i) {
        auto nd = dataFromColumn(t->columns[i], int(i));
        for (const auto& old : fields)
            if (old->name.compare(nd->name, Qt::CaseInsensitive) == 0) {
                *old = *nd;
                nd = old;
                break;
            }
        fresh.push_back(nd);
    }
    fields = fresh;
}

// ---- FieldDef ----

#define FD_DATA                                                                                                        \
    if (!d)                                                                                                            \
        korvio::raise(korvio::err::ObjectVariableNotSet);

// FD_DATA comes first in each FieldDef accessor and setter: a FieldDef without data raises
// ObjectVariableNotSet instead of dereferencing null.
QString FieldDef::Name() const
{
    FD_DATA
    return d->name;
}

FieldType FieldDef::Type() const
{
    FD_DATA
    return d->type.type;
}

int FieldDef::Size() const
{
    FD_DATA
    return d->type.size;
}

// Attributes set explicitly win; otherwise they are derived from the type on each call, so they
// follow a later setType.
int FieldDef::Attributes() const
{
    FD_DATA
    return d->attributesSet ? d->attributes : defaultAttributes(d->type);
}

bool FieldDef::AllowZeroLength() const
{
    FD_DATA
    return d->allowZeroLength;
}

bool FieldDef::Required() const
{
    FD_DATA
    return d->required;
}

QVariant FieldDef::DefaultValue() const
{
    FD_DATA
    return d->defaultValue;
}

int FieldDef::OrdinalPosition() const
{
    FD_DATA
    return d->ordinal;
}

// Returns the owning table if it still exists and belongs to a file, otherwise null. The link is
// weak because the table already owns its fields, and a strong link back would keep both alive
// forever.
static std::shared_ptr<TableDefImpl> liveTable(const std::shared_ptr<FieldDef::Data>& d)
{
    auto t = d->table.lock();
    return t && t->appended && t->db ? t : nullptr;
}

static void changeOnlyBeforeAppend(const std::shared_ptr<FieldDef::Data>& d)
{
    if (liveTable(d))
        korvio::raise(korvio::err::InvalidOperation,
                      QStringLiteral("Kentän '%1' ominaisuutta ei voi muuttaa, kun kenttä on jo taulussa.")
                          .arg(d->name));
}

// Unlike the other properties, the name can change after the field is in a table: it then becomes
// a column rename in the file. Without a live table only the in-memory name changes.
void FieldDef::setName(const QString& name)
{
    FD_DATA
    if (auto t = liveTable(d)) {
        checkWritable(*t->db);
        if (name == d->name)
            return;
        t->db->conn->exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                              .arg(quoteIdentifier(t->name), quoteIdentifier(d->name), quoteIdentifier(name)));
        t->db->conn->schemaChanged();
        // Must be set before reload, which matches fields by name: under the old name this data
        // would find no column and the caller's handle would fall out of the table's list.
        d->name = name;
        t->reload();
        return;
    }
    d->name = name;
}

void FieldDef::setType(FieldType type)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    d->type.type = type;
    // A text size is kept only within 1 to 255, so 50 stays 50 while 0 or 300 becomes 255. Other
    // types take their default size.
    d->type.size = type == dbText ? (d->type.size > 0 && d->type.size <= 255 ? d->type.size : 255) : defaultSize(type);
}

void FieldDef::setSize(int size)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    // For other types the call is silently ignored, since their size follows from the type.
    if (d->type.type == dbText || d->type.type == dbBinary)
        d->type.size = size;
}

void FieldDef::setAttributes(int attributes)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    d->attributes = attributes;
    d->attributesSet = true;
    // The auto-increment flag overrides whatever type and size were set before: the field becomes
    // a 4-byte dbLong counter.
    if (attributes & dbAutoIncrField) {
        d->type.type = dbLong;
        d->type.size = 4;
        d->type.autoIncrement = true;
    }
}

void FieldDef::setAllowZeroLength(bool allow)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    d->allowZeroLength = allow;
}

void FieldDef::setRequired(bool required)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    d->required = required;
}

void FieldDef::setDefaultValue(const QVariant& value)
{
    FD_DATA
    changeOnlyBeforeAppend(d);
    d->defaultValue = value;
}

// ---- FieldDefs ----

int FieldDefs::Count() const
{
    return int(t->fields.size());
}

FieldDef FieldDefs::operator[](int index) const
{
    if (index < 0 || index >= Count())
        notFound(QString::number(index));
    FieldDef f;
    // The returned FieldDef shares its data with the table's list, so a change through one handle
    // is seen through the others.
    f.d = t->fields[size_t(index)];
    return f;
}

FieldDef FieldDefs::operator[](const QString& name) const
{
    for (const auto& d : t->fields)
        if (d->name.compare(name, Qt::CaseInsensitive) == 0) {
            FieldDef f;
            f.d = d;
            return f;
        }
    notFound(name);
}

bool FieldDefs::contains(const QString& name) const
{
    for (const auto& d : t->fields)
        if (d->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// For a table in a file this adds a column at once; for a new table the field is just collected
// until TableDefs::Append creates the table. The name check ignores case, so "Nimi" and "NIMI"
// collide.
void FieldDefs::Append(const FieldDef& field)
{
    if (!field.d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    if (contains(field.d->name))
        korvio::raise(korvio::err::FieldAlreadyExists, korvio::errorText(korvio::err::FieldAlreadyExists) + QStringLiteral(" ('%1')").arg(field.d->name));
    if (t->appended && t->db) {
        checkWritable(*t->db);
        Connection& c = *t->db->conn;
        const auto& d = *field.d;
        if (d.required && !(d.defaultValue.isValid() && !d.defaultValue.isNull())) {
            // SQLite cannot add a NOT NULL column without a default; the classic engine
            // made the field required for new values only, which the layer's own checks
            // on Update keep. The column is added as nullable.
            c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(t->name), columnDefinition(d.name, d.type, false, d.allowZeroLength, d.defaultValue)));
        } else {
            c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(t->name), columnDefinition(d.name, d.type, d.required, d.allowZeroLength, d.defaultValue)));
        }
        c.schemaChanged();
        if (d.type.autoIncrement)
            c.ensureCounterTriggers();
        field.d->table = std::weak_ptr<TableDefImpl>();
        // Added before reload so that reload finds the caller's data by name and updates it in
        // place; otherwise the list would hold a separate copy and the caller's handle would be
        // detached.
        t->fields.push_back(field.d);
        t->reload();
        // reload overwrites the whole data of each field, including the link to the table, so the
        // links are set again for the full list.
        for (auto& fd : t->fields)
            fd->table = t;
        return;
    }
    // The ordinal is the next free position from 0: with three fields already collected, the new
    // one gets 3.
    field.d->ordinal = int(t->fields.size());
    t->fields.push_back(field.d);
}

void FieldDefs::Delete(const QString& name)
{
    if (!contains(name))
        notFound(name);
    if (t->appended && t->db) {
        checkWritable(*t->db);
        // The SQL uses the spelling stored in the field list, not the one the caller passed.
        const QString actual = (*this)[name].Name();
        t->db->conn->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteIdentifier(t->name), quoteIdentifier(actual)));
        t->db->conn->schemaChanged();
        t->fields.erase(std::remove_if(t->fields.begin(), t->fields.end(), [&](const auto& d) { return d->name.compare(name, Qt::CaseInsensitive) == 0; }), t->fields.end());
        t->reload();
        return;
    }
    t->fields.erase(std::remove_if(t->fields.begin(), t->fields.end(), [&](const auto& d) { return d->name.compare(name, Qt::CaseInsensitive) == 0; }), t->fields.end());
}

// ---- TableDef ----

QString TableDef::Name() const
{
    if (!d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    return d->name;
}

void TableDef::setName(const QString& name)
{
    if (!d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    if (d->appended && d->db) {
        checkWritable(*d->db);
        // A name differing only in letter case may find this very table, so such a match is not
        // reported as a duplicate here.
        if (d->db->conn->table(name) && name.compare(d->name, Qt::CaseInsensitive) != 0)
            korvio::raise(korvio::err::TableAlreadyExists,
                          QStringLiteral("Taulu '%1' on jo olemassa.").arg(name));
        d->db->conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(d->name), quoteIdentifier(name)));
        d->db->conn->schemaChanged();
    }
    d->name = name;
}

FieldDefs TableDef::Fields() const
{
    if (!d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    FieldDefs f;
    f.t = d;
    return f;
}

// Makes a free-standing field that joins a table only through Fields().Append. A text size of 0 or
// 300 becomes 255, while a binary size of 300 is kept because the 255 limit applies to text alone.
FieldDef TableDef::CreateField(const QString& name, FieldType type, int size) const
{
    FieldDef f;
    f.d = std::make_shared<FieldDef::Data>();
    f.d->name = name;
    f.d->type.type = type;
    f.d->type.size = (type == dbText || type == dbBinary) ? (size > 0 ? size : 255) : defaultSize(type);
    if (type == dbText && f.d->type.size > 255)
        f.d->type.size = 255;
    return f;
}

bool TableDef::isAppended() const
{
    return d && d->appended;
}

// Counts the rows in the file on each call; a table not yet appended has 0. The result of step
// needs no check because count(*) without grouping always yields one row.
int TableDef::RecordCount() const
{
    if (!d || !d->appended || !d->db)
        return 0;
    d->db->checkOpen();
    Stmt st(*d->db->conn, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(d->name)));
    st.step();
    return int(st.int64(0));
}

// ---- TableDefs ----

int TableDefs::Count() const
{
    db->checkOpen();
    return int(db->conn->tableNames().size());
}

QStringList TableDefs::names() const
{
    db->checkOpen();
    return db->conn->tableNames();
}

bool TableDefs::contains(const QString& name) const
{
    db->checkOpen();
    return db->conn->table(name) != nullptr;
}

// Each lookup builds a new TableDefImpl, so two lookups of the same table do not share field data.
// appended and db are set before reload, which would otherwise return without reading any fields.
static TableDef tableFromFile(const std::shared_ptr<DatabaseImpl>& db, const QString& actual)
{
    TableDef td;
    td.d = std::make_shared<TableDefImpl>();
    td.d->db = db;
    td.d->name = actual;
    td.d->appended = true;
    td.d->reload();
    // With this link the setters recognise a field that is already in a file: setType then raises
    // InvalidOperation and setName alters the file.
    for (auto& f : td.d->fields)
        f->table = td.d;
    return td;
}

TableDef TableDefs::operator[](int index) const
{
    const QStringList n = names();
    if (index < 0 || index >= n.size())
        notFound(QString::number(index));
    return tableFromFile(db, n[index]);
}

TableDef TableDefs::operator[](const QString& name) const
{
    db->checkOpen();
    const TableInfo* t = db->conn->table(name);
    if (!t)
        notFound(name);
    return tableFromFile(db, t->name);
}

void TableDefs::Append(const TableDef& table)
{
    if (!table.d)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    checkWritable(*db);
    if (table.d->appended)
        korvio::raise(korvio::err::TableAlreadyExists,
                      QStringLiteral("Taulu '%1' on jo olemassa.").arg(table.d->name));
    if (db->conn->table(table.d->name))
        korvio::raise(korvio::err::TableAlreadyExists,
                      QStringLiteral("Taulu '%1' on jo olemassa.").arg(table.d->name));
    // SQLite cannot create a table without columns, so this is caught before any SQL is built.
    if (table.d->fields.empty())
        korvio::raise(korvio::err::InvalidOperation,
                      QStringLiteral("Taulua '%1' ei voi lisätä: sille ei ole määritetty yhtään kenttää.")
                          .arg(table.d->name));
    // Column order in the file follows the order in which the fields were appended. Field handles
    // share this data, so changes made to them up to now are included.
    QStringList defs;
    for (const auto& f : table.d->fields)
        defs << columnDefinition(f->name, f->type, f->required, f->allowZeroLength, f->defaultValue);
    Connection& c = *db->conn;
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.d->name), defs.join(QStringLiteral(", "))));
    c.schemaChanged();
    c.ensureCounterTriggers();
    // Set only after the table has been created, so an exception from exec leaves the definition
    // unappended and still editable. reload needs both values.
    table.d->db = db;
    table.d->appended = true;
    table.d->reload();
    for (auto& f : table.d->fields)
        f->table = table.d;
}

// TableDef objects obtained earlier are not touched; a later reload on one of them raises
// TableNotFound.
void TableDefs::Delete(const QString& name)
{
    checkWritable(*db);
    const TableInfo* t = db->conn->table(name);
    if (!t)
        notFound(name);
    db->conn->exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(t->name)));
    db->conn->schemaChanged();
}

// ---- Database side ----

TableDefs Database::getTableDefs() const
{
    TableDefs t;
    t.db = impl();
    return t;
}

// Creates the definition in memory with no database attached. Nothing reaches the file until
// TableDefs::Append, which also needs at least one field.
TableDef Database::CreateTableDef(const QString& name) const
{
    impl();
    TableDef td;
    td.d = std::make_shared<TableDefImpl>();
    td.d->name = name;
    return td;
}

bool Database::hasTable(const QString& name) const
{
    return impl()->conn->table(name) != nullptr;
}

// Returns the name as stored in the file, or a null string when there is no such table.
QString Database::tableName(const QString& name) const
{
    const TableInfo* t = impl()->conn->table(name);
    return t ? t->name : QString();
}

} // namespace db
