// The DOS open-items import of the purchase ledger: the input is the open-items file (24
// lines an invoice, code page 850) imported into Ostolaskut of the company's purchase-ledger
// database. Promises checked: no more invoices are stored than the file holds whole, all of
// them when nothing is reported (so a file ending inside an invoice is reported); each is open
// (tila "1") with its seller's name line, finite sums and a cash sum that is the sum less its
// percentage; the invoices already in the ledger stay as they were.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzRivit.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Rekisterituonnit.h"
#include "foundation/EuroBasYht2.h"
#include "platform/runtime/Strings.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray tiedosto = fuzz::tavut(data, size);
    const QString polku = Globaalit::gDataKansio + QStringLiteral("avoin.ore");
    fuzz::kirjoita(polku, tiedosto);

    const QString qex = KoTiedosto::fe_OstoreskontranTietokanta();
    db::Database kanta = db::CreateDatabase(qex);
    kanta.Execute(QStringLiteral(
        "CREATE TABLE Ostolaskut (tila TEXT(1), [Myyjän nimi] TEXT(50), [Myyjän nro] TEXT(20), "
        "[Myyjän pankki] TEXT(30), [Myyjän tili] TEXT(30), [Tavaran selostus] TEXT(50), Laskunnumero TEXT(20), "
        "Viitenumero TEXT(30), [Laskun pvm] DATETIME, Summa DOUBLE, Eräpäivä DATETIME, Kassasumma DOUBLE, "
        "Kassapäivä DATETIME, Avoinna DOUBLE)"));
    kanta.Execute(QStringLiteral("INSERT INTO Ostolaskut (tila, [Myyjän nimi], Summa) VALUES ('2', 'Vanha', 5)"));
    const QStringList ennen = fuzz::taulunRivit(kanta, QStringLiteral("Ostolaskut"));

    fuzz::taustaosa().annaTiedosto(polku);
    KoTiedosto::YhdistaDOSavoimet();

    const QStringList jalkeen = fuzz::taulunRivit(kanta, QStringLiteral("Ostolaskut"));
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "the import changed the invoices before it");
    const QStringList tekstiRivit = fuzz::dosRivit(tiedosto);
    const qsizetype rivit = tekstiRivit.size();
    const qsizetype laskut = jalkeen.size() - ennen.size();
    VAATII(laskut <= rivit / 24, QStringLiteral("%1 invoices from %2 lines").arg(laskut).arg(rivit));
    if (fuzz::raportit().isEmpty())
        VAATII(laskut == rivit / 24 && rivit % 24 == 0,
               QStringLiteral("%1 invoices from %2 lines, nothing reported").arg(laskut).arg(rivit));

    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Ostolaskut"), db::dbOpenSnapshot);
    for (qsizetype i = 0; i < ennen.size(); ++i)
        rs.MoveNext();
    for (qsizetype k = 0; !rs.Eof(); rs.MoveNext(), ++k) {
        const QStringList lasku = tekstiRivit.mid(k * 24, 24);
        VAATII(rs[QStringLiteral("tila")].text() == QLatin1String("1"), QStringLiteral("invoice %1 not open").arg(k));
        const QString nimi = rs[QStringLiteral("Myyjän nimi")].text();
        VAATII(nimi == rt::RTrim(lasku.value(0)).left(50).remove(QChar(0)),
               QStringLiteral("invoice %1: seller '%2' from the line '%3'").arg(k).arg(nimi, lasku.value(0)));
        const double summa = rs[QStringLiteral("Summa")].Value().toDouble();
        const double kassa = rs[QStringLiteral("Kassasumma")].Value().toDouble();
        VAATII(std::isfinite(summa) && std::isfinite(kassa) &&
                   std::isfinite(rs[QStringLiteral("Avoinna")].Value().toDouble()),
               QStringLiteral("invoice %1: sums %2, %3").arg(k).arg(summa).arg(kassa));
        const double prosentti = EuroBasYht2::fe_yleisval(lasku.value(12));
        const double odotettu = summa * (100 - prosentti) / 100;
        if (std::isfinite(odotettu))
            VAATII(std::fabs(kassa - odotettu) <= 1e-9 * std::max(1.0, std::fabs(odotettu)),
                   QStringLiteral("invoice %1: cash sum %2 of %3 at %4 %").arg(k).arg(kassa).arg(summa).arg(prosentti));
    }
    rs.Close();
    kanta.Close();
    return 0;
}
