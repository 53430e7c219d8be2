/*
 * Each function checks its arguments first, raises error 5 for the ones it refuses, and then works
 * on QString with the caller's 1-based position lowered by one; found positions are raised by one
 * on the way out, so Qt's -1 becomes 0. InStr, InStrRev, Replace and Split share one scheme for
 * the Text mode: both strings are folded, the search runs on the copies, and anything returned is
 * cut from the original at the same indexes. StrComp instead hands Text mode to compareText, which
 * ranks letters by alphabet. Nothing is kept between calls.
 */
#include "platform/runtime/Strings.h"

#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace rt {

namespace {

using korvio::raise;
namespace err = korvio::err;

bool isText(Compare c) {
    return c != Compare::Binary;
}

// Text-mode searches run on an upper-case copy; folding keeps every position in place.
QString folded(const QString& s) {
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = foldCase(s[i]);
    return out;
}

// Case-sensitive in both modes: for Text mode the caller must pass haystack and needle both
// folded, since folding only one would lose matches.
qsizetype findFrom(const QString& haystack, const QString& needle, qsizetype from) {
    return haystack.indexOf(needle, from, Qt::CaseSensitive);
}

QString mapChars(const QString& s, bool upper) {
    QString out(s.size(), Qt::Uninitialized);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, s[i + 1]);
            const char32_t m = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
            // A pair is mapped as one code point, because half a pair has no case. If the result
            // would need only one unit, the original pair stays, so the length holds.
            if (QChar::requiresSurrogates(m)) {
                out[i] = QChar(QChar::highSurrogate(m));
                out[i + 1] = QChar(QChar::lowSurrogate(m));
            } else {
                out[i] = s[i];
                out[i + 1] = s[i + 1];
            }
            ++i;
            continue;
        }
        out[i] = upper ? c.toUpper() : c.toLower();
    }
    return out;
}

} // namespace

int Len(const QString& s) {
    return int(s.size());
}

QString Left(const QString& s, int length) {
    // Needed because QString::left returns the whole string for a negative length.
    if (length < 0) raise(err::InvalidProcedureCall);
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) raise(err::InvalidProcedureCall);
    return s.right(length);
}

QString Mid(const QString& s, int start) {
    if (start < 1) raise(err::InvalidProcedureCall);
    if (start > s.size()) return QString();
    return s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1 || length < 0) raise(err::InvalidProcedureCall);
    if (start > s.size()) return QString();
    return s.mid(start - 1, length);
}

int InStr(const QString& s, const QString& find, Compare compare) {
    return InStr(1, s, find, compare);
}

int InStr(int start, const QString& s, const QString& find, Compare compare) {
    if (start < 1) raise(err::InvalidProcedureCall);
    if (s.isEmpty() || start > s.size() + 1) return 0;
    if (find.isEmpty()) return start;
    // The result counts from the beginning of s, not from start: InStr(3, "abcabc", "b") searches
    // from index 2, finds index 4 and gives 5.
    const qsizetype pos =
        isText(compare) ? findFrom(folded(s), folded(find), start - 1) : findFrom(s, find, start - 1);
    return pos < 0 ? 0 : int(pos) + 1;
}

int InStrRev(const QString& s, const QString& find, int start, Compare compare) {
    if (start == 0 || start < -1) raise(err::InvalidProcedureCall);
    if (s.isEmpty()) return 0;
    if (start == -1) start = int(s.size());
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    // The match must end at or before start.
    const qsizetype from = qsizetype(start) - find.size();
    // A find longer than start cannot fit. Without this return, lastIndexOf would take the
    // negative index as counted back from the end.
    if (from < 0) return 0;
    // InStrRev("abcabc", "bc", 5) has from = 3, so the match at index 4 is passed over and the one
    // at index 1 gives 2.
    const qsizetype pos = isText(compare) ? folded(s).lastIndexOf(folded(find), from)
                                          : s.lastIndexOf(find, from, Qt::CaseSensitive);
    return pos < 0 ? 0 : int(pos) + 1;
}

QString Trim(const QString& s) {
    return LTrim(RTrim(s));
}

QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString UCase(const QString& s) {
    return mapChars(s, true);
}
QString LCase(const QString& s) {
    return mapChars(s, false);
}

QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start,
                int count, Compare compare) {
    if (start < 1 || count < -1) raise(err::InvalidProcedureCall);
    if (start > expression.size()) return QString();
    const QString source = expression.mid(start - 1);
    if (find.isEmpty() || count == 0) return source;
    const QString hay = isText(compare) ? folded(source) : source;
    const QString needle = isText(compare) ? folded(find) : find;
    QString out;
    out.reserve(source.size());
    qsizetype from = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype pos = findFrom(hay, needle, from);
        if (pos < 0) break;
        out.append(QStringView(source).mid(from, pos - from));
        out.append(replaceWith);
        // The search goes on in the source after the match and never looks at inserted text, so
        // replacing "a" with "aa" ends. Replace("abcabc", "b", "x", 3) works on "cabc" and gives
        // "caxc".
        from = pos + needle.size();
        ++done;
    }
    out.append(QStringView(source).mid(from));
    return out;
}

int StrComp(const QString& a, const QString& b, Compare compare) {
    if (isText(compare)) return compareText(a, b);
    // Only the sign of Qt's result is used. Binary puts "a" (97) after "B" (66), where Text puts
    // it before.
    const int c = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString StrReverse(const QString& s) {
    QString out = s;
    std::reverse(out.begin(), out.end());
    // Keep surrogate pairs in their order.
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        // Reversing units turns each high-low pair into low-high; the swap restores it, and the
        // extra step keeps the restored pair from being examined again.
        if (out[i].isLowSurrogate() && out[i + 1].isHighSurrogate()) {
            std::swap(out[i], out[i + 1]);
            ++i;
        }
    }
    return out;
}

QString Space(int n) {
    if (n < 0) raise(err::InvalidProcedureCall);
    return QString(n, u' ');
}

QString String(int n, QChar c) {
    if (n < 0) raise(err::InvalidProcedureCall);
    return QString(n, c);
}

QString String(int n, const QString& s) {
    if (s.isEmpty()) raise(err::InvalidProcedureCall);
    return String(n, s[0]);
}

QString String(int n, int charCode) {
    // A negative code would leave a negative remainder below; larger codes wrap, so 321 gives 65,
    // "A".
    if (charCode < 0) raise(err::InvalidProcedureCall);
    return String(n, windows1252Char(static_cast<unsigned char>(charCode % 256)));
}

QStringList Split(const QString& expression, const QString& delimiter, int limit, Compare compare) {
    if (limit < -1) raise(err::InvalidProcedureCall);
    QStringList parts;
    if (expression.isEmpty() || limit == 0) return parts;
    if (delimiter.isEmpty()) {
        parts.append(expression);
        return parts;
    }
    const QString hay = isText(compare) ? folded(expression) : expression;
    const QString needle = isText(compare) ? folded(delimiter) : delimiter;
    qsizetype from = 0;
    // One part is held back for the remainder: "a,b,c" with limit 2 cuts once and gives "a" and
    // "b,c", while limit 1 cuts nothing.
    while (limit == -1 || parts.size() < limit - 1) {
        const qsizetype pos = findFrom(hay, needle, from);
        if (pos < 0) break;
        parts.append(expression.mid(from, pos - from));
        from = pos + needle.size();
    }
    // Runs even when nothing is left, so "a,b," ends with an empty third part.
    parts.append(expression.mid(from));
    return parts;
}

QString Join(const QStringList& list, const QString& delimiter) {
    return list.join(delimiter);
}

int Asc(const QString& s) {
    if (s.isEmpty()) raise(err::InvalidProcedureCall);
    const int b = windows1252Byte(s[0]);
    return b < 0 ? int('?') : b;
}

QString Chr(int code) {
    // The upper bound matters because the cast below would turn 256 into 0.
    if (code < 0 || code > 255) raise(err::InvalidProcedureCall);
    return QString(windows1252Char(static_cast<unsigned char>(code)));
}

int AscW(const QString& s) {
    if (s.isEmpty()) raise(err::InvalidProcedureCall);
    // For a character outside the 16-bit range this is its high surrogate alone.
    return s[0].unicode();
}

QString ChrW(int code) {
    if (code < -32768 || code > 65535) raise(err::InvalidProcedureCall);
    // -1 becomes 65535 and -32768 becomes 32768, so both halves of the range reach one code unit.
    if (code < 0) code += 65536;
    return QString(QChar(char16_t(code)));
}

} // namespace rt
