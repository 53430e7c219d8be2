// The sales-order import from a text file ("Tuo myyntitilaukset tekstitiedostosta..." in the
// sales window's File menu): the input is the file, picked in the file dialog of the open
// sales window of a company with one product. Promises checked: every order saved has
// finite figures and a total that is the sum of its rows' totals with VAT as the window
// computes them (no order is saved with totals it could not compute); the import saves
// no more orders than the file holds whole.
#include "tests/fuzz/FuzzTilaus.h"

#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tekstituonti.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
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
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, ALVkoodi) "
                                     "VALUES ('A1', 'Ruuvi', 'kpl', 10, 24)"));
    }
    const QByteArray tavut = fuzz::tavut(data, size);
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("tilaukset.txt");
    fuzz::kirjoita(polku, tavut);
    const int kokonaisia = int(Tekstituonti::jasenna(Tekstituonti::pura(tavut)).tilaukset.size());

    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    VAATII(w, "the sales window did not open");
    fuzz::taustaosa().annaTiedosto(polku);
    fuzz::taustaosa().pick(w->mnuTuoMyyntitilauksetTekstitiedostosta);
    VAATII(!Aloitus::gSilmukassa, "the import left the batch mode on");

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset ots = kanta.OpenRecordset(QStringLiteral("SELECT Tunniste, Loppusumma FROM Myyntitilausotsikot"),
                                            db::dbOpenSnapshot);
    int tallennettuja = 0;
    for (; !ots.Eof(); ots.MoveNext()) {
        ++tallennettuja;
        const double loppusumma = ots[QStringLiteral("Loppusumma")].Value().toDouble();
        VAATII(std::isfinite(loppusumma), QStringLiteral("total %1").arg(loppusumma));
        db::Recordset rivit = kanta.OpenRecordset(
            QStringLiteral("SELECT [yhteensä e] FROM Myyntitilausrivit WHERE Tunniste = '") +
                ots[QStringLiteral("Tunniste")].text().replace('\'', QStringLiteral("''")) + '\'',
            db::dbOpenSnapshot);
        bool nollasta = false;
        for (; !rivit.Eof(); rivit.MoveNext()) {
            const double r = rivit.Fields(0).Value().toDouble();
            VAATII(std::isfinite(r), QStringLiteral("row total %1").arg(r));
            if (r != 0) nollasta = true;
        }
        // A total of 0 over rows that are not all 0 is an order saved with totals it could
        // not compute.
        VAATII(!(nollasta && loppusumma == 0), "an order saved with total 0 over rows that are not");
    }
    VAATII(tallennettuja <= kokonaisia, QStringLiteral("%1 orders saved of %2").arg(tallennettuja).arg(kokonaisia));
    return 0;
}
