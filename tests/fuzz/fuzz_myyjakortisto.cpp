// The DOS seller-card import of the purchase registers: the input is the card file (12 lines
// a card, code page 850) imported into the supplier register. Promises checked: every
// complete card of the file is stored and nothing more, in order, with its name line as the
// seller's name; a file ending inside a card is reported; the sellers already in the
// register stay as they were.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzRivit.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Rekisterituonnit.h"
#include "platform/runtime/Strings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray tiedosto = fuzz::tavut(data, size);
    const QString polku = Globaalit::gDataKansio + QStringLiteral("myyjat.kvm.txt");
    fuzz::kirjoita(polku, tiedosto);

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    const QString taulu = QStringLiteral("Myyjät");
    kanta.Execute(QStringLiteral("INSERT INTO [Myyjät] (Numero, Nimi) VALUES ('1', 'Vanha myyjä')"));
    fuzz::avaaRekisteri(kanta, taulu, QStringLiteral("mk"));
    const int nimenKoko = KoGlobaalit::gKortistoRs[QStringLiteral("Nimi")].Size();
    const QStringList ennen = fuzz::taulunRivit(kanta, taulu);
    KoTiedosto::YhdistaDOSmyyjakortisto(polku);
    KoGlobaalit::gKortistoRs.Close();

    const QStringList jalkeen = fuzz::taulunRivit(kanta, taulu);
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "the import changed the sellers before it");
    const QStringList tekstiRivit = fuzz::dosRivit(tiedosto);
    const qsizetype rivit = tekstiRivit.size();
    const qsizetype kortit = jalkeen.size() - ennen.size();
    VAATII(kortit == rivit / 12, QStringLiteral("%1 sellers from %2 lines").arg(kortit).arg(rivit));
    VAATII((rivit % 12 != 0) == !fuzz::raportit().isEmpty(),
           QStringLiteral("%1 lines, %2 reports").arg(rivit).arg(fuzz::raportit().size()));

    // Each card's first line is its seller's name, right-trimmed and cut to the field.
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
    for (qsizetype i = 0; i < ennen.size(); ++i)
        rs.MoveNext();
    for (qsizetype k = 0; !rs.Eof(); rs.MoveNext(), ++k) {
        // Cut to the field, then stored without NUL characters as every stored text is.
        const QString odotettu =
            rt::RTrim(tekstiRivit.value(k * 12)).left(nimenKoko > 0 ? nimenKoko : -1).remove(QChar(0));
        const QString nimi = rs[QStringLiteral("Nimi")].text();
        VAATII(nimi == odotettu, QStringLiteral("card %1 is named '%2', its line says '%3'").arg(k).arg(nimi, odotettu));
    }
    rs.Close();
    return 0;
}
