/*
 * Prepares text for file exports in two ways: a single pass that escapes the XML markup characters
 * and blanks out those XML forbids, and a conversion to the OEM code page that cuts and trims.
 */
#include "family/reports/Merkistot.h"

#include "platform/runtime/CodePages.h"

namespace EuroBasTuko {

QString fe_XmlSuojaus(const QVariant& arvo) {
    const QString teksti = arvo.isNull() ? QString() : arvo.toString();
    QString tulos;
    tulos.reserve(teksti.size() + 16);
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        const QChar c = teksti.at(i);
        // A valid pair is copied whole and ++i steps over its second half; otherwise the surrogate
        // test below would turn both halves into blanks.
        if (c.isHighSurrogate() && i + 1 < teksti.size() && teksti.at(i + 1).isLowSurrogate()) {
            tulos += c;
            tulos += teksti.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || c.isSurrogate() || u == 0xFFFE ||
            u == 0xFFFF) {
            tulos += QLatin1Char(' ');
            continue;
        }
        // The output is never read again, so "<" gives "&lt;" and not "&amp;lt;".
        switch (u) {
        case '&':
            tulos += QLatin1String("&amp;");
            break;
        case '<':
            tulos += QLatin1String("&lt;");
            break;
        case '>':
            tulos += QLatin1String("&gt;");
            break;
        case '\'':
            tulos += QLatin1String("&apos;");
            break;
        case '"':
            tulos += QLatin1String("&quot;");
            break;
        default:
            tulos += c;
        }
    }
    return tulos;
}

} // namespace EuroBasTuko

namespace EuroBasYhteinen {

QString fe_CharToOem(const QString& teksti) {
    constexpr int puskuri = 480;
    QString oem = rt::toOem(teksti.left(puskuri));
    // Trimming follows the cut, so blanks that the cut leaves last go too.
    int loppu = oem.size();
    while (loppu > 0 && oem.at(loppu - 1) == QLatin1Char(' '))
        --loppu;
    oem.truncate(loppu);
    return oem;
}

} // namespace EuroBasYhteinen
