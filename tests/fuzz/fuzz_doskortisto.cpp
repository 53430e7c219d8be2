// The DOS card-file imports of the register's File menu: customer cards (6 lines a card, or
// 12 in a ".kt2" file) and product cards through the field-map dialog. The input's first
// line is what the user types into the map's row and length boxes of the sales price; the
// rest is the card file, read in code page 850. Promises checked: an import adds at most
// one card per card of the file and never changes the cards already in the register.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzYritys.h"

#include "registers/KoSiirto.h"
#include "registers/frmTkKentatDOSista.h"

namespace {

void tarkista(db::Database& kanta, const QString& taulu, const QStringList& ennen, int kortteja) {
    const QStringList jalkeen = fuzz::taulunRivit(kanta, taulu);
    VAATII(jalkeen.size() >= ennen.size() && jalkeen.size() - ennen.size() <= kortteja,
           QStringLiteral("%1 cards from %2 in the file").arg(jalkeen.size() - ennen.size()).arg(kortteja));
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "an import changed the cards before it in " + taulu);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 32768) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray kaikki = fuzz::tavut(data, size);
    const qsizetype rivinvaihto = kaikki.indexOf('\n');
    const QString kartalle = rivinvaihto < 0 ? QString() : QString::fromLatin1(kaikki.left(rivinvaihto)).trimmed();
    const QByteArray tiedosto = rivinvaihto < 0 ? kaikki : kaikki.mid(rivinvaihto + 1);
    const int rivit = int(tiedosto.count('\n') + tiedosto.count('\r')) + 1;
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Vanha asiakas')"));
    kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('V1', 'Vanha tuote')"));

    for (const char* nimi : {"asiak.kto", "asiak.kt2"}) {
        const QString polku = Globaalit::gDataKansio + QString::fromLatin1(nimi);
        fuzz::kirjoita(polku, tiedosto);
        fuzz::avaaRekisteri(kanta, QStringLiteral("Asiakkaat"), QStringLiteral("ak"));
        const QStringList ennen = fuzz::taulunRivit(kanta, QStringLiteral("Asiakkaat"));
        KoTiedosto::YhdistaDOSasiakaskortisto(polku);
        KoGlobaalit::gKortistoRs.Close();
        tarkista(kanta, QStringLiteral("Asiakkaat"), ennen, rivit / KoTiedosto::fe_DOSkortinRivit(polku) + 1);
    }

    const QString polku = Globaalit::gDataKansio + QStringLiteral("tuotteet.kto");
    fuzz::kirjoita(polku, tiedosto);
    fuzz::avaaRekisteri(kanta, QStringLiteral("Tuotteet"), QStringLiteral("tk"));
    const QStringList ennen = fuzz::taulunRivit(kanta, QStringLiteral("Tuotteet"));
    fuzz::taustaosa().onModal<frmTkKentatDOSista>([&](frmTkKentatDOSista& d) {
        if (!kartalle.isEmpty()) {
            d.txtDOSkentta[6].setText(kartalle);
            d.txtMerkkia[6].setText(kartalle);
        }
        fuzz::taustaosa().click(d.cmdOK);
    });
    KoTiedosto::YhdistaDOStuotekortisto(polku);
    KoGlobaalit::gKortistoRs.Close();
    tarkista(kanta, QStringLiteral("Tuotteet"), ennen, rivit);
    return 0;
}
