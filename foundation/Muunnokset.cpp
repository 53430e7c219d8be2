// EuroBasYht2: the tolerant number parser, money texts, price rules and text helpers.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <cmath>

namespace EuroBasYht2 {
namespace {

// Turns typed amounts into numbers and numbers back into two-decimal texts, in whichever of the
// two currencies gRahayksikko names, and pads, cuts and searches plain texts. An amount loses its
// blanks, is read by rt::Val and then goes through currencyStep, which converts it when its ending
// names the other currency. The price rules chain these steps: text to number, arithmetic, then
// back to text through fe_RahamaaraLuvusta. Results depend on the shared gRahayksikko and
// gMuuntokerroin, so the same text can give another amount once the currency is switched.
const QString kMoneyPattern = QStringLiteral("###########0.00");

// Text of a value as the classic "value & """ gave it: Null is the empty text.
QString tekstiksi(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return rt::CStr(value);
}

// Turns an infinity or NaN into an Overflow error, so that it is not formatted or handed on as an
// amount.
double checkedFinite(double v)
{
    if (!std::isfinite(v))
        korvio::raise(korvio::err::Overflow);
    return v;
}

// Step 3 of the tolerant parse: an amount in the other currency is converted.
double currencyStep(const QString& normalized, double value)
{
    // Callers have removed the blanks already, so "100 mk" matches as "100MK" and gives about
    // 16.82 in euro use. A plus sign at the end means the other currency in both modes; with any
    // other gRahayksikko the value stays as it is.
    const QString up = normalized.toUpper();
    if (gRahayksikko == QLatin1String("EURO")) {
        if (up.endsWith(QLatin1Char('M')) || up.endsWith(QLatin1String("MK")) || up.endsWith(QLatin1Char('+')))
            return value / fe_Muuntokerroin();
    } else if (gRahayksikko == QLatin1String("mk")) {
        if (up.endsWith(QLatin1Char('E')) || up.endsWith(QLatin1String("EUR")) || up.endsWith(QLatin1String("EURO"))
            || up.endsWith(QLatin1Char('+')))
            return value * fe_Muuntokerroin();
    }
    return value;
}

// Keeps all the marks, unlike fe_yleisval: "1.234,50" becomes "1.234.50" here but "1234.50" there.
QString withoutBlanksCommaAsPoint(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        out += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    return out;
}

// Replaces the last `count` characters of caption by the currency word in use.
QString captionWithUnit(const QString& caption)
{
    // The upper-case copy serves the comparison alone; the cut is made in the caption itself, so
    // the rest keeps its letter case. In euro use "Hinta mk" becomes "Hinta euro".
    const QString up = caption.toUpper();
    if (up.endsWith(QLatin1String("MK")))
        return caption.left(caption.size() - 2) + fe_Rahayksikko();
    if (up.endsWith(QLatin1String("EURO")))
        return caption.left(caption.size() - 4) + fe_Rahayksikko();
    return caption;
}

} // namespace

// ---- Numbers --------------------------------------------------------------------------

double fe_yleisval(const QString& text)
{
    return suojattu(2000, QStringLiteral("euro"), QStringLiteral("fe_yleisval"), [&] {
        // Counted before the loop so that the countdown reaches zero at the last mark: in
        // "1.234,50" the point takes it from 2 to 1 and is dropped, the comma takes it to 0 and
        // becomes the decimal point.
        qsizetype marks = text.count(QLatin1Char('.')) + text.count(QLatin1Char(','));
        QString t;
        t.reserve(text.size());
        for (const QChar c : text) {
            if (c == QLatin1Char(' '))
                continue;
            if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
                // Only the last mark of either kind is the decimal point.
                if (--marks == 0)
                    t += QLatin1Char('.');
                continue;
            }
            t += c;
        }
        return checkedFinite(currencyStep(t, rt::Val(t)));
    }, 0.0);
}

// For numbers that are not money: an ending such as "mk" or "+" does not convert the value.
double fe_yleisvalEiRaha(const QString& text)
{
    return suojattu(2000, QStringLiteral("euro"), QStringLiteral("fe_yleisvalEiRaha"),
                    [&] { return checkedFinite(rt::Val(withoutBlanksCommaAsPoint(text))); }, 0.0);
}

double fe_KaksDes(double value)
{
    return suojattu(1232, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_KaksDes"), [&] {
        checkedFinite(value);
        // Rounds by way of the text. The formatted number has no currency ending, so fe_yleisval
        // reads it back unconverted, whichever decimal mark it has.
        return fe_yleisval(rt::Format(value, QStringLiteral("0.00")));
    }, 0.0);
}

int fe_LongArvo(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    // Rounds down, not toward zero: the text "-2.5" gives -3. The range is tested on the rounded
    // value, before the cast to int, which is undefined for a value that does not fit.
    const double v = std::floor(rt::Val(tekstiksi(value)));
    if (v < -2147483648.0 || v > 2147483647.0)
        korvio::raise(korvio::err::Overflow);
    return int(v);
}

// ---- Money -----------------------------------------------------------------------------

double fe_Muuntokerroin()
{
    // Zero means not set yet. Filling it in here, before the first use, also keeps the divisions
    // by this factor from dividing by zero. It is the number of marks in one euro.
    if (gMuuntokerroin == 0.0)
        gMuuntokerroin = 5.94573;
    return gMuuntokerroin;
}

QString fe_RahamaaraTapa(const QString& text, int mode)
{
    return suojattu(692, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_RahamaaraTapa"), [&] {
        const QString t = withoutBlanksCommaAsPoint(text);
        double v = rt::Val(t);
        // Mode 0 converts an amount marked as the other currency; other modes ignore the ending
        // and format the bare number.
        if (mode == 0)
            v = currencyStep(t, v);
        return rt::Format(checkedFinite(v), kMoneyPattern);
    }, QString());
}

QString fe_rahamaara(const QString& text)
{
    return suojattu(7234, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_rahamaara"),
                    [&] { return fe_RahamaaraTapa(text, 0); }, QString());
}

QString fe_RahamaaraLuvusta(double value)
{
    return fe_rahamaara(rt::Str(value));
}

QString fe_VastaRahamaara(const QString& text)
{
    // The parse first brings the amount into the currency in use, and the step below then takes it
    // to the other one. In euro use "10" gives 59.46, and "100mk" becomes about 16.82 and then
    // 100.00 again.
    double v = fe_yleisval(text);
    if (gRahayksikko != QLatin1String("mk"))
        v *= fe_Muuntokerroin();
    else
        v /= fe_Muuntokerroin();
    return rt::Format(v, kMoneyPattern);
}

QString fe_VastaRahamaaraVar(const QVariant& value)
{
    return fe_VastaRahamaara(tekstiksi(value));
}

QString fe_Rahayksikko()
{
    if (gRahayksikko == QLatin1String("mk"))
        return QStringLiteral("mk");
    if (gRahayksikko == QLatin1String("EURO"))
        return QStringLiteral("euro");
    return {};
}

QString fe_VastaRahayksikko()
{
    if (gRahayksikko == QLatin1String("mk"))
        return QStringLiteral("EURO");
    if (gRahayksikko == QLatin1String("EURO"))
        return QStringLiteral("mk");
    return {};
}

QString fe_ValiRahayksikko()
{
    // Uses the setting's own spelling, so euro use gives " EURO" where fe_Rahayksikko gives
    // "euro".
    return QLatin1Char(' ') + gRahayksikko;
}

QString fe_Markka()
{
    return QStringLiteral("mk");
}

QString fe_Euro()
{
    return QStringLiteral("euro");
}

QString fe_RahayksikkoNimeen(const QString& caption)
{
    return captionWithUnit(caption);
}

QString fe_SarakeRahayksikolla(const QString& caption)
{
    return captionWithUnit(caption);
}

// The rule's second field, between backslashes, picks the rounding: m to whole units, l cut to
// whole units, k to tenths, 5 to five cents. An unknown or absent mode, or an error, gives the
// value's own text back, unformatted.
QString fe_PyoristaSaannolla(const QVariant& value, const QString& rule, const QVariant&)
{
    const QString original = tekstiksi(value);
    try {
        const QString mode = fe_Kentta(rule, 2, QStringLiteral("\\")).toLower();
        const double v = fe_yleisval(original);
        if (mode == QLatin1String("m")) {
            double w = v < 0 ? v - 0.5 : v + 0.5;
            // Going through two decimals before the cut absorbs binary error, and also lifts
            // values just below the half: 12.499 becomes 12.999, then 13.00, and ends as 13.
            w = fe_yleisval(fe_RahamaaraLuvusta(w));
            return fe_RahamaaraLuvusta(rt::Fix(w));
        }
        if (mode == QLatin1String("l"))
            return fe_RahamaaraLuvusta(rt::Fix(v));
        // Adds half a tenth away from zero and cuts the rest: 12.37 becomes 12.42, then 124
        // tenths, then 12.40.
        if (mode == QLatin1String("k"))
            return fe_RahamaaraLuvusta(rt::Fix((v < 0 ? v - 0.05 : v + 0.05) * 10) / 10);
        if (mode == QLatin1String("5")) {
            QString s = fe_RahamaaraLuvusta(v);
            // Taking the last character of an empty text is undefined, so this test must come
            // first.
            if (s.isEmpty())
                return original;
            const QChar last = s.back();
            const double vv = fe_yleisval(s);
            switch (last.unicode()) {
            case '1':
            case '2': s.back() = QLatin1Char('0'); break;
            case '3':
            case '4':
            case '6':
            case '7': s.back() = QLatin1Char('5'); break;
            // Endings 8 and 9 go up to the next ten cents, which can carry into other digits, so
            // they are calculated rather than overwritten: 12.98 becomes 13.00.
            case '8': s = fe_RahamaaraLuvusta(vv < 0 ? vv - 0.02 : vv + 0.02); break;
            case '9': s = fe_RahamaaraLuvusta(vv < 0 ? vv - 0.01 : vv + 0.01); break;
            default: break;
            }
            return s;
        }
        return original;
    } catch (...) {
        return original;
    }
}

// ---- Texts -----------------------------------------------------------------------------

QString fe_KorvaaKaikki(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    if (replacement.contains(search)) {
        // Replacing again from the start would never end; every occurrence that the
        // text holds is replaced once.
        QString out = text;
        return out.replace(search, replacement);
    }
    // Repeats until no occurrence is left: with two blanks replaced by one, a run of four blanks
    // shrinks to a single blank.
    QString out = text;
    // An occurrence made by a replacement together with its neighbours starts at most
    // search.size() - 1 characters before the replaced place, so the search resumes
    // there: the same result as starting over from the beginning, without the cost.
    qsizetype from = 0;
    // For a text of 100 characters the limit is 5696. A text that passes it is returned as it then
    // stands, possibly still holding the search text.
    const qsizetype limit = out.size() * 16 + 4096;
    for (qsizetype i; (i = out.indexOf(search, from)) >= 0;) {
        out.replace(i, search.size(), replacement);
        from = qMax<qsizetype>(0, i - search.size() + 1);
        if (out.size() > limit)
            break;  // a pathological pair that keeps growing the text
    }
    return out;
}

// Fields count from 1, and just the first character of the separator is used. A number past the
// last field gives an empty text.
QString fe_Kentta(const QString& text, int n, const QString& separator)
{
    if (n < 1 || separator.isEmpty())
        return {};
    const QStringList parts = text.split(separator.at(0));
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

QString va(const QString& text, int length)
{
    if (length < 1)
        return {};
    return text.left(length).leftJustified(length, QLatin1Char(' '));
}

QString oi(const QString& text, int length)
{
    if (length < 1)
        return {};
    if (text.size() <= length)
        return text.rightJustified(length, QLatin1Char(' '));
    // A text too long that reads as zero, such as a word, keeps its end: "abcdef" at 4 gives
    // "cdef". Other numbers get a mark in front, so that a cut number is not taken for a smaller
    // one: "123456" gives ">456".
    if (rt::Val(text) == 0.0)
        return text.right(length);
    return QLatin1Char('>') + text.right(length - 1);
}

QString no(const QString& text, int length)
{
    if (length < 1)
        return {};
    if (text.size() <= length)
        return text.rightJustified(length, QLatin1Char('0'));
    // Leading characters are dropped without a mark, unlike in oi: "123456" at 4 gives "3456".
    return text.right(length);
}

QString fe_IlmanValilyonteja(const QString& text)
{
    QString out = text;
    return out.remove(QLatin1Char(' '));
}

QString fe_PoistaMerkki(const QString& text, const QString& character)
{
    if (character.isEmpty())
        return text;
    QString out = text;
    return out.remove(character);
}

int fe_MontakoKertaa(const QString& text, const QString& search)
{
    if (search.isEmpty())
        return 0;
    int count = 0;
    // Moves on by one character, so overlapping occurrences count: "aa" is found twice in "aaa".
    for (qsizetype i = text.indexOf(search); i >= 0; i = text.indexOf(search, i + 1))
        ++count;
    return count;
}

QString fe_IlmanProsenttimerkkia(const QString& text)
{
    QString t = text;
    qsizetype b = 0;
    qsizetype e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    // Blanks are trimmed before the percent signs go, so a blank in front of the sign stays: " 24
    // % " gives "24 ".
    t = t.mid(b, e - b);
    while (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    return t;
}

} // namespace EuroBasYht2
