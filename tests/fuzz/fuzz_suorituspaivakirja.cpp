// The payment journal's database named by the user: the input is the file at the journal's
// path. The journal is built through its dialog with that path typed (the file there is
// looked at: a journal may be replaced, anything else is refused), then the file is printed as
// a journal to a recording printer. Promises checked: nothing the file carries runs (its
// triggers' marker table stays as it was); the file is replaced only by a whole journal of the
// run and only when the user was told nothing; the printout never changes the file.
#include "tests/fuzz/FuzzUlkokanta.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Suorituspaivakirja.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"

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
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("pvk.kvx");
    fuzz::teeTietokanta(polku, fuzz::tavut(data, size));
    const QByteArray tiedosto = QFile::exists(polku) ? fuzz::lueTiedosto(polku) : QByteArray();
    const int merkit = fuzz::merkkeja(polku);

    auto& k = fuzz::taustaosa();
    k.onModal<frmSuorituspaivakirja>([&](frmSuorituspaivakirja& d) {
        d.txtAlkaen.setText(QStringLiteral("1.3.2024"));
        d.txtPaattyen.setText(QStringLiteral("31.3.2024"));
        d.txtMyyntisaamiset.setText(QStringLiteral("1700"));
        d.txtErotustili.setText(QStringLiteral("2990"));
        d.txtTositelaji.setText(QStringLiteral("SUORITUS"));
        d.txtPolku.setText(polku);
        k.click(d.cmdOK);
    });
    k.onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& d) { k.close(d); });
    KoRsTulosta::Suorituspaivakirja();
    const QByteArray jalkeen = QFile::exists(polku) ? fuzz::lueTiedosto(polku) : QByteArray();
    if (jalkeen != tiedosto) {
        VAATII(tiedosto.isEmpty() || k.laatikot().join('\n').contains(QStringLiteral("Korvataanko")),
               "the file changed though no one agreed to replace it");
        VAATII(fuzz::raportit().isEmpty(),
               "the file was replaced though the run failed: " + fuzz::raportit().join('\n'));
        VAATII(
            fuzz::merkkeja(polku) == 0 &&
                !fuzz::sqliteRivit(polku, QStringLiteral("SELECT count(*) FROM [pvk01_suorituspäiväkirja]"))
                     .isEmpty(),
            "the file was replaced by something else than the run's journal");
        return 0;
    }

    // Reading never changes the file, so no trigger of it has run.
    KoRsTulosta::SuorPvkPaperille(QStringLiteral("1700"), polku, QStringLiteral("1.3.2024"),
                                  QStringLiteral("31.3.2024"));
    VAATII((QFile::exists(polku) ? fuzz::lueTiedosto(polku) : QByteArray()) == tiedosto,
           "the printout changed the file");
    VAATII(fuzz::merkkeja(polku) == merkit, "a trigger of the file ran");
    return 0;
}
