// Finds with classic criteria, Filter and Sort, Requery and Clone.
#include "platform/db/DbInternal.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <QRegularExpression>

#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>
#include <vector>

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

// The characters that the Text comparison finds equal to some other character which
// SQLite's NOCASE tells apart (NOCASE folds only A-Z): each with its whole class, one of
// each NOCASE pair. The classic order ties ı with I and ä with Ä, for instance.
//
// The comparison weighs a letter by its capital and every other character by itself, so
// two characters can only tie when their capitals agree. Only the characters whose capital
// is another character, and those capitals, are bucketed by capital (most characters are
// alone in theirs), and only the few of one bucket are compared with each other. Within a
// class the characters keep their code point order.
const QHash<char16_t, QVector<char16_t>>& textTies()
{
    static const auto ties = [] {
        auto counted = [](char32_t c) { return c < 0xD800 || c >= 0xE000; };
        auto capital = [](char32_t c) { return char16_t(QChar::toUpper(c)); };
        std::vector<quint32> keyed; // capital << 16 | character
        for (char32_t c = 0; c < 0x10000; ++c)
            if (counted(c) && capital(c) != c)
                keyed.push_back(quint32(capital(c)) << 16 | c);
        const size_t others = keyed.size();
        for (size_t i = 0; i < others; ++i) {
            const char16_t cap = char16_t(keyed[i] >> 16);
            if (counted(cap) && capital(cap) == cap)
                keyed.push_back(quint32(cap) << 16 | cap);
        }
        std::sort(keyed.begin(), keyed.end());
        keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
        QHash<char16_t, QVector<char16_t>> out;
        out.reserve(qsizetype(keyed.size()));
        std::vector<char16_t> place, cls;
        for (size_t i = 0; i < keyed.size();) {
            size_t j = i + 1;
            while (j < keyed.size() && keyed[j] >> 16 == keyed[i] >> 16)
                ++j;
            place.clear();
            for (size_t k = i; k < j; ++k)
                place.push_back(char16_t(keyed[k] & 0xFFFF));
            i = j;
            // The classes of the bucket, each from its first character on.
            while (place.size() > 1) {
                const char16_t firstChar = place.front();
                cls.clear();
                std::vector<char16_t> rest;
                for (const char16_t c : place)
                    (rt::compareText(QStringView(&firstChar, 1), QStringView(&c, 1)) == 0 ? cls : rest).push_back(c);
                QVector<char16_t> kept;
                for (const char16_t c : cls) {
                    const bool pairTaken = c >= u'a' && c <= u'z' && kept.contains(char16_t(c - 32));
                    const bool pairTakenUp = c >= u'A' && c <= u'Z' && kept.contains(char16_t(c + 32));
                    if (!pairTaken && !pairTakenUp)
                        kept << c;
                }
                if (kept.size() > 1)
                    for (const char16_t c : cls)
                        out.insert(c, kept);
                place.swap(rest);
            }
        }
        return out;
    }();
    return ties;
}

const QVector<char16_t>* asciiTextTies(char16_t c)
{
    static const QVector<char16_t> i{u'I', u'\u0131'}, s{u'S', u'\u017F'};
    switch (c) {
    case u'I':
    case u'i':
        return &i;
    case u'S':
    case u's':
        return &s;
    default:
        return nullptr;
    }
}

// The texts that, compared with NOCASE, find every stored text that the Text comparison
// finds equal to `key`: the key with each character in turn replaced by those it ties with.
// Empty when there would be too many of them to be worth a lookup each.
QStringList nocaseForms(const QString& key)
{
    constexpr int kMost = 32;
    // Most keys are of ASCII characters, and most of those tie with no other: the key is its
    // one form. Only a key with other characters needs the table of every character.
    const bool ascii = std::all_of(key.cbegin(), key.cend(), [](QChar ch) { return ch.unicode() < 128; });
    if (ascii && std::none_of(key.cbegin(), key.cend(), [](QChar ch) { return asciiTextTies(ch.unicode()); }))
        return {key};
    const QHash<char16_t, QVector<char16_t>>* ties = ascii ? nullptr : &textTies();
    QStringList forms{QString()};
    for (const QChar ch : key) {
        const QVector<char16_t>* cls = nullptr;
        if (ascii) {
            cls = asciiTextTies(ch.unicode());
        } else if (const auto it = ties->constFind(ch.unicode()); it != ties->constEnd()) {
            cls = &*it;
        }
        if (!cls) {
            for (QString& f : forms)
                f += ch;
            continue;
        }
        if (forms.size() * cls->size() > kMost)
            return {};
        QStringList next;
        for (const QString& f : forms)
            for (const char16_t c : *cls)
                next << f + QChar(c);
        forms = next;
    }
    return forms;
}

// The condition on `column` (quoted) that finds the texts equal to the key bound as ?1:
// through the field's NOCASE key index with the forms bound from ?2 on, or, when the forms
// would be too many, by the comparison alone.
QString keyCondition(const QString& column, const QStringList& forms)
{
    if (forms.isEmpty())
        return QStringLiteral("%1 = ?1 COLLATE NORDIC").arg(column);
    QStringList params;
    for (int i = 0; i < forms.size(); ++i)
        params << QStringLiteral("?%1").arg(i + 2);
    return QStringLiteral("%1 COLLATE NOCASE IN (%2) AND %1 = ?1 COLLATE NORDIC").arg(column, params.join(QStringLiteral(", ")));
}

namespace {

// The same condition with the key and its forms written in as texts, for the statements
// that a keyed recordset builds on its query later (finds, filters, Requery).
QString keyConditionText(const QString& column, const QString& key, const QStringList& forms)
{
    if (forms.isEmpty())
        return QStringLiteral("%1 = %2 COLLATE NORDIC").arg(column, sql::quote(key));
    QStringList texts;
    for (const QString& f : forms)
        texts << sql::quote(f);
    return QStringLiteral("%1 COLLATE NOCASE IN (%2) AND %1 = %3 COLLATE NORDIC").arg(column, texts.join(QStringLiteral(", ")), sql::quote(key));
}

// Whether the table (quoted) has a row whose column (quoted) equals the key bound as ?1.
QString existsStatement(const QString& table, const QString& column, const QStringList& forms)
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, keyCondition(column, forms));
}

enum class KeyLookupKind { Exists, RowIds };

// The statement of a keyed lookup on a column of the table, built once per column and
// number of forms.
const QString& keyStatement(const TableInfo& t, int column, KeyLookupKind kind, const QStringList& forms)
{
    const quint64 which = (quint64(column) << 32) | (quint64(forms.size()) << 1) | (kind == KeyLookupKind::RowIds ? 1 : 0);
    QString& sql = t.keyStatements[which];
    if (sql.isEmpty()) {
        const QString col = quoteIdentifier(t.columns[size_t(column)].name);
        sql = kind == KeyLookupKind::Exists
                  ? existsStatement(quoteIdentifier(t.name), col, forms)
                  : QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(quoteIdentifier(t.name), keyCondition(col, forms));
    }
    return sql;
}

} // namespace

void bindKey(Stmt& st, const QString& key, const QStringList& forms)
{
    st.bindText(1, key);
    for (int i = 0; i < forms.size(); ++i)
        st.bindText(i + 2, forms[i]);
}

namespace {

// "Field = 'text'" (or [Field] = "text"): the field and the text, else false.
bool equalityCriterion(const QString& criterion, QString* field, QString* text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\[[^\]]+\]|[\w]+)\s*=\s*('(?:[^']|'')*'|"(?:[^"]|"")*")\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(criterion);
    if (!m.hasMatch())
        return false;
    *field = m.captured(1);
    const QString quoted = m.captured(2);
    const QChar q = quoted.front();
    *text = quoted.mid(1, quoted.size() - 2).replace(QString(2, q), QString(q));
    return true;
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
            // order from the start position. A find of one text key (a product number, a
            // barcode) is narrowed by the field's key index when the file has one.
            QString narrowing;
            QString field, key;
            QStringList forms;
            if (equalityCriterion(criterion, &field, &key)) {
                const int ci = colIndex->value(field.startsWith(QLatin1Char('['))
                                                   ? field.mid(1, field.size() - 2).toLower()
                                                   : field.toLower(),
                                               -1);
                const FieldType ft = ci >= 0 ? (*cols)[size_t(ci)].type.type : dbText;
                if (ci >= 0 && (ft == dbText || ft == dbMemo))
                    forms = nocaseForms(key);
                // The key is bound, so one statement serves every key of a loop; the NOCASE
                // forms seek in the field's key index, the criterion decides.
                if (!forms.isEmpty())
                    narrowing = keyCondition(quoteIdentifier((*cols)[size_t(ci)].name), forms);
            }
            std::unordered_set<qint64> match;
            qint64 lo = std::numeric_limits<qint64>::max();
            qint64 hi = std::numeric_limits<qint64>::min();
            Stmt st(*conn,
                    QStringLiteral("SELECT __korvio_rowid FROM (%1) WHERE %2")
                        .arg(baseSql, narrowing.isEmpty() ? expr : narrowing),
                    !narrowing.isEmpty());
            if (!narrowing.isEmpty())
                bindKey(st, key, forms);
            while (st.step()) {
                const qint64 id = st.int64(0);
                match.insert(id);
                lo = qMin(lo, id);
                hi = qMax(hi, id);
            }
            const auto& ids = keys->ids;
            if (!match.empty() && match.size() <= 16) {
                // A few matches: their places from the key index, not a walk over the keys.
                for (const qint64 id : match) {
                    const int p = keys->positionOf(id);
                    if (p < 0 || keys->dead[size_t(p)] || (direction > 0 ? p < start : p > start))
                        continue;
                    if (found < 0 || (direction > 0 ? p < found : p > found))
                        found = p;
                }
            } else if (!match.empty()) {
                // The range test turns away most keys before the set is asked.
                for (int p = start; p >= 0 && p < n; p += direction) {
                    const qint64 id = ids[size_t(p)];
                    if (id < lo || id > hi || keys->dead[size_t(p)])
                        continue;
                    if (match.count(id)) {
                        found = p;
                        break;
                    }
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

// The table and the column of a keyed lookup: 3078 when the table is missing, 3265 when
// the field is. The transaction that waits for the first statement begins here.
std::pair<const TableInfo*, int> keyColumn(Connection& c, const QString& tableName, const QString& field)
{
    const TableInfo* t = c.table(tableName);
    if (!t)
        korvio::raise(korvio::err::TableNotFound,
                      korvio::errorText(korvio::err::TableNotFound) + QStringLiteral(" (%1)").arg(tableName));
    const int ci = t->indexOf(field);
    if (ci < 0)
        korvio::raise(korvio::err::ItemNotInCollection);
    c.ensureBegun();
    return {t, ci};
}

bool Database::hasKey(const QString& tableName, const QString& field, const QString& key)
{
    Connection& c = *impl()->conn;
    const auto [t, ci] = keyColumn(c, tableName, field);
    const QStringList forms = nocaseForms(key);
    Stmt st(c, keyStatement(*t, ci, KeyLookupKind::Exists, forms));
    bindKey(st, key, forms);
    return st.step();
}

struct KeyLookup::Data {
    std::shared_ptr<Connection> conn;
    QString table, column; // quoted
    // One prepared statement per number of key forms, owned here and finalised with it.
    QHash<int, sqlite3_stmt*> statements;

    ~Data()
    {
        for (sqlite3_stmt* st : std::as_const(statements))
            sqlite3_finalize(st);
    }
};

KeyLookup::KeyLookup() = default;
KeyLookup::~KeyLookup() = default;
KeyLookup::KeyLookup(KeyLookup&&) noexcept = default;
KeyLookup& KeyLookup::operator=(KeyLookup&&) noexcept = default;

KeyLookup Database::keyLookup(const QString& tableName, const QString& field)
{
    auto d = impl();
    const auto [t, ci] = keyColumn(*d->conn, tableName, field);
    KeyLookup k;
    k.d = std::make_unique<KeyLookup::Data>();
    k.d->conn = d->conn;
    k.d->table = quoteIdentifier(t->name);
    k.d->column = quoteIdentifier(t->columns[size_t(ci)].name);
    return k;
}

bool KeyLookup::contains(const QString& key)
{
    if (!d || !d->conn->h)
        korvio::raise(korvio::err::ObjectInvalid);
    Connection& c = *d->conn;
    c.ensureBegun();
    const QStringList forms = nocaseForms(key);
    sqlite3_stmt*& st = d->statements[int(forms.size())];
    if (!st)
        st = c.prepare(existsStatement(d->table, d->column, forms), false); // owned here
    bindText(st, 1, key);
    for (int i = 0; i < forms.size(); ++i)
        bindText(st, i + 2, forms[i]);
    const int rc = sqlite3_step(st);
    // Reset at once: a statement left stepped would hold the file's read lock.
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raiseSqlite(c.h, rc, QString::fromUtf8(sqlite3_sql(st)));
    return rc == SQLITE_ROW;
}

Recordset Database::openByKey(const QString& tableName, const QString& field, const QString& key)
{
    auto d = impl();
    const auto [t, ci] = keyColumn(*d->conn, tableName, field);
    auto rs = RecordsetImpl::openKeyed(d->conn, *t, ci, key, d->readOnly);
    rs->database = d;
    d->track(rs);
    return Recordset(rs);
}

std::shared_ptr<RecordsetImpl> RecordsetImpl::openKeyed(std::shared_ptr<Connection> c, const TableInfo& t, int column,
                                                        const QString& key, bool readOnly)
{
    const TableInfo::Recordsets& shared = t.recordsets();
    const QString field = quoteIdentifier(t.columns[size_t(column)].name);
    const QString table = quoteIdentifier(t.name);
    const QStringList forms = nocaseForms(key);
    auto rs = std::make_shared<RecordsetImpl>();
    rs->conn = std::move(c);
    rs->type = dbOpenDynaset;
    rs->name = QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, field, sql::quote(key));
    rs->readOnly = readOnly;
    rs->tableBacked = true;
    rs->table = t.name;
    rs->cols = shared.cols;
    rs->colIndex = shared.colIndex;
    rs->fetchNames = shared.quoted;
    rs->baseSql = QStringLiteral("SELECT rowid AS __korvio_rowid, %1 FROM %2 WHERE %3")
                      .arg(shared.columnList, table, keyConditionText(field, key, forms));
    // The keys from one prepared statement, whatever the key: the text is the same for
    // every key with as many forms.
    auto keys = std::make_shared<KeySet>();
    {
        Stmt st(*rs->conn, keyStatement(t, column, KeyLookupKind::RowIds, forms));
        bindKey(st, key, forms);
        while (st.step())
            keys->ids.push_back(st.int64(0));
    }
    keys->dead.assign(keys->ids.size(), 0);
    rs->keys = keys;
    rs->block.columns = int(rs->cols->size());
    rs->tableKey = Connection::tableKey(rs->table);
    rs->blockStamp = rs->conn->writeSerial;
    rs->blockTime = 0;
    rs->first();
    return rs;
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
        rs->fetchNames = fetchNames;
        rs->baseSql = base;
        rs->loadKeys(base);
        rs->first();
        return rs;
    }
    auto rs = openTranslated(conn, name, QStringLiteral("SELECT * FROM (%1)%2").arg(querySql, tail),
                             t == dbOpenForwardOnly ? t : dbOpenSnapshot, opts, true, {}, false, nullptr, params);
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
        loadRows(inStoredOrder(conn->h, querySql), {});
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
    rs->fetchNames = fetchNames;
    rs->keys = keys; // shared: records added or deleted through either show in both
    rs->rows = rows;
    rs->querySql = querySql;
    rs->params = params;
    // A clone has no current record until it is moved or given a bookmark.
    rs->pos = -1;
    rs->bof = rs->recordCount() == 0;
    rs->eof = rs->recordCount() == 0;
    return rs;
}

} // namespace db
