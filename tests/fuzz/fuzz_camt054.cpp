// The bank-notification import (camt.054 XML) of the payment routines: the input is the
// notification file, read into the reference-payment rows with and without the account
// column, in a company of the payment sibling. Promises checked: a file either gives rows
// or a reported failure (never both silently wrong): every row's sum is a finite amount of
// whole cents, and both readings give the same rows apart from the account column.
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Viitesiirrot.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Dates.h"

#include <cmath>

namespace {

QStringList rivit(db::Recordset rs, bool iban) {
    QStringList l;
    if (!rs.isOpen()) return l;
    for (; !rs.Eof(); rs.MoveNext()) {
        const double summa = rs[QStringLiteral("Summa")].Value().toDouble();
        VAATII(std::isfinite(summa), QStringLiteral("sum %1").arg(summa));
        VAATII(std::fabs(summa * 100 - std::round(summa * 100)) < 1e-6 * std::max(1.0, std::fabs(summa * 100)),
               QStringLiteral("sum %1 is no amount of cents").arg(summa, 0, 'g', 17));
        QString r;
        for (const char* k : {"Kirjauspäivä", "Arvopäivä", "MaksajanNimi", "Viite", "Summa"})
            r += rs[QString::fromUtf8(k)].Value().toString() + QLatin1Char('|');
        (void)iban;
        l << r;
    }
    rs.Close();
    return l;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    qputenv("TZ", "Europe/Helsinki");
    rt::setClockForTests(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    Globaalit::gTuotekoodi = QStringLiteral("XE");
    fuzz::kirjoita(Globaalit::gFirmanPolku + QStringLiteral("perus.oma"),
                   "NIMI = Testi Oy\r\ntxtLYtunnus = 1234567-8\r\n");
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("camt054.xml");
    fuzz::kirjoita(polku, fuzz::tavut(data, size));
    const QStringList ilman = rivit(SEPA::SEPA_ISOsaapuvatToRs(polku), false);
    const int virheita = int(fuzz::raportit().size());
    const QStringList kanssa = rivit(SEPA::SEPA_ISOsaapuvatToRsIBAN(polku), true);
    if (virheita == 0 && fuzz::raportit().isEmpty())
        VAATII(ilman == kanssa, "the two readings of one file give other rows");
    return 0;
}
