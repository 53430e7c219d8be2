#include "family/payments/Maksuaineistot.h"

#include "foundation/EuroBasYht2.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

namespace SEPA {
namespace {

// A file's lines as they stand, one character per byte, so that the merge copies every
// byte unchanged whatever the file's encoding.
QStringList tavurivit(const QString& polku) {
    QFile f(rt::findPath(polku));
    if (!f.exists()) korvio::raise(korvio::err::FileNotFound, polku);
    if (!f.open(QIODevice::ReadOnly)) korvio::raise(korvio::err::PermissionDenied, polku);
    return rt::splitLines(QString::fromLatin1(f.readAll()));
}

int ensimmainenRiviJossa(const QStringList& rivit, const QString& etsittava, int alku = 0) {
    for (int i = alku; i < rivit.size(); ++i)
        if (rivit.at(i).contains(etsittava)) return i;
    return -1;
}

[[noreturn]] void puuttuu(const QString& polku, const QString& mika) {
    korvio::raise(korvio::err::InputPastEndOfFile,
                  QStringLiteral("Maksutiedostosta %1 puuttuu rivi %2").arg(polku, mika));
}

// What a credit-transfer file holds as XML read to its end.
struct Tilisiirrot {
    QString tunnus; // the message identifier
    int erat = 0;   // payment blocks
    int maksut = 0; // transactions
    QString lukumaara; // the group header's transaction count as written
};

// Reads the text as XML to its end: it must be a whole credit-transfer file.
Tilisiirrot tarkistettu(QIODevice& laite, const QString& polku) {
    QXmlStreamReader r(&laite);
    QStringList polut;
    Tilisiirrot t;
    bool juuri = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nimi = r.name().toString();
            if (polut.isEmpty()) juuri = nimi == QLatin1String("Document");
            if (polut.size() == 1 && nimi != QLatin1String("pain.001.001.02")) juuri = false;
            polut << nimi;
            if (polut.size() == 3 && nimi == QLatin1String("PmtInf")) ++t.erat;
            if (polut.size() == 4 && polut.at(2) == QLatin1String("PmtInf") &&
                nimi == QLatin1String("CdtTrfTxInf"))
                ++t.maksut;
            if (polut.size() == 4 && polut.at(2) == QLatin1String("GrpHdr") &&
                nimi == QLatin1String("MsgId")) {
                t.tunnus = r.readElementText().trimmed();
                polut.removeLast();
            } else if (polut.size() == 4 && polut.at(2) == QLatin1String("GrpHdr") &&
                       nimi == QLatin1String("NbOfTxs")) {
                t.lukumaara = r.readElementText().trimmed();
                polut.removeLast();
            }
        } else if (r.isEndElement()) {
            polut.removeLast();
        }
    }
    if (r.hasError()) {
        const bool kesken = r.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        korvio::raise(
            kesken ? korvio::err::InputPastEndOfFile : korvio::err::InvalidProcedureCall,
            QStringLiteral("Maksutiedosto %1 ei ole %2 (rivi %3).")
                .arg(polku, kesken ? QStringLiteral("kokonainen") : QStringLiteral("kelvollista XML:ää"))
                .arg(r.lineNumber()));
    }
    if (!juuri || t.tunnus.isEmpty() || t.erat == 0)
        korvio::raise(
            korvio::err::InvalidProcedureCall,
            QStringLiteral("Tiedosto %1 ei ole tilisiirtoaineisto (pain.001.001.02, sanomatunnus ja "
                           "vähintään yksi maksuerä).")
                .arg(polku));
    return t;
}

Tilisiirrot tarkistettuTiedosto(const QString& polku) {
    QFile f(rt::findPath(polku));
    if (!f.exists()) korvio::raise(korvio::err::FileNotFound, polku);
    if (!f.open(QIODevice::ReadOnly)) korvio::raise(korvio::err::PermissionDenied, polku);
    return tarkistettu(f, polku);
}

} // namespace

QString fe_taginArvo(const QString& teksti, const QString& tagi) {
    return EuroBasYht2::suojattu(9541, QStringLiteral("SEPA.bas"), QStringLiteral("fe_taginArvo"), [&] {
        const int p = rt::InStr(teksti, QLatin1Char('<') + tagi, rt::vbTextCompare);
        if (p == 0) return QString();
        const int q = rt::InStr(p, teksti, QStringLiteral(">"));
        if (q == 0) return QString();
        const int e = rt::InStr(q + 1, teksti, QStringLiteral("</") + tagi, rt::vbTextCompare);
        return rt::Mid(teksti, q + 1, e - q - 1); // no end tag: a negative length, error 5
    });
}

void SEPA_YhdisteleMaksutiedostot(const QString& ensimmainen, const QString& toinen, const QString& tulos) {
    const QString kNbOfTxs = QStringLiteral("<NbOfTxs>");
    const QString kPmtInf = QStringLiteral("<PmtInf>");
    const QString kLoppu = QStringLiteral("</pain.001.001.02>");

    // Both inputs whole and each its own payment order, before anything is written.
    const Tilisiirrot aTiedot = tarkistettuTiedosto(ensimmainen);
    const Tilisiirrot bTiedot = tarkistettuTiedosto(toinen);
    const QString& aTunnus = aTiedot.tunnus;
    const QString& bTunnus = bTiedot.tunnus;
    if (aTunnus == bTunnus)
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Maksutiedostot %1 ja %2 ovat sama aineisto (sanomatunnus %3): "
                                     "yhdistetyssä jokainen maksu olisi kahdesti.")
                          .arg(ensimmainen, toinen, aTunnus));

    const QStringList a = tavurivit(ensimmainen);
    const QStringList b = tavurivit(toinen);

    // The total of the two group headers' counts, as the XML holds them: a line that only
    // mentions the tag (in a comment or a processing instruction) is no count.
    const double yhteensa = std::round(rt::Val(aTiedot.lukumaara)) + std::round(rt::Val(bTiedot.lukumaara));

    // A count no file of payments can hold (1e300) is no count: written as a whole number it
    // would be garbage.
    if (!(std::fabs(yhteensa) < 1e15))
        korvio::raise(korvio::err::Overflow,
                      QStringLiteral("Maksutiedostojen %1 ja %2 tapahtumamäärä ei ole kelvollinen.")
                          .arg(ensimmainen, toinen));

    const int aErat = ensimmainenRiviJossa(a, kPmtInf);
    if (aErat < 0) puuttuu(ensimmainen, kPmtInf);
    const int aLoppu = ensimmainenRiviJossa(a, kLoppu, aErat);
    if (aLoppu < 0) puuttuu(ensimmainen, kLoppu);
    const int bErat = ensimmainenRiviJossa(b, kPmtInf);
    if (bErat < 0) puuttuu(toinen, kPmtInf);

    // The count written anew is the group header's own line.
    const int otsake = ensimmainenRiviJossa(a, QStringLiteral("<GrpHdr>"));
    int lukumaararivi = otsake < 0 ? -1 : ensimmainenRiviJossa(a, kNbOfTxs, otsake);
    if (lukumaararivi >= aErat) lukumaararivi = -1;
    QStringList ulos;
    for (int i = 0; i < aErat; ++i)
        ulos << (i == lukumaararivi ? kNbOfTxs + QString::number(static_cast<qint64>(yhteensa)) +
                                          QStringLiteral("</NbOfTxs>")
                                    : a.at(i));
    ulos << a.mid(aErat, aLoppu - aErat) << b.mid(bErat);

    QByteArray tavut;
    for (const QString& r : ulos)
        tavut += r.toLatin1() + "\r\n";
    // The join is line by line: a file not written one element per line (joined by another
    // program, or edited) would lose or break payments. What is written must be a whole file
    // with every payment block and transaction of both.
    {
        QBuffer puskuri(&tavut);
        puskuri.open(QIODevice::ReadOnly);
        Tilisiirrot yhdessa;
        try {
            yhdessa = tarkistettu(puskuri, tulos);
        } catch (const korvio::RuntimeError&) {
        }
        if (yhdessa.erat != aTiedot.erat + bTiedot.erat || yhdessa.maksut != aTiedot.maksut + bTiedot.maksut ||
            rt::Val(yhdessa.lukumaara) != yhteensa)
            korvio::raise(korvio::err::InvalidProcedureCall,
                          QStringLiteral("Maksutiedostoja %1 ja %2 ei voi yhdistää: niissä ei ole yksi "
                                         "XML-elementti riviä kohden.")
                              .arg(ensimmainen, toinen));
    }
    rt::writeBytes(tulos, tavut);
}

} // namespace SEPA
