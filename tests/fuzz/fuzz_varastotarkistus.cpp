// The stock check's files named in the installation's settings (asennus.oma): the input is the
// opening stock's database, the checked company is the harness's own with two products, and
// the result goes to a new file printed to a recording printer. Promises checked: nothing the
// file carries runs and the file never changes (it is only read); a check that tells nothing
// has one result row per product of the company, whose opening stock is a quantity of that
// product number (case ignored) in the file, 0 without one. A quantity stored as a text is read
// as the program reads every register's quantity: in the Finnish form ("3,5" is 3.5), and one
// that is no number ("12abc") is told, never taken as 0.
#include "tests/fuzz/FuzzUlkokanta.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/reports/tools/Tutkinta.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    fuzz::tallentavaTulostin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QString alku = fuzz::kansio() + QStringLiteral("/usb/alkuvarasto.kvx");
    const QString tulos = Globaalit::gTempKansio + QStringLiteral("tarkistus.kvx");
    fuzz::teeTietokanta(alku, fuzz::tavut(data, size));
    const QByteArray tiedosto = QFile::exists(alku) ? fuzz::lueTiedosto(alku) : QByteArray();
    const int merkit = fuzz::merkkeja(alku);
    rt::writeLines(foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("asennus.oma")),
                   {QStringLiteral("VARASTOTARKISTUS_ALKUVARASTO = ") + alku,
                    QStringLiteral("VARASTOTARKISTUS_TIETOKANTA = ") + Globaalit::gdbkvx,
                    QStringLiteral("VARASTOTARKISTUS_TULOS = ") + tulos});
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) "
                                     "VALUES ('A1', 'Eka', 5)"));
        kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) "
                                     "VALUES ('b2', 'Toka', 7)"));
        kanta.Close();
    }
    // The file's quantities by product number: the number's digits, the value's kind and the
    // value, the text last (it may hold anything).
    const QStringList maarat = fuzz::sqliteRivit(
        alku, QStringLiteral("SELECT hex(upper(Tuotenumero)) || '=' || typeof([Varastossa kpl]) || '=' || "
                             "ifnull([Varastossa kpl], 0) FROM Tuotteet"));

    Tutkinta::se_Varastotarkistus();

    VAATII((QFile::exists(alku) ? fuzz::lueTiedosto(alku) : QByteArray()) == tiedosto,
           "the stock file changed");
    VAATII(fuzz::merkkeja(alku) == merkit, "a trigger of the file ran");
    if (!fuzz::raportit().isEmpty() || !fuzz::taustaosa().laatikot().isEmpty()) return 0;
    const QStringList rivit = fuzz::sqliteRivit(
        tulos,
        QStringLiteral("SELECT hex(upper(Tuotenumero)) || '=' || ifnull(Alku, 0) FROM Varastotarkistus"));
    VAATII(rivit.size() == 2, "the result has rows: " + rivit.join(", "));
    // A number as the tool prints it, at its 15 significant digits.
    const auto luku = [](double d) { return QString::number(d, 'g', 15); };
    for (const QString& r : rivit) {
        const QString numero = r.section(QLatin1Char('='), 0, 0);
        const QString tuote = QString::fromUtf8(QByteArray::fromHex(numero.toLatin1())) + QLatin1Char('=') +
                              r.section(QLatin1Char('='), 1);
        QStringList tiedostossa;
        bool tuoteTiedostossa = false;
        for (const QString& m : maarat) {
            if (m.section(QLatin1Char('='), 0, 0) != numero) continue;
            tuoteTiedostossa = true;
            const QString laji = m.section(QLatin1Char('='), 1, 1);
            const QString arvo = m.section(QLatin1Char('='), 2);
            if (laji != QLatin1String("text") && laji != QLatin1String("blob")) {
                tiedostossa << luku(rt::Val(arvo));
                continue;
            }
            // A text that is no number: had it been read, the check would have told so.
            try {
                tiedostossa << luku(rt::CDbl(arvo));
            } catch (const korvio::RuntimeError&) {
            }
        }
        VAATII(!tuoteTiedostossa || !tiedostossa.isEmpty(),
               "the opening stock " + tuote + " read from a quantity that is no number, without a word");
        if (!tuoteTiedostossa) tiedostossa << luku(0);
        VAATII(tiedostossa.contains(luku(rt::Val(r.section(QLatin1Char('='), 1)))),
               "the opening stock " + tuote + " where the file has " + tiedostossa.join(", "));
    }
    return 0;
}
