// The year's reference number file (a database in a shared folder that anyone there may have
// made): the input is the file, the routine asks for the reference of 2025 and, when the file
// has none, stores the one typed into its input box. Promises checked: nothing the file
// carries runs (its triggers' marker table stays as it was); a failure reported leaves the
// references as they were; a reference asked for is stored as the only new row and given back;
// one not asked for is a reference of 2025 that the file holds, and nothing is added.
#include "tests/fuzz/FuzzUlkokanta.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Vuosiviitteet.h"
#include "foundation/Globaalit.h"

namespace {

// The rows of the table of references; none when "Viitteet" is no table (a view's rows are
// made anew at each reading). The name is compared without regard to case, as the program and
// SQLite take it ("VIITTEET" is the same table).
const QString kRivit =
    QStringLiteral("SELECT Vuosi || '=' || Viitenumero FROM Viitteet WHERE (SELECT type FROM sqlite_master "
                   "WHERE name = 'Viitteet' COLLATE NOCASE) = 'table'");

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("alvviite.kvx");
    fuzz::teeTietokanta(polku, fuzz::tavut(data, size));
    const QStringList ennen = fuzz::sqliteRivit(polku, kRivit);
    const int merkit = fuzz::merkkeja(polku);

    const QString vastaus = QStringLiteral("RF471234");
    fuzz::taustaosa().annaVastaus(vastaus);
    const QString viite = EuroBasYht2::fe_ViitenumeroVuodelle(2025, polku);

    VAATII(fuzz::merkkeja(polku) == merkit, "a trigger of the file ran");
    const QStringList jalkeen = fuzz::sqliteRivit(polku, kRivit);
    const QStringList laatikot = fuzz::taustaosa().laatikot();
    if (!fuzz::raportit().isEmpty()) {
        VAATII(jalkeen == ennen, "a failure changed the references: " + fuzz::raportit().join('\n'));
        return 0;
    }
    if (!laatikot.isEmpty()) {
        VAATII(viite == vastaus, "the typed reference came back as \"" + viite + '"');
        VAATII(jalkeen == ennen + QStringList{QStringLiteral("2025=") + vastaus},
               "the references after storing one: " + jalkeen.join(", "));
        return 0;
    }
    VAATII(jalkeen == ennen, "a reference found changed the file");
    VAATII(ennen.contains(QStringLiteral("2025=") + viite),
           "\"" + viite + "\" is no reference of 2025 of the file");
    return 0;
}
