// The ledger's reminder and statement templates (a user's text file), as the row and page
// figures read them: the input is the template, counted by both routines for documents of
// several row counts. Promises checked: the template never changes (it is only read); the
// first page's rows are the template's lines that hold the row keyword, the following pages'
// rows those plus the lines inside the marker blocks; the page count is the least that takes
// the rows with the reserved ones, and where no count can (following pages of 2 rows or fewer)
// the routine ends through the error logger under its own code, leaving the page count as it
// was; a document without rows takes one page and leaves the reserved rows as they were.
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Muistutusluvut.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/TextFile.h"

#include <QFile>

namespace {

struct Lomake {
    const char* rivi;
    const char* lohko;
    int lisarivit;
    int koodi;
    void (*laske)(const QString&);
};

const Lomake kLomakkeet[] = {
    {"@MUISTUTUSRIVI", "@000MUISTUTUSRIVI", 4, 288, KoRsTulosta::AlustaMuistutusLuvut},
    {"@TILIOTERIVI", "@000TILIOTERIVI", 2, 286, KoRsTulosta::AlustaTilioteLuvut},
};

// The code of an error logger's report ("Kutsurivi  288").
int koodi(const QString& raportti) {
    for (const QString& r : raportti.split(QStringLiteral("\r\n")))
        if (r.startsWith(QLatin1String("Kutsurivi"))) return r.mid(9).trimmed().toInt();
    return -1;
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
    const QString pohja = Globaalit::gFirmanPolku + QStringLiteral("muistutus.lom");
    const QByteArray tavut = fuzz::tavut(data, size);
    fuzz::kirjoita(pohja, tavut);
    // The template's lines as the runtime reads a text file.
    const QStringList rivit = rt::readLines(pohja);

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("CREATE TABLE Rivit (Nro LONG)"));
    kanta.BeginTrans();
    for (int i = 0; i < 250; ++i)
        kanta.Execute(QStringLiteral("INSERT INTO Rivit VALUES (%1)").arg(i));
    kanta.CommitTrans();

    for (const Lomake& l : kLomakkeet) {
        const QString riviSana = QString::fromLatin1(l.rivi);
        const QString lohkoSana = QString::fromLatin1(l.lohko);
        qint64 ensimmaisella = 0;
        qint64 seuraavilla = 0;
        bool lohkossa = false;
        for (const QString& r : rivit) {
            if (r.contains(riviSana)) ++ensimmaisella;
            if (r.contains(lohkoSana))
                lohkossa = !lohkossa;
            else if (lohkossa)
                ++seuraavilla;
        }
        seuraavilla += ensimmaisella;

        for (const int n : {0, 5, 37, 250}) {
            const QString missa = QStringLiteral(" (%1, %2 rows)").arg(riviSana).arg(n);
            fuzz::raportit().clear();
            KoRsTulosta::gLomakeRivit = kanta.OpenRecordset(
                QStringLiteral("SELECT * FROM Rivit WHERE Nro < %1").arg(n), db::dbOpenSnapshot);
            KoRsTulosta::gLisarivit = -1;
            KoRsTulosta::gSivujaYhteensa = -1;
            l.laske(pohja);
            KoRsTulosta::gLomakeRivit.Close();
            KoRsTulosta::gLomakeRivit = db::Recordset();

            VAATII(fuzz::lueTiedosto(pohja) == tavut, "the template changed" + missa);
            VAATII(KoRsTulosta::gRivejaEnsimmaisella == ensimmaisella,
                   QStringLiteral("first page %1 rows where the template has %2")
                           .arg(KoRsTulosta::gRivejaEnsimmaisella)
                           .arg(ensimmaisella) +
                       missa);
            VAATII(KoRsTulosta::gRivejaSeuraavilla == seuraavilla,
                   QStringLiteral("following pages %1 rows where the template has %2")
                           .arg(KoRsTulosta::gRivejaSeuraavilla)
                           .arg(seuraavilla) +
                       missa);
            if (n == 0) {
                VAATII(fuzz::raportit().isEmpty(), fuzz::raportit().join('\n') + missa);
                VAATII(KoRsTulosta::gSivujaYhteensa == 1, "no rows take one page" + missa);
                VAATII(KoRsTulosta::gLisarivit == -1, "no rows changed the reserved rows" + missa);
                continue;
            }
            VAATII(KoRsTulosta::gLisarivit == l.lisarivit, "the reserved rows" + missa);
            const auto riittaa = [&](qint64 p) {
                return ensimmaisella + (p - 1) * seuraavilla >= n + l.lisarivit + 2 * p - 1;
            };
            if (!riittaa(1) && seuraavilla <= 2) {
                VAATII(fuzz::raportit().size() == 1 && koodi(fuzz::raportit().first()) == l.koodi,
                       "no page count was told: " + fuzz::raportit().join('\n') + missa);
                VAATII(KoRsTulosta::gSivujaYhteensa == -1, "a failure changed the page count" + missa);
                continue;
            }
            VAATII(fuzz::raportit().isEmpty(), fuzz::raportit().join('\n') + missa);
            const qint64 p = KoRsTulosta::gSivujaYhteensa;
            VAATII(p >= 1 && riittaa(p) && (p == 1 || !riittaa(p - 1)),
                   QStringLiteral("%1 pages is not the least count").arg(p) + missa);
        }
    }
    kanta.Close();
    return 0;
}
