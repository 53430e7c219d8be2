/*
 * Converts loosely typed values and user text to numbers, adds decimals without binary residue,
 * toggles the currency unit, and formats text for names and web addresses. The functions are
 * independent helpers rather than steps in a sequence. Number parsing is left to EuroBasYht2, so
 * text made here goes back through its parsers. The one state changed here is the global
 * gRahayksikko, which the currency switch overwrites.
 */
#include "foundation/EuroBasYhteinen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"

#include "platform/os/TempFolder.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

namespace EuroBasYhteinen {

double fe_yleisvalNull(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    // A stored amount in whole cents reads back as itself: no text needed.
    if (value.typeId() == QMetaType::Double) {
        // The direct cast is valid only because typeId() has just confirmed that the variant holds
        // a double.
        const double x = *static_cast<const double*>(value.constData());
        if (Syotto::joPyoristetty(x, 2))
            return x;
    }
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : rt::CStr(value);
    return EuroBasYht2::fe_yleisval(text);
}

QString fe_yleisValString(const QString& text)
{
    // "1 234,50" becomes "1234.50", and empty or all-space text becomes "0". A failure is reported
    // under code 334 and gives an empty string instead.
    return EuroBasYht2::suojattu(334, QStringLiteral("euro"), QStringLiteral("fe_yleisValString"), [&] {
        QString t;
        for (const QChar c : text) {
            if (c == QLatin1Char(' '))
                continue;
            t += c == QLatin1Char(',') ? QLatin1Char('.') : c;
        }
        return t.isEmpty() ? QStringLiteral("0") : t;
    }, QString());
}

int fe_Desimaaleja(double value)
{
    // The plain decimal text of the number ("0.125", "1.5E-07"): digits after the point.
    const QString s = rt::Str(value);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < s.size() && s.at(i).isDigit(); ++i)
        ++n;
    return n;
}

double fe_LiukulukuYhteenlasku(double a, double b)
{
    // The sum is formatted to the longer operand's decimals and parsed back, which drops binary
    // residue: 0.1 + 0.2 has one decimal, so 0.30000000000000004 becomes "0.3" and then 0.3.
    const int d = qMax(fe_Desimaaleja(a), fe_Desimaaleja(b));
    const QString pattern = d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, QLatin1Char('0'));
    return EuroBasYht2::fe_yleisvalEiRaha(rt::Format(a + b, pattern));
}

void se_VaihdaRahayksikko()
{
    // Any value other than "mk", not just "EURO", switches to "mk".
    gRahayksikko = gRahayksikko == QLatin1String("mk") ? QStringLiteral("EURO") : QStringLiteral("mk");
}

QString fe_IsotAlkukirjaimet(const QString& text)
{
    // Everything is lowered first, so capitals inside a word are lost: "ALA-TIE 5 b" gives
    // "Ala-Tie 5 B".
    QString out = text.toLower();
    if (out.isEmpty())
        return out;
    out[0] = out.at(0).toUpper();
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar before = text.at(i - 1);
        if (before == QLatin1Char(' ') || before == QLatin1Char('.') || before == QLatin1Char('/')
            || before == QLatin1Char('-'))
            out[i] = out.at(i).toUpper();
    }
    return out;
}

QString fe_TavuHeksana(int byte)
{
    // The mask keeps the low eight bits and the padding guarantees two digits, so 10 gives "0A".
    return QString::number(byte & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString fe_UrlKoodaus(const QVariant& value)
{
    static const QString kept = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789;.-");
    QString text = !value.isValid() || value.isNull()
                       ? QString()
                       : (value.typeId() == QMetaType::QString ? value.toString() : rt::CStr(value));
    // Spaces must be replaced before the loop, where ";" passes unescaped; a ";" already in the
    // text looks the same afterwards.
    text.replace(QLatin1Char(' '), QLatin1Char(';'));
    QString out;
    for (const QChar c : text) {
        // The list holds lower case only, so the lowered character is tested while the original is
        // written.
        if (kept.contains(c.toLower())) {
            out += c;
            continue;
        }
        const int code = rt::windows1252Byte(c);
        // A negative code is sent as "?", that is "%3F"; "ä" gives "%E4".
        out += QLatin1Char('%') + fe_TavuHeksana(code < 0 ? '?' : code);
    }
    return out;
}

QString fe_TempHakemisto()
{
    // This program's own folder: two programs never share their working databases.
    return os::instanceTempFolder() + QLatin1Char('/');
}

} // namespace EuroBasYhteinen
