// The order side's small files of the company folder: the sales window's column layout
// ("saramyti.oma"), the sales number file ("mytino.oma") and other workstations' save locks
// ("kesken_mytitallennus_<k>.tmp"). The input is the layout file as a whole; its first line
// is also the number file and its next three lines one lock each. Promises checked: the
// layout the window read, saved and read again by a new window is the same; the free-number
// search gives a number from the start on that no stored order and no lock holds, or reports
// its failure; the number file after a deletion is a whole number; a new lock reads back.
#include "tests/fuzz/FuzzTilaus.h"

#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/Varastonmuutosloki.h"

#include <QFile>
#include <cmath>

namespace {

QList<QPair<int, bool>> sarakkeet() {
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    VAATII(w, "the sales window did not open");
    QList<QPair<int, bool>> s;
    for (int n = 0; n < w->grdTuoterivit.ColumnCount(); ++n)
        s.append({w->grdTuoterivit.Columns(n).Width(), w->grdTuoterivit.Columns(n).Visible()});
    return s;
}

QString ensimmainenRivi(const QString& polku) {
    try {
        const QStringList r = rt::readLines(polku);
        return r.isEmpty() ? QString() : r.first();
    } catch (const korvio::RuntimeError&) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const fuzz::Tilausyritys yritys;
    const QByteArray tavut = fuzz::tavut(data, size);

    // The column layout, read by the window as it opens, saved, and read by a new window.
    fuzz::kirjoita(Syotto::sarakeasetelmaTiedosto(false), tavut);
    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    const auto luettu = sarakkeet();
    Syotto::TallennaSaraleveydetMyTi();
    forms::resetAll();
    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    VAATII(sarakkeet() == luettu, "the column layout does not read back");
    forms::resetAll();

    // The number file and the locks.
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        for (const char* n : {"1", "2", "4"})
            kanta.Execute(QStringLiteral("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero) VALUES ('%1', '%1')")
                              .arg(QString::fromLatin1(n)));
    }
    QList<QByteArray> rivit = tavut.split('\n');
    for (QByteArray& r : rivit)
        if (r.endsWith('\r')) r.chop(1);
    const QString numerotiedosto = Tilausnumerot::numerotiedosto(Tilausnumerot::Puoli::Myynti);
    fuzz::kirjoita(numerotiedosto, rivit.value(0) + "\r\n");
    for (int k = 1; k < qMin<qsizetype>(rivit.size(), 4); ++k)
        fuzz::kirjoita(Tilausnumerot::yrityksenTiedosto(QStringLiteral("kesken_mytitallennus_%1.tmp").arg(k)),
                       rivit[k] + "\r\n");
    const QStringList lukot = Tilausnumerot::tallennuslukot(Tilausnumerot::Puoli::Myynti);
    QList<double> lukitut;
    for (const QString& l : lukot) {
        try {
            lukitut << Tilausnumerot::numeroarvo(Tilausnumerot::lukonNumero(l));
        } catch (const korvio::RuntimeError&) {
            // A lock past the number range holds no number; the search reports it.
        }
    }

    const QString alku = ensimmainenRivi(numerotiedosto);
    fuzz::raportit().clear();
    const int vapaa = Myyntitilaus::VerkossakinVapaaMyyntitilausnumero(alku);
    if (vapaa <= 0) {
        VAATII(vapaa == 0 && !fuzz::raportit().isEmpty(), QStringLiteral("free number %1 unreported").arg(vapaa));
    } else {
        const double lahto = rt::Round(Tilausnumerot::numeroarvo(alku));
        VAATII(vapaa >= lahto, QStringLiteral("free number %1 below the start %2").arg(vapaa).arg(alku));
        VAATII(vapaa != 1 && vapaa != 2 && vapaa != 4, QStringLiteral("free number %1 is stored").arg(vapaa));
        VAATII(!lukitut.contains(double(vapaa)), QStringLiteral("free number %1 is locked").arg(vapaa));
    }
    // The next number into the header as a new order gets it (a number file past the number
    // range is reported).
    LsTiedosto::AsetaMyyntitilausnumero();

    fuzz::raportit().clear();
    Tilausnumerot::numeroPoistettu(Tilausnumerot::Puoli::Myynti, alku);
    const QString jalkeen = ensimmainenRivi(numerotiedosto);
    if (jalkeen != alku)
        VAATII(vapaa > 0 && jalkeen == QString::number(vapaa - 1), "the number file after a deletion: " + jalkeen);

    const QString lukko = Tilausnumerot::luoTallennuslukko(Tilausnumerot::Puoli::Myynti, QStringLiteral("77"));
    VAATII(!lukot.contains(lukko), "a new lock took the name of one there");
    VAATII(Tilausnumerot::lukonNumero(lukko) == QStringLiteral("77"), "a new lock does not read back");
    Tilausnumerot::poistaTallennuslukko(lukko);
    return 0;
}
