// The message identifier series of payment files (a database in the company folder that anyone
// there may have made): the input is the series file, and four identifiers are drawn, two one
// by one and two in one payment file's session. Promises checked: nothing the file carries
// runs (its triggers' marker table stays as it was); an identifier is never given twice, nor
// one whose number the file held, as a number or as its text, whatever else the file holds
// (a text sorts above every number); the numbers of one run follow each other; every number
// drawn is stored and nothing stored before is lost.
#include "tests/fuzz/FuzzUlkokanta.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/SepaTunnisteet.h"
#include "foundation/Globaalit.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

// The stored numbers; none when "MsgId" is no table. The name is compared without regard to
// case, as the program and SQLite take it ("MsgID" is the same table).
const QString kRivit = QStringLiteral("SELECT quote(MsgId) FROM MsgId WHERE (SELECT type FROM sqlite_master "
                                      "WHERE name = 'MsgId' COLLATE NOCASE) = 'table'");

// The number at the end of an identifier ("-<date>-<n>"), which may be negative: the next
// number after a largest of -5 is -4 ("-<date>--4").
qint64 numero(const QString& tunniste) {
    static const QRegularExpression kLoppu(QStringLiteral("-\\d{8}-(-?\\d+)$"));
    const QRegularExpressionMatch m = kLoppu.match(tunniste);
    VAATII(m.hasMatch(), "the identifier " + tunniste + " does not end in its date and number");
    return m.captured(1).toLongLong();
}

// True when the rows hold the number n: as a number, or as a text of it (a column of text
// affinity keeps the numbers drawn as texts).
bool pitaa(const QStringList& rivit, qint64 n) {
    const QString luku = QString::number(n);
    return rivit.contains(luku) || rivit.contains(QLatin1Char('\'') + luku + QLatin1Char('\'')) ||
           rivit.contains(luku + QStringLiteral(".0"));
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
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("sepamsg.oma");
    fuzz::teeTietokanta(polku, fuzz::tavut(data, size));
    const QStringList ennen = fuzz::sqliteRivit(polku, kRivit);
    const int merkit = fuzz::merkkeja(polku);

    QStringList tunnisteet;
    tunnisteet << SEPA::SEPA_Tilisiirto_VapaaMsgId() << SEPA::SEPA_Tilisiirto_VapaaMsgId();
    {
        SEPA::Tunnisteistunto istunto;
        tunnisteet << SEPA::SEPA_Tilisiirto_VapaaMsgId() << SEPA::SEPA_Tilisiirto_VapaaMsgId();
        try {
            istunto.lopeta();
        } catch (...) {
            fuzz::raportit() << QStringLiteral("the session could not be ended");
        }
    }

    VAATII(fuzz::merkkeja(polku) == merkit, "a trigger of the file ran");
    const QStringList jalkeen = fuzz::sqliteRivit(polku, kRivit);
    for (const QString& r : ennen)
        VAATII(jalkeen.count(r) >= ennen.count(r), "the stored number " + r + " was lost");
    QSet<QString> annetut;
    std::optional<qint64> edellinen;
    for (const QString& t : std::as_const(tunnisteet)) {
        if (t.isEmpty()) {
            edellinen.reset();
            continue; // not drawn: reported
        }
        VAATII(!annetut.contains(t), "the identifier " + t + " was given twice");
        annetut.insert(t);
        const qint64 n = numero(t);
        VAATII(!pitaa(ennen, n), "the identifier " + t + " takes a number the file held");
        VAATII(pitaa(jalkeen, n), "the number of " + t + " is not stored");
        VAATII(!edellinen || n == *edellinen + 1,
               "the numbers do not follow each other: " + tunnisteet.join(", "));
        edellinen = n;
    }
    return 0;
}
