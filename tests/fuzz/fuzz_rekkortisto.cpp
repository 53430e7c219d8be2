// The card import of the other card-register program: a definition file ("…$oma.rek", field
// names and widths) and a binary data file ("…$rek.rek", a 5-byte header and fixed-size
// records) read through the field map into the customer and the product register. The input
// is three parts: its first line is the map (byte k chooses the source field of register
// field k, modulo the field count plus one, 0 meaning not imported), then the definition
// file up to the line "<DATA>", then the data file. Promises checked: no more records are
// stored than the data file holds whole, all of them when nothing is reported; a data file
// ending inside a record is reported; a number field gets a finite number; the cards already
// in the register stay as they were.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/payments/Rekisterituonnit.h"
#include "family/payments/frmRekKentat.h"

#include <cmath>

namespace {

const QByteArray kDataRaja = QByteArrayLiteral("\n<DATA>\n");

// The records of a data file of `koko` bytes, in 64 bits so that no width can overflow it.
qint64 kokonaisiaTietueita(qint64 koko, qint64 pituus, qint64* yli) {
    const qint64 tietoa = qMax<qint64>(0, koko - 5);
    *yli = tietoa % pituus;
    return tietoa / pituus;
}

void tuo(db::Database& kanta, const QString& taulu, const QString& vaihe, const QString& maarittely,
         const QByteArray& kartta, qint64 datanKoko) {
    fuzz::raportit().clear();
    fuzz::avaaRekisteri(kanta, taulu, vaihe);
    const QStringList ennen = fuzz::taulunRivit(kanta, taulu);

    // What the definition says, read as the import reads it (nothing is stored when it fails).
    bool luettu = false;
    KoTiedosto::RekMaarittely m;
    try {
        m = KoTiedosto::fe_LueRekMaarittely(maarittely);
        luettu = true;
    } catch (...) {
    }

    fuzz::taustaosa().annaTiedosto(maarittely);
    fuzz::taustaosa().onModal<frmRekKentat>([&](frmRekKentat& d) {
        for (int k = 0; k < kartta.size() && d.lstRekKentat.exists(k); ++k)
            fuzz::taustaosa().choose(d.lstRekKentat[k], int(quint8(kartta[k]) % (m.nimet.size() + 1)));
        fuzz::taustaosa().click(d.cmdOK);
    });
    KoTiedosto::YhdistaRekKortisto();
    KoGlobaalit::gKortistoRs.Close();

    const QStringList jalkeen = fuzz::taulunRivit(kanta, taulu);
    VAATII(jalkeen.mid(0, ennen.size()) == ennen, "the import changed the cards before it in " + taulu);
    const qint64 uusia = jalkeen.size() - ennen.size();
    if (!luettu) {
        VAATII(uusia == 0 && !fuzz::raportit().isEmpty(), "an unreadable definition stored cards silently");
        return;
    }
    qint64 pituus = 4;
    for (int l : m.leveydet)
        pituus += l;
    qint64 yli = 0;
    const qint64 kokonaisia = kokonaisiaTietueita(datanKoko, pituus, &yli);
    VAATII(uusia <= kokonaisia, QStringLiteral("%1 cards from %2 whole records").arg(uusia).arg(kokonaisia));
    if (fuzz::raportit().isEmpty())
        VAATII(uusia == kokonaisia && yli == 0,
               QStringLiteral("%1 cards from %2 records and %3 bytes over, nothing reported")
                   .arg(uusia)
                   .arg(kokonaisia)
                   .arg(yli));
    if (yli != 0) VAATII(!fuzz::raportit().isEmpty(), "a data file ending inside a record was not reported");

    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i)
            if (rs.Fields(i).Type() == db::dbDouble && !rs.Fields(i).isNull())
                VAATII(std::isfinite(rs.Fields(i).Value().toDouble()), rs.Fields(i).Name() + " is not finite");
    rs.Close();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray kaikki = fuzz::tavut(data, size);
    const qsizetype rivinvaihto = kaikki.indexOf('\n');
    const QByteArray kartta = rivinvaihto < 0 ? QByteArray() : kaikki.left(rivinvaihto);
    const QByteArray loput = rivinvaihto < 0 ? kaikki : kaikki.mid(rivinvaihto + 1);
    const qsizetype raja = loput.indexOf(kDataRaja);
    const QByteArray maarittely = raja < 0 ? loput : loput.left(raja);
    const QByteArray tiedot = raja < 0 ? QByteArray() : loput.mid(raja + kDataRaja.size());

    const QString asiakkaat = Globaalit::gDataKansio + QStringLiteral("aska$oma.rek");
    const QString tuotteet = Globaalit::gDataKansio + QStringLiteral("tute$oma.rek");
    for (const QString& polku : {asiakkaat, tuotteet}) {
        fuzz::kirjoita(polku, maarittely);
        fuzz::kirjoita(KoTiedosto::fe_RekDataTiedosto(polku), tiedot);
    }
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Vanha asiakas')"));
    kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('V1', 'Vanha tuote')"));
    tuo(kanta, QStringLiteral("Asiakkaat"), QStringLiteral("ak"), asiakkaat, kartta, tiedot.size());
    tuo(kanta, QStringLiteral("Tuotteet"), QStringLiteral("tk"), tuotteet, kartta, tiedot.size());
    return 0;
}
