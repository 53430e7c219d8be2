// Translation of the classic SQL dialect to SQLite SQL: statements, the schema look-ups
// that resolve names without regard to case, and the public entry points.
#include "platform/db/SqlTranslator.h"

#include "platform/db/DbInternal.h"
#include "platform/db/FieldTypes.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace db::sql {

namespace detail {

namespace {

// A look-up of the schema (or of data, for a crosstab's headings). A statement that does not
// compile gives no rows, which the caller reads as "no such name"; but memory that runs out
// while it is made or read is raised as such (7), never taken for a name that is not there.
class Query {
public:
    Query(sqlite3* h, const QString& sql)
    {
        // The text goes to SQLite with its length in bytes, counted after the conversion: ä is one
        // character in the QString but two bytes here.
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(h, u.constData(), int(u.size()), &m_st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_st);
            m_st = nullptr;
            // The low byte of a result code is its primary code, so the extended codes of a memory
            // failure are caught too.
            if ((rc & 0xff) == SQLITE_NOMEM)
                raiseSqlite(h, rc, sql);
        }
    }
    // Finalizing a null statement does nothing, so a query that did not compile is destroyed in
    // the same way as one that did.
    ~Query() { sqlite3_finalize(m_st); }
    bool ok() const { return m_st != nullptr; }
    void bind(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, which is needed because u
        // is gone when this method returns.
        sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    bool next()
    {
        if (!m_st)
            return false;
        const int rc = sqlite3_step(m_st);
        if ((rc & 0xff) == SQLITE_NOMEM)
            raiseSqlite(sqlite3_db_handle(m_st), rc, QString::fromUtf8(sqlite3_sql(m_st)));
        // A row is the one result that keeps the caller's loop going; the end of the rows and
        // other errors than lack of memory both stop it.
        return rc == SQLITE_ROW;
    }
    QString text(int i) const
    {
        // A NULL column comes as a null pointer with length 0 and so reads as an empty text.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                 sqlite3_column_bytes(m_st, i));
    }
    sqlite3_stmt* handle() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// QFileInfo gives an empty canonical path for a file that does not exist. The absolute path then
// stands in, so that such paths can still be compared with one another.
QString canonicalPath(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

[[noreturn]] void tableNotFound(const QString& name)
{
    throw korvio::RuntimeError(
        korvio::err::TableNotFound,
        QStringLiteral("Tietokannasta ei löydy taulua tai kyselyä '%1'. Tarkista, että se on "
                       "olemassa ja että sen nimi on kirjoitettu oikein.")
            .arg(name));
}

// The position is returned rather than a yes or no, so that callers can write the name as the
// schema spells it: looking for "nimi" in (Id, Nimi) gives 1. A name that is not there gives -1.
int indexOfFolded(const QStringList& list, const QString& name)
{
    const QString key = fold(name);
    for (int i = 0; i < list.size(); ++i)
        if (fold(list[i]) == key)
            return i;
    return -1;
}

// True for a lone "*" but not for "T.*" or "*, Hinta". The INSERT branch of statement() uses it to
// decide whether to narrow the select to the shared fields.
bool isStarOnly(const Select& s)
{
    return s.items.size() == 1 && s.items[0].expr->kind == NodeKind::Star && s.items[0].expr->qualifier.isEmpty();
}

} // namespace

// The translator owns the read-only connections that schemaFor() opened. m_conn belongs to the
// caller and stays open.
Translator::~Translator()
{
    for (sqlite3* h : std::as_const(m_external))
        sqlite3_close_v2(h);
}

// A schema for which schemaFor() opened a file is read through that connection. The others, main
// and the files attached already, are read through m_conn, which is null when translating without
// a database.
sqlite3* Translator::connectionFor(const QString& schema)
{
    auto it = m_external.constFind(schema);
    return it != m_external.constEnd() ? *it : m_conn;
}

// Gives the name by which the produced SQL refers to the file at path. It tries main, the
// attachments noted so far and the files attached on the connection before it makes a new alias.
// Other files than main are noted in m_attachments, which travels with the translation so that the
// caller knows what must be attached under which alias before running the SQL.
QString Translator::schemaFor(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("main");
    const QString canon = canonicalPath(path);
    // Paths are compared in canonical form, so a file reached by two spellings or through a link
    // gets one alias and not two.
    for (const Attachment& a : std::as_const(m_attachments))
        if (canonicalPath(a.path) == canon)
            return a.alias;
    // A file already attached on the connection keeps its alias.
    QStringList taken;
    if (m_conn) {
        Query q(m_conn, QStringLiteral("PRAGMA database_list"));
        while (q.next()) {
            const QString alias = q.text(1);
            const QString file = q.text(2);
            taken << alias;
            // A database in memory has an empty file name in this list, and its alias is still
            // collected in taken above.
            if (!file.isEmpty() && canonicalPath(file) == canon) {
                // The main database needs no attaching, so it is returned without being noted.
                if (alias == QLatin1String("main"))
                    return alias;
                m_attachments.append({alias, path});
                return alias;
            }
        }
    }
    // The file is reached as its attachment will be: through its folder held open, a link on
    // the way or at its name followed only where the link rule lets it lead on (another
    // account's link is refused here, naming it).
    const HeldName held = holdDatabaseFolder(path, true);
    // The file is checked before opening so that a missing one gets its own message, apart from
    // the one for a file that SQLite cannot open. The stat is made only if the folder could be
    // held.
    if (struct stat st {}; !held.isHeld() || statByName(held.name().constData(), &st, true) != 0)
        throw korvio::RuntimeError(korvio::err::CannotOpenDatabaseFile, missingDatabaseMessage(path));
    // Numbering starts one past the attachments noted and skips aliases in use on the connection.
    // With one attachment noted and korvio_in2 already taken there, the new alias is korvio_in3.
    int n = m_attachments.size() + 1;
    QString alias;
    do {
        alias = QStringLiteral("korvio_in%1").arg(n++);
    } while (taken.contains(alias));
    m_attachments.append({alias, path});
    // Its tables and columns are read through a read-only connection of our own, so the
    // translation never attaches anything itself.
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(held.name().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails, and it must be closed all the
        // same. It is not in m_external yet, so the destructor would not do it.
        sqlite3_close_v2(h);
        throw korvio::RuntimeError(
            korvio::err::CannotOpenDatabase,
            QStringLiteral("Tietokantaa %1 ei voitu avata: se ei ole ohjelman tuntema tietokanta, tai se on "
                           "vioittunut tai toisen käyttäjän lukitsema.")
                .arg(path));
    }
    // A read waits up to 5000 milliseconds for another user's lock before it fails as busy.
    sqlite3_busy_timeout(h, 5000);
    m_external.insert(alias, h);
    return alias;
}

bool Translator::findTable(const QString& schema, const QString& name, QString* actual)
{
    sqlite3* h = connectionFor(schema);
    if (!h)
        return false;
    // On a connection of its own the file is main. Its alias has a meaning only in the produced
    // SQL, once the file is attached.
    const QString s = m_external.contains(schema) ? QStringLiteral("main") : schema;
    Query q(h, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table','view')").arg(quoteName(s)));
    // The names are read and compared here rather than in the SQL, so that fold() decides for
    // tables what is the same name, as it does for columns. SQLite's own NOCASE folds just the
    // letters A to Z.
    const QString key = fold(name);
    while (q.next()) {
        const QString t = q.text(0);
        if (fold(t) == key) {
            *actual = t;
            return true;
        }
    }
    return false;
}

// Finds the table and returns its name as the schema spells it, with *schema set to where it was
// found. A table that is not found raises an error when mustExist is set, and otherwise the name
// comes back as written.
QString Translator::resolveTable(const QString& name, const QString& path, QString* schema, bool mustExist)
{
    *schema = schemaFor(path);
    // Without a connection nothing can be looked up, so the name is passed through even when
    // mustExist is set. A path has still been turned into an alias above.
    if (!m_conn)
        return name;
    QString actual;
    if (findTable(*schema, name, &actual))
        return actual;
    if (path.isEmpty()) {
        // As SQLite itself resolves a plain name: main first, then the files the connection
        // keeps attached, in the order they were attached.
        QList<std::pair<QString, QString>> liitetyt;
        {
            Query q(m_conn, QStringLiteral("PRAGMA database_list"));
            while (q.next())
                if (q.text(1) != QLatin1String("main") && q.text(1) != QLatin1String("temp"))
                    liitetyt.append({q.text(1), q.text(2)});
        }
        for (const auto& [alias, file] : std::as_const(liitetyt)) {
            if (!findTable(alias, name, &actual))
                continue;
            *schema = alias;
            // A database in memory (a key list, Database::keyList) is no file to attach again.
            bool tunnettu = file.isEmpty();
            // An alias that is noted already is not added again, or the caller would be told to
            // attach the same file twice.
            for (const Attachment& a : std::as_const(m_attachments))
                tunnettu = tunnettu || a.alias == alias;
            if (!tunnettu)
                m_attachments.append({alias, file});
            return actual;
        }
    }
    if (mustExist)
        tableNotFound(name);
    return name;
}

// Reads a table's column names and kinds as two lists of equal length. Both stay empty when there
// is no connection or no such table, and callers take an empty list to mean that the columns are
// not known.
TableColumns Translator::tableColumns(const QString& schema, const QString& table)
{
    TableColumns out;
    sqlite3* h = connectionFor(schema);
    if (!h)
        return out;
    const QString s = m_external.contains(schema) ? QStringLiteral("main") : schema;
    Query q(h, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2)"));
    q.bind(1, table);
    q.bind(2, s);
    while (q.next()) {
        out.names << q.text(0);
        out.kinds << kindOfDeclared(q.text(1));
    }
    // plainKeys is filled just for a key list on the translator's main connection; for other
    // tables it stays empty.
    if (m_conn && !m_external.contains(schema) && Connection::isKeyListAlias(schema))
        out.plainKeys = plainKeyColumns(schema, table, out.names);
    return out;
}

QVector<bool> Translator::plainKeyColumns(const QString& schema, const QString& table, const QStringList& columns)
{
    // The layer declares a key list's keys NOCASE only when NOCASE finds equal to each key just
    // the texts that the Finnish order does.
    QVector<bool> out;
    const QByteArray s = schema.toUtf8();
    const QByteArray t = table.toUtf8();
    for (const QString& c : columns) {
        const char* collation = nullptr;
        // The names must be the schema's own, as tableColumns() passes them. A column whose
        // metadata cannot be read counts as not plain.
        const bool known = sqlite3_table_column_metadata(m_conn, s.constData(), t.constData(), c.toUtf8().constData(),
                                                         nullptr, &collation, nullptr, nullptr, nullptr)
                           == SQLITE_OK;
        out << (known && collation && qstricmp(collation, "NOCASE") == 0);
    }
    return out;
}

// Finds the columns of a row source, which may be a table name, a name in brackets or a query. An
// empty source, an unknown table or a query that does not compile gives empty lists rather than an
// error.
TableColumns Translator::sourceColumns(const QString& rowSource)
{
    TableColumns out;
    if (!m_conn || rowSource.trimmed().isEmpty())
        return out;
    QString src = rowSource.trimmed();
    // A text that begins with "(" or SELECT is taken for a query, in either letter case; anything
    // else is looked up as a table or view of main.
    const bool isQuery = src.startsWith(u'(') || src.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (!isQuery) {
        if (src.startsWith(u'[') && src.endsWith(u']'))
            src = src.mid(1, src.size() - 2);
        QString actual;
        if (!findTable(QStringLiteral("main"), src, &actual))
            return out;
        return tableColumns(QStringLiteral("main"), actual);
    }
    // The query is compiled just to learn its columns and is never stepped. It goes to SQLite as
    // it stands, without translation, so it must already be in SQLite's dialect.
    Query q(m_conn, QStringLiteral("SELECT * FROM (%1) LIMIT 0").arg(src));
    if (!q.ok())
        return out;
    const int n = sqlite3_column_count(q.handle());
    for (int i = 0; i < n; ++i) {
        out.names << QString::fromUtf8(sqlite3_column_name(q.handle(), i));
        // SQLite gives a declared type for a result that comes straight from a table column, and
        // null for an expression such as a + 1, whose kind is then Unknown.
        const char* decl = sqlite3_column_decltype(q.handle(), i);
        out.kinds << (decl ? kindOfDeclared(QString::fromUtf8(decl)) : ColumnKind::Unknown);
    }
    return out;
}

// Writes the table for a FROM, UPDATE or DELETE and adds its columns to the scope, so that the
// expressions emitted afterwards can be resolved against them. It must therefore run before those
// expressions.
QString Translator::tableSource(const QString& name, const QString& path, const QString& alias, Scope& scope)
{
    if (path.isEmpty()) {
        // The queries of a WITH clause come first and hide tables of the same name. A name given
        // with a path means a table in that file, so they are passed over.
        for (const SourceInfo& q : std::as_const(m_named)) {
            if (fold(q.table) != fold(name))
                continue;
            SourceInfo src = q;
            src.ref = alias.isEmpty() ? q.table : alias;
            scope.sources.append(src);
            return quoteName(q.table);
        }
    }
    QString schema;
    const QString actual = resolveTable(name, path, &schema, true);
    SourceInfo src;
    src.ref = alias.isEmpty() ? actual : alias;
    src.table = actual;
    const TableColumns cols = tableColumns(schema, actual);
    src.columns = cols.names;
    src.kinds = cols.kinds;
    src.plainKeys = cols.plainKeys;
    // With no columns read the source counts as unknown, and select() then leaves a "*" over it
    // for SQLite to expand.
    src.known = !cols.names.isEmpty();
    scope.sources.append(src);
    // Tables of main are written without a schema; those of other files need the alias before the
    // name.
    return (schema == QLatin1String("main") ? QString() : quoteName(schema) + QLatin1Char('.')) + quoteName(actual);
}

// Writes one part of a FROM clause, going down through joins. Sources enter the scope from left to
// right, and that is the order in which select() lists the columns of a "*".
QString Translator::fromItem(const FromP& f, Scope& scope)
{
    QString sql;
    switch (f->kind) {
    case FromItem::Table: {
        sql = tableSource(f->table, f->inPath, f->alias, scope);
        if (!f->alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(f->alias);
        break;
    }
    case FromItem::Subquery: {
        SourceInfo src;
        QStringList names;
        QVector<ColumnKind> kinds;
        // The subquery is given the parent of this scope and not the scope itself, because a query
        // in FROM cannot see the tables that stand beside it.
        sql = QStringLiteral("(%1)").arg(select(*f->sub, scope.parent, &names, &kinds));
        if (!f->alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(f->alias);
        src.ref = f->alias;
        src.columns = names;
        src.kinds = kinds;
        // select() empties both lists when it cannot name all its columns; the subquery then
        // counts as unknown here too.
        src.known = !names.isEmpty() && names.size() == kinds.size();
        scope.sources.append(src);
        break;
    }
    case FromItem::Join: {
        const QString l = fromItem(f->left, scope);
        const QString r = fromItem(f->right, scope);
        // The condition is emitted after both sides, since it names columns of either and they
        // must be in the scope first.
        const QString on = emitExpr(f->on, scope).sql;
        const QString type = f->joinType == QLatin1String("LEFT")    ? QStringLiteral(" LEFT JOIN ")
                             : f->joinType == QLatin1String("RIGHT") ? QStringLiteral(" RIGHT JOIN ")
                                                                     : QStringLiteral(" INNER JOIN ");
        sql = l + type + r + QStringLiteral(" ON ") + on;
        break;
    }
    }
    if (f->parenthesised)
        sql = QLatin1Char('(') + sql + QLatin1Char(')');
    return sql;
}

QString Translator::orderBy(const QVector<OrderItem>& items, Scope& scope)
{
    QStringList parts;
    for (const OrderItem& o : items) {
        const Emitted e = emitExpr(o.expr, scope);
        QString s = e.sql;
        // Texts sort without regard to case, Å Ä Ö after Z.
        if (nordicText(e))
            s += QStringLiteral(" COLLATE NORDIC");
        if (o.desc)
            s += QStringLiteral(" DESC");
        parts << s;
    }
    return parts.join(QStringLiteral(", "));
}

// Translates one SELECT with its UNION parts. FROM comes first because it fills the scope, then
// the result columns, whose names are made distinct, and then the other clauses in SQL order. The
// optional lists receive the columns' names, kinds and plain-key marks position by position; they
// come back empty when the columns cannot be told.
QString Translator::select(const Select& s, const Scope* parent, QStringList* namesOut, QVector<ColumnKind>* kindsOut,
                           QVector<bool>* plainKeysOut)
{
    Scope scope;
    scope.parent = parent;
    QStringList fromParts;
    for (const FromP& f : s.from)
        fromParts << fromItem(f, scope);

    struct Item {
        QString sql;
        QString name;
        ColumnKind kind = ColumnKind::Unknown;
        QString qualifier;  // of a plain column
        bool named = false; // has AS already
        bool unknownStar = false;
        QString expr;       // the expression without its name
        bool text = false;  // a text, told apart by DISTINCT with NORDIC
        bool plainKey = false;
    };
    QVector<Item> items;
    // The flag is set while the result columns are emitted and cleared again before WHERE, GROUP
    // BY and ORDER BY. Aliases are recorded one at a time, so an expression meets just those to
    // its left.
    scope.inlineAliases = true;
    for (const SelectItem& si : s.items) {
        const Node& n = *si.expr;
        if (n.kind == NodeKind::Star) {
            QVector<const SourceInfo*> srcs;
            if (n.qualifier.isEmpty()) {
                for (const SourceInfo& src : scope.sources)
                    srcs << &src;
            } else {
                // "T.*" may name the source by its alias or by its table name.
                for (const SourceInfo& src : scope.sources)
                    if (fold(src.ref) == fold(n.qualifier) || fold(src.table) == fold(n.qualifier))
                        srcs << &src;
            }
            // A qualifier that matches no source counts as unknown too, so its star is written out
            // as given and SQLite decides about it.
            bool allKnown = !srcs.isEmpty();
            for (const SourceInfo* src : srcs)
                allKnown = allKnown && src->known;
            if (!allKnown) {
                Item it;
                it.sql = n.qualifier.isEmpty() ? QStringLiteral("*") : quoteName(srcs.isEmpty() ? n.qualifier : srcs[0]->ref) + QStringLiteral(".*");
                it.unknownStar = true;
                items << it;
                continue;
            }
            if (n.qualifier.isEmpty() && srcs.size() == 1) {
                // One source: keep "*" and report its columns.
                Item it;
                // The star carries the SQL but no name, and the items after it carry names and
                // kinds but no SQL. That way the statement keeps its "*" while the caller still
                // learns the columns behind it.
                it.sql = QStringLiteral("*");
                it.named = true;
                items << it;
                for (int i = 0; i < srcs[0]->columns.size(); ++i) {
                    Item c;
                    c.name = srcs[0]->columns[i];
                    c.kind = srcs[0]->kinds[i];
                    c.sql.clear(); // carried by the "*"
                    c.named = true;
                    items << c;
                }
                continue;
            }
            // Several sources, or one source's "T.*": list the columns; two of one name
            // get their source's name below.
            for (const SourceInfo* src : srcs) {
                for (int i = 0; i < src->columns.size(); ++i) {
                    Item c;
                    c.kind = src->kinds[i];
                    c.name = src->columns[i];
                    // The qualifier is kept so that a name found in two sources can be told apart
                    // further down.
                    c.qualifier = src->ref;
                    c.sql = quoteName(src->ref) + QLatin1Char('.') + quoteName(c.name);
                    items << c;
                }
            }
            continue;
        }
        const Emitted e = emitExpr(si.expr, scope);
        Item it;
        it.kind = e.kind;
        it.expr = e.sql;
        it.text = nordicText(e);
        it.plainKey = e.plainKey;
        if (!si.alias.isEmpty()) {
            it.name = si.alias;
            it.sql = e.sql + QStringLiteral(" AS ") + quoteName(si.alias);
            it.named = true;
            Emitted a = e;
            // The alias is recorded as a copy of its expression under the new name, so its kind
            // and other properties are kept for those who refer to it.
            a.columnName = si.alias;
            scope.aliases.insert(fold(si.alias), a);
        } else if (e.column) {
            it.name = e.columnName;
            it.sql = e.sql;
            it.qualifier = e.qualifier;
        } else {
            // The counter belongs to the translator and not to this select, so subqueries and
            // UNION parts of one statement do not repeat a number.
            it.name = QStringLiteral("Expr%1").arg(m_exprCounter++);
            it.sql = e.sql + QStringLiteral(" AS ") + quoteName(it.name);
            it.named = true;
        }
        items << it;
    }
    scope.inlineAliases = false;

    // Two plain columns of the same name from different sources are told apart by their
    // source, as the classic engine named them.
    QVector<int> clashing;
    // The clashes are gathered first and renamed afterwards. If K.Nimi were renamed at once to
    // "K.Nimi", T.Nimi would no longer find another Nimi and would keep its bare name. Columns
    // given a name with AS are not renamed themselves, but a plain column of the same name gives
    // way to them.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].named || items[i].qualifier.isEmpty())
            continue;
        for (int j = 0; j < items.size(); ++j) {
            if (i != j && !items[j].name.isEmpty() && fold(items[j].name) == fold(items[i].name)) {
                clashing << i;
                break;
            }
        }
    }
    for (int i : std::as_const(clashing)) {
        const QString q = items[i].qualifier + QLatin1Char('.') + items[i].name;
        items[i].sql += QStringLiteral(" AS ") + quoteName(q);
        items[i].name = q;
        items[i].named = true;
    }

    QStringList itemSql;
    bool unknownColumns = false;
    // DISTINCT and UNION tell texts apart as the classic engine did, without regard to
    // case; a UNION takes the collation of its first select's columns.
    bool dedupe = s.distinct;
    // unionKind tells how a select is joined to its next one. The whole chain is walked, so in A
    // UNION ALL B UNION C the first select gets the collation as well, although its own join keeps
    // duplicates.
    for (const Select* u = &s; u->next && !dedupe; u = u->next.get())
        dedupe = u->unionKind == QLatin1String("UNION");
    for (const Item& it : std::as_const(items)) {
        // The item is built again from the bare expression, because the collation has to stand
        // before AS. The name must then be written out, since a column with COLLATE is an
        // expression and would lose its plain name.
        if (dedupe && it.text && !it.name.isEmpty())
            itemSql << it.expr + QStringLiteral(" COLLATE NORDIC AS ") + quoteName(it.name);
        else if (!it.sql.isEmpty())
            itemSql << it.sql;
        if (it.unknownStar)
            unknownColumns = true;
        else if (!it.name.isEmpty()) {
            // Names and kinds are appended together, also for the items that a "*" carries, so the
            // two lists stay in step.
            if (namesOut)
                namesOut->append(it.name);
            if (kindsOut)
                kindsOut->append(it.kind);
            // A UNION brings in rows of other columns.
            if (plainKeysOut)
                plainKeysOut->append(it.plainKey && !s.next);
        }
    }
    // One star of unknown width shifts the columns after it, so no position can be trusted and the
    // lists are emptied. Callers read that as not known.
    if (unknownColumns) {
        if (namesOut)
            namesOut->clear();
        if (kindsOut)
            kindsOut->clear();
        if (plainKeysOut)
            plainKeysOut->clear();
    }

    QString sql = QStringLiteral("SELECT ");
    if (s.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += itemSql.join(QStringLiteral(", "));
    if (!fromParts.isEmpty())
        sql += QStringLiteral(" FROM ") + fromParts.join(QStringLiteral(", "));
    if (s.where)
        sql += QStringLiteral(" WHERE ") + emitExpr(s.where, scope).sql;
    if (!s.groupBy.isEmpty()) {
        QStringList g;
        for (const NodeP& e : s.groupBy) {
            // Texts group without regard to case.
            const Emitted ge = emitExpr(e, scope);
            // The collation is part of the grouping key: "abc" and "ABC" fall into one group.
            // Other kinds group by their plain value.
            g << (nordicText(ge) ? ge.sql + QStringLiteral(" COLLATE NORDIC") : ge.sql);
        }
        sql += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s.having)
        sql += QStringLiteral(" HAVING ") + emitExpr(s.having, scope).sql;
    if (s.next) {
        // The later parts report no names or kinds, because a UNION takes its column names from
        // the first select.
        sql += QLatin1Char(' ') + s.unionKind + QLatin1Char(' ') + select(*s.next, parent, nullptr, nullptr);
    }
    // The text is kept before ORDER BY is added, for the count under TOP ... PERCENT, where the
    // order makes no difference.
    const QString unordered = sql;
    if (!s.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy(s.orderBy, scope);
    // A negative top means that no TOP was given; TOP 0 is a real limit and gives no rows.
    if (s.top >= 0) {
        // Adding 99 before the whole-number division rounds up: TOP 10 PERCENT of 25 rows is (250
        // + 99) / 100 = 3. The query's text is filled in last, so a %1 or %2 within it is not
        // taken for a place to fill.
        if (s.topPercent)
            sql += QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))").arg(s.top).arg(unordered);
        else
            sql += QStringLiteral(" LIMIT %1").arg(s.top);
    }
    return sql;
}

// Writes the WITH clause and notes its queries in m_named, where tableSource() finds them. It must
// run before the main select is translated. The queries are handled in the order written, so each
// can read those before it.
QString Translator::withClause(const Statement& st)
{
    QStringList parts;
    for (const NamedQuery& q : st.with) {
        SourceInfo src;
        src.table = q.name;
        src.ref = q.name;
        // A recursive query reads itself: its own columns are those it names, if any.
        src.columns = q.columns;
        src.kinds = QVector<ColumnKind>(q.columns.size(), ColumnKind::Unknown);
        src.known = !q.columns.isEmpty();
        // The query is noted before its body is translated so that the body can refer to it. At
        // that point its kinds are still Unknown.
        m_named.append(src);
        QStringList names;
        QVector<ColumnKind> kinds;
        const QString body = select(*q.select, nullptr, &names, &kinds);
        SourceInfo& done = m_named.last();
        // The body's translation now tells the rest: both names and kinds if the query named no
        // columns, or just the kinds if it named as many as the body gives.
        if (q.columns.isEmpty()) {
            done.columns = names;
            done.kinds = kinds;
            done.known = !names.isEmpty() && names.size() == kinds.size();
        } else if (kinds.size() == q.columns.size()) {
            done.kinds = kinds;
        }
        QString head = quoteName(q.name);
        if (!q.columns.isEmpty()) {
            QStringList cols;
            for (const QString& c : q.columns)
                cols << quoteName(c);
            head += QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        parts << head + QStringLiteral(" AS (") + body + QLatin1Char(')');
    }
    return QStringLiteral("WITH ") + (st.recursive ? QStringLiteral("RECURSIVE ") : QString())
           + parts.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// Turns one parsed statement into SQL, with names spelled as the schema has them. Most checks that
// need the schema are made here, before anything runs, so that the error speaks of the table or
// field as the user knows it. The statement is not executed.
Translation Translator::statement(const Statement& st)
{
    Translation t;
    switch (st.kind) {
    case StatementKind::Select: {
        if (!st.select->intoPath.isEmpty())
            throw korvio::RuntimeError(
                korvio::err::OperationNotSupported,
                QStringLiteral("SELECT ... INTO toiseen tietokantaan ei ole mahdollinen."));
        if (!st.with.isEmpty()) {
            if (!st.select->into.isEmpty())
                throw korvio::RuntimeError(korvio::err::OperationNotSupported,
                                           QStringLiteral("WITH ... SELECT ... INTO ei ole mahdollinen."));
            // The clause is made first because the select that follows looks its names up in
            // m_named.
            t.sql = withClause(st);
        }
        t.sql += select(*st.select, nullptr, nullptr, &t.columnKinds);
        // With INTO the SQL is still just the select that yields the rows. The new table's name
        // goes along in intoTable, and isSelect is false so that the caller does not take it for a
        // plain query.
        t.isSelect = st.select->into.isEmpty();
        t.intoTable = st.select->into;
        break;
    }
    case StatementKind::Transform:
        return transform(st);
    case StatementKind::Insert: {
        QString schema;
        const QString target = resolveTable(st.table, st.tablePath, &schema, true);
        const TableColumns targetCols = tableColumns(schema, target);
        QString head = QStringLiteral("INSERT INTO ")
                       + (schema == QLatin1String("main") ? QString() : quoteName(schema) + QLatin1Char('.'))
                       + quoteName(target);
        QStringList cols;
        for (const QString& c : st.columns) {
            const int i = indexOfFolded(targetCols.names, c);
            // A field that the table does not have is passed on as written, and so is the whole
            // list when the columns are not known.
            cols << (i >= 0 ? targetCols.names[i] : c);
        }
        QString body;
        if (!st.values.isEmpty()) {
            // The scope has no sources, since a row of VALUES has no table whose columns it could
            // name.
            Scope scope;
            QStringList rows;
            for (const auto& row : st.values) {
                QStringList vals;
                for (const NodeP& v : row)
                    vals << emitExpr(v, scope).sql;
                rows << QLatin1Char('(') + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
                // SQLite wants a value for each field unless the fields are listed. Three values
                // for a table of five fields therefore get a list of the first three. With as many
                // values as fields no list is needed.
                if (cols.isEmpty() && vals.size() < targetCols.names.size())
                    cols = targetCols.names.mid(0, vals.size());
            }
            body = QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        } else {
            QStringList names;
            // The select is translated first to learn its result names, which decide the field
            // list when the statement gives none.
            body = select(*st.select, nullptr, &names, nullptr);
            if (cols.isEmpty() && !targetCols.names.isEmpty() && !names.isEmpty()) {
                if (isStarOnly(*st.select) && !st.select->next) {
                    // INSERT INTO t SELECT * FROM s: the columns the two share, by name.
                    Select narrowed = *st.select;
                    narrowed.items.clear();
                    for (const QString& c : std::as_const(targetCols.names)) {
                        const int i = indexOfFolded(names, c);
                        if (i < 0)
                            continue;
                        cols << c;
                        auto n = std::make_shared<Node>();
                        n->kind = NodeKind::Column;
                        n->name = names[i];
                        narrowed.items.append({n, QString()});
                    }
                    if (cols.isEmpty())
                        throw korvio::RuntimeError(korvio::err::ItemNotInCollection,
                                                   QStringLiteral("Tauluilla ei ole yhteisiä kenttiä."));
                    body = select(narrowed, nullptr, nullptr, nullptr);
                } else {
                    // Result columns go to the target's fields of the same names, else by position.
                    bool byName = true;
                    QStringList mapped;
                    for (const QString& n : std::as_const(names)) {
                        const int i = indexOfFolded(targetCols.names, n);
                        if (i < 0) {
                            byName = false;
                            break;
                        }
                        mapped << targetCols.names[i];
                    }
                    cols = byName ? mapped : targetCols.names.mid(0, names.size());
                }
            }
            body.prepend(QLatin1Char(' '));
        }
        if (!cols.isEmpty()) {
            QStringList q;
            for (const QString& c : std::as_const(cols))
                q << quoteName(c);
            head += QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        t.sql = head + body;
        break;
    }
    case StatementKind::Update: {
        Scope scope;
        // This also puts the table's columns into the scope, which the assignments and the
        // condition need.
        const QString target = tableSource(st.table, st.tablePath, QString(), scope);
        QStringList sets;
        for (const auto& a : st.assignments) {
            const Emitted c = emitExpr(a.first, scope);
            // SET takes a bare column name, so the qualifier that the emitted expression may carry
            // is left out on this side.
            sets << quoteName(c.columnName) + QStringLiteral(" = ") + emitExpr(a.second, scope).sql;
        }
        t.sql = QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (st.where)
            t.sql += QStringLiteral(" WHERE ") + emitExpr(st.where, scope).sql;
        break;
    }
    case StatementKind::Delete: {
        Scope scope;
        t.sql = QStringLiteral("DELETE FROM ") + tableSource(st.table, st.tablePath, QString(), scope);
        if (st.where)
            t.sql += QStringLiteral(" WHERE ") + emitExpr(st.where, scope).sql;
        break;
    }
    case StatementKind::CreateTable: {
        QString existing;
        // New tables go to main, so a table of the same name in an attached file does not prevent
        // this.
        if (findTable(QStringLiteral("main"), st.table, &existing))
            throw korvio::RuntimeError(korvio::err::TableAlreadyExists,
                                       QStringLiteral("Taulu '%1' on jo olemassa.").arg(existing));
        QStringList defs;
        QStringList seen;
        QSet<QString> seenFolded; // a table of many fields is checked in one pass
        for (const ColumnDef& d : st.columnDefs) {
            // Fields are compared folded, so Nimi and NIMI count as the same field. The spelling
            // of the first is kept in seen for the PRIMARY KEY list.
            const QString folded = fold(d.name);
            if (seenFolded.contains(folded))
                throw korvio::RuntimeError(
                    korvio::err::FieldAlreadyExists,
                    QStringLiteral("Kenttä '%1' on jo taulussa '%2'.").arg(d.name, st.table));
            seen << d.name;
            seenFolded.insert(folded);
            ColumnType ct;
            if (!classicColumnType(d.typeName, d.size, ct))
                throw korvio::RuntimeError(
                    korvio::err::SyntaxErrorInFrom,
                    QStringLiteral("Syntaksivirhe kentän määrittelyssä: tuntematon tietotyyppi '%1'.")
                        .arg(d.typeName));
            // A literal number, text or truth value becomes the default. With another kind of
            // expression, def stays an invalid QVariant.
            QVariant def;
            if (d.defaultValue) {
                const Node& v = *d.defaultValue;
                if (v.kind == NodeKind::Number)
                    def = v.text.toDouble();
                else if (v.kind == NodeKind::String)
                    def = v.text;
                else if (v.kind == NodeKind::Bool)
                    def = v.text.toInt();
            }
            QString c = columnDefinition(d.name, ct, d.notNull, true, def);
            // A primary key is unique already, so UNIQUE is written just for fields that are not
            // the key.
            if (d.primaryKey)
                c += QStringLiteral(" PRIMARY KEY");
            else if (d.unique)
                c += QStringLiteral(" UNIQUE");
            defs << c;
        }
        if (!st.primaryKey.isEmpty()) {
            QStringList q;
            for (const QString& c : st.primaryKey) {
                // The key may spell a field in another case than its definition did, and the
                // definition's spelling is used. A name that was not defined is passed on for
                // SQLite to refuse.
                const int i = indexOfFolded(seen, c);
                q << quoteName(i >= 0 ? seen[i] : c);
            }
            defs << QStringLiteral("PRIMARY KEY (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        t.sql = QStringLiteral("CREATE TABLE ") + quoteName(st.table) + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
                + QLatin1Char(')');
        break;
    }
    case StatementKind::AlterAdd: {
        if (st.columnDefs.size() != 1)
            throw korvio::RuntimeError(korvio::err::OperationNotSupported,
                                       QStringLiteral("ALTER TABLE lisää yhden kentän kerrallaan."));
        QString schema;
        const QString target = resolveTable(st.table, QString(), &schema, true);
        const ColumnDef& d = st.columnDefs.first();
        // The check uses folded names, so adding NIMI beside Nimi is refused here as well.
        if (indexOfFolded(tableColumns(schema, target).names, d.name) >= 0)
            throw korvio::RuntimeError(
                korvio::err::FieldAlreadyExists,
                QStringLiteral("Kenttä '%1' on jo taulussa '%2'.").arg(d.name, target));
        ColumnType ct;
        if (!classicColumnType(d.typeName, d.size, ct))
            throw korvio::RuntimeError(
                korvio::err::SyntaxErrorInFrom,
                QStringLiteral("Syntaksivirhe kentän määrittelyssä: tuntematon tietotyyppi '%1'.")
                    .arg(d.typeName));
        t.sql = QStringLiteral("ALTER TABLE ") + quoteName(target) + QStringLiteral(" ADD COLUMN ")
                + columnDefinition(d.name, ct, d.notNull);
        break;
    }
    case StatementKind::AlterDrop: {
        QString schema;
        const QString target = resolveTable(st.table, QString(), &schema, true);
        const TableColumns cols = tableColumns(schema, target);
        const int i = indexOfFolded(cols.names, st.columns.first());
        // Without a connection the columns are not known, so a missing field is no error then and
        // the name is used as written.
        if (m_conn && i < 0)
            throw korvio::RuntimeError(korvio::err::ItemNotInCollection,
                                       korvio::errorText(korvio::err::ItemNotInCollection));
        t.sql = QStringLiteral("ALTER TABLE ") + quoteName(target) + QStringLiteral(" DROP COLUMN ")
                + quoteName(i >= 0 ? cols.names[i] : st.columns.first());
        break;
    }
    case StatementKind::DropTable: {
        // The name as written is the starting value, and it stays so when there is no connection
        // to look it up on.
        QString actual = st.table;
        if (m_conn && !findTable(QStringLiteral("main"), st.table, &actual))
            throw korvio::RuntimeError(korvio::err::TableDoesNotExist,
                                       QStringLiteral("Taulua '%1' ei ole.").arg(st.table));
        t.sql = QStringLiteral("DROP TABLE ") + quoteName(actual);
        break;
    }
    case StatementKind::CreateIndex: {
        QString schema;
        const QString target = resolveTable(st.table, QString(), &schema, true);
        const TableColumns cols = tableColumns(schema, target);
        QStringList parts;
        for (int i = 0; i < st.columns.size(); ++i) {
            const int c = indexOfFolded(cols.names, st.columns[i]);
            // A text key with NOCASE: built in (the file stays readable everywhere), and
            // the one a lookup of a text with the case ignored can seek in.
            const bool text = c >= 0 && c < cols.kinds.size() && cols.kinds[c] == ColumnKind::Text;
            parts << quoteName(c >= 0 ? cols.names[c] : st.columns[i]) + (text ? QStringLiteral(" COLLATE NOCASE") : QString())
                         + (st.descending[i] ? QStringLiteral(" DESC") : QString());
        }
        // Index names belong to their table in the classic engine, to the file in SQLite.
        t.sql = QStringLiteral("CREATE %1INDEX ").arg(st.unique ? QStringLiteral("UNIQUE ") : QString())
                + quoteName(target + QLatin1Char('.') + st.indexName) + QStringLiteral(" ON ") + quoteName(target)
                + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        break;
    }
    case StatementKind::DropIndex: {
        QString schema;
        const QString target = resolveTable(st.table, QString(), &schema, true);
        // resolveTable() gives the table's spelling from the schema, so the name matches the one
        // CreateIndex made even if this statement writes the table in another case.
        t.sql = QStringLiteral("DROP INDEX ") + quoteName(target + QLatin1Char('.') + st.indexName);
        break;
    }
    }
    // The attachments gathered during the look-ups are handed over with the SQL that uses their
    // aliases.
    t.attachments = m_attachments;
    return t;
}

namespace {

NodeP node(NodeKind kind, const QString& text = QString(), QVector<NodeP> args = {})
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->text = text;
    n->args = std::move(args);
    return n;
}

// The comparison is exact, so f must already be in upper case.
bool isAggregate(const QString& f)
{
    static const char* const names[] = {"SUM", "AVG", "COUNT", "MIN", "MAX", "FIRST", "LAST",
                                        "STDEV", "STDEVP", "VAR", "VARP"};
    for (const char* a : names)
        if (f == QLatin1String(a))
            return true;
    return false;
}

// The cell value for one column of a crosstab: every aggregate sees only the rows whose
// pivot equals the column's value.
NodeP restrictAggregates(const NodeP& n, const NodeP& match)
{
    // The tree is copied before it is changed, because transform() calls this with the same value
    // expression for each column and needs the original intact.
    auto copy = std::make_shared<Node>(*n);
    if (n->kind == NodeKind::Func && isAggregate(n->text)) {
        for (NodeP& a : copy->args) {
            // COUNT(*) has no value to restrict, so 1 stands for the row: it becomes
            // COUNT(IIF(match, 1, NULL)). Aggregates skip NULL, so rows of other pivot values do
            // not count.
            const NodeP value = a->kind == NodeKind::Star ? node(NodeKind::Number, QStringLiteral("1")) : a;
            a = node(NodeKind::Func, QStringLiteral("IIF"), {match, value, node(NodeKind::Null)});
        }
        return copy;
    }
    // Other nodes are searched for aggregates inside them, so both parts of SUM(a) / COUNT(*) are
    // restricted.
    for (NodeP& a : copy->args)
        a = restrictAggregates(a, match);
    return copy;
}

} // namespace

// TRANSFORM value SELECT rows ... GROUP BY rows PIVOT p [IN (...)]: one column per value
// of p (the listed ones, else those in the data, in order), each holding the value
// computed over the rows of that pivot value.
Translation Translator::transform(const Statement& st)
{
    const Select& base = *st.select;
    if (base.groupBy.isEmpty() || base.next)
        throw korvio::RuntimeError(
            korvio::err::SyntaxErrorInQuery,
            QStringLiteral("TRANSFORM-kysely tarvitsee yhden SELECT-lauseen, jossa on GROUP BY."));
    QVector<NodeP> values = st.pivotValues;
    if (values.isEmpty()) {
        if (!m_conn)
            throw korvio::RuntimeError(korvio::err::OperationNotSupported,
                                       QStringLiteral("PIVOT ilman IN-luetteloa tarvitsee tietokannan."));
        // The headings are the distinct pivot values over the same tables and condition as the
        // crosstab itself, so a value that the condition leaves out gets no column.
        Select distinct;
        distinct.distinct = true;
        distinct.items = {{st.pivot, QString()}};
        distinct.from = base.from;
        distinct.where = base.where;
        distinct.orderBy = {{st.pivot, false}};
        // This has to come before the check of the attachments, since it is the translation that
        // finds out whether the tables lie in another file.
        const QString sql = select(distinct, nullptr, nullptr, nullptr);
        // The headings are read from the data here, which an attached file is not yet.
        if (!m_attachments.isEmpty())
            throw korvio::RuntimeError(
                korvio::err::OperationNotSupported,
                QStringLiteral("PIVOT ilman IN-luetteloa ei käy toisen tietokannan tauluille."));
        Query q(m_conn, sql);
        if (!q.ok())
            throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery,
                                       korvio::errorText(korvio::err::SyntaxErrorInQuery),
                                       QString::fromUtf8(sqlite3_errmsg(m_conn)));
        while (q.next()) {
            switch (sqlite3_column_type(q.handle(), 0)) {
            case SQLITE_NULL:
                values << node(NodeKind::Null);
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                // 17 significant digits bring a double back exactly, so the comparison with the
                // data still matches. The heading further down uses 15, which shows 0.1 as 0.1 and
                // not as 0.10000000000000001.
                values << node(NodeKind::Number, QString::number(sqlite3_column_double(q.handle(), 0), 'g', 17));
                break;
            default:
                values << node(NodeKind::String, q.text(0));
                break;
            }
        }
    }
    // The row columns come first, and one column per pivot value is added after them.
    Select crosstab = base;
    for (const NodeP& v : std::as_const(values)) {
        NodeP match;
        QString heading;
        if (v->kind == NodeKind::Null) {
            // NULL is not equal to anything in SQL, itself included, so the column of empty pivot
            // values needs its own test.
            match = node(NodeKind::IsNull, QString(), {st.pivot});
            heading = QStringLiteral("<>");
        } else {
            match = node(NodeKind::Binary, QStringLiteral("="), {st.pivot, v});
            heading = v->kind == NodeKind::Number ? QString::number(v->text.toDouble(), 'g', 15) : v->text;
        }
        // A cell without rows stays empty, whatever the aggregate would make of none.
        const NodeP rows = node(NodeKind::Func, QStringLiteral("SUM"),
                                {node(NodeKind::Func, QStringLiteral("IIF"),
                                      {match, node(NodeKind::Number, QStringLiteral("1")), node(NodeKind::Null)})});
        // The sum of ones is NULL when no row matches. Without this test COUNT would give 0 in
        // such a cell and not an empty one.
        const NodeP cell = node(NodeKind::Func, QStringLiteral("IIF"),
                                {node(NodeKind::IsNull, QString(), {rows}), node(NodeKind::Null),
                                 restrictAggregates(st.transformValue, match)});
        crosstab.items.append({cell, heading});
    }
    // Rows are ordered by their grouping when the statement gives no order of its own.
    if (crosstab.orderBy.isEmpty())
        for (const NodeP& g : std::as_const(base.groupBy))
            crosstab.orderBy.append({g, false});
    Translation t;
    t.sql = select(crosstab, nullptr, nullptr, &t.columnKinds);
    t.isSelect = true;
    t.attachments = m_attachments;
    return t;
}

// Builds the scope for a condition or sort that stands outside a statement. The row source becomes
// its one source, without a name, and an unknown name is reported with the error code for
// expressions. With an empty row source the scope has no sources.
Scope Translator::rowSourceScope(const QString& rowSource)
{
    Scope scope;
    scope.unknownNameError = korvio::err::UnrecognizedName;
    if (!rowSource.isEmpty()) {
        SourceInfo src;
        const TableColumns cols = sourceColumns(rowSource);
        src.columns = cols.names;
        src.kinds = cols.kinds;
        // A row source whose columns could not be read is still added, but marked as unknown.
        src.known = !cols.names.isEmpty();
        scope.sources << src;
    }
    return scope;
}

QString Translator::criterion(const NodeP& expr, const QString& rowSource)
{
    Scope scope = rowSourceScope(rowSource);
    return emitExpr(expr, scope).sql;
}

FilterTranslation Translator::filter(const NodeP& expr, const QVector<OrderItem>& items, const QString& rowSource)
{
    Scope scope = rowSourceScope(rowSource);
    FilterTranslation f;
    // The condition and the order are emitted against one scope, so names mean the same in both.
    // orderBy stays empty when the filter has no sort part.
    f.where = emitExpr(expr, scope).sql;
    if (!items.isEmpty())
        f.orderBy = orderBy(items, scope);
    return f;
}

QString Translator::orderList(const QVector<OrderItem>& items, const QString& rowSource)
{
    Scope scope = rowSourceScope(rowSource);
    return orderBy(items, scope);
}

} // namespace detail

// Parsing comes first, so a syntax error is raised before any file is opened. The translator
// closes the connections it opened when this returns; the result holds just texts and lists.
Translation translate(sqlite3* conn, const QString& classicSql)
{
    detail::Parser parser(classicSql);
    const detail::Statement st = parser.statement();
    detail::Translator tr(conn);
    return tr.statement(st);
}

QString translateExpression(sqlite3* conn, const QString& criterion)
{
    // An empty row source means that no columns are known for the names in the criterion.
    return translateExpression(conn, criterion, QString());
}

QString translateExpression(sqlite3* conn, const QString& criterion, const QString& rowSource)
{
    detail::Parser parser(criterion);
    const detail::NodeP e = parser.criterion();
    detail::Translator tr(conn);
    return tr.criterion(e, rowSource);
}

FilterTranslation translateFilter(sqlite3* conn, const QString& filter, const QString& rowSource)
{
    detail::Parser parser(filter);
    // The parser returns the condition and fills this list with the sort part of the same text.
    QVector<detail::OrderItem> order;
    const detail::NodeP e = parser.filter(&order);
    detail::Translator tr(conn);
    return tr.filter(e, order, rowSource);
}

QString translateOrderBy(sqlite3* conn, const QString& sort, const QString& rowSource)
{
    detail::Parser parser(sort);
    const auto items = parser.orderList();
    detail::Translator tr(conn);
    return tr.orderList(items, rowSource);
}

QString secondStatementReason(UserTyped typed)
{
    const QString toinen = QStringLiteral("Puolipisteen (;) jälkeen on toinen lause.");
    // A condition is no statement of its own: the user is told that one cannot follow it.
    return typed == UserTyped::Condition ? QStringLiteral("Ehdossa ei voi olla toista lausetta. ") + toinen
                                         : toinen;
}

// A condition's own text already begins by saying what is not allowed, so the general sentence
// about a single statement is put before the reason just for the other kinds.
SecondStatement::SecondStatement(UserTyped typed)
    : korvio::RuntimeError(korvio::err::SyntaxErrorInSql,
                           typed == UserTyped::Condition
                               ? secondStatementReason(typed)
                               : QStringLiteral("Tässä sallitaan vain yksi lause. ")
                                     + secondStatementReason(typed))
{
}

QString quote(const QString& text)
{
    QString s = text;
    s.remove(QChar(0)); // would end the statement text; never part of a stored text
    // Doubling is how SQL writes a quote inside a text: 5' lauta becomes '5'' lauta'. It is done
    // before the outer quotes are added, or they would be doubled too.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace db::sql
