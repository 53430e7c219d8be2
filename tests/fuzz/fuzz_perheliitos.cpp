// The family's three clipboard pastes into an open recordset: appended after the question
// (EuroBasYhteinen::se_RsLeikepoydalta), overwriting from the current record on
// (se_RsLeikepoydaltaPaallekirjoittaen, also under product code XB with its voucher
// number) and into fields 3 to 6 from the first record on (se_RsLeikepoydaltaTasaus). The
// input is the clipboard's text; the table has a field of every type. Promises checked: a
// paste that fails leaves the stored rows exactly as they were; the append adds no more
// records than the text has lines and changes none before them; the overwriting pastes
// add no record, and the one into fields 3 to 6 changes no other field.
#include "tests/fuzz/FuzzYritys.h"

#include "family/reports/output/Leikepoydalta.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Clipboard.h"

namespace {

const QString kTaulu = QStringLiteral("Kortit");

QList<QStringList> rivit(db::Database& kanta) {
    QList<QStringList> tulos;
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT * FROM Kortit ORDER BY Id"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i)
            r << rs.Fields(i).text();
        tulos << r;
    }
    return tulos;
}

QString nayta(const QList<QStringList>& r) {
    QStringList l;
    for (const QStringList& x : r)
        l << x.join('|');
    return l.join('\n');
}

// The fields a paste into fields 3 to 6 must leave alone.
QList<QStringList> muutKentat(QList<QStringList> r) {
    for (QStringList& x : r)
        x = x.mid(0, 2) + x.mid(6);
    return r;
}

enum class Tapa { Jatkeeksi, Paalle, Tasaus };

void liita(db::Database& kanta, Tapa tapa, int lineja) {
    const QList<QStringList> ennen = rivit(kanta);
    fuzz::raportit().clear();
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT * FROM Kortit ORDER BY Id"), db::dbOpenDynaset);
    switch (tapa) {
    case Tapa::Jatkeeksi:
        EuroBasYhteinen::se_RsLeikepoydalta(rs);
        break;
    case Tapa::Paalle:
        EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(rs);
        break;
    case Tapa::Tasaus:
        EuroBasYht2::se_RsLeikepoydaltaTasaus(rs);
        break;
    }
    rs.Close();
    const QList<QStringList> jalkeen = rivit(kanta);
    if (!fuzz::raportit().isEmpty()) {
        VAATII(jalkeen == ennen, "a failed paste changed the stored rows:\n" + nayta(ennen) + "\n->\n" + nayta(jalkeen));
        return;
    }
    switch (tapa) {
    case Tapa::Jatkeeksi:
        VAATII(jalkeen.size() >= ennen.size() && jalkeen.size() - ennen.size() <= lineja,
               QStringLiteral("%1 records from %2 lines").arg(jalkeen.size() - ennen.size()).arg(lineja));
        VAATII(jalkeen.mid(0, ennen.size()) == ennen, "the append changed the records before it");
        break;
    case Tapa::Paalle:
        VAATII(jalkeen.size() == ennen.size(), "overwriting changed the number of records");
        break;
    case Tapa::Tasaus:
        VAATII(jalkeen.size() == ennen.size(), "the paste into fields 3 to 6 changed the number of records");
        VAATII(muutKentat(jalkeen) == muutKentat(ennen), "the paste into fields 3 to 6 changed another field");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 70000) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QString teksti = fuzz::teksti(data, size);
    os::setClipboardText(teksti);
    const int lineja = int(teksti.count(QLatin1Char('\n')) + teksti.count(QLatin1Char('\r'))) + 1;
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("CREATE TABLE Kortit (Id COUNTER, Lyhyt TEXT(5), Luku DOUBLE, Kokonais LONG, "
                                 "Pieni SHORT, Raha CURRENCY, Pvm DATETIME, Lippu BIT, Tavu BYTE, Muistio MEMO)"));
    for (const char* lause : {"INSERT INTO Kortit (Lyhyt, Luku) VALUES ('eka', 1.5)",
                              "INSERT INTO Kortit (Lyhyt, Kokonais) VALUES ('toka', 7)",
                              "INSERT INTO Kortit (Lyhyt, Muistio) VALUES ('kolm', 'x')"})
        kanta.Execute(QString::fromUtf8(lause));
    liita(kanta, Tapa::Tasaus, lineja);
    liita(kanta, Tapa::Paalle, lineja);
    // The voucher number of product code XB: the input box answers with its default text.
    Globaalit::gTuotekoodi = (size > 0 && (data[0] & 1)) ? QStringLiteral("XB") : QString();
    liita(kanta, Tapa::Paalle, lineja);
    liita(kanta, Tapa::Jatkeeksi, lineja);
    return 0;
}
