// Tokenizer of the classic SQL dialect.
#include "platform/db/SqlTokenizer.h"

#include "platform/runtime/RuntimeError.h"

namespace db::sql {

bool Token::isWord(const char* upper) const
{
    // The type is compared as well as the text, so the bracketed name [Order] does not match
    // "ORDER" although the letters agree.
    return type == TokenType::Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* s) const
{
    return type == TokenType::Symbol && text == QLatin1String(s);
}

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Digits and $ may continue a name but not begin one, so 2A gives the number 2 and then the word
// A.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// `what` is a UTF-8 literal with Finnish letters in it, never a Latin-1 one.
[[noreturn]] void syntaxError(const QString& sql, int pos, const char* what)
{
    // The excerpt holds at most 40 characters from pos. Both values go into one arg() call, which
    // fills the places in a single pass, so a %1 inside the quoted SQL is left as it stands.
    throw korvio::RuntimeError(korvio::err::SyntaxErrorInQuery,
                               QStringLiteral("Syntaksivirhe (%1) kyselylausekkeessa '%2'.")
                                   .arg(QString::fromUtf8(what), sql.mid(pos, 40)));
}

} // namespace

QVector<Token> tokenize(const QString& sql)
{
    QVector<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'\'' || c == u'"') {
            // Texts: the closing quote doubled inside stands for itself.
            QString value;
            int j = i + 1;
            bool closed = false;
            // A text ends at the kind of quote that opened it: 'a"b' gives a"b, and 'a''b' gives
            // a'b.
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += sql[j++];
            }
            if (!closed) syntaxError(sql, i, "operaattori puuttuu tai teksti jää auki");
            t.type = TokenType::String;
            t.text = value;
            i = j + 1;
        } else if (c == u'[') {
            // The first ] ends the name; there is no doubling here as there is for quotes.
            const int j = sql.indexOf(u']', i + 1);
            if (j < 0) syntaxError(sql, i, "nimi jää auki");
            t.type = TokenType::Bracketed;
            t.text = sql.mid(i + 1, j - i - 1);
            i = j + 1;
        } else if (c == u'#') {
            const int j = sql.indexOf(u'#', i + 1);
            if (j < 0) syntaxError(sql, i, "päivämäärä jää auki");
            t.type = TokenType::Date;
            t.text = sql.mid(i + 1, j - i - 1).trimmed();
            // A leading dot begins a number unless a name or ) stands before it. In "= .5" it is
            // the number .5, but in "T.5" the dot stays a symbol between T and 5.
            i = j + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit()
                                   && (out.isEmpty() || !(out.last().isName() || out.last().isSymbol(")"))))) {
            int j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                // The exponent is taken when a digit follows it. 1E+3 is one number, while 2e
                // gives the number 2 and the word e, because j has not moved past the e.
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            t.type = TokenType::Number;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (isNameStart(c)) {
            int j = i + 1;
            while (j < n && isNamePart(sql[j]))
                ++j;
            t.type = TokenType::Word;
            t.text = sql.mid(i, j - i);
            i = j;
        } else if (c == u'?') {
            t.type = TokenType::Parameter;
            t.text = QStringLiteral("?");
            ++i;
        } else {
            t.type = TokenType::Symbol;
            const QString two = sql.mid(i, 2);
            // Pairs are tried before single characters, or <= would come out as < and =.
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                || two == QLatin1String("!=")) {
                // Both spellings of "not equal" leave as <>, so a reader of the tokens has one to
                // handle.
                t.text = two == QLatin1String("!=") ? QStringLiteral("<>") : two;
                i += 2;
            } else if (QStringLiteral("(),.!;+-*/\\&=<>^").contains(c)) {
                t.text = QString(c);
                ++i;
            } else {
                syntaxError(sql, i, "virheellinen merkki");
            }
        }
        out.append(t);
    }
    // The list closes with an End token at the length of the text, so even an empty statement
    // gives one token.
    Token end;
    end.type = TokenType::End;
    end.pos = n;
    out.append(end);
    return out;
}

} // namespace db::sql
