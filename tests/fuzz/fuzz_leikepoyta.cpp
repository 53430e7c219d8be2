// The clipboard paste of a register (se_RsLeikepoydalta, "Liitä leikepöydältä"): the input
// is the clipboard's text, pasted once into the product register and once into a quick
// register of every field type. Promises checked: a paste either appends its records or,
// when it fails, leaves the stored rows exactly as they were; it never appends more
// records than the text has lines.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/Globaalit.h"
#include "output/RsLeikepoyta.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Clipboard.h"

namespace {

QStringList rivitTaulusta(db::Database& kanta, const QString& taulu) {
    QStringList rivit;
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString r;
        for (int i = 0; i < rs.FieldCount(); ++i)
            r += rs.Fields(i).text() + QLatin1Char('|');
        rivit << r;
    }
    return rivit;
}

void liita(db::Database& kanta, const QString& taulu, const QString& teksti) {
    const QStringList ennen = rivitTaulusta(kanta, taulu);
    fuzz::raportit().clear();
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
    EuroBasYht2::se_RsLeikepoydalta(rs, true);
    rs.Close();
    const QStringList jalkeen = rivitTaulusta(kanta, taulu);
    const int rivit = int(teksti.count(QLatin1Char('\n')) + teksti.count(QLatin1Char('\r'))) + 1;
    if (!fuzz::raportit().isEmpty()) {
        VAATII(jalkeen == ennen, "a failed paste changed the stored rows of " + taulu + ":\n" + ennen.join('\n') +
                                     "\n->\n" + jalkeen.join('\n') + "\n" + fuzz::raportit().join('\n'));
        return;
    }
    VAATII(jalkeen.size() >= ennen.size() && jalkeen.size() - ennen.size() <= rivit,
           QStringLiteral("%1 records from %2 lines").arg(jalkeen.size() - ennen.size()).arg(rivit));
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "a paste changed the records before it");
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
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("CREATE TABLE Kortit (Lyhyt TEXT(5), Muistio MEMO, Luku DOUBLE, Kokonais LONG, "
                                 "Pieni SHORT, Tavu BYTE, Raha CURRENCY, Pvm DATETIME, Lippu BIT, Id COUNTER)"));
    kanta.Execute(QStringLiteral("INSERT INTO Kortit (Lyhyt) VALUES ('vanha')"));
    liita(kanta, QStringLiteral("Tuotteet"), teksti);
    liita(kanta, QStringLiteral("Kortit"), teksti);
    return 0;
}
