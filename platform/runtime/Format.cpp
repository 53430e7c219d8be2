#include "platform/runtime/Format.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/DecimalDigits.h"
#include "platform/runtime/Locale.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <optional>

namespace rt {

using detail::DecimalDigits;

namespace {

// The thousands separator of the fixed locale. The classic Finnish setting was a blank; a plain
// blank keeps texts readable back by the tolerant number readers, which drop blanks.
constexpr QChar kThousands = u' ';

bool isFormatBlank(QChar c) {
    return c == u' ' || c == QChar(0x00A0);
}

// ---- Splitting and scanning patterns -------------------------------------------------------

// Splits a pattern at ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (quoted) {
            cur += c;
            if (c == u'"') quoted = false;
        } else if (c == u'"') {
            quoted = true;
            cur += c;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

struct PatternKinds {
    bool digits = false;   // 0 or #
    bool text = false;     // @ or &
    bool textCase = false; // < > !
    bool date = false;     // date and time letters
};

PatternKinds scanSection(const QString& s) {
    PatternKinds k;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'"') {
            i = s.indexOf(u'"', i + 1);
            if (i < 0) break;
            continue;
        }
        if (c == u'\\') {
            ++i;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'0':
        case u'#':
            k.digits = true;
            break;
        case u'@':
        case u'&':
            k.text = true;
            break;
        case u'<':
        case u'>':
        case u'!':
            k.textCase = true;
            break;
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u'n':
        case u's':
        case u'w':
        case u'q':
        case u'c':
            k.date = true;
            break;
        case u'a':
            if (s.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0 ||
                s.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0 ||
                s.mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0)
                k.date = true;
            break;
        case u't':
            if (s.mid(i, 5).compare(u"ttttt", Qt::CaseInsensitive) == 0) k.date = true;
            break;
        default:
            break;
        }
    }
    return k;
}

// ---- Numbers -----------------------------------------------------------------------------

enum class Tok { Literal, Zero, Hash, Point, Comma, Percent, Exponent };

struct Token {
    Tok kind;
    QString text; // literal text, or "E+"/"E-" for the exponent
};

QList<Token> tokenizeNumber(const QString& s) {
    QList<Token> toks;
    bool seenPoint = false, seenExp = false;
    auto lit = [&](const QString& t) {
        if (!toks.isEmpty() && toks.back().kind == Tok::Literal)
            toks.back().text += t;
        else
            toks.push_back({Tok::Literal, t});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'"') {
            qsizetype end = s.indexOf(u'"', i + 1);
            if (end < 0) end = s.size();
            lit(s.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < s.size()) lit(QString(s[++i]));
        } else if (c == u'0') {
            toks.push_back({Tok::Zero, {}});
        } else if (c == u'#') {
            toks.push_back({Tok::Hash, {}});
        } else if (c == u'.' && !seenPoint && !seenExp) {
            seenPoint = true;
            toks.push_back({Tok::Point, {}});
        } else if (c == u',' && !seenExp) {
            toks.push_back({Tok::Comma, {}});
        } else if (c == u'%') {
            toks.push_back({Tok::Percent, {}});
        } else if ((c == u'E' || c == u'e') && !seenExp && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            seenExp = true;
            toks.push_back({Tok::Exponent, QString(c) + s[i + 1]});
            ++i;
        } else {
            lit(QString(c));
        }
    }
    return toks;
}

bool isDigitTok(const Token& t) {
    return t.kind == Tok::Zero || t.kind == Tok::Hash;
}

struct NumberLayout {
    QList<Token> whole, fraction, exponent;
    bool hasPoint = false;
    bool grouping = false;
    int scaleThousands = 0;
    int percents = 0;
    QString expMark; // "E+", "E-", "e+", "e-" or empty
};

NumberLayout layoutOf(const QString& section) {
    NumberLayout L;
    QList<Token> toks = tokenizeNumber(section);
    int part = 0; // 0 whole, 1 fraction, 2 exponent
    for (const Token& t : toks) {
        if (t.kind == Tok::Percent) ++L.percents;
        if (t.kind == Tok::Point && part == 0) {
            L.hasPoint = true;
            part = 1;
            continue;
        }
        if (t.kind == Tok::Exponent) {
            L.expMark = t.text;
            part = 2;
            continue;
        }
        (part == 0 ? L.whole : part == 1 ? L.fraction : L.exponent).push_back(t);
    }
    // Commas in the whole part: between digit placeholders they group thousands; after the last
    // placeholder (before the point) each one divides by 1000.
    int lastDigit = -1, firstDigit = -1;
    for (int i = 0; i < L.whole.size(); ++i)
        if (isDigitTok(L.whole[i])) {
            lastDigit = i;
            if (firstDigit < 0) firstDigit = i;
        }
    QList<Token> cleaned;
    for (int i = 0; i < L.whole.size(); ++i) {
        const Token& t = L.whole[i];
        if (t.kind == Tok::Comma) {
            if (lastDigit >= 0 && i > lastDigit)
                ++L.scaleThousands;
            else if (firstDigit >= 0)
                L.grouping = true;
            continue;
        }
        cleaned.push_back(t);
    }
    L.whole = cleaned;
    // Commas after the point mean nothing.
    L.fraction.removeIf([](const Token& t) { return t.kind == Tok::Comma; });
    L.exponent.removeIf([](const Token& t) { return t.kind == Tok::Comma; });
    return L;
}

// Reports format thousands of cells with a handful of patterns: parse each pattern once.
template <typename T, typename Make>
const T& cached(QHash<QString, T>& cache, const QString& key, Make make) {
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    if (cache.size() > 512) cache.clear();
    return *cache.insert(key, make(key));
}

const NumberLayout& cachedLayout(const QString& section) {
    thread_local QHash<QString, NumberLayout> cache;
    return cached(cache, section, layoutOf);
}

QString literalText(const Token& t) {
    switch (t.kind) {
    case Tok::Literal:
        return t.text;
    case Tok::Percent:
        return QStringLiteral("%");
    case Tok::Point:
        return QString(fi::DecimalSeparator);
    default:
        return {};
    }
}

// Lays the whole digits into the whole part's placeholders from the right. The leftmost
// placeholder takes every digit left over. Blanks standing between placeholders that got no
// digit are left out, so "### ### ##0.00" gives "1 234,50" and not "  1 234,50".
QString renderWhole(const QList<Token>& toks, std::string digits, bool grouping) {
    int placeholders = 0, leftmostZero = -1;
    for (const Token& t : toks)
        if (isDigitTok(t)) {
            if (t.kind == Tok::Zero && leftmostZero < 0) leftmostZero = placeholders;
            ++placeholders;
        }
    if (leftmostZero >= 0) {
        size_t minimum = static_cast<size_t>(placeholders - leftmostZero);
        if (digits.size() < minimum) digits.insert(0, minimum - digits.size(), '0');
    }
    QString out; // built reversed
    qsizetype remaining = static_cast<qsizetype>(digits.size());
    int emitted = 0;
    int placeholdersLeft = placeholders;
    auto emitDigit = [&]() {
        if (grouping && emitted > 0 && emitted % 3 == 0) out += kThousands;
        out += QChar(digits[static_cast<size_t>(--remaining)]);
        ++emitted;
    };
    for (qsizetype i = toks.size() - 1; i >= 0; --i) {
        const Token& t = toks[i];
        if (isDigitTok(t)) {
            --placeholdersLeft;
            if (placeholdersLeft == 0) {
                while (remaining > 0)
                    emitDigit();
            } else if (remaining > 0) {
                emitDigit();
            }
            continue;
        }
        QString lit = literalText(t);
        if (placeholdersLeft > 0 && remaining == 0) {
            // No digit will stand left of this literal: its blanks only pad.
            QString kept;
            for (QChar c : lit)
                if (!isFormatBlank(c)) kept += c;
            lit = kept;
        }
        for (qsizetype j = lit.size() - 1; j >= 0; --j)
            out += lit[j];
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QString renderFraction(const QList<Token>& toks, const std::string& digits) {
    // Trailing zeros are dropped down to the last "0" placeholder.
    int lastZero = -1, idx = 0;
    for (const Token& t : toks)
        if (isDigitTok(t)) {
            if (t.kind == Tok::Zero) lastZero = idx;
            ++idx;
        }
    int shown = static_cast<int>(digits.size());
    while (shown > lastZero + 1 && digits[static_cast<size_t>(shown - 1)] == '0')
        --shown;
    QString out;
    idx = 0;
    for (const Token& t : toks) {
        if (isDigitTok(t)) {
            if (idx < shown) out += QChar(digits[static_cast<size_t>(idx)]);
            ++idx;
        } else {
            out += literalText(t);
        }
    }
    return out;
}

int countDigits(const QList<Token>& toks) {
    int n = 0;
    for (const Token& t : toks)
        n += isDigitTok(t) ? 1 : 0;
    return n;
}

// Formats |number| by one section; `minus` asks for a leading "-" when the shown figure is not 0.
// `exact`, the whole number itself when there is one, is shown without its sign too: it is
// never negated here, as the smallest whole number has no positive of its kind.
QString formatNumberSection(const QString& section, double number, std::optional<long long> exact,
                            bool minus) {
    const NumberLayout& L = cachedLayout(section);
    DecimalDigits d;
    if (exact && L.percents == 0 && L.scaleThousands == 0) {
        d = detail::toDecimal(*exact);
    } else {
        double v = number;
        for (int i = 0; i < L.percents; ++i)
            v *= 100.0;
        for (int i = 0; i < L.scaleThousands; ++i)
            v /= 1000.0;
        d = detail::toDecimal(v);
    }
    d.negative = false;
    int maxDecimals = countDigits(L.fraction);
    QString body;
    if (!L.expMark.isEmpty()) {
        int wholePlaces = std::max(1, countDigits(L.whole));
        int exp10 = 0;
        if (!d.isZero()) {
            exp10 = d.point - wholePlaces;
            d.point = wholePlaces;
            detail::roundDecimal(d, maxDecimals);
            if (d.point > wholePlaces) { // 9.99 rounded up to 10.0
                exp10 += d.point - wholePlaces;
                d.point = wholePlaces;
            }
        }
        body = renderWhole(L.whole, d.wholeDigits(), L.grouping);
        if (L.hasPoint) body += fi::DecimalSeparator;
        body += renderFraction(L.fraction, d.fractionDigits(maxDecimals));
        body += L.expMark[0];
        if (exp10 < 0)
            body += u'-';
        else if (L.expMark[1] == u'+')
            body += u'+';
        int expZeros = 0;
        for (const Token& t : L.exponent)
            expZeros += t.kind == Tok::Zero ? 1 : 0;
        QString e = QString::number(std::abs(exp10));
        while (e.size() < expZeros)
            e.prepend(u'0');
        body += e;
        for (const Token& t : L.exponent)
            if (!isDigitTok(t)) body += literalText(t);
    } else {
        detail::roundDecimal(d, maxDecimals);
        body = renderWhole(L.whole, d.wholeDigits(), L.grouping);
        if (L.hasPoint) body += fi::DecimalSeparator;
        body += renderFraction(L.fraction, d.fractionDigits(maxDecimals));
    }
    // A figure that rounds to zero shows no sign: -0.001 is "0,00", not "-0,00".
    if (minus && !d.isZero()) body.prepend(u'-');
    return body;
}

QString formatNumber(const QStringList& sections, double value, std::optional<long long> exact) {
    const bool negative = value < 0;
    auto has = [&](int i) { return sections.size() > i && !sections[i].isEmpty(); };
    if (negative && has(1)) return formatNumberSection(sections[1], -value, exact, false);
    if (value == 0 && has(2)) return formatNumberSection(sections[2], 0.0, 0LL, false);
    if (sections[0].isEmpty()) return CStr(value);
    return formatNumberSection(sections[0], std::fabs(value), exact, negative);
}

// ---- Texts ------------------------------------------------------------------------------

QString formatTextSection(const QString& section, QString text) {
    struct TTok {
        QChar kind; // '@', '&' or 0 for a literal
        QString text;
    };
    QList<TTok> toks;
    bool leftToRight = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (c == u'"') {
            qsizetype end = section.indexOf(u'"', i + 1);
            if (end < 0) end = section.size();
            toks.push_back({QChar(), section.mid(i + 1, end - i - 1)});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < section.size()) toks.push_back({QChar(), QString(section[++i])});
        } else if (c == u'@' || c == u'&') {
            toks.push_back({c, {}});
        } else if (c == u'<') {
            text = text.toLower();
        } else if (c == u'>') {
            text = text.toUpper();
        } else if (c == u'!') {
            leftToRight = true;
        } else {
            toks.push_back({QChar(), QString(c)});
        }
    }
    qsizetype placeholders = 0;
    for (const TTok& t : toks)
        placeholders += t.kind.isNull() ? 0 : 1;
    if (placeholders == 0) {
        QString out;
        for (const TTok& t : toks)
            out += t.text;
        return out + text;
    }
    // Which character each placeholder gets.
    QList<QString> fill(placeholders);
    const qsizetype n = text.size();
    if (leftToRight) {
        for (qsizetype p = 0; p < placeholders; ++p)
            fill[p] = p < n ? QString(text[p]) : QString();
        if (n > placeholders) fill[placeholders - 1] += text.mid(placeholders);
    } else {
        // From the right: the last placeholder takes the last character; the first takes any surplus.
        for (qsizetype p = placeholders - 1, k = n - 1; p >= 0; --p, --k)
            fill[p] = k >= 0 ? (p == 0 ? text.left(k + 1) : QString(text[k])) : QString();
    }
    QString out;
    qsizetype p = 0;
    bool anyShown = false;
    bool placeholderBefore = false;
    for (const TTok& t : toks) {
        if (t.kind.isNull()) {
            QString lit = t.text;
            if (placeholderBefore && !anyShown) {
                // Blanks between empty groups only pad ("&&&&& &&&&&" of "1234561" is "12 34561").
                QString kept;
                for (QChar c : lit)
                    if (!isFormatBlank(c)) kept += c;
                lit = kept;
            }
            out += lit;
            continue;
        }
        placeholderBefore = true;
        const QString& f = fill[p++];
        if (!f.isEmpty()) {
            out += f;
            anyShown = true;
        } else if (t.kind == u'@') {
            out += u' ';
            anyShown = true;
        }
    }
    return out;
}

QString formatText(const QStringList& sections, const QString& text, bool isNull) {
    if ((isNull || text.isEmpty()) && sections.size() > 1) return formatTextSection(sections[1], QString());
    if (isNull) return {};
    return formatTextSection(sections[0], text);
}

// ---- Dates ------------------------------------------------------------------------------

QString two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

QString shortDate(const QDate& d) {
    return d.toString(QStringLiteral("d.M.yyyy"));
}
QString longDate(const QDate& d) {
    // The classic Finnish long date: "15. maaliskuuta 2011" (the month name in the partitive).
    return QStringLiteral("%1. %2ta %3").arg(d.day()).arg(fi::monthName(d.month())).arg(d.year());
}
QString longTime(const QTime& t) {
    return t.toString(QStringLiteral("H:mm:ss"));
}

QString generalDate(const QDateTime& dt) {
    bool noTime = dt.time() == QTime(0, 0);
    bool noDate = dt.date() == serialBaseDate();
    if (noDate && !noTime) return longTime(dt.time());
    if (noTime) return shortDate(dt.date());
    return shortDate(dt.date()) + u' ' + longTime(dt.time());
}

int runLength(const QString& s, qsizetype i, QChar letter) {
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == letter)
        ++n;
    return n;
}

QString formatDateSection(const QString& s, const QDateTime& dt) {
    const QDate date = dt.date();
    const QTime time = dt.time();
    // A 12-hour clock when the section has an AM/PM marker.
    bool twelve = false;
    for (const char16_t* m : {u"AM/PM", u"A/P", u"AMPM"})
        if (s.contains(QString::fromUtf16(m), Qt::CaseInsensitive)) twelve = true;
    QString out;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < s.size();) {
        QChar c = s[i];
        QChar lc = c.toLower();
        if (c == u'"') {
            qsizetype end = s.indexOf(u'"', i + 1);
            if (end < 0) end = s.size();
            out += s.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < s.size()) out += s[i + 1];
            i += 2;
            continue;
        }
        if (c == u'/') {
            out += fi::DateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += fi::TimeSeparator;
            ++i;
            continue;
        }
        if (lc == u'a') {
            int hour = time.hour();
            if (s.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
                QString m = hour < 12 ? s.mid(i, 2) : s.mid(i + 3, 2);
                out += m;
                i += 5;
                continue;
            }
            if (s.mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0) {
                // The Finnish designators ap. and ip.
                out += hour < 12 ? QStringLiteral("ap.") : QStringLiteral("ip.");
                i += 4;
                continue;
            }
            if (s.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
                out += hour < 12 ? s[i] : s[i + 2];
                i += 3;
                continue;
            }
        }
        int n = 0;
        switch (lc.unicode()) {
        case u'c':
            out += generalDate(dt);
            ++i;
            continue;
        case u'd':
            n = runLength(s, i, u'd');
            lastWasHour = false;
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += two(date.day());
            else if (n == 3)
                out += fi::dayNameShort(Weekday(date));
            else if (n == 4)
                out += fi::dayName(Weekday(date));
            else if (n == 5)
                out += shortDate(date);
            else
                out += longDate(date);
            i += std::min(n, 6);
            continue;
        case u'w':
            n = runLength(s, i, u'w');
            lastWasHour = false;
            if (n == 1)
                out += QString::number(Weekday(date));
            else
                out += QString::number(DatePart(QStringLiteral("ww"), date));
            i += std::min(n, 2);
            continue;
        case u'm':
            n = runLength(s, i, u'm');
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : two(time.minute());
                lastWasHour = false;
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += two(date.month());
            } else if (n == 3) {
                out += fi::monthNameShort(date.month());
            } else {
                out += fi::monthName(date.month());
            }
            i += std::min(n, 4);
            continue;
        case u'q':
            lastWasHour = false;
            out += QString::number((date.month() - 1) / 3 + 1);
            ++i;
            continue;
        case u'y':
            n = runLength(s, i, u'y');
            lastWasHour = false;
            if (n == 1)
                out += QString::number(date.dayOfYear());
            else if (n == 2 || n == 3)
                out += two(date.year() % 100);
            else
                out += QString::number(date.year());
            i += n <= 2 ? n : (n == 3 ? 2 : 4);
            continue;
        case u'h': {
            n = runLength(s, i, u'h');
            int hour = time.hour();
            if (twelve) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += n == 1 ? QString::number(hour) : two(hour);
            i += std::min(n, 2);
            lastWasHour = true;
            continue;
        }
        case u'n':
            n = runLength(s, i, u'n');
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            i += std::min(n, 2);
            lastWasHour = false;
            continue;
        case u's':
            n = runLength(s, i, u's');
            out += n == 1 ? QString::number(time.second()) : two(time.second());
            i += std::min(n, 2);
            lastWasHour = false;
            continue;
        case u't':
            if (runLength(s, i, u't') >= 5) {
                out += longTime(time);
                i += 5;
                continue;
            }
            break;
        default:
            break;
        }
        out += c;
        ++i;
    }
    return out;
}

// ---- Values -----------------------------------------------------------------------------

bool isDateValue(const QVariant& v) {
    int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

QDateTime dateTimeOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime) return timeOnly(v.toTime());
    return v.toDateTime();
}

bool isNumberValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

struct Number {
    double value = 0;
    std::optional<long long> exact;
};

// The number a value stands for in a number pattern, if any.
std::optional<Number> formatNumberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return Number{v.toBool() ? -1.0 : 0.0, v.toBool() ? -1LL : 0LL};
    if (v.typeId() == QMetaType::Double) return Number{v.toDouble(), std::nullopt};
    if (v.typeId() == QMetaType::Float)
        return Number{detail::toDouble(detail::toDecimal(static_cast<double>(v.toFloat()), 7)), std::nullopt};
    if (isNumberValue(v)) return Number{v.toDouble(), v.toLongLong()};
    if (isDateValue(v)) return Number{toSerial(dateTimeOf(v)), std::nullopt};
    double d = 0;
    try {
        if (parseFinnishNumber(v.toString(), &d)) return Number{d, std::nullopt};
    } catch (const korvio::RuntimeError&) {
    }
    return std::nullopt;
}

std::optional<QDateTime> dateOf(const QVariant& v) {
    if (isDateValue(v)) return dateTimeOf(v);
    if (isNumberValue(v)) {
        double serial = v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
        return fromSerial(serial);
    }
    QString text = v.toString();
    double d = 0;
    try {
        if (parseFinnishNumber(text, &d)) return fromSerial(d);
    } catch (const korvio::RuntimeError&) {
    }
    return parseDate(text);
}

QString generalText(const QVariant& v) {
    if (IsNull(v)) return {};
    return CStr(v);
}

std::optional<QString> namedFormat(const QVariant& value, const QString& name) {
    const QString key = name.trimmed();
    if (key.size() < 5 || !key[0].isLetter()) return std::nullopt;
    auto is = [&](const char16_t* n) { return key.compare(QStringView(n), Qt::CaseInsensitive) == 0; };
    auto number = [&](const QString& pattern) -> std::optional<QString> {
        auto n = formatNumberOf(value);
        if (!n) return generalText(value);
        return formatNumber(splitSections(pattern), n->value, n->exact);
    };
    auto date = [&](auto render) -> std::optional<QString> {
        auto dt = dateOf(value);
        if (!dt) return generalText(value);
        return render(*dt);
    };
    auto yesNo = [&](const char16_t* yes, const char16_t* no) -> std::optional<QString> {
        auto n = formatNumberOf(value);
        if (!n) return generalText(value);
        return QString::fromUtf16(n->value != 0 ? yes : no);
    };
    if (is(u"general number")) {
        auto n = formatNumberOf(value);
        return n ? CStr(n->value) : generalText(value);
    }
    if (is(u"currency")) return number(QStringLiteral("#,##0.00 \"\u20AC\""));
    if (is(u"fixed")) return number(QStringLiteral("0.00"));
    if (is(u"standard")) return number(QStringLiteral("#,##0.00"));
    if (is(u"percent")) return number(QStringLiteral("0.00%"));
    if (is(u"scientific")) return number(QStringLiteral("0.00E+00"));
    if (is(u"yes/no")) return yesNo(u"Kyllä", u"Ei");
    if (is(u"true/false")) return yesNo(u"True", u"False");
    if (is(u"on/off")) return yesNo(u"Käytössä", u"Ei käytössä");
    if (is(u"general date")) return date([](const QDateTime& dt) { return generalDate(dt); });
    if (is(u"long date")) return date([](const QDateTime& dt) { return longDate(dt.date()); });
    if (is(u"medium date"))
        return date([](const QDateTime& dt) { return formatDateSection(QStringLiteral("dd-mmm-yy"), dt); });
    if (is(u"short date")) return date([](const QDateTime& dt) { return shortDate(dt.date()); });
    if (is(u"long time")) return date([](const QDateTime& dt) { return longTime(dt.time()); });
    if (is(u"medium time"))
        return date([](const QDateTime& dt) { return formatDateSection(QStringLiteral("hh:nn AMPM"), dt); });
    if (is(u"short time"))
        return date([](const QDateTime& dt) { return formatDateSection(QStringLiteral("hh:nn"), dt); });
    return std::nullopt;
}

} // namespace

QString Format(const QVariant& value, const QString& pattern) {
    if (pattern.isEmpty()) return generalText(value);
    if (auto named = namedFormat(value, pattern)) return *named;
    struct Parsed {
        QStringList sections;
        PatternKinds kinds;
    };
    thread_local QHash<QString, Parsed> patterns;
    const Parsed& parsed = cached(patterns, pattern, [](const QString& p) {
        QStringList sections = splitSections(p);
        return Parsed{sections, scanSection(sections[0])};
    });
    const QStringList& sections = parsed.sections;
    const PatternKinds& kinds = parsed.kinds;
    const bool isNull = IsNull(value);

    if (kinds.text || (kinds.textCase && !kinds.digits && !kinds.date))
        return formatText(sections, isNull ? QString() : generalText(value), isNull);

    if (isNull) {
        // The fourth section is the text for Null; it holds no placeholders worth filling.
        if (sections.size() >= 4) return formatNumberSection(sections[3], 0.0, 0LL, false);
        return {};
    }

    if (kinds.date && !kinds.digits) {
        auto dt = dateOf(value);
        if (!dt) return generalText(value);
        return formatDateSection(sections[0], *dt);
    }

    auto n = formatNumberOf(value);
    if (!n) return generalText(value); // a text that is no number prints as it is
    return formatNumber(sections, n->value, n->exact);
}

} // namespace rt
