/*
 * Describes the tables of the invoice files as plain data and turns those descriptions into SQL,
 * so that every file created here follows one layout. Two accessors build the descriptions on
 * first use, luontilause writes the CREATE TABLE statement of one table, and the three creation
 * routines run the statements on a new file. These routines do their work inside
 * EuroBasYht2::suojattu under an error number and their own name. The invoice database and the two
 * row files share one list of row columns, so a change to that list reaches all of them.
 */
#include "family/reports/invoicing/Laskutietokanta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace Syotto {
namespace {

// Both CreateDatabase calls get this same string, so the invoice database and the row files are
// created with the same locale settings.
const QString kJarjestys = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

// Text columns, then a double column, written as the tables list them.
Laskusarake tekstisarake(const char* nimi) {
    // Column names hold letters such as ä and ö, so the bytes have to be read as UTF-8. The false
    // flag makes luontilause write the column as TEXT (255).
    return {QString::fromUtf8(nimi), false};
}
Laskusarake lukusarake(const char* nimi) {
    return {QString::fromUtf8(nimi), true};
}

// The row layout common to the invoice database's Tuoterivit and the row files. The order here
// becomes the stored order, so inserting or moving a column changes the format of each of them.
QVector<Laskusarake> riviSarakkeet() {
    return {tekstisarake("Tuotenumero"), tekstisarake("Tuoteryhmä"), tekstisarake("Nimike"),    lukusarake("Määrä"),    tekstisarake("Yksikkö"),
            lukusarake("a-hinta"),     lukusarake("yhteensä mk"), lukusarake("ale %"),    lukusarake("ale mk"),   lukusarake("netto mk"),
            lukusarake("alv %"),       lukusarake("alv mk"),      lukusarake("brutto mk"), tekstisarake("kp-tili")};
}

QVector<Laskutaulu> rakennaTaulut() {
    QVector<Laskutaulu> taulut;

    // This table gets 33 columns: 24 texts, three doubles and six numbered texts. Dates such as
    // Eräpäivä are stored as text.
    Laskutaulu otsikot{QStringLiteral("Laskuotsikot"), {}};
    for (const char* n : {"Istunto", "Laskuntunniste", "Laskunnumero", "Päivämäärä", "Asiakasnumero",
                          "Laskutusnimi", "Laskutuslisänimi", "Laskutusosoite", "Laskutuspaikka", "Laskutuspuhelin",
                          "Toimitusasno", "Toimitusnimi", "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka",
                          "Toimituspuhelin", "Maksuehto", "Eräpäivä", "Viitenumero", "Huomautusaika", "Viivekorko",
                          "Viitteenne", "Viitteemme", "Toimitus"})
        otsikot.sarakkeet << tekstisarake(n);
    otsikot.sarakkeet << lukusarake("Ale %") << lukusarake("Ale mk") << lukusarake("Loppusumma");
    // Adds Lisätieto1 to Lisätieto6, numbered from 1 with no space before the number.
    for (int i = 1; i <= 6; ++i)
        otsikot.sarakkeet << Laskusarake{QStringLiteral("Lisätieto%1").arg(i), false};
    taulut << otsikot;

    // Laskuotsikot begins with these same five columns. Put before the 14 row columns, they give
    // the invoice database's Tuoterivit 19 columns, whereas the row files have only the 14.
    const QVector<Laskusarake> alku = {tekstisarake("Istunto"), tekstisarake("Laskuntunniste"), tekstisarake("Laskunnumero"), tekstisarake("Päivämäärä"),
                                       tekstisarake("Asiakasnumero")};
    taulut << Laskutaulu{QStringLiteral("Tuoterivit"), alku + riviSarakkeet()};

    Laskutaulu alv{QStringLiteral("ALV-erittely"), alku};
    // The outer loop goes through the bases and the inner one through their parts, so the order is
    // "Kanta 1: peruste", "Kanta 1: vero", "Kanta 1: brutto", then "Kanta 2: peruste". Seven bases
    // of three parts make 21 doubles, 26 columns with the leading five. Kanta 0 comes after Kanta
    // 4, so the names are not in numeric order.
    for (const char* kanta : {"Kanta 1", "Kanta 2", "Kanta 3", "Kanta 4", "Kanta 0", "Kanta veroton", "Yhteensä"})
        for (const char* osa : {"peruste", "vero", "brutto"})
            alv.sarakkeet << Laskusarake{QString::fromUtf8(kanta) + QStringLiteral(": ") + QString::fromUtf8(osa), true};
    taulut << alv;

    // Written out in full because it cannot start from the shared five columns: Laskunnumero comes
    // only seventh here, after the ledger's own identifier and state.
    taulut << Laskutaulu{QStringLiteral("Reskontra"),
                         {tekstisarake("Istunto"),
                          tekstisarake("Laskuntunniste"),
                          tekstisarake("Reskontratunniste"),
                          tekstisarake("Tila"),
                          tekstisarake("Asiakasnumero"),
                          tekstisarake("Suorituksen istunto"),
                          tekstisarake("Laskunnumero"),
                          tekstisarake("Viitenumero"),
                          tekstisarake("Laskun pvm"),
                          tekstisarake("Laskun tositenumero"),
                          tekstisarake("Kassa-ale pvm"),
                          lukusarake("Kassa-mk"),
                          tekstisarake("Eräpäivä"),
                          lukusarake("Laskutettu mk"),
                          lukusarake("Avoinna mk"),
                          tekstisarake("Viimeisin suoritus numero"),
                          tekstisarake("Viimeisin suorituspäivä"),
                          lukusarake("Viimeisin suoritus mk"),
                          tekstisarake("Pankkitili"),
                          lukusarake("Suoritusta mk"),
                          lukusarake("Ylikorkoa mk"),
                          tekstisarake("Korkotili"),
                          lukusarake("Kassa-alea mk"),
                          tekstisarake("Kassa-ale tili"),
                          tekstisarake("Suorituksen tositenumero"),
                          tekstisarake("Monesko karhu"),
                          tekstisarake("Karhupäivä"),
                          tekstisarake("Trattapäivä"),
                          tekstisarake("Protestoitu"),
                          tekstisarake("Vapaa teksti"),
                          tekstisarake("Asiakkaan nimi"),
                          tekstisarake("Asiakkaan lisänimi"),
                          tekstisarake("Asiakkaan osoite"),
                          tekstisarake("Asiakkaan paikka"),
                          tekstisarake("Asiakkaan puhelin"),
                          tekstisarake("Korkolasku"),
                          tekstisarake("Korkolaskutettu pvm"),
                          tekstisarake("Korkolasku numero"),
                          tekstisarake("Korkoprosentti")}};
    return taulut;
}

// Both callers check first that no file exists at the path, so this only ever has to create one.
void luoRiviapu(const QString& polku) {
    db::Database kanta = db::CreateDatabase(polku, kJarjestys);
    kanta.Execute(luontilause(tuoteriviapuTaulu()));
    kanta.Close();
}

} // namespace

const QVector<Laskutaulu>& laskutietokannanTaulut() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QVector<Laskutaulu> taulut = rakennaTaulut();
    return taulut;
}

const Laskutaulu& tuoteriviapuTaulu() {
    static const Laskutaulu taulu{QStringLiteral("Tuoterivit"), riviSarakkeet()};
    return taulu;
}

// The row layout gives CREATE TABLE [Tuoterivit] ([Tuotenumero] TEXT (255), ..., [Määrä] DOUBLE,
// ...). The brackets are needed because names such as "ale %", "kp-tili" and "Kanta 1: vero" hold
// spaces and signs that a bare SQL name cannot have.
QString luontilause(const Laskutaulu& taulu) {
    QStringList sarakkeet;
    for (const Laskusarake& s : taulu.sarakkeet)
        sarakkeet << QLatin1Char('[') + s.nimi + (s.luku ? QStringLiteral("] DOUBLE") : QStringLiteral("] TEXT (255)"));
    return QStringLiteral("CREATE TABLE [") + taulu.nimi + QStringLiteral("] (") +
           sarakkeet.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void LuoSaveTietokanta(const QString& polku) {
    EuroBasYht2::suojattu(5020, QStringLiteral("syotto"), QStringLiteral("LuoSaveTietokanta"), [&] {
        // A statement that fails leaves the tables made before it (the connection is
        // released when `kanta` goes).
        db::Database kanta = db::CreateDatabase(polku, kJarjestys);
        // The tables are created in list order, so a failure at the third leaves the first two in
        // the file.
        for (const Laskutaulu& taulu : laskutietokannanTaulut())
            kanta.Execute(luontilause(taulu));
        kanta.Close();
    });
}

void LuoLaskutuslisaApuTietokanta() {
    EuroBasYht2::suojattu(5021, QStringLiteral("syotto"), QStringLiteral("LuoLaskutuslisaApuTietokanta"), [] {
        const QString polku = Globaalit::gFirmanPolku + QStringLiteral("lasklisa.tmp");
        // Returns from the lambda only. Rows already in the file stay, unlike in
        // LuoTuoteriviApuTietokanta, which empties its file.
        if (EuroBasYht2::fe_OnkoTiedosto(polku)) return;
        luoRiviapu(polku);
    });
}

void LuoTuoteriviApuTietokanta() {
    // Shares its error number with LuoLaskutuslisaApuTietokanta, so only the routine name tells
    // the two failures apart.
    EuroBasYht2::suojattu(5021, QStringLiteral("syotto"), QStringLiteral("LuoTuoteriviApuTietokanta"), [] {
        const QString polku = Globaalit::gTempKansio + QStringLiteral("trividb.tmp");
        if (EuroBasYht2::fe_OnkoTiedosto(polku)) {
            // An existing file keeps its table and loses only its rows, so the columns stay as
            // they were when the file was made. A change to the row layout therefore does not
            // reach a file that is already there.
            db::Database kanta = db::OpenDatabase(polku);
            kanta.Execute(QStringLiteral("DELETE * FROM Tuoterivit"));
            kanta.Close();
            // Without this return the code would go on to create a database at a path that is
            // already taken.
            return;
        }
        luoRiviapu(polku);
    });
}

} // namespace Syotto
