// Joining two credit-transfer files into one for the bank (SEPA_YhdisteleMaksutiedostot).
// The input is the two files, split at the first NUL byte (without one, the second file is
// the first with another message identifier). Promises checked: a join that goes through
// writes a whole credit-transfer file holding every payment block and every transaction of
// both files, with the transaction count the total of both; a refused join raises the
// program's runtime error and leaves an earlier output as it was.
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Maksuaineistot.h"
#include "foundation/Globaalit.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// What the bank reads from a file: its payment blocks, its transactions and the
// transaction count of its group header, or nothing when it is no whole credit transfer.
struct Aineisto {
    bool kelpaa = false;
    int erat = 0;
    int maksut = 0;
    QString lukumaara;
};

Aineisto lue(const QByteArray& tavut) {
    QXmlStreamReader r(tavut);
    QStringList polku;
    Aineisto a;
    bool juuri = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nimi = r.name().toString();
            if (polku.isEmpty()) juuri = nimi == QLatin1String("Document");
            if (polku.size() == 1 && nimi != QLatin1String("pain.001.001.02")) juuri = false;
            polku << nimi;
            if (polku.size() == 3 && nimi == QLatin1String("PmtInf")) ++a.erat;
            if (polku.size() == 4 && polku.at(2) == QLatin1String("PmtInf") && nimi == QLatin1String("CdtTrfTxInf"))
                ++a.maksut;
            if (polku.size() == 4 && polku.at(2) == QLatin1String("GrpHdr") && nimi == QLatin1String("NbOfTxs")) {
                a.lukumaara = r.readElementText().trimmed();
                polku.removeLast();
            }
        } else if (r.isEndElement()) {
            polku.removeLast();
        }
    }
    a.kelpaa = !r.hasError() && juuri;
    return a;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray kaikki = fuzz::tavut(data, size);
    const qsizetype raja = kaikki.indexOf('\0');
    QByteArray eka = raja < 0 ? kaikki : kaikki.left(raja);
    QByteArray toka = raja < 0 ? kaikki : kaikki.mid(raja + 1);
    if (raja < 0) toka.replace("</MsgId>", "-2</MsgId>");
    const QString a = Globaalit::gFirmanPolku + QStringLiteral("eka.xml");
    const QString b = Globaalit::gFirmanPolku + QStringLiteral("toka.xml");
    const QString ulos = Globaalit::gFirmanPolku + QStringLiteral("yhdistetty.xml");
    fuzz::kirjoita(a, eka);
    fuzz::kirjoita(b, toka);
    const QByteArray vanha("<?xml version=\"1.0\"?>\r\n<vanha/>\r\n");
    fuzz::kirjoita(ulos, vanha);

    try {
        SEPA::SEPA_YhdisteleMaksutiedostot(a, b, ulos);
    } catch (const korvio::RuntimeError&) {
        VAATII(fuzz::lueTiedosto(ulos) == vanha, "a refused join changed the earlier output");
        return 0;
    }
    const Aineisto x = lue(eka);
    const Aineisto y = lue(toka);
    VAATII(x.kelpaa && y.kelpaa, "a join went through from a file that is no whole credit transfer");
    const Aineisto z = lue(fuzz::lueTiedosto(ulos));
    VAATII(z.kelpaa, "the joined file is no whole credit transfer");
    VAATII(z.erat == x.erat + y.erat,
           QStringLiteral("%1 payment blocks of %2 + %3").arg(z.erat).arg(x.erat).arg(y.erat));
    VAATII(z.maksut == x.maksut + y.maksut,
           QStringLiteral("%1 payments of %2 + %3").arg(z.maksut).arg(x.maksut).arg(y.maksut));
    const double summa = std::round(rt::Val(x.lukumaara)) + std::round(rt::Val(y.lukumaara));
    VAATII(rt::Val(z.lukumaara) == summa, "transaction count " + z.lukumaara + " of " + x.lukumaara + " + " + y.lukumaara);
    return 0;
}
