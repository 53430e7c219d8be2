// Inside of the classic SQL dialect translator: the parsed form of a statement and the
// translator that writes it out as SQLite SQL. Only SqlTranslator*.cpp use this header.
#pragma once
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlTokenizer.h"

#include <QHash>
#include <QMap>
#include <memory>

namespace db::sql::detail {

struct Node;
struct Select;
struct FromItem;
using NodeP = std::shared_ptr<Node>;
using SelectP = std::shared_ptr<Select>;
using FromP = std::shared_ptr<FromItem>;

enum class NodeKind {
    Null, Bool, Number, String, Date, Param,
    Column, Star, Unary, Binary, Func, Between, In, IsNull, Like, Subquery, Exists,
};

struct Node {
    NodeKind kind = NodeKind::Null;
    QString text;      // literal value, operator in upper case, function name in upper case
    QString qualifier; // Column and Star: the table or alias written in front, "" if none
    QString name;      // Column: the field name as written
    bool negated = false;
    QVector<NodeP> args; // AND and OR hold a whole chain of one operator
    SelectP sub;       // Subquery, Exists, In over a SELECT
    int height = 1;    // levels of this expression, what it nests included
};

struct SelectItem {
    NodeP expr;
    QString alias;
};

struct OrderItem {
    NodeP expr;
    bool desc = false;
};

struct FromItem {
    enum Kind { Table, Subquery, Join } kind = Table;
    QString table;
    QString inPath;    // Table: IN 'path'
    QString alias;
    SelectP sub;
    QString joinType;  // Join: "INNER", "LEFT", "RIGHT" or "," for a comma
    FromP left, right;
    NodeP on;
    bool parenthesised = false;
    int height = 1;
};

struct Select {
    bool distinct = false;
    qint64 top = -1;
    bool topPercent = false;
    QVector<SelectItem> items;
    QString into;
    QString intoPath;
    QVector<FromP> from;
    NodeP where;
    QVector<NodeP> groupBy;
    NodeP having;
    QVector<OrderItem> orderBy;  // on the first select of a UNION: orders the whole
    QString unionKind;           // "UNION" or "UNION ALL" joining `next`
    SelectP next;
    int height = 1;              // levels of nesting, the selects after it included
};

enum class StatementKind {
    Select, Transform, Insert, Update, Delete, CreateTable, AlterAdd, AlterDrop, DropTable, CreateIndex, DropIndex,
};

struct ColumnDef {
    QString name;
    QString typeName;
    int size = 0;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    NodeP defaultValue;
};

// A named query of WITH: name [(columns)] AS (select).
struct NamedQuery {
    QString name;
    QStringList columns;
    SelectP select;
};

struct Statement {
    StatementKind kind = StatementKind::Select;
    SelectP select;
    QVector<NamedQuery> with;                // WITH ... SELECT: the named queries in order
    bool recursive = false;                  // WITH RECURSIVE
    QString table;
    QString tablePath;                       // IN 'path' of the target
    QStringList columns;                     // INSERT column list, index columns
    QVector<bool> descending;                // index columns
    QVector<QVector<NodeP>> values;          // INSERT ... VALUES
    QVector<QPair<NodeP, NodeP>> assignments; // UPDATE: column, value
    NodeP where;
    QVector<ColumnDef> columnDefs;           // CREATE TABLE, ALTER TABLE ADD
    QStringList primaryKey;                  // CREATE TABLE ... CONSTRAINT x PRIMARY KEY (...)
    QString indexName;
    bool unique = false;
    NodeP transformValue;         // TRANSFORM: the aggregate shown in each cell
    NodeP pivot;                  // PIVOT: the expression whose values become columns
    QVector<NodeP> pivotValues;   // PIVOT ... IN (...), empty when the data decides
};

// Reads one text of the classic dialect. Nesting is limited: an expression, select or join
// deeper than kMaxDepth levels (parentheses, operators, subqueries and UNION terms all
// count) is refused with the ordinary syntax error, so neither reading it nor writing it out
// can run out of stack. One level of parentheses descends through every operator's rule, a
// few kilobytes of stack in an optimised build and several times that under the sanitizers:
// 250 levels stay well inside a thread's usual 8 MB in every build. A thread with a smaller
// stack is guarded by what is left of it: the same error comes before it runs out. A chain
// of one AND or OR is one level, however long.
class Parser {
public:
    static constexpr int kMaxDepth = 250;

    explicit Parser(const QString& sql);
    Statement statement();
    NodeP criterion();              // a whole text that is one expression
    // A criterion and the ORDER BY list that may follow it.
    NodeP filter(QVector<OrderItem>* order);
    QVector<OrderItem> orderList(); // a whole text that is an ORDER BY list without the words

private:
    const Token& peek(int ahead = 0) const;
    Token take();
    bool acceptWord(const char* w);
    bool acceptSymbol(const char* s);
    void expectWord(const char* w);
    void expectSymbol(const char* s);
    QString name(const char* what);
    bool atClauseEnd() const;
    // Nothing but the end of the text, or semicolons before it, lies ahead.
    bool atTextEnd() const;
    // The end of the text; a second statement after a ";" is refused in words that fit what
    // was typed.
    void expectEnd(UserTyped typed);
    // The syntax error (3075) at the token ahead: `what` says what is wrong there. Where the
    // text has already ended there is nothing to quote, and `missing`, when given, says
    // instead what the text lacks at its end.
    [[noreturn]] void fail(const QString& what, const QString& missing = QString()) const;
    // What lacks at the end where an operand was looked for: the value after the operator,
    // comma or bracket that came last, or the expression after the last word.
    QString missingOperand() const;
    [[noreturn]] void tooDeep() const;

    // One level of the parser's own recursion, refused past kMaxDepth.
    struct Nesting {
        explicit Nesting(Parser& p);
        ~Nesting() { --m_p.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        Parser& m_p;
    };
    // Gives the node its height from its parts; refuses one deeper than kMaxDepth.
    NodeP sealed(NodeP n) const;
    NodeP binary(const QString& op, NodeP l, NodeP r) const;
    // a OP b OP c as one node of the operator with every operand.
    NodeP chain(const QString& op, NodeP l, NodeP r) const;
    void measure(Select& s) const;
    void measure(FromItem& f) const;

    SelectP select();
    SelectP selectCore();
    FromP fromJoin();
    FromP fromPrimary();
    void columnDefinition(ColumnDef& def);
    QVector<OrderItem> orderItems();

    NodeP expr();
    NodeP exprImp();
    NodeP exprEqv();
    NodeP exprXor();
    NodeP exprOr();
    NodeP exprAnd();
    NodeP exprNot();
    NodeP exprCompare();
    NodeP exprConcat();
    NodeP exprAdd();
    NodeP exprMod();
    NodeP exprIntDiv();
    NodeP exprMul();
    NodeP exprUnary();
    NodeP exprPow();
    NodeP exprPrimary();

    QString m_sql;
    QVector<Token> m_tokens;
    int m_pos = 0;
    int m_depth = 0;
};

// What an emitted expression is: its SQL text, its inferred kind, and whether it is a
// plain column.
struct Emitted {
    QString sql;
    ColumnKind kind = ColumnKind::Unknown;
    bool column = false;
    QString columnName;  // the resolved name of a plain column
    QString qualifier;   // the source a plain column came from
    // A plain column of a key list whose every key NOCASE finds equal to just the texts the
    // Finnish order does (Database::keyList): compared with a text by NOCASE, the same test.
    bool plainKey = false;
};

// Texts compare, sort and group with NORDIC, which the statements name themselves: no
// collation is stored in a file. A column whose type could not be read counts as text;
// on numbers the collation changes nothing.
inline bool nordicText(const Emitted& e)
{
    return e.kind == ColumnKind::Text || (e.column && e.kind == ColumnKind::Unknown);
}

struct SourceInfo {
    QString ref;            // the name that qualifies its columns: alias, else table name
    QString table;          // the table's own name ("" for a subquery)
    QStringList columns;
    QVector<ColumnKind> kinds;
    QVector<bool> plainKeys; // per column, where known: Emitted::plainKey
    bool known = false;     // columns could be read
};

struct Scope {
    QVector<SourceInfo> sources;
    const Scope* parent = nullptr;
    QHash<QString, Emitted> aliases;   // select-list aliases defined so far (folded names)
    bool inlineAliases = false;
    // A name that is no field, alias or constant: in a statement the classic engine took
    // it for a parameter nobody gave; in a criterion it is an unknown field.
    int unknownNameError = 0;
};

struct TableColumns {
    QStringList names;
    QVector<ColumnKind> kinds;
    QVector<bool> plainKeys; // Emitted::plainKey of each column
};

class Translator {
public:
    explicit Translator(sqlite3* conn) : m_conn(conn) {}
    ~Translator();

    Translation statement(const Statement& st);
    QString criterion(const NodeP& expr, const QString& rowSource);
    Translation transform(const Statement& st);
    QString orderList(const QVector<OrderItem>& items, const QString& rowSource);
    FilterTranslation filter(const NodeP& expr, const QVector<OrderItem>& items, const QString& rowSource);

    // Emits a SELECT; fills the names and kinds of its result columns, and whether each is a
    // plain key (Emitted::plainKey; never one of a UNION).
    QString select(const Select& s, const Scope* parent, QStringList* names, QVector<ColumnKind>* kinds,
                   QVector<bool>* plainKeys = nullptr);
    Emitted emitExpr(const NodeP& n, Scope& scope);

private:
    Emitted column(const Node& n, Scope& scope);
    Emitted function(const Node& n, Scope& scope);
    Emitted binary(const Node& n, Scope& scope);
    Emitted compareOperand(const NodeP& n, Scope& scope, ColumnKind otherKind);
    QString fromItem(const FromP& f, Scope& scope);
    // The scope of a criterion, filter or sort typed against a recordset's row source.
    Scope rowSourceScope(const QString& rowSource);
    // Resolves a table, adds it to the scope under `alias` (or its own name) and returns
    // its name as the SQL refers to it (schema-qualified for an attached file).
    QString tableSource(const QString& name, const QString& path, const QString& alias, Scope& scope);
    QString orderBy(const QVector<OrderItem>& items, Scope& scope);
    // "WITH ... " of a statement's named queries, each then a source by its name.
    QString withClause(const Statement& st);

    // Schema: table names and columns resolved without regard to case.
    QString schemaFor(const QString& path);                       // "main" or an attachment alias
    // Of the key list `table` in the database `schema`: which columns are plain keys
    // (Emitted::plainKey).
    QVector<bool> plainKeyColumns(const QString& schema, const QString& table, const QStringList& columns);
    bool findTable(const QString& schema, const QString& name, QString* actual);
    QString resolveTable(const QString& name, const QString& path, QString* schema, bool mustExist);
    TableColumns tableColumns(const QString& schema, const QString& table);
    TableColumns sourceColumns(const QString& rowSource);
    sqlite3* connectionFor(const QString& schema);

    sqlite3* m_conn = nullptr;
    QVector<Attachment> m_attachments;
    QMap<QString, sqlite3*> m_external;  // read-only connections to IN 'path' files, by alias
    QVector<SourceInfo> m_named;         // the WITH queries written so far
    int m_exprCounter = 1000;
};

QString quoteName(const QString& name);
QString fold(const QString& name);
QString isoFromDateLiteral(const QString& text); // #...# contents to the stored text form
ColumnKind kindOfDeclared(const QString& declared);

} // namespace db::sql::detail
