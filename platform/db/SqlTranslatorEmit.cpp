// Writing parsed classic expressions out as SQLite SQL: operators, the classic functions,
// column names resolved against the sources in scope, and the kind of each value.
#include "platform/db/SqlTranslator.h"

#include "platform/db/FieldTypes.h"
#include "platform/runtime/RuntimeError.h"

#include <QRegularExpression>
#include <functional>

namespace db::sql::detail {

// Turns a parsed expression tree into SQLite text and returns, with each piece, the kind of value
// it yields. emitExpr dispatches on the node kind and hands names, operators and calls to column,
// binary and function, which call back into it for their operands. The kinds travel upwards and
// steer the choices above: which collation a comparison names, whether a plus adds, joins or
// shifts a date, and which function is called. Scope carries the sources and aliases that names
// resolve against, with a link to the enclosing query's scope. Text that cannot be translated ends
// in a RuntimeError instead of partial SQL.
QString quoteName(const QString& name)
{
    QString s = name;
    // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The form in which names are compared, never the form written out: column() matches on folded
// names but emits the spelling the source holds. Both sides of a comparison must be folded, or a
// difference in case or outer spaces makes them miss each other.
QString fold(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// Reduces a declared column type to the few kinds the emitter tells apart. Currency counts as
// Double, and a type outside the listed ones becomes Unknown, as does a missing declaration.
// Unknown is not neutral: nordicText() treats a column of that kind as text, so it is compared
// with NORDIC.
ColumnKind kindOfDeclared(const QString& declared)
{
    if (declared.trimmed().isEmpty())
        return ColumnKind::Unknown;
    switch (columnTypeFromDeclared(declared).type) {
    case dbText:
    case dbMemo:
        return ColumnKind::Text;
    case dbByte:
    case dbInteger:
    case dbLong:
        return ColumnKind::Integer;
    case dbSingle:
    case dbDouble:
    case dbCurrency:
        return ColumnKind::Double;
    case dbDate:
        return ColumnKind::Date;
    case dbBoolean:
        return ColumnKind::Boolean;
    default:
        return ColumnKind::Unknown;
    }
}

namespace {

// Never returns, which is why binary() can end in a call to it without a return value. The
// argument is the middle of a sentence: it follows a colon, and the full stop is added here.
[[noreturn]] void syntaxError(const QString& what)
{
    throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery,
                               QStringLiteral("Syntaksivirhe kyselylausekkeessa: %1.").arg(what));
}

// A date literal that names no date, with the forms that do.
QString invalidDate(const QString& text)
{
    return QStringLiteral("virheellinen päivämäärä #%1# (muoto #kk/pp/vvvv#, #pp.kk.vvvv# tai #vvvv-kk-pp#)")
        .arg(text);
}

// Expects 0 to 99; the caller checks the count of digits first. For example 29 gives 2029 and 30
// gives 1930.
int twoDigitYear(int y)
{
    // The classic window: 00-29 are 2000-2029, 30-99 are 1930-1999.
    return y < 30 ? 2000 + y : 1900 + y;
}

// Letters, digits and signs below 128 only: NOCASE and NORDIC find the same equal texts.
bool isPlainAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Boolean belongs here because a truth value is stored as a number, -1 for True, and so can take
// part in arithmetic.
bool isNumeric(ColumnKind k)
{
    return k == ColumnKind::Integer || k == ColumnKind::Double || k == ColumnKind::Boolean;
}

// Kind of an arithmetic result. One Double operand is enough for Double, even beside an Unknown
// one. Integer and Boolean in any pairing give Integer, so True + True is Integer rather than
// Boolean. What remains, such as Integer with Unknown, cannot be told before the values are seen.
ColumnKind numericResult(ColumnKind a, ColumnKind b)
{
    if (a == ColumnKind::Double || b == ColumnKind::Double)
        return ColumnKind::Double;
    if (isNumeric(a) && isNumeric(b))
        return ColumnKind::Integer;
    return ColumnKind::Unknown;
}

// Kind of an expression that yields one of several values, such as the branches of IIF. Unknown
// gives way to the other kind, so IIf(x, Null, 5) is Integer. Two different numeric kinds become
// Double, Integer with Boolean included, while a mix such as Text with Date has no common kind and
// stays Unknown.
ColumnKind mergeKinds(ColumnKind a, ColumnKind b)
{
    if (a == b)
        return a;
    if (a == ColumnKind::Unknown)
        return b;
    if (b == ColumnKind::Unknown)
        return a;
    if (isNumeric(a) && isNumeric(b))
        return ColumnKind::Double;
    return ColumnKind::Unknown;
}

QString sqlString(const QString& s)
{
    return quote(s);
}

// How a function's result kind is found. The first five name it outright; Same and Round derive it
// from the first argument, so a function with either rule must require at least one argument.
enum class Rule { Text, Integer, Double, Date, Boolean, Same, Round };

// One row of the function table. The name is in upper case because it is compared with the
// upper-case name in the node, and both argument limits are inclusive.
struct FunctionInfo {
    const char* name;
    int minArgs;
    int maxArgs;
    Rule rule;
};

// The classic functions that run as SQLite functions named "kv_" + the lower-case name.
constexpr FunctionInfo kFunctions[] = {
    {"VAL", 1, 1, Rule::Double},       {"FORMAT", 1, 4, Rule::Text},
    {"LEFT", 2, 2, Rule::Text},        {"RIGHT", 2, 2, Rule::Text},
    {"MID", 2, 3, Rule::Text},         {"LEN", 1, 1, Rule::Integer},
    {"TRIM", 1, 1, Rule::Text},        {"LTRIM", 1, 1, Rule::Text},
    {"RTRIM", 1, 1, Rule::Text},       {"UCASE", 1, 1, Rule::Text},
    {"LCASE", 1, 1, Rule::Text},       {"INSTR", 2, 4, Rule::Integer},
    {"INSTRREV", 2, 4, Rule::Integer}, {"REPLACE", 3, 6, Rule::Text},
    {"CDATE", 1, 1, Rule::Date},       {"CVDATE", 1, 1, Rule::Date},
    {"DATEVALUE", 1, 1, Rule::Date},   {"TIMEVALUE", 1, 1, Rule::Date},
    {"ISDATE", 1, 1, Rule::Boolean},   {"ISNUMERIC", 1, 1, Rule::Boolean},
    {"YEAR", 1, 1, Rule::Integer},     {"MONTH", 1, 1, Rule::Integer},
    {"DAY", 1, 1, Rule::Integer},      {"HOUR", 1, 1, Rule::Integer},
    {"MINUTE", 1, 1, Rule::Integer},   {"SECOND", 1, 1, Rule::Integer},
    {"WEEKDAY", 1, 2, Rule::Integer},  {"DATESERIAL", 3, 3, Rule::Date},
    {"TIMESERIAL", 3, 3, Rule::Date},  {"DATEADD", 3, 3, Rule::Date},
    {"DATEDIFF", 3, 5, Rule::Integer}, {"DATEPART", 2, 4, Rule::Integer},
    {"DATE", 0, 0, Rule::Date},        {"NOW", 0, 0, Rule::Date},
    {"TIME", 0, 0, Rule::Date},        {"CINT", 1, 1, Rule::Integer},
    {"CLNG", 1, 1, Rule::Integer},     {"CBYTE", 1, 1, Rule::Integer},
    {"CDBL", 1, 1, Rule::Double},      {"CSNG", 1, 1, Rule::Double},
    {"CCUR", 1, 1, Rule::Double},      {"CSTR", 1, 1, Rule::Text},
    {"CBOOL", 1, 1, Rule::Boolean},    {"INT", 1, 1, Rule::Same},
    {"FIX", 1, 1, Rule::Same},         {"ROUND", 1, 2, Rule::Round},
    {"ABS", 1, 1, Rule::Same},         {"SGN", 1, 1, Rule::Integer},
    {"STR", 1, 1, Rule::Text},         {"CHR", 1, 1, Rule::Text},
    {"ASC", 1, 1, Rule::Integer},      {"SPACE", 1, 1, Rule::Text},
    {"STRING", 2, 2, Rule::Text},      {"STRCOMP", 2, 3, Rule::Integer},
    {"STRREVERSE", 1, 1, Rule::Text},  {"SQR", 1, 1, Rule::Double},
    {"EXP", 1, 1, Rule::Double},       {"LOG", 1, 1, Rule::Double},
    {"ATN", 1, 1, Rule::Double},       {"SIN", 1, 1, Rule::Double},
    {"COS", 1, 1, Rule::Double},       {"TAN", 1, 1, Rule::Double},
    {"HEX", 1, 1, Rule::Text},         {"MONTHNAME", 1, 2, Rule::Text},
    {"WEEKDAYNAME", 1, 3, Rule::Text},
};

// Expects the name already in upper case. The pointer leads into the constant table, so it stays
// valid and is not to be freed; null means the name is not in the table, which function() still
// checks against the defined functions.
const FunctionInfo* findFunction(const QString& upper)
{
    for (const FunctionInfo& f : kFunctions)
        if (upper == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// A chain of one operator written flat, "(a OR b OR c)": SQLite reads that without nesting,
// where "((a OR b) OR c)" takes a level of its parser per term. A very long chain is cut
// into parenthesised runs of at most kRun terms, and runs of runs, so SQLite's own limit on
// the depth of an expression (1000) is not reached either.
QString flatChain(const QStringList& terms, const QString& op)
{
    constexpr qsizetype kRun = 100;
    const QString sep = QLatin1Char(' ') + op + QLatin1Char(' ');
    QStringList level = terms;
    // Each pass divides the number of terms by a hundred, rounded up, until one run is left. With
    // 250 terms the first pass makes runs of 100, 100 and 50, and the three are then joined.
    // Regrouping is harmless because AND and OR give the same result however their terms are
    // bracketed.
    while (level.size() > kRun) {
        QStringList runs;
        for (qsizetype i = 0; i < level.size(); i += kRun)
            runs << QLatin1Char('(') + level.mid(i, kRun).join(sep) + QLatin1Char(')');
        level = runs;
    }
    return QLatin1Char('(') + level.join(sep) + QLatin1Char(')');
}

// Runs before the arguments are emitted or indexed, so the code after it may read args up to
// minArgs without looking again. The error names the function as the node holds it, in upper case.
void checkArgs(const Node& n, int minArgs, int maxArgs)
{
    if (n.args.size() < minArgs || n.args.size() > maxArgs)
        throw korvio::RuntimeError(
            korvio::err::SyntaxErrorInQuery,
            QStringLiteral("Funktiolle '%1' on annettu väärä määrä argumentteja kyselylausekkeessa.")
                .arg(n.text));
}

} // namespace

// Reads the text between the # signs as a date, a time or both. The separator and the length of
// the first number decide the order of the parts, so #2/1/2024# is the first of February while
// #2.1.2024# is the second of January.
QString isoFromDateLiteral(const QString& text)
{
    // The back reference \2 demands the same separator twice, so 1.2/2024 does not match. Groups 1
    // to 4 are the date and 5 to 8 the time. Both halves are optional, which lets an empty text
    // match too; the test below therefore asks for at least one of them.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(5).isEmpty()))
        syntaxError(invalidDate(text));
    // The date that stands for "no date" in the classic engine: a literal holding just a time,
    // such as #14:30#, is stored on this day.
    QDate date(1899, 12, 30);
    if (!m.captured(1).isEmpty()) {
        const QString sep = m.captured(2);
        int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
        int y, mo, d;
        // Three or four digits in front can only be a year, whichever separator follows, so this
        // is tested before the separator is looked at.
        if (m.captured(1).size() >= 3) {            // yyyy-mm-dd
            y = a; mo = b; d = c;
        } else if (sep == QLatin1String("/")) {     // the classic m/d/yyyy
            mo = a; d = b; y = c;
            // The count of digits typed decides, not the value: 5 and 05 go through the two-digit
            // window and become 2005, while 0005 is kept as the year 5 and refused below.
            if (m.captured(4).size() <= 2)
                y = twoDigitYear(y);
        } else {                                    // Finnish d.m.yyyy
            d = a; mo = b; y = c;
            if (m.captured(4).size() <= 2)
                y = twoDigitYear(y);
        }
        date = QDate(y, mo, d);
        // QDate rejects days that do not exist, such as 30 February, but accepts the year 50. The
        // second test refuses years below 100, which can reach this point when written with
        // leading zeros, as in 0050.
        if (!date.isValid() || y < 100)
            syntaxError(invalidDate(text));
    }
    QTime time(0, 0);
    if (!m.captured(5).isEmpty()) {
        int h = m.captured(5).toInt();
        const QString ampm = m.captured(8).toUpper();
        // The twelve-hour clock: 3 PM becomes 15, 12 PM stays at noon, and 12 AM becomes 0. An
        // hour above 12 with PM is left as it is, so 15:00 PM reads as 15:00.
        if (ampm == QLatin1String("PM") && h < 12)
            h += 12;
        if (ampm == QLatin1String("AM") && h == 12)
            h = 0;
        // Seconds that were not typed are an empty capture, which toInt turns into 0. Values out
        // of range, such as hour 25 or minute 60, match the pattern and are caught by isValid.
        time = QTime(h, m.captured(6).toInt(), m.captured(7).toInt());
        if (!time.isValid())
            syntaxError(QStringLiteral("virheellinen kellonaika #%1# (muoto #tt:mm# tai #tt:mm:ss#)").arg(text));
    }
    return storedDateText(QDateTime(date, time));
}

// Each kind of node returns from its own case, so the empty result at the end is not reached for a
// listed kind. Compound results are mostly wrapped in parentheses, because the caller pastes them
// into larger expressions without knowing their precedence.
Emitted Translator::emitExpr(const NodeP& np, Scope& scope)
{
    const Node& n = *np;
    switch (n.kind) {
    case NodeKind::Null:
        return {QStringLiteral("NULL"), ColumnKind::Unknown};
    case NodeKind::Bool:
        return {n.text, ColumnKind::Boolean};
    case NodeKind::Number: {
        // The spelling decides the kind: 2 is Integer, while 2.0 and 2E3 are Double. A leading
        // point gets a zero in front, so .5 is written 0.5.
        const bool isDouble = n.text.contains(u'.') || n.text.contains(u'e') || n.text.contains(u'E');
        QString t = n.text;
        if (t.startsWith(u'.'))
            t.prepend(u'0');
        return {t, isDouble ? ColumnKind::Double : ColumnKind::Integer};
    }
    case NodeKind::String:
        return {sqlString(n.text), ColumnKind::Text};
    case NodeKind::Date:
        return {sqlString(isoFromDateLiteral(n.text)), ColumnKind::Date};
    case NodeKind::Param:
        return {QStringLiteral("?"), ColumnKind::Unknown};
    case NodeKind::Column:
        return column(n, scope);
    case NodeKind::Star:
        return {n.qualifier.isEmpty() ? QStringLiteral("*") : quoteName(n.qualifier) + QStringLiteral(".*"),
                ColumnKind::Unknown};
    case NodeKind::Unary: {
        const Emitted a = emitExpr(n.args[0], scope);
        if (n.text == QLatin1String("NOT"))
            return {QStringLiteral("(NOT %1)").arg(a.sql), ColumnKind::Boolean};
        // Negating a truth value gives an ordinary number, since minus True is 1, so the kind
        // changes from Boolean to Integer. Other kinds pass through unchanged.
        return {QStringLiteral("(-%1)").arg(a.sql), a.kind == ColumnKind::Boolean ? ColumnKind::Integer : a.kind};
    }
    case NodeKind::Binary:
        return binary(n, scope);
    case NodeKind::Func:
        return function(n, scope);
    case NodeKind::Between: {
        // The tested value comes first because its kind decides how the bounds are read: against a
        // date, a text bound is taken as a date.
        const Emitted x = emitExpr(n.args[0], scope);
        const Emitted lo = compareOperand(n.args[1], scope, x.kind);
        const Emitted hi = compareOperand(n.args[2], scope, x.kind);
        // Placed on the left operand, where SQLite takes the collation for both bounds. Without it
        // the range would follow the default order of the text's bytes.
        const QString collate = nordicText(x) ? QStringLiteral(" COLLATE NORDIC") : QString();
        // The texts are passed to one arg() call, which fills the places in a single pass. Chained
        // calls would also replace a %1 that happens to stand inside a literal of the emitted SQL.
        return {QStringLiteral("(%1%2 %3BETWEEN %4 AND %5)")
                    .arg(x.sql, collate, n.negated ? QStringLiteral("NOT ") : QString(), lo.sql, hi.sql),
                ColumnKind::Boolean};
    }
    case NodeKind::In: {
        const Emitted x = emitExpr(n.args[0], scope);
        QString list;
        bool plainKeys = false;
        if (n.sub) {
            QVector<bool> keys;
            // The current scope goes along as the parent, so the subquery can refer to columns of
            // this query. The kinds of its columns are not asked for, and the items of a subquery
            // are not converted to dates the way listed texts are.
            list = select(*n.sub, &scope, nullptr, nullptr, &keys);
            // The flag is trusted for a subquery of exactly one column. With a written list it
            // stays false, and a text is compared by NORDIC.
            plainKeys = keys.size() == 1 && keys.front();
        } else {
            QStringList items;
            // Starts at 1, since the first argument is the tested value itself.
            for (int i = 1; i < n.args.size(); ++i)
                items << compareOperand(n.args[i], scope, x.kind).sql;
            list = items.join(QStringLiteral(", "));
        }
        // A text among the keys of a key list that NOCASE compares as the Finnish order does:
        // NOCASE, so that the text's key index finds them.
        const QString collate = !nordicText(x) ? QString()
                                : plainKeys     ? QStringLiteral(" COLLATE NOCASE")
                                                : QStringLiteral(" COLLATE NORDIC");
        return {QStringLiteral("(%1%2 %3IN (%4))").arg(x.sql, collate, n.negated ? QStringLiteral("NOT ") : QString(), list),
                ColumnKind::Boolean};
    }
    case NodeKind::IsNull: {
        const Emitted x = emitExpr(n.args[0], scope);
        return {QStringLiteral("(%1 IS %2NULL)").arg(x.sql, n.negated ? QStringLiteral("NOT ") : QString()),
                ColumnKind::Boolean};
    }
    case NodeKind::Like: {
        Emitted x = emitExpr(n.args[0], scope);
        // A date is turned into its display text first, so that the pattern is matched against
        // that and not against the stored form.
        if (x.kind == ColumnKind::Date)
            x.sql = QStringLiteral("kv_datetext(%1)").arg(x.sql);
        const Emitted p = emitExpr(n.args[1], scope);
        const QString call = QStringLiteral("kv_like(%1, %2)").arg(x.sql, p.sql);
        return {n.negated ? QStringLiteral("(NOT %1)").arg(call) : call, ColumnKind::Boolean};
    }
    case NodeKind::Subquery: {
        QVector<ColumnKind> kinds;
        const QString sub = select(*n.sub, &scope, nullptr, &kinds);
        // A subquery used as a value takes the kind of its first column, so that an enclosing
        // comparison or sum treats it as it would a plain column of that kind.
        return {QStringLiteral("(%1)").arg(sub), kinds.isEmpty() ? ColumnKind::Unknown : kinds.first()};
    }
    case NodeKind::Exists:
        return {QStringLiteral("EXISTS (%1)").arg(select(*n.sub, &scope, nullptr, nullptr)), ColumnKind::Boolean};
    }
    return {};
}

// Resolves a name in a fixed order: inline aliases where the scope allows them, sources from the
// innermost query outwards, select-list aliases, then the words for True and False. A name still
// unmatched is refused if the fields of the sources are known, and otherwise written out as typed.
Emitted Translator::column(const Node& n, Scope& scope)
{
    const QString key = fold(n.name);
    // Here the alias is replaced by the expression it stands for, and it wins over a field of the
    // same name. The result is no longer marked as a plain column, so comparisons do not treat it
    // as one. The parentheses keep its operators together in the new place.
    if (n.qualifier.isEmpty() && scope.inlineAliases) {
        auto it = scope.aliases.constFind(key);
        if (it != scope.aliases.constEnd()) {
            Emitted e = *it;
            e.sql = QStringLiteral("(%1)").arg(e.sql);
            e.column = false;
            return e;
        }
    }
    const QString qkey = fold(n.qualifier);
    for (const Scope* s = &scope; s; s = s->parent) {
        for (const SourceInfo& src : s->sources) {
            // A qualifier may be the alias or the table's own name. For a table Orders with the
            // alias o, Orders.Id is accepted as well and is written "o"."Id", since SQLite knows
            // the table by its alias.
            if (!n.qualifier.isEmpty() && fold(src.ref) != qkey && fold(src.table) != qkey)
                continue;
            int idx = -1;
            for (int i = 0; i < src.columns.size(); ++i) {
                if (fold(src.columns[i]) == key) {
                    idx = i;
                    break;
                }
            }
            // A source without the field is passed over, with one exception: when the qualifier
            // names it and its fields could not be read, the field is taken on trust with kind
            // Unknown. An unqualified name gets no such credit, because any source might own it.
            if (idx < 0 && (n.qualifier.isEmpty() || src.known))
                continue;
            Emitted e;
            e.column = true;
            e.columnName = idx >= 0 ? src.columns[idx] : n.name;
            e.qualifier = src.ref;
            e.kind = idx >= 0 ? src.kinds[idx] : ColumnKind::Unknown;
            // The list of flags may be shorter than the list of columns, or empty where nothing is
            // known, so the index is checked against it separately.
            e.plainKey = idx >= 0 && idx < src.plainKeys.size() && src.plainKeys[idx];
            // A column of an outer query is qualified so it cannot be taken for an inner one.
            const bool qualify = !n.qualifier.isEmpty() || s != &scope;
            e.sql = qualify ? quoteName(src.ref) + QLatin1Char('.') + quoteName(e.columnName) : quoteName(e.columnName);
            return e;
        }
    }
    // Not a column of any source: a select-list alias (ORDER BY Summa) or left for SQLite to judge.
    if (n.qualifier.isEmpty()) {
        // Comes after the sources, so a real field wins over an alias of the same name. The alias
        // is written by name, not expanded as it is for inline aliases above.
        for (const Scope* s = &scope; s; s = s->parent) {
            auto it = s->aliases.constFind(key);
            if (it != s->aliases.constEnd()) {
                Emitted e;
                e.sql = quoteName(it->columnName);
                e.kind = it->kind;
                e.column = true;
                e.columnName = it->columnName;
                return e;
            }
        }
    }
    if (n.qualifier.isEmpty()) {
        // The classic engine's spellings of True and False.
        if (key == QLatin1String("yes") || key == QLatin1String("on"))
            return {QStringLiteral("-1"), ColumnKind::Boolean};
        if (key == QLatin1String("no") || key == QLatin1String("off"))
            return {QStringLiteral("0"), ColumnKind::Boolean};
    }
    // Only judged when every source's fields are known.
    bool anySource = false, allKnown = true;
    // The enclosing queries count too: a name inside a subquery may belong to an outer source
    // whose fields could not be read, and then it must not be refused.
    for (const Scope* s = &scope; s; s = s->parent) {
        for (const SourceInfo& src : s->sources) {
            anySource = true;
            allKnown = allKnown && src.known;
        }
    }
    if (anySource && allKnown) {
        const QString shown = n.qualifier.isEmpty() ? n.name : n.qualifier + QLatin1Char('.') + n.name;
        // The scope sets which error applies. A criterion reports an unrecognized name, while
        // other uses report a parameter without a value, as the classic engine does.
        if (scope.unknownNameError == korvio::err::UnrecognizedName)
            throw korvio::RuntimeError(korvio::err::UnrecognizedName,
                                       QStringLiteral("Tietokanta ei tunnista nimeä '%1' kentän nimeksi tai "
                                                      "lausekkeeksi.")
                                           .arg(shown));
        throw korvio::RuntimeError(korvio::err::TooFewParameters, unknownNameMessage(shown));
    }
    Emitted e;
    e.column = true;
    e.columnName = n.name;
    e.qualifier = n.qualifier;
    e.sql = n.qualifier.isEmpty() ? quoteName(n.name) : quoteName(n.qualifier) + QLatin1Char('.') + quoteName(n.name);
    return e;
}

// Emits one side of a comparison, given the kind of the other. Conversion applies to a text
// literal alone; a column or a computed text set against a date goes through emitExpr unchanged.
Emitted Translator::compareOperand(const NodeP& n, Scope& scope, ColumnKind otherKind)
{
    // A text compared with a date is read as a date, as the classic engine did.
    if (otherKind == ColumnKind::Date && n->kind == NodeKind::String)
        return {QStringLiteral("kv_textasdate(%1)").arg(sqlString(n->text)), ColumnKind::Date};
    return emitExpr(n, scope);
}

Emitted Translator::binary(const Node& n, Scope& scope)
{
    const QString& op = n.text;
    if (op == QLatin1String("&")) {
        // Flatten a & b & c into one call; Null is the empty text, numbers and dates are
        // written as CStr writes them.
        QVector<NodeP> parts;
        // The parser builds a & b & c as nested pairs, and this walk gathers the leaves from left
        // to right. The result is one call kv_cat(a, b, c) in place of a call inside a call.
        std::function<void(const NodeP&)> collect = [&](const NodeP& p) {
            if (p->kind == NodeKind::Binary && p->text == QLatin1String("&")) {
                collect(p->args[0]);
                collect(p->args[1]);
            } else {
                parts.append(p);
            }
        };
        collect(n.args[0]);
        collect(n.args[1]);
        QStringList sqls;
        for (const NodeP& p : parts) {
            const Emitted e = emitExpr(p, scope);
            sqls << (e.kind == ColumnKind::Date ? QStringLiteral("kv_datetext(%1)").arg(e.sql) : e.sql);
        }
        return {QStringLiteral("kv_cat(%1)").arg(sqls.join(QStringLiteral(", "))), ColumnKind::Text};
    }
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">=")) {
        Emitted a = emitExpr(n.args[0], scope);
        const Emitted b = compareOperand(n.args[1], scope, a.kind);
        // The left side was emitted before the right side's kind was known. When it is a text
        // literal and the right side proves to be a date, it is emitted again as a date, so
        // '1.2.2024' = Due works like Due = '1.2.2024'.
        if (b.kind == ColumnKind::Date && n.args[0]->kind == NodeKind::String)
            a = compareOperand(n.args[0], scope, b.kind);
        // Texts compare like the classic engine, without regard to case. A column against
        // a number or a date needs no collation (and keeps its index).
        auto other = [](const Emitted& x) {
            return x.kind == ColumnKind::Text || x.kind == ColumnKind::Unknown;
        };
        // NORDIC applies when both sides are text, or when a text column meets a text or a value
        // of unknown kind, such as a parameter. With Name = 5 the other side is Integer and no
        // collation is written.
        const bool nordic = (a.kind == ColumnKind::Text && b.kind == ColumnKind::Text)
                            || (a.column && nordicText(a) && other(b)) || (b.column && nordicText(b) && other(a));
        // Equality alone may switch to NOCASE: the two collations agree on which of these texts
        // are equal, not on how they are ordered. The remaining operators keep NORDIC.
        if (nordic && op == QLatin1String("=") && (a.plainKey || b.plainKey)) {
            // A text against a key of a key list that NOCASE compares as the Finnish order
            // does: NOCASE, the same test, so that a join on the list seeks in the text
            // column's key index.
            return {QStringLiteral("(%1 = %2 COLLATE NOCASE)").arg(a.sql, b.sql), ColumnKind::Boolean};
        }
        if (nordic && op == QLatin1String("=")) {
            // A text column against a plain ASCII text: NOCASE is the same test there, and
            // an index of the column with NOCASE serves it (a keyed lookup stays a seek).
            const NodeP& lit = n.args[1]->kind == NodeKind::String ? n.args[1] : n.args[0];
            const Emitted& col = n.args[1]->kind == NodeKind::String ? a : b;
            if (lit->kind == NodeKind::String && col.column && col.kind == ColumnKind::Text && isPlainAscii(lit->text))
                return {QStringLiteral("(%1 = %2 COLLATE NOCASE)").arg(col.sql, sqlString(lit->text)), ColumnKind::Boolean};
        }
        return {QStringLiteral("(%1%2 %3 %4)").arg(a.sql, nordic ? QStringLiteral(" COLLATE NORDIC") : QString(), op, b.sql),
                ColumnKind::Boolean};
    }
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        QStringList terms;
        terms.reserve(n.args.size());
        for (const NodeP& t : n.args)
            terms << emitExpr(t, scope).sql;
        return {flatChain(terms, op), ColumnKind::Boolean};
    }
    const Emitted a = emitExpr(n.args[0], scope);
    const Emitted b = emitExpr(n.args[1], scope);
    // Comparing each side with 0 first reduces it to 0 or 1. True may arrive as -1 from a field or
    // as 1 from an SQLite comparison, and the two would otherwise count as different. EQV below
    // needs the same step.
    if (op == QLatin1String("XOR"))
        return {QStringLiteral("((%1 <> 0) <> (%2 <> 0))").arg(a.sql, b.sql), ColumnKind::Boolean};
    if (op == QLatin1String("EQV"))
        return {QStringLiteral("((%1 <> 0) = (%2 <> 0))").arg(a.sql, b.sql), ColumnKind::Boolean};
    if (op == QLatin1String("IMP"))
        return {QStringLiteral("((NOT %1) OR %2)").arg(a.sql, b.sql), ColumnKind::Boolean};
    if (op == QLatin1String("+")) {
        // The order of these tests matters: plain addition is used when both kinds are known to be
        // numeric, then a date with a number. What is left goes to kv_plus, which decides by the
        // values themselves.
        if (isNumeric(a.kind) && isNumeric(b.kind))
            return {QStringLiteral("(%1 + %2)").arg(a.sql, b.sql), numericResult(a.kind, b.kind)};
        if (a.kind == ColumnKind::Date && isNumeric(b.kind))
            return {QStringLiteral("kv_dateplus(%1, %2)").arg(a.sql, b.sql), ColumnKind::Date};
        if (b.kind == ColumnKind::Date && isNumeric(a.kind))
            return {QStringLiteral("kv_dateplus(%1, %2)").arg(b.sql, a.sql), ColumnKind::Date};
        // Texts join, numbers add; decided per value when the kinds are not known here.
        const ColumnKind k = (a.kind == ColumnKind::Text && b.kind == ColumnKind::Text) ? ColumnKind::Text
                                                                                         : numericResult(a.kind, b.kind);
        return {QStringLiteral("kv_plus(%1, %2)").arg(a.sql, b.sql), k};
    }
    if (op == QLatin1String("-")) {
        if (a.kind == ColumnKind::Date && b.kind == ColumnKind::Date)
            return {QStringLiteral("kv_datediffdays(%1, %2)").arg(a.sql, b.sql), ColumnKind::Double};
        // The brackets after the minus sign cover the whole operand and keep it apart from a
        // negative one: without them -1 would give "--", which starts a comment in SQL.
        if (a.kind == ColumnKind::Date)
            return {QStringLiteral("kv_dateplus(%1, -(%2))").arg(a.sql, b.sql), ColumnKind::Date};
        return {QStringLiteral("(%1 - %2)").arg(a.sql, b.sql), numericResult(a.kind, b.kind)};
    }
    if (op == QLatin1String("*"))
        return {QStringLiteral("(%1 * %2)").arg(a.sql, b.sql), numericResult(a.kind, b.kind)};
    // SQLite divides two integers to an integer, so 1 / 2 would be 0. Casting one side to REAL
    // gives 0.5, and the backslash operator below is the one for whole numbers.
    if (op == QLatin1String("/"))
        return {QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(a.sql, b.sql), ColumnKind::Double};
    if (op == QLatin1String("\\"))
        return {QStringLiteral("kv_intdiv(%1, %2)").arg(a.sql, b.sql), ColumnKind::Integer};
    if (op == QLatin1String("MOD"))
        return {QStringLiteral("kv_mod(%1, %2)").arg(a.sql, b.sql), ColumnKind::Integer};
    if (op == QLatin1String("^"))
        return {QStringLiteral("kv_pow(%1, %2)").arg(a.sql, b.sql), ColumnKind::Double};
    syntaxError(QStringLiteral("tuntematon operaattori %1").arg(op));
}

// Functions that need their own SQL are handled first by name: conditionals, null tests and
// aggregates. The rest go through the table, and a name found in neither place may still be a
// defined function, called by its lower-case name with a result of Unknown kind.
Emitted Translator::function(const Node& n, Scope& scope)
{
    const QString& f = n.text;
    auto args = [&](int from = 0) {
        QVector<Emitted> out;
        for (int i = from; i < n.args.size(); ++i)
            out.append(emitExpr(n.args[i], scope));
        return out;
    };
    auto joinSql = [](const QVector<Emitted>& es) {
        QStringList s;
        for (const Emitted& e : es)
            s << e.sql;
        return s.join(QStringLiteral(", "));
    };

    if (f == QLatin1String("IIF")) {
        checkArgs(n, 3, 3);
        const QVector<Emitted> a = args();
        // Only the branch chosen is evaluated, which a function could not promise.
        return {QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0].sql, a[1].sql, a[2].sql),
                mergeKinds(a[1].kind, a[2].kind)};
    }
    if (f == QLatin1String("SWITCH")) {
        // The arguments are pairs of condition and value. An empty or odd count can never equal 2,
        // so this call is sure to throw, and a[1] below exists.
        if (n.args.isEmpty() || n.args.size() % 2 != 0)
            checkArgs(n, 2, 2);
        const QVector<Emitted> a = args();
        QString sql = QStringLiteral("(CASE");
        ColumnKind k = a[1].kind;
        for (int i = 0; i + 1 < a.size(); i += 2) {
            sql += QStringLiteral(" WHEN %1 THEN %2").arg(a[i].sql, a[i + 1].sql);
            k = mergeKinds(k, a[i + 1].kind);
        }
        // There is no ELSE, so the result is Null when no condition holds. CHOOSE ends the same
        // way for an index outside its list.
        return {sql + QStringLiteral(" END)"), k};
    }
    if (f == QLatin1String("CHOOSE")) {
        checkArgs(n, 2, 1000);
        const QVector<Emitted> a = args();
        // The cast drops decimals, so an index of 2.7 picks the second value. Numbering starts at
        // 1, which matches the position in the argument list because the index itself is argument
        // 0.
        QString sql = QStringLiteral("(CASE CAST(%1 AS INTEGER)").arg(a[0].sql);
        ColumnKind k = a[1].kind;
        for (int i = 1; i < a.size(); ++i) {
            sql += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(a[i].sql);
            k = mergeKinds(k, a[i].kind);
        }
        return {sql + QStringLiteral(" END)"), k};
    }
    if (f == QLatin1String("NZ")) {
        checkArgs(n, 1, 2);
        const QVector<Emitted> a = args();
        if (a.size() == 2)
            return {QStringLiteral("COALESCE(%1, %2)").arg(a[0].sql, a[1].sql), mergeKinds(a[0].kind, a[1].kind)};
        // Without a replacement value, Null becomes 0 for a numeric kind and the empty text for
        // the others, Unknown included.
        const bool numeric = isNumeric(a[0].kind);
        return {QStringLiteral("COALESCE(%1, %2)").arg(a[0].sql, numeric ? QStringLiteral("0") : QStringLiteral("''")),
                a[0].kind};
    }
    if (f == QLatin1String("ISNULL")) {
        checkArgs(n, 1, 1);
        // The classic True is -1.
        return {QStringLiteral("(-(%1 IS NULL))").arg(emitExpr(n.args[0], scope).sql), ColumnKind::Boolean};
    }
    if (f == QLatin1String("ISEMPTY")) {
        checkArgs(n, 1, 1);
        return {QStringLiteral("(-(%1 IS NULL))").arg(emitExpr(n.args[0], scope).sql), ColumnKind::Boolean};
    }
    if (f == QLatin1String("COUNT")) {
        checkArgs(n, 1, 1);
        // The star is written here directly and does not pass through emitExpr. COUNT(*) counts
        // rows, while COUNT of an expression skips those where it is Null.
        if (n.args[0]->kind == NodeKind::Star)
            return {QStringLiteral("COUNT(*)"), ColumnKind::Integer};
        return {QStringLiteral("COUNT(%1)").arg(emitExpr(n.args[0], scope).sql), ColumnKind::Integer};
    }
    if (f == QLatin1String("SUM") || f == QLatin1String("AVG") || f == QLatin1String("MIN") || f == QLatin1String("MAX")) {
        checkArgs(n, 1, 1);
        const Emitted a = emitExpr(n.args[0], scope);
        ColumnKind k = a.kind;
        if (f == QLatin1String("AVG"))
            k = ColumnKind::Double;
        else if (f == QLatin1String("SUM"))
            k = a.kind == ColumnKind::Integer || a.kind == ColumnKind::Boolean ? ColumnKind::Integer
                : a.kind == ColumnKind::Unknown ? ColumnKind::Unknown : ColumnKind::Double;
        // The smallest and largest text in the Finnish order.
        const bool nordic = (f == QLatin1String("MIN") || f == QLatin1String("MAX")) && nordicText(a);
        return {QStringLiteral("%1(%2%3)").arg(f, a.sql, nordic ? QStringLiteral(" COLLATE NORDIC") : QString()), k};
    }
    if (f == QLatin1String("FIRST") || f == QLatin1String("LAST")) {
        checkArgs(n, 1, 1);
        const Emitted a = emitExpr(n.args[0], scope);
        return {QStringLiteral("kv_%1(%2)").arg(f.toLower(), a.sql), a.kind};
    }
    if (f == QLatin1String("STDEV") || f == QLatin1String("STDEVP") || f == QLatin1String("VAR")
        || f == QLatin1String("VARP")) {
        checkArgs(n, 1, 1);
        return {QStringLiteral("kv_%1(%2)").arg(f.toLower(), emitExpr(n.args[0], scope).sql), ColumnKind::Double};
    }

    const FunctionInfo* info = findFunction(f);
    // The table is consulted first, so a defined function with the same name as a built-in one
    // does not replace it.
    if (!info && isDefinedFunction(f))
        return {QStringLiteral("%1(%2)").arg(f.toLower(), joinSql(args())), ColumnKind::Unknown};
    if (!info)
        throw korvio::RuntimeError(korvio::err::UndefinedFunction,
                                   QStringLiteral("Tuntematon funktio '%1' lausekkeessa.").arg(f));
    checkArgs(n, info->minArgs, info->maxArgs);
    const QVector<Emitted> a = args();
    ColumnKind k = ColumnKind::Unknown;
    switch (info->rule) {
    case Rule::Text: k = ColumnKind::Text; break;
    case Rule::Integer: k = ColumnKind::Integer; break;
    case Rule::Double: k = ColumnKind::Double; break;
    case Rule::Date: k = ColumnKind::Date; break;
    case Rule::Boolean: k = ColumnKind::Boolean; break;
    case Rule::Same:
        // INT, FIX and ABS keep whole numbers whole. A Boolean argument counts as Integer, as
        // Abs(True) is 1, a number and no longer a truth value.
        k = a[0].kind == ColumnKind::Integer || a[0].kind == ColumnKind::Boolean ? ColumnKind::Integer
            : a[0].kind == ColumnKind::Unknown ? ColumnKind::Unknown : ColumnKind::Double;
        break;
    case Rule::Round:
        // Integer is promised only for an Integer argument without a number of decimals.
        // Round(2.5) is therefore of kind Double although its value is whole.
        k = a.size() == 1 && a[0].kind == ColumnKind::Integer ? ColumnKind::Integer : ColumnKind::Double;
        break;
    }
    return {QStringLiteral("kv_%1(%2)").arg(f.toLower(), joinSql(a)), k};
}

} // namespace db::sql::detail

namespace db::sql {

// Builds just the wording; the caller picks the error number and throws. The name is shown as
// given, so a qualifier must already be part of it, as in column().
QString unknownNameMessage(const QString& name)
{
    return QStringLiteral("Nimeä %1 ei löydy kyselyn taulujen kentistä. Tarkista nimen kirjoitusasu: "
                          "tietokanta pitää tuntematonta nimeä parametrina, jolle ei ole annettu arvoa "
                          "(liian vähän parametreja).")
        .arg(name);
}

} // namespace db::sql
