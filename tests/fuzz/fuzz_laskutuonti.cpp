// The invoice import of the purchase window ("Tuo laskut tekstitiedostosta"): the input is
// the file, picked in the file dialog of the open purchase window of a company with one
// product and one supplier. Promises checked: the import ends out of batch mode with its
// connections closed; it saves no more documents than the file holds whole invoices; every
// saved document and row has finite figures.
#include "tests/fuzz/FuzzTilaus.h"

#include "family/reports/invoicing/Laskutuonti.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tekstituonti.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const fuzz::Tilausyritys yritys;
    Laskutuonti::asenna();
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Ostohinta, ALVkoodi) "
                                     "VALUES ('A1', 'Ruuvi', 'kpl', 4, 24)"));
        kanta.Execute(QStringLiteral("INSERT INTO Myyjät (Numero, Nimi) VALUES ('500', 'Toimittaja Oy')"));
    }
    const QByteArray tavut = fuzz::tavut(data, size);
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("laskut.txt");
    fuzz::kirjoita(polku, tavut);
    const int kokonaisia = int(Laskutuonti::jasenna(Tekstituonti::pura(tavut)).laskut.size());

    Myyntitilaus::KaynnistaOstotilaus(Globaalit::gdbkvx);
    frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
    VAATII(w, "the purchase window did not open");
    fuzz::taustaosa().annaTiedosto(polku);
    w->mnuTuoLaskutTekstitiedostosta();
    VAATII(!Aloitus::gSilmukassa, "the import left the batch mode on");
    VAATII(LsGlobaalit::gSilmukkaOtsikot.isNothing() && LsGlobaalit::gSilmukkaRivit.isNothing(),
           "the import left its connections open");

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset ots = kanta.OpenRecordset(QStringLiteral("SELECT Loppusumma FROM Ostotilausotsikot"),
                                            db::dbOpenSnapshot);
    int tallennettuja = 0;
    for (; !ots.Eof(); ots.MoveNext()) {
        ++tallennettuja;
        const double loppusumma = ots.Fields(0).Value().toDouble();
        VAATII(std::isfinite(loppusumma), QStringLiteral("total %1").arg(loppusumma));
    }
    VAATII(tallennettuja <= kokonaisia, QStringLiteral("%1 documents saved of %2").arg(tallennettuja).arg(kokonaisia));
    db::Recordset rivit = kanta.OpenRecordset(QStringLiteral("SELECT [yhteensä valuutassa] FROM Ostotilausrivit"),
                                              db::dbOpenSnapshot);
    for (; !rivit.Eof(); rivit.MoveNext()) {
        const double r = rivit.Fields(0).Value().toDouble();
        VAATII(std::isfinite(r), QStringLiteral("row total %1").arg(r));
    }
    return 0;
}
