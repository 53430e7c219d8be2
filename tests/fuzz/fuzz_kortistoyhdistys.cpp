// The register merge of "Yhdistä kortisto": the input is the other database the user picks
// for the customer register; the table chooser is accepted as it opens and every question
// takes its default answer (the payment terms too, when offered). Promises checked: nothing
// the file carries runs and the file never changes (it is only read); a merge that told the
// user of a failure leaves the register as it was, its payment terms included, whichever of
// its appends failed (it is one transaction); one that told nothing keeps the register's rows
// and adds the rows of the file's table.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzUlkokanta.h"
#include "tests/fuzz/FuzzYritys.h"

#include "registers/KoSiirto.h"
#include "registers/frmYhdistaTaulu.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QString toinen = fuzz::kansio() + QStringLiteral("/usb/toinen.kvx");
    fuzz::teeTietokanta(toinen, fuzz::tavut(data, size));
    const QByteArray tiedosto = QFile::exists(toinen) ? fuzz::lueTiedosto(toinen) : QByteArray();
    const int merkit = fuzz::merkkeja(toinen);

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Oy Yksi Ab')"));
    const QStringList ennen = fuzz::taulunRivit(kanta, QStringLiteral("Asiakkaat"));
    const QStringList ehdotEnnen = fuzz::taulunRivit(kanta, QStringLiteral("Maksuehdot"));
    fuzz::avaaRekisteri(kanta, QStringLiteral("Asiakkaat"), QStringLiteral("ak"));
    auto& k = fuzz::taustaosa();
    QString valittu;
    k.onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        valittu = d.lstTaulut.Text();
        k.click(d.cmdOK);
    });
    k.annaTiedosto(toinen);
    KoTiedosto::YhdistaKortisto();
    KoGlobaalit::gKortistoRs = db::Recordset();

    VAATII((QFile::exists(toinen) ? fuzz::lueTiedosto(toinen) : QByteArray()) == tiedosto,
           "the other database changed");
    VAATII(fuzz::merkkeja(toinen) == merkit, "a trigger of the file ran");
    const QStringList jalkeen = fuzz::taulunRivit(kanta, QStringLiteral("Asiakkaat"));
    const QStringList ehdotJalkeen = fuzz::taulunRivit(kanta, QStringLiteral("Maksuehdot"));
    kanta.Close();
    if (!fuzz::raportit().isEmpty()) {
        VAATII(jalkeen == ennen, "a failed merge changed the register: " + fuzz::raportit().join('\n'));
        VAATII(ehdotJalkeen == ehdotEnnen,
               "a failed merge changed the payment terms: " + fuzz::raportit().join('\n'));
        return 0;
    }
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "the register's own rows changed");
    if (valittu.compare(QLatin1String("Asiakkaat"), Qt::CaseInsensitive) == 0) {
        const QStringList lahteessa =
            fuzz::sqliteRivit(toinen, QStringLiteral("SELECT count(*) FROM [") + valittu + ']');
        VAATII(!lahteessa.isEmpty() && jalkeen.size() == ennen.size() + lahteessa.first().toInt(),
               QStringLiteral("%1 rows appended of %2")
                   .arg(jalkeen.size() - ennen.size())
                   .arg(lahteessa.value(0)));
    }
    return 0;
}
