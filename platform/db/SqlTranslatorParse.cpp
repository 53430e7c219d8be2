// Parser of the classic SQL dialect: statements and expressions into the parsed form.
#include "platform/db/SqlTranslator.h"

#include "platform/runtime/RuntimeError.h"

#include <pthread.h>

namespace db::sql::detail {

namespace {

// The lowest address of the calling thread's stack, found once per thread. Null when the
// system cannot say, and then only the level count guards the recursion.
const char* stackFloor()
{
    // The lambda runs on the first call in each thread and its result is kept for that thread's
    // lifetime. A failed lookup is kept too, so a null is not tried again.
    thread_local const char* floor = [] {
        const char* low = nullptr;
        pthread_attr_t attr;
        // pthread_getattr_np allocates into attr, so attr is destroyed once that call has
        // succeeded, whether or not the stack query below does.
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* addr = nullptr;
            size_t size = 0;
            // The address returned is the lowest byte of the stack, whichever way the stack grows.
            // The size is asked for only because the call requires it.
            if (pthread_attr_getstack(&attr, &addr, &size) == 0)
                low = static_cast<const char*>(addr);
            pthread_attr_destroy(&attr);
        }
        return low;
    }();
    return floor;
}

// What a level must leave free below it: the rest of one level's descent, the node it
// builds and the throw of the syntax error all fit in it with room to spare.
constexpr std::ptrdiff_t kStackReserve = 256 * 1024;
// Levels that a text goes down before the stack is looked at: far less than the reserve.
constexpr int kLevelsWithoutStackCheck = 8;

// Sets only the kind and the text. A node that gets args or a sub must go through sealed() after
// they are filled in, or its height will not count them.
NodeP makeNode(NodeKind kind, const QString& text = QString())
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->text = text;
    return n;
}

// Words that end a select-list item or a table reference, so they are never taken as an
// alias written without AS.
const char* const kClauseWords[] = {
    "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "INNER", "LEFT", "RIGHT", "JOIN", "ON",
    "UNION", "INTO", "IN", "AS", "VALUES", "SET", "OUTER", "SELECT", "PIVOT", "AND", "OR", "TRANSFORM",
};

// Only plain words can match. A bracketed [Order] has another token type, so it can still serve as
// an alias where the bare word ORDER would end the item.
bool isClauseWord(const Token& t)
{
    if (t.type != TokenType::Word)
        return false;
    for (const char* w : kClauseWords)
        if (t.isWord(w))
            return true;
    return false;
}

} // namespace

// The whole text is tokenised up front and the parser then only moves m_pos over the list. The
// text itself is kept because fail() quotes from it by token position.
Parser::Parser(const QString& sql) : m_sql(sql), m_tokens(tokenize(sql)) {}

// Looking past the end gives the last token again: with 7 tokens and m_pos at 5, peek(4) reads
// index 6, not 9. This needs a list that is never empty. The reference points into m_tokens, which
// parsing does not change, so it stays valid after take().
const Token& Parser::peek(int ahead) const
{
    const int i = qMin(m_pos + ahead, int(m_tokens.size()) - 1);
    return m_tokens[i];
}

// Returns a copy and never steps beyond the last token. At the end it hands out that same token
// again and again, so a loop that calls it has to test for the end itself.
Token Parser::take()
{
    Token t = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

// Consumes the token only on a match, so a chain of these calls can try one alternative after
// another without having to back up.
bool Parser::acceptWord(const char* w)
{
    if (peek().isWord(w)) {
        take();
        return true;
    }
    return false;
}

bool Parser::acceptSymbol(const char* s)
{
    if (peek().isSymbol(s)) {
        take();
        return true;
    }
    return false;
}

void Parser::expectWord(const char* w)
{
    if (!acceptWord(w))
        fail(QStringLiteral("odotettiin sanaa %1").arg(QLatin1String(w)),
             QStringLiteral("sana %1 puuttuu").arg(QLatin1String(w)));
}

void Parser::expectSymbol(const char* s)
{
    // The second text is what fail() reports when the input simply stops. An unclosed parenthesis
    // gets its own wording there.
    if (!acceptSymbol(s))
        fail(QStringLiteral("odotettiin merkkiä '%1'").arg(QLatin1String(s)),
             qstrcmp(s, ")") == 0 ? QStringLiteral("sulkeva sulkumerkki ')' puuttuu")
                                  : QStringLiteral("merkki '%1' puuttuu").arg(QLatin1String(s)));
}

// Accepts whatever token counts as a name and does not consult kClauseWords, unlike the places
// that read an alias without AS. The description is UTF-8 and goes into both error texts.
QString Parser::name(const char* what)
{
    if (!peek().isName())
        fail(QStringLiteral("odotettiin: %1").arg(QString::fromUtf8(what)),
             QStringLiteral("%1 puuttuu").arg(QString::fromUtf8(what)));
    return take().text;
}

// Trailing semicolons count as the end, so "SELECT a + ;" is reported as a text that stops short.
// The loop finishes because peek() keeps returning the last token once it runs past the list.
bool Parser::atTextEnd() const
{
    for (int i = 0;; ++i) {
        const Token& t = peek(i);
        if (t.type == TokenType::End)
            return true;
        if (!t.isSymbol(";"))
            return false;
    }
}

// Words the error from the token consumed just before the gap: "a +" is told as a value missing
// after '+', "f(1," as one missing after the comma. The comma and the opening parenthesis are
// tested first because they are symbols as well and would otherwise be reported as operators.
QString Parser::missingOperand() const
{
    if (m_pos == 0)
        return QStringLiteral("lauseke puuttuu");
    const Token& before = m_tokens[m_pos - 1];
    if (before.isSymbol(","))
        return QStringLiteral("pilkun jälkeen puuttuu arvo");
    if (before.isSymbol("("))
        return QStringLiteral("sulkumerkin '(' jälkeen puuttuu arvo");
    static const char* const kOperatorWords[] = {"AND", "OR", "NOT", "XOR", "EQV", "IMP", "MOD",
                                                 "LIKE", "ALIKE", "BETWEEN"};
    bool operatorWord = false;
    for (const char* w : kOperatorWords)
        operatorWord = operatorWord || before.isWord(w);
    // A closing parenthesis or a semicolon does not call for an operand after it, so those two
    // fall through to the general wording at the end.
    if (operatorWord || (before.type == TokenType::Symbol && !before.isSymbol(")") && !before.isSymbol(";")))
        return QStringLiteral("operaattorin '%1' jälkeen puuttuu arvo").arg(before.text);
    if (before.type == TokenType::Word)
        return QStringLiteral("sanan %1 jälkeen puuttuu lauseke").arg(before.text);
    return QStringLiteral("lauseke puuttuu");
}

// Throws on both paths and never returns, which exprPrimary() depends on. The second argument is
// used only when nothing but semicolons remains, and an empty one is replaced by the first.
void Parser::fail(const QString& what, const QString& missing) const
{
    // A text that stops short has nothing to quote where the fault is: say what it lacks at its end.
    if (atTextEnd())
        throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery,
                                   QStringLiteral("Syntaksivirhe (%1) kyselylausekkeen lopussa.")
                                       .arg(missing.isEmpty() ? what : missing));
    // The quote starts at the current token and runs for at most 60 characters, so a caller must
    // report before consuming the token it objects to.
    const int pos = peek().pos;
    throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery,
                               QStringLiteral("Syntaksivirhe (%1) kyselylausekkeessa '%2'.")
                                   .arg(what, m_sql.mid(pos, 60).trimmed()));
}

void Parser::tooDeep() const
{
    fail(QStringLiteral("sisäkkäisiä tasoja on yli %1").arg(kMaxDepth));
}

// Both refusals come before the increment. An object whose constructor throws gets no destructor
// call, so a count raised earlier would never be taken back. A depth of kMaxDepth - 1 is still let
// in and becomes kMaxDepth.
Parser::Nesting::Nesting(Parser& p) : m_p(p)
{
    if (p.m_depth >= kMaxDepth)
        p.tooDeep();
    // A thread with a small stack (or a build whose frames are large) runs out before the
    // level count does: refuse the text the same way while the stack still has room. The
    // first levels of a text, all that most texts have, fit in the reserve: the stack is
    // looked at (its floor found once per thread, from the system's map) only below them.
    if (p.m_depth >= kLevelsWithoutStackCheck) {
        const char* floor = stackFloor();
        // The address of the current frame stands for the stack pointer. The stack grows
        // downwards, so the distance to the floor is what is left: 300 KiB passes, 200 KiB is
        // below the 256 KiB reserve and is refused.
        const char* here = static_cast<const char*>(__builtin_frame_address(0));
        if (floor && here > floor && here - floor < kStackReserve)
            p.tooDeep();
    }
    ++p.m_depth;
}

// Gives the node one more than its tallest child and enforces the limit on the finished tree.
// Nesting alone is not enough: "1 - 2 - 3 - ..." is read by a loop without going deeper, yet each
// operator adds a level to the tree. Anything that recurses through the tree, the release of its
// shared pointers included, depends on this bound.
NodeP Parser::sealed(NodeP n) const
{
    int h = 0;
    for (const NodeP& a : std::as_const(n->args))
        h = qMax(h, a->height);
    if (n->sub)
        h = qMax(h, n->sub->height);
    n->height = h + 1;
    if (n->height > kMaxDepth)
        tooDeep();
    return n;
}

// The operand already read becomes the left child, so the loops that call this build
// left-associative trees: a - b - c becomes (a - b) - c.
NodeP Parser::binary(const QString& op, NodeP l, NodeP r) const
{
    auto n = makeNode(NodeKind::Binary, op);
    n->args = {std::move(l), std::move(r)};
    return sealed(std::move(n));
}

// Extends an existing node of the same operator instead of nesting: a OR b OR c becomes one node
// with three args, so a long list of conditions does not grow towards the height limit. That is
// sound for AND and OR, which give the same result however they are grouped. Parentheses leave no
// node, so (a OR b) OR c merges too, while in a OR (b OR c) the right side stays a node of its
// own.
NodeP Parser::chain(const QString& op, NodeP l, NodeP r) const
{
    if (l->kind == NodeKind::Binary && l->text == op) {
        // Only the new operand can raise the height, so the old value is compared with that
        // operand alone. Going through all args again for each term would make a long chain
        // quadratic.
        l->height = qMax(l->height, r->height + 1);
        if (l->height > kMaxDepth)
            tooDeep();
        l->args.append(std::move(r));
        return l;
    }
    return binary(op, std::move(l), std::move(r));
}

// Reads the heights already stored in the parts, so every part must be finished first, and so must
// the next term of a UNION. Absent clauses add nothing, and a SELECT whose parts have a greatest
// height of 4 gets 5.
void Parser::measure(Select& s) const
{
    int h = s.next ? s.next->height : 0;
    for (const SelectItem& i : std::as_const(s.items))
        h = qMax(h, i.expr->height);
    for (const FromP& f : std::as_const(s.from))
        h = qMax(h, f->height);
    for (const NodeP& g : std::as_const(s.groupBy))
        h = qMax(h, g->height);
    for (const OrderItem& o : std::as_const(s.orderBy))
        h = qMax(h, o.expr->height);
    if (s.where)
        h = qMax(h, s.where->height);
    if (s.having)
        h = qMax(h, s.having->height);
    s.height = h + 1;
    if (s.height > kMaxDepth)
        tooDeep();
}

// Covers tables, joins and subqueries alike: the pointers that a kind does not use are null and
// skipped. A plain table gets height 1, and a join gets one more than the tallest of its two sides
// and its ON condition.
void Parser::measure(FromItem& f) const
{
    int h = 0;
    if (f.left)
        h = qMax(h, f.left->height);
    if (f.right)
        h = qMax(h, f.right->height);
    if (f.on)
        h = qMax(h, f.on->height);
    if (f.sub)
        h = qMax(h, f.sub->height);
    f.height = h + 1;
    if (f.height > kMaxDepth)
        tooDeep();
}

// Allows one semicolon before the end. "a;" passes and "a; b" throws SecondStatement, while "a b"
// and "a;;" give the general syntax error.
void Parser::expectEnd(UserTyped typed)
{
    const bool semicolon = acceptSymbol(";");
    if (peek().type == TokenType::End)
        return;
    // After a ";", anything but more semicolons is a second statement, which is never run.
    for (int i = 0; semicolon && peek(i).type != TokenType::End; ++i)
        if (!peek(i).isSymbol(";"))
            throw SecondStatement(typed);
    throw korvio::RuntimeError(korvio::err::SyntaxErrorInSql, korvio::errorText(korvio::err::SyntaxErrorInSql));
}

// The first word picks the branch and is consumed by the test itself. Each branch stops after the
// last clause it knows, and the shared expectEnd() below refuses whatever is left over.
Statement Parser::statement()
{
    Statement st;
    if (acceptWord("WITH")) {
        st.recursive = acceptWord("RECURSIVE");
        do {
            NamedQuery q;
            q.name = name("kyselyn nimi");
            // The column list after the query's name is optional. Without it q.columns stays
            // empty.
            if (acceptSymbol("(")) {
                do {
                    q.columns.append(name("kentän nimi"));
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            expectWord("AS");
            expectSymbol("(");
            q.select = select();
            expectSymbol(")");
            st.with.append(q);
        } while (acceptSymbol(","));
        // Only a SELECT may follow the named queries. Without this check the branches below would
        // also accept an INSERT or a DROP after WITH.
        if (!peek().isWord("SELECT") && !peek().isSymbol("("))
            fail(QStringLiteral("odotettiin sanaa SELECT"));
    }
    // An opening parenthesis starts a query as well, because select() accepts a parenthesised
    // term.
    if (peek().isWord("SELECT") || peek().isSymbol("(")) {
        st.kind = StatementKind::Select;
        st.select = select();
    } else if (acceptWord("INSERT")) {
        st.kind = StatementKind::Insert;
        expectWord("INTO");
        st.table = name("taulun nimi");
        if (acceptWord("IN")) {
            if (peek().type != TokenType::String) fail(QStringLiteral("odotettiin tietokannan polkua"));
            st.tablePath = take().text;
        }
        // The parenthesis is ambiguous until the token after it is seen: INSERT INTO t (a, b)
        // opens a column list, while INSERT INTO t (SELECT ...) opens the source query, which must
        // be left whole for select().
        if (peek().isSymbol("(") && !peek(1).isWord("SELECT")) {
            take();
            do {
                st.columns.append(name("kentän nimi"));
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        // Each parenthesised group becomes one row, so VALUES (1, 2), (3, 4) gives two rows of
        // two. The row length is not compared with the column list here.
        if (acceptWord("VALUES")) {
            do {
                expectSymbol("(");
                QVector<NodeP> row;
                do {
                    row.append(expr());
                } while (acceptSymbol(","));
                expectSymbol(")");
                st.values.append(row);
            } while (acceptSymbol(","));
        } else {
            st.select = select();
        }
    } else if (acceptWord("UPDATE")) {
        st.kind = StatementKind::Update;
        st.table = name("taulun nimi");
        expectWord("SET");
        do {
            // The target is read as a single operand because expr() would take the "=" as a
            // comparison and swallow the whole assignment. A qualified t.a is accepted too, being
            // one operand.
            NodeP target = exprPrimary();
            if (target->kind != NodeKind::Column) fail(QStringLiteral("odotettiin kentän nimeä"));
            expectSymbol("=");
            st.assignments.append({target, expr()});
        } while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            st.where = expr();
    } else if (acceptWord("DELETE")) {
        st.kind = StatementKind::Delete;
        // DELETE * FROM t, DELETE t.* FROM t, DELETE FROM t
        if (!acceptSymbol("*") && !peek().isWord("FROM")) {
            // The name before FROM is read and dropped. The table that counts is the one after
            // FROM.
            name("taulun nimi");
            if (acceptSymbol(".") || acceptSymbol("!"))
                expectSymbol("*");
        }
        expectWord("FROM");
        st.table = name("taulun nimi");
        if (acceptWord("IN")) {
            if (peek().type != TokenType::String) fail(QStringLiteral("odotettiin tietokannan polkua"));
            st.tablePath = take().text;
        }
        if (acceptWord("WHERE"))
            st.where = expr();
    } else if (acceptWord("CREATE")) {
        st.unique = acceptWord("UNIQUE");
        if (acceptWord("INDEX")) {
            st.kind = StatementKind::CreateIndex;
            st.indexName = name("indeksin nimi");
            expectWord("ON");
            st.table = name("taulun nimi");
            expectSymbol("(");
            do {
                st.columns.append(name("kentän nimi"));
                bool desc = false;
                if (acceptWord("DESC"))
                    desc = true;
                else
                    acceptWord("ASC");
                // Kept in step with st.columns, one flag per column: (a DESC, b) gives the columns
                // a and b with the flags true and false.
                st.descending.append(desc);
            } while (acceptSymbol(","));
            expectSymbol(")");
            if (acceptWord("WITH")) {
                // WITH PRIMARY / DISALLOW NULL / IGNORE NULL
                while (peek().type == TokenType::Word)
                    take();
            }
        } else {
            expectWord("TABLE");
            st.kind = StatementKind::CreateTable;
            st.table = name("taulun nimi");
            expectSymbol("(");
            do {
                if (acceptWord("CONSTRAINT")) {
                    name("rajoitteen nimi");
                    if (acceptWord("PRIMARY")) {
                        expectWord("KEY");
                        expectSymbol("(");
                        do {
                            st.primaryKey.append(name("kentän nimi"));
                        } while (acceptSymbol(","));
                        expectSymbol(")");
                    } else {
                        // UNIQUE (...), FOREIGN KEY (...) REFERENCES t (...): not kept.
                        int depth = 0;
                        // Skips to the comma or parenthesis that ends this constraint. In UNIQUE
                        // (a, b), c the comma between a and b is at depth 1 and is passed over,
                        // and the one before c stops the loop. That token is left for the code
                        // below, and the test for the end keeps an unclosed text from looping
                        // forever.
                        while (peek().type != TokenType::End) {
                            if (depth == 0 && (peek().isSymbol(",") || peek().isSymbol(")")))
                                break;
                            if (peek().isSymbol("("))
                                ++depth;
                            if (peek().isSymbol(")"))
                                --depth;
                            take();
                        }
                    }
                    // In a do-while loop, continue jumps to the condition, so the comma after the
                    // constraint is still consumed there.
                    continue;
                }
                ColumnDef def;
                def.name = name("kentän nimi");
                columnDefinition(def);
                st.columnDefs.append(def);
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
    } else if (acceptWord("ALTER")) {
        expectWord("TABLE");
        st.table = name("taulun nimi");
        if (acceptWord("ADD")) {
            st.kind = StatementKind::AlterAdd;
            acceptWord("COLUMN");
            do {
                ColumnDef def;
                def.name = name("kentän nimi");
                columnDefinition(def);
                st.columnDefs.append(def);
            } while (acceptSymbol(","));
        } else if (acceptWord("DROP")) {
            st.kind = StatementKind::AlterDrop;
            acceptWord("COLUMN");
            // One column per statement: a comma after the name is left unread and expectEnd()
            // refuses it.
            st.columns.append(name("kentän nimi"));
        } else {
            throw korvio::RuntimeError(
                korvio::err::OperationNotSupported,
                QStringLiteral("ALTER TABLE sallii vain ADD COLUMN- ja DROP COLUMN -muutokset."));
        }
    } else if (acceptWord("DROP")) {
        if (acceptWord("TABLE")) {
            st.kind = StatementKind::DropTable;
            st.table = name("taulun nimi");
        } else {
            expectWord("INDEX");
            st.kind = StatementKind::DropIndex;
            st.indexName = name("indeksin nimi");
            expectWord("ON");
            st.table = name("taulun nimi");
        }
    } else if (acceptWord("TRANSFORM")) {
        st.kind = StatementKind::Transform;
        st.transformValue = expr();
        // The alias of the value is accepted and dropped.
        if (acceptWord("AS")) name("aliasnimi");
        // PIVOT is among the clause words so that a table name right before it does not take it as
        // an alias.
        st.select = select();
        expectWord("PIVOT");
        st.pivot = exprConcat(); // IN after it lists the columns, it is no comparison
        if (acceptWord("IN")) {
            expectSymbol("(");
            do {
                st.pivotValues.append(expr());
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
    } else {
        // Named by its first word, as the user wrote it (COMMIT, PARAMETERS, ...).
        const Token& alku = peek();
        throw korvio::RuntimeError(
            korvio::err::InvalidSqlStatement,
            alku.type == TokenType::End
                ? QStringLiteral("Virheellinen SQL-lause: lause puuttuu.")
                : QStringLiteral("Virheellinen SQL-lause: se alkaa sanalla %1. Lauseen pitää alkaa sanalla "
                                 "SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP tai TRANSFORM.")
                      .arg(alku.text));
    }
    expectEnd(UserTyped::Statement);
    return st;
}

// Reads the type, an optional size and then attributes in any order, until a token that starts
// none of them. That token, normally the comma or the closing parenthesis, is left for the caller.
// For DECIMAL(10, 2) the size becomes 10.
void Parser::columnDefinition(ColumnDef& def)
{
    def.typeName = name("tietotyyppi");
    if (acceptSymbol("(")) {
        if (peek().type != TokenType::Number) fail(QStringLiteral("odotettiin kentän kokoa"));
        def.size = take().text.toInt();
        if (acceptSymbol(","))
            take(); // DECIMAL(p, s): scale not kept
        expectSymbol(")");
    }
    for (;;) {
        if (acceptWord("NOT")) {
            expectWord("NULL");
            def.notNull = true;
        } else if (acceptWord("NULL")) {
        } else if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            def.primaryKey = true;
        } else if (acceptWord("UNIQUE")) {
            def.unique = true;
        } else if (acceptWord("DEFAULT")) {
            // A single operand, so the attributes that follow stay with the loop: DEFAULT 0 NOT
            // NULL takes the 0 here and NOT NULL on the next round.
            def.defaultValue = exprPrimary();
        } else if (acceptWord("CONSTRAINT")) {
            // Only the name is dropped. The constraint it names, such as PRIMARY KEY, is read by
            // the next round.
            name("rajoitteen nimi");
        } else if (acceptWord("WITH")) {
            // The short circuit makes this one optional word in either spelling. It is consumed
            // and nothing is stored.
            acceptWord("COMPRESSION") || acceptWord("COMP");
        } else {
            break;
        }
    }
}

SelectP Parser::select()
{
    // The guard must be a named object. A temporary would be destroyed at the end of its
    // statement, and the level would not stay counted while the query is read.
    const Nesting level(*this);
    SelectP head;
    if (acceptSymbol("(")) {
        head = select();
        expectSymbol(")");
    } else {
        head = selectCore();
    }
    // The terms of a UNION hang one after the other: each counts as a level.
    QVector<Select*> terms{head.get()};
    while (acceptWord("UNION")) {
        // The terms are read by a loop, which Nesting does not see, so their number is limited
        // here, before another one is read.
        if (terms.size() >= kMaxDepth)
            tooDeep();
        Select* last = terms.last();
        // The operator is stored on the term before it: in A UNION ALL B UNION C, A holds "UNION
        // ALL" and B holds "UNION".
        last->unionKind = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        SelectP next;
        if (acceptSymbol("(")) {
            next = select();
            expectSymbol(")");
        } else {
            next = selectCore();
        }
        last->next = next;
        terms.append(next.get());
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        // selectCore() stops before ORDER BY, so a list that follows the last term of a UNION
        // arrives here and is kept on the first term.
        head->orderBy = orderItems();
    }
    // Runs backwards because a term's height includes that of the next one. Three terms that would
    // each have height 3 alone get 3 for the last, 4 for the middle and 5 for the first.
    for (qsizetype i = terms.size() - 1; i >= 0; --i)
        measure(*terms[i]);
    return head;
}

// Ascending is the default: ASC is consumed without effect and only DESC sets the flag. Each item
// takes its own direction, so in "a, b DESC" only b is descending.
QVector<OrderItem> Parser::orderItems()
{
    QVector<OrderItem> items;
    do {
        OrderItem o;
        o.expr = expr();
        if (acceptWord("DESC"))
            o.desc = true;
        else
            acceptWord("ASC");
        items.append(o);
    } while (acceptSymbol(","));
    return items;
}

// Reads one SELECT without UNION or ORDER BY, which belong to select(). The clauses are tried once
// each in a fixed order, so one that is out of place is left unread and the caller trips over it.
SelectP Parser::selectCore()
{
    auto s = std::make_shared<Select>();
    expectWord("SELECT");
    for (;;) {
        if (acceptWord("DISTINCT"))
            s->distinct = true;
        else if (acceptWord("DISTINCTROW") || acceptWord("ALL")) {
            // DISTINCTROW removes duplicates of whole source rows; over the rows of one
            // table (and the joins the system writes) every row is already distinct.
        } else if (acceptWord("TOP")) {
            if (peek().type != TokenType::Number) fail(QStringLiteral("TOP-sanan jälkeen odotettiin lukua"));
            s->top = take().text.toLongLong();
            // TOP 10 PERCENT stores 10 and sets the flag. The number is the same with and without
            // the word, so it means nothing without the flag.
            s->topPercent = acceptWord("PERCENT");
        } else
            break;
    }
    do {
        SelectItem item;
        // A bare star is taken here and not by expr(), which would go on to read operators after
        // it. It also gets no alias. A qualified t.* does go through expr().
        if (peek().isSymbol("*")) {
            take();
            item.expr = makeNode(NodeKind::Star);
        } else {
            item.expr = expr();
            if (acceptWord("AS")) {
                // After AS the clause words are not consulted, and a string literal can serve as
                // the alias too.
                if (peek().isName() || peek().type == TokenType::String)
                    item.alias = take().text;
                else
                    fail(QStringLiteral("odotettiin aliasnimeä"));
            } else if ((peek().isName() && !isClauseWord(peek())) ) {
                item.alias = take().text;
            }
        }
        s->items.append(item);
    } while (acceptSymbol(","));
    if (acceptWord("INTO")) {
        s->into = name("taulun nimi");
        if (acceptWord("IN")) {
            if (peek().type != TokenType::String) fail(QStringLiteral("odotettiin tietokannan polkua"));
            s->intoPath = take().text;
        }
    }
    if (acceptWord("FROM")) {
        do {
            s->from.append(fromJoin());
        } while (acceptSymbol(","));
    }
    if (acceptWord("WHERE"))
        s->where = expr();
    if (acceptWord("GROUP")) {
        expectWord("BY");
        do {
            s->groupBy.append(expr());
        } while (acceptSymbol(","));
    }
    if (acceptWord("HAVING"))
        s->having = expr();
    // Checks the limit for this term by itself. select() measures it again once the next term and
    // the ORDER BY list are attached.
    measure(*s);
    return s;
}

// Joins group to the left: a JOIN b ON x JOIN c ON y is the join of (a JOIN b) with c. The right
// side is a single primary, so a join nested there has to be in parentheses.
FromP Parser::fromJoin()
{
    const Nesting level(*this);
    FromP left = fromPrimary();
    for (;;) {
        QString type;
        if (acceptWord("INNER"))
            type = QStringLiteral("INNER");
        else if (acceptWord("LEFT"))
            type = QStringLiteral("LEFT");
        else if (acceptWord("RIGHT"))
            type = QStringLiteral("RIGHT");
        else if (peek().isWord("JOIN"))
            type = QStringLiteral("INNER");
        else
            break;
        acceptWord("OUTER");
        // A bare JOIN was only peeked at above, so this one call consumes the word for every join
        // type.
        expectWord("JOIN");
        auto j = std::make_shared<FromItem>();
        j->kind = FromItem::Join;
        j->joinType = type;
        j->left = left;
        j->right = fromPrimary();
        expectWord("ON");
        j->on = expr();
        // The loop adds a level to the tree with each join without recursing, so the limit is
        // checked as every join is built.
        measure(*j);
        left = j;
    }
    return left;
}

FromP Parser::fromPrimary()
{
    auto f = std::make_shared<FromItem>();
    if (acceptSymbol("(")) {
        if (peek().isWord("SELECT")) {
            f->kind = FromItem::Subquery;
            f->sub = select();
            expectSymbol(")");
        } else {
            // Anything but SELECT after the parenthesis is a nested table reference. It is
            // returned as it stands, without a new wrapping item and without looking for an alias
            // after the parenthesis.
            FromP inner = fromJoin();
            expectSymbol(")");
            inner->parenthesised = true;
            return inner;
        }
    } else {
        f->kind = FromItem::Table;
        f->table = name("taulun nimi");
        if (acceptWord("IN")) {
            if (peek().type != TokenType::String) fail(QStringLiteral("odotettiin tietokannan polkua"));
            f->inPath = take().text;
        }
    }
    if (acceptWord("AS"))
        f->alias = name("aliasnimi");
    else if (peek().isName() && !isClauseWord(peek()))
        f->alias = take().text;
    measure(*f);
    return f;
}

// Entry point for a condition that stands alone, without a statement around it. The whole text has
// to be that one expression.
NodeP Parser::criterion()
{
    NodeP e = expr();
    expectEnd(UserTyped::Condition);
    return e;
}

// Like criterion(), but an ORDER BY list may follow the condition. The list is written through the
// pointer only when it is present, so the pointer must be valid then, and otherwise the caller's
// vector is left as it was.
NodeP Parser::filter(QVector<OrderItem>* order)
{
    NodeP e = expr();
    if (acceptWord("ORDER")) {
        expectWord("BY");
        *order = orderItems();
    }
    expectEnd(UserTyped::Condition);
    return e;
}

// The leading ORDER BY is optional: "ORDER BY a, b DESC" and "a, b DESC" give the same list.
QVector<OrderItem> Parser::orderList()
{
    if (acceptWord("ORDER"))
        expectWord("BY");
    QVector<OrderItem> items = orderItems();
    expectEnd(UserTyped::Condition);
    return items;
}

// Operators from the loosest to the tightest binding, as the classic expression service has them.
NodeP Parser::expr()
{
    // Counts one level for the whole descent through the precedence methods below, not one per
    // method. For ((a)) this method is entered three times, once for the text and once for each
    // parenthesis.
    const Nesting level(*this);
    return exprImp();
}

// The pattern of the binary levels: read an operand from the next tighter level, then fold in
// further ones while this level's operator follows. A tighter operator is therefore already inside
// the operand when the looser one is seen.
NodeP Parser::exprImp()
{
    NodeP l = exprEqv();
    while (acceptWord("IMP"))
        l = binary(QStringLiteral("IMP"), l, exprEqv());
    return l;
}

NodeP Parser::exprEqv()
{
    NodeP l = exprXor();
    while (acceptWord("EQV"))
        l = binary(QStringLiteral("EQV"), l, exprXor());
    return l;
}

NodeP Parser::exprXor()
{
    NodeP l = exprOr();
    while (acceptWord("XOR"))
        l = binary(QStringLiteral("XOR"), l, exprOr());
    return l;
}

// AND binds tighter, so a OR b AND c arrives here as a and (b AND c).
NodeP Parser::exprOr()
{
    NodeP l = exprAnd();
    while (acceptWord("OR"))
        l = chain(QStringLiteral("OR"), l, exprAnd());
    return l;
}

NodeP Parser::exprAnd()
{
    NodeP l = exprNot();
    while (acceptWord("AND"))
        l = chain(QStringLiteral("AND"), l, exprNot());
    return l;
}

// NOT takes in a whole comparison, so NOT a = 1 means NOT (a = 1). It recurses into itself without
// passing through expr(), so a run such as NOT NOT NOT needs its own level guard.
NodeP Parser::exprNot()
{
    if (acceptWord("NOT")) {
        const Nesting level(*this);
        auto n = makeNode(NodeKind::Unary, QStringLiteral("NOT"));
        n->args = {exprNot()};
        return sealed(n);
    }
    return exprCompare();
}

// The result becomes the left operand of the next round, so a = b = c is read as (a = b) = c. The
// operands come from exprConcat(), which leaves AND and OR to the callers.
NodeP Parser::exprCompare()
{
    NodeP l = exprConcat();
    for (;;) {
        const Token& t = peek();
        if (t.type == TokenType::Symbol
            && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                || t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
            const QString op = take().text;
            l = binary(op, l, exprConcat());
            continue;
        }
        bool negated = false;
        // NOT is consumed only when the word after it completes the pair. Otherwise it is left in
        // place for the caller.
        if (t.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
            take();
            negated = true;
        }
        if (acceptWord("LIKE") || acceptWord("ALIKE")) {
            auto n = makeNode(NodeKind::Like);
            n->negated = negated;
            n->args = {l, exprConcat()};
            l = sealed(n);
        } else if (acceptWord("BETWEEN")) {
            auto n = makeNode(NodeKind::Between);
            n->negated = negated;
            // The bounds are read below the level of AND, so the AND between them is not taken as
            // a logical one. In a BETWEEN 1 AND 5 AND b the node gets a, 1 and 5, and the second
            // AND goes back to exprAnd().
            NodeP lo = exprConcat();
            expectWord("AND");
            n->args = {l, lo, exprConcat()};
            l = sealed(n);
        } else if (acceptWord("IN")) {
            auto n = makeNode(NodeKind::In);
            n->negated = negated;
            // The first arg is the value being tested and the listed values follow it. With a
            // subquery it stays the only arg and the query goes into sub.
            n->args = {l};
            expectSymbol("(");
            if (peek().isWord("SELECT")) {
                n->sub = select();
            } else {
                do {
                    n->args.append(expr());
                } while (acceptSymbol(","));
            }
            expectSymbol(")");
            l = sealed(n);
        } else if (acceptWord("IS")) {
            auto n = makeNode(NodeKind::IsNull);
            n->negated = acceptWord("NOT");
            expectWord("NULL");
            n->args = {l};
            l = sealed(n);
        } else {
            if (negated) fail(QStringLiteral("NOT-sanan jälkeen odotettiin sanaa LIKE, BETWEEN tai IN"));
            break;
        }
    }
    return l;
}

// Concatenation binds looser than arithmetic, so x & 1 + 2 joins x with the sum.
NodeP Parser::exprConcat()
{
    NodeP l = exprAdd();
    while (acceptSymbol("&"))
        l = binary(QStringLiteral("&"), l, exprAdd());
    return l;
}

NodeP Parser::exprAdd()
{
    NodeP l = exprMod();
    for (;;) {
        if (acceptSymbol("+"))
            l = binary(QStringLiteral("+"), l, exprMod());
        else if (acceptSymbol("-"))
            l = binary(QStringLiteral("-"), l, exprMod());
        else
            return l;
    }
}

// MOD sits between addition and integer division: 10 + 7 MOD 4 groups as 10 + (7 MOD 4), and 10
// MOD 3 * 2 as 10 MOD 6.
NodeP Parser::exprMod()
{
    NodeP l = exprIntDiv();
    while (acceptWord("MOD"))
        l = binary(QStringLiteral("MOD"), l, exprIntDiv());
    return l;
}

NodeP Parser::exprIntDiv()
{
    NodeP l = exprMul();
    while (acceptSymbol("\\"))
        l = binary(QStringLiteral("\\"), l, exprMul());
    return l;
}

NodeP Parser::exprMul()
{
    NodeP l = exprUnary();
    for (;;) {
        if (acceptSymbol("*"))
            l = binary(QStringLiteral("*"), l, exprUnary());
        else if (acceptSymbol("/"))
            l = binary(QStringLiteral("/"), l, exprUnary());
        else
            return l;
    }
}

// The sign covers a whole power: -2 ^ 2 is -(2 ^ 2). It binds tighter than multiplication, so -a *
// b is (-a) * b. A unary plus leaves no node, but it is guarded like the minus because a long run
// of signs recurses here without passing through expr().
NodeP Parser::exprUnary()
{
    if (acceptSymbol("-")) {
        const Nesting level(*this);
        auto n = makeNode(NodeKind::Unary, QStringLiteral("-"));
        n->args = {exprUnary()};
        return sealed(n);
    }
    if (acceptSymbol("+")) {
        const Nesting level(*this);
        return exprUnary();
    }
    return exprPow();
}

// Powers group to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, that is 64. A minus in front of an exponent
// is handled here because exprPrimary() refuses one. It covers only the next operand, so 2 ^ -3 ^
// 2 is (2 ^ -3) ^ 2.
NodeP Parser::exprPow()
{
    NodeP l = exprPrimary();
    while (acceptSymbol("^")) {
        NodeP r;
        if (acceptSymbol("-")) {
            r = makeNode(NodeKind::Unary, QStringLiteral("-"));
            r->args = {exprPrimary()};
            r = sealed(r);
        } else {
            r = exprPrimary();
        }
        l = binary(QStringLiteral("^"), l, r);
    }
    return l;
}

// Reads one operand. For words the tests go from the special to the general, and the order
// matters: EXISTS ( must come before the function call, which would match it as well, and the
// function call before the clause words, so that LEFT(...) is a call.
NodeP Parser::exprPrimary()
{
    const Token t = peek();
    switch (t.type) {
    case TokenType::Number:
        take();
        return makeNode(NodeKind::Number, t.text);
    case TokenType::String:
        take();
        return makeNode(NodeKind::String, t.text);
    case TokenType::Date:
        take();
        return makeNode(NodeKind::Date, t.text);
    case TokenType::Parameter:
        take();
        return makeNode(NodeKind::Param);
    case TokenType::Symbol:
        if (t.isSymbol("(")) {
            take();
            if (peek().isWord("SELECT")) {
                auto n = makeNode(NodeKind::Subquery);
                n->sub = select();
                expectSymbol(")");
                return sealed(n);
            }
            // Parentheses leave no node of their own. The grouping shows only in the shape of the
            // tree.
            NodeP inner = expr();
            expectSymbol(")");
            return inner;
        }
        // Lets a star stand as an operand, as in COUNT(*), where it becomes the function's only
        // arg.
        if (t.isSymbol("*")) {
            take();
            return makeNode(NodeKind::Star);
        }
        // fail() throws, so control does not run on into the next case.
        fail(QStringLiteral("operandi puuttuu"), missingOperand());
    case TokenType::Word:
        if (t.isWord("NULL")) {
            take();
            return makeNode(NodeKind::Null);
        }
        if (t.isWord("TRUE") || t.isWord("FALSE")) {
            take();
            // The truth values are stored as number text, -1 for TRUE and 0 for FALSE.
            return makeNode(NodeKind::Bool, t.isWord("TRUE") ? QStringLiteral("-1") : QStringLiteral("0"));
        }
        if (t.isWord("EXISTS") && peek(1).isSymbol("(")) {
            take();
            take();
            auto n = makeNode(NodeKind::Exists);
            n->sub = select();
            expectSymbol(")");
            return sealed(n);
        }
        if (peek(1).isSymbol("(")) {
            take();
            take();
            // Upper case and without one trailing $, so Left$ and LEFT give the same function
            // name.
            QString fname = t.text.toUpper();
            if (fname.endsWith(u'$'))
                fname.chop(1);
            auto n = makeNode(NodeKind::Func, fname);
            // An empty pair of parentheses is tested first, because expr() would report a missing
            // operand for it. Now() thus becomes a function node without args.
            if (!acceptSymbol(")")) {
                do {
                    n->args.append(expr());
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            return sealed(n);
        }
        // LEFT and RIGHT without a parenthesis are let through and become column names. Any other
        // clause word here means that the operand before it was left out, as in "SELECT a, FROM
        // t".
        if (isClauseWord(t) && !t.isWord("LEFT") && !t.isWord("RIGHT"))
            fail(QStringLiteral("operandi puuttuu"), missingOperand());
        [[fallthrough]];
    case TokenType::Bracketed: {
        take();
        if ((peek().isSymbol(".") || peek().isSymbol("!"))) {
            // Tested before a name is required: t.* becomes a Star node with the qualifier t,
            // while t.a becomes a Column. Only one qualifier is read, so a second dot is left for
            // the caller.
            if (peek(1).isSymbol("*")) {
                take();
                take();
                auto n = makeNode(NodeKind::Star);
                n->qualifier = t.text;
                return n;
            }
            // A qualifier's dot or bang is followed by a name; what else stands there, or the
            // end of the text, is told as that name missing.
            take();
            auto n = makeNode(NodeKind::Column);
            n->qualifier = t.text;
            n->name = name("kentän nimi");
            return n;
        }
        auto n = makeNode(NodeKind::Column);
        n->name = t.text;
        return n;
    }
    case TokenType::End:
        // For "SELECT a +" the previous token is the plus sign, so the message says that a value
        // is missing after it.
        fail(QStringLiteral("operandi puuttuu"), missingOperand());
    }
    // No return value follows, which works only because fail() throws on every path.
    fail(QStringLiteral("operandi puuttuu"), missingOperand());
}

} // namespace db::sql::detail
