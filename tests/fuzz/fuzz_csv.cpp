// The CSV import of a register's row view (fe_TuoCsv, as the merge dialog runs it): the
// input is the file, its first byte choosing the separator the dialog offers. It goes once
// into the customer register with each column to its field, and once into a quick register
// of every field type with two columns joined into some fields. Promises checked: an import
// either appends one record per line it reports or, when a line fails, leaves the stored
// rows exactly as they were; it never reports more records than the file has lines.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzYritys.h"

#include "output/RsCsv.h"
#include "platform/runtime/RuntimeError.h"

namespace {

void tuo(db::Database& kanta, const QString& taulu, const QString& vaihe, const QString& polku,
         const QVector<EuroBasYhteinen::CsvSarakkeet>& kartta, const QString& erotin, int rivejaEnintaan) {
    fuzz::avaaRekisteri(kanta, taulu, vaihe);
    const QStringList ennen = fuzz::taulunRivit(kanta, taulu);
    int tuotu = -1;
    try {
        tuotu = EuroBasYhteinen::fe_TuoCsv(KoGlobaalit::gKortistoRs, polku, kartta, erotin);
    } catch (const korvio::RuntimeError&) {
    }
    KoGlobaalit::gKortistoRs.Close();
    const QStringList jalkeen = fuzz::taulunRivit(kanta, taulu);
    if (tuotu < 0) {
        VAATII(jalkeen == ennen, "a refused import changed the stored rows of " + taulu);
        return;
    }
    VAATII(tuotu <= rivejaEnintaan, QStringLiteral("%1 records from %2 lines").arg(tuotu).arg(rivejaEnintaan));
    VAATII(jalkeen.size() == ennen.size() + tuotu,
           QStringLiteral("%1 records reported, %2 stored").arg(tuotu).arg(jalkeen.size() - ennen.size()));
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "an import changed the records before it");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 32768) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    static const char* const erottimet[] = {";", ",", "\t", ""};
    const QString erotin = QString::fromLatin1(erottimet[data[0] % 4]);
    const QByteArray tiedosto = fuzz::tavut(data + 1, size - 1);
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("tuonti.csv");
    fuzz::kirjoita(polku, tiedosto);
    const int rivit = int(tiedosto.count('\n') + tiedosto.count('\r')) + 1;

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("CREATE TABLE Kortit (Id COUNTER, Lyhyt TEXT(5), Nimi TEXT(50), Muistio MEMO, "
                                 "Luku DOUBLE, Kokonais LONG, Pieni SHORT, Tavu BYTE, Raha CURRENCY, "
                                 "Pvm DATETIME, Lippu BIT)"));
    kanta.Execute(QStringLiteral("INSERT INTO Kortit (Lyhyt, Nimi) VALUES ('ennen', 'vanha kortti')"));

    QVector<EuroBasYhteinen::CsvSarakkeet> suora;
    {
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Asiakkaat"), db::dbOpenSnapshot);
        for (int i = 1; i <= rs.FieldCount(); ++i)
            suora << EuroBasYhteinen::CsvSarakkeet{i, 0};
    }
    tuo(kanta, QStringLiteral("Asiakkaat"), QStringLiteral("ak"), polku, suora, erotin, rivit);
    const QVector<EuroBasYhteinen::CsvSarakkeet> liitetty{{1, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 0}, {5, 0},
                                                          {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}};
    tuo(kanta, QStringLiteral("Kortit"), QStringLiteral("pk"), polku, liitetty, erotin, rivit);
    return 0;
}
