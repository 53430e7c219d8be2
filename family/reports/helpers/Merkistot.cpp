/*
 * Converts texts between character sets, makes them fit for XML, and checks or rewrites the line
 * ends of files. The text functions return a new text and keep no state; fe_XmlSuojaus and
 * fe_entiteeteilla share one escaping pass, and fe_MerkistoValinnanMukaan sends its value to the
 * OEM or the EBCDIC conversion. The two file functions work on raw bytes, so the file's encoding
 * plays no part and is not changed. They report their own failures through se_Pulma and throw
 * nothing on, so a caller of finv_RivinvaihdotKuntoon gets no sign of a failed write in return.
 */
#include "family/reports/helpers/Merkistot.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QFile>

namespace {

// The classic conversions worked in fixed buffers: the text left-aligned in the buffer
// (cut when longer), converted, and trailing blanks dropped.
QString oikeaTrimmi(QString t) {
    // Blanks alone are dropped; tabs and line ends at the end stay. A text of nothing but blanks
    // becomes empty, as the loop stops at 0.
    qsizetype loppu = t.size();
    while (loppu > 0 && t.at(loppu - 1) == QLatin1Char(' '))
        --loppu;
    t.truncate(loppu);
    return t;
}

// Null and invalid values both become an empty text here, so the callers need no test of their
// own.
QString arvoTekstina(const QVariant& arvo) {
    return arvo.isValid() && !arvo.isNull() ? arvo.toString() : QString();
}

// One pass from source to result, so the "&" of an entity just written is not escaped again:
// "a<b&c" gives "a&lt;b&amp;c".
QString entiteetit(const QString& teksti) {
    QString tulos;
    tulos.reserve(teksti.size() + 16);
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        const QChar c = teksti.at(i);
        // A whole surrogate pair is one character beyond U+FFFF and is copied as it is, the low
        // half being taken by ++i. This must come before the next test, which turns a surrogate
        // without its partner into a blank.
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

// Replaces the text until none of it is left, as the classic replace-all did.
void korvaaKunnes(QString& t, const QString& mita, const QString& milla) {
    // One replace does not look again at what it has joined: "----" becomes "--" and needs a
    // second round to become "-". The loop ends because milla is shorter than mita and does not
    // contain it; a new caller must keep to that.
    while (t.contains(mita))
        t.replace(mita, milla);
}

} // namespace

namespace EuroBasTuko {

QString fe_XmlSuojaus(const QVariant& arvo) {
    return entiteetit(arvoTekstina(arvo));
}

QString fe_EbcdicKirjaimet(const QString& teksti) {
    static const struct {
        char16_t kirjain;
        unsigned char koodi;
    } taulu[] = {{u'å', 208}, {u'ä', 192}, {u'ö', 206}, {u'Å', 91}, {u'Ä', 123}, {u'Ö', 124}};
    QString t = teksti;
    // The letters are replaced one after another in the same text. That works because none of the
    // codes written is itself a letter of the table, so no replacement is picked up by a later
    // row.
    for (const auto& k : taulu)
        t.replace(QChar(k.kirjain), rt::windows1252Char(k.koodi));
    return t;
}

QString fe_MerkistoValinnanMukaan(const QVariant& arvo, Merkisto valinta) {
    const QString t = arvoTekstina(arvo);
    switch (valinta) {
    case Merkisto::Ascii:
        // fe_CharToOem drops trailing blanks, so the width is restored from the length of the
        // input: "AB" and two blanks come back from it as "AB" and are padded to 4 again.
        return EuroBasYht2::va(EuroBasYhteinen::fe_CharToOem(t), int(t.size()));
    case Merkisto::Ebcdic:
        return fe_EbcdicKirjaimet(t);
    case Merkisto::Ei:
        break;
    }
    return t;
}

} // namespace EuroBasTuko

namespace EuroBasYhteinen {

QString fe_CharToOem(const QString& teksti) {
    // The cut comes before the trim, so blanks that end up last after the cut are dropped too.
    return oikeaTrimmi(rt::toOem(teksti.left(480)));
}

QString fe_OemToChar(const QString& oemTeksti) {
    // The limit covers the whole text passed in. se_TulostaRivikoodattuTiedosto passes a line with
    // its two code characters, which leaves 253 for the printed text.
    return oikeaTrimmi(rt::fromOem(oemTeksti.left(255)));
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

QString fe_SeitsenbittisestaSkandeiksi(const QString& teksti) {
    QString t = teksti;
    // Each character is exchanged in place for one other, so the length and the column positions
    // stay as they were.
    for (QChar& c : t) {
        switch (c.unicode()) {
        case '{':
            c = QChar(u'ä');
            break;
        case '}':
            c = QChar(u'å');
            break;
        case '|':
            c = QChar(u'ö');
            break;
        case '[':
            c = QChar(u'Ä');
            break;
        case ']':
            c = QChar(u'Å');
            break;
        case '\\':
            c = QChar(u'Ö');
            break;
        default:
            break;
        }
    }
    return t;
}

// The order of the steps matters: unwanted characters go first, then the escaping, then the cut,
// and the padding last. Both limits therefore count the escaped text, where a single "&" takes
// five characters.
QString fe_entiteeteilla(const QVariant& arvo, int enintaan, int vahintaan) {
    try {
        QString t = arvoTekstina(arvo);
        t.remove(QLatin1Char('\n'));
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\t'));
        korvaaKunnes(t, QStringLiteral("--"), QStringLiteral("-"));
        korvaaKunnes(t, QStringLiteral("/*"), QString());
        // Has to run before the escaping, which turns "&#" into "&amp;#" and would hide it from
        // this search.
        korvaaKunnes(t, QStringLiteral("&#"), QString());
        t = entiteetit(t);
        if (enintaan > 0 && t.size() > enintaan) t = oikeaTrimmi(t.left(enintaan));
        // After the escaping every "&" opens an entity that ends in ";", so a last "&" with no ";"
        // behind it was split by the cut. "a&b" with enintaan 4 is escaped to "a&amp;b", cut to
        // "a&am" and shortened here to "a".
        const qsizetype et = t.lastIndexOf(QLatin1Char('&'));
        if (et >= 0 && !t.mid(et).contains(QLatin1Char(';'))) t.truncate(et);
        // Runs after both cuts, so it also fills what they took away: the "a" above with vahintaan
        // 3 becomes "a..".
        if (vahintaan > 0 && t.size() < vahintaan) t += QString(vahintaan - t.size(), QLatin1Char('.'));
        return t;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(8701, QStringLiteral("euroyht2"), QStringLiteral("fe_entiteeteilla"));
        return {};
    }
}

QString fe_UnicodeTavuina(const QString& teksti) {
    QString tulos;
    tulos.reserve(teksti.size() * 2);
    for (const QChar c : teksti) {
        // The low byte comes first: "A" (0x0041) gives the characters 0x41 and 0x00, and the euro
        // sign (0x20AC) gives 0xAC and 0x20.
        tulos += rt::windows1252Char(static_cast<unsigned char>(c.unicode() & 0xFF));
        tulos += rt::windows1252Char(static_cast<unsigned char>(c.unicode() >> 8));
    }
    return tulos;
}

bool finv_RivinvaihdotEpakunnossa(const QString& polku) {
    try {
        QFile f(polku);
        if (!f.open(QIODevice::ReadOnly)) rt::raiseFileError(korvio::err::FileNotFound, polku, errno);
        // True just while the previous byte was a carriage return. In CR LF LF the first line feed
        // clears it, so the second one counts as bare. A carriage return without a line feed is
        // not reported.
        bool cr = false;
        char tavu = 0;
        while (f.getChar(&tavu)) {
            if (tavu == '\r') {
                cr = true;
            } else if (tavu == '\n' && !cr) {
                return true;
            } else {
                cr = false;
            }
        }
        return false;
    } catch (...) {
        se_Pulma(9054, QStringLiteral("EuroBasYht2"), QStringLiteral("finv_RivinvaihdotEpakunnossa"));
        return false;
    }
}

void finv_RivinvaihdotKuntoon(const QString& lahde, const QString& kohde) {
    // Declared outside the try so that the handler can tell how far the work came: 1 opening the
    // source, 2 source open, 3 ready to read, 4 reading. The final write is reported under the
    // last value reached.
    QString paikka = QStringLiteral("1");
    try {
        QFile sisaan(lahde);
        if (!sisaan.open(QIODevice::ReadOnly)) rt::raiseFileError(korvio::err::FileNotFound, lahde, errno);
        paikka = QStringLiteral("2");
        // Gathered whole and put in place by the one writer that syncs before it renames: a
        // failure (a full disk) leaves no half file.
        QByteArray ulos;
        paikka = QStringLiteral("3");
        const QByteArray loppuTagi("</Finvoice");
        QByteArray rivi;
        const auto kirjoita = [&](const QByteArray& r) { ulos += r + "\r\n"; };
        char tavu = 0;
        while (sisaan.getChar(&tavu)) {
            paikka = QStringLiteral("4");
            // rivi holds the bytes since the last line end, so the closing tag is recognised when
            // it stands unbroken on one line. The ">" is added here because this branch does not
            // store it in rivi.
            if (tavu == '>' && rivi.endsWith(loppuTagi)) {
                kirjoita(rivi + '>');
                rivi.clear();
            } else if (tavu != '\r' && tavu != '\n') {
                rivi += tavu;
            } else {
                // A CR LF pair comes here twice, first with the line and then with an empty rivi,
                // so it gives the line and an empty line after it.
                kirjoita(rivi);
                rivi.clear();
            }
        }
        // What follows the last line end is written too, even when empty: an empty source gives a
        // single CR LF.
        kirjoita(rivi);
        rt::writeBytes(kohde, ulos);
    } catch (...) {
        se_Pulma(9052, QStringLiteral("EuroBasYht2"), QStringLiteral("finv_RivinvaihdotKuntoon, paikka = ") + paikka);
    }
}

} // namespace EuroBasYht2
