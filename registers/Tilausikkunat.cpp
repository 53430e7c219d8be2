/*
 * Holds the state of the sales and purchase order windows: header arrays, guard flags and the
 * pointers to the two open windows. An order window registers its control struct, and other code
 * fetches it by side or by running stage. alustaLohko sizes an array, writes its captions and
 * refreshes the grid, which then reads and edits the array through cell and setCell. Some arrays
 * also hold the address of a row or column counter, and that counter limits what the grid sees. A
 * shared-state reset brings all of this back to its start values.
 */
#include "registers/Tilausikkunat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/runtime/RuntimeError.h"

namespace Tilausikkunat {

// The arrays below keep the addresses of these counters, so changing one alters the size the grid
// sees without touching the array.
short MyOts1MC = 0, MyOts1MR = 0;
short OsOts1MC = 0, OsOts1MR = 0;
short LaskMR = 0;
short ToimMR = 0;

Otsikkotaulu gTilOs;
Otsikkotaulu gLaskOs(nullptr, &LaskMR);
Otsikkotaulu gToimOs(nullptr, &ToimMR);
Otsikkotaulu gMyOts1(&MyOts1MC, &MyOts1MR);
Otsikkotaulu gMySummat;
Otsikkotaulu gTavToim;
Otsikkotaulu gNouto;
Otsikkotaulu gOsOts1(&OsOts1MC, &OsOts1MR);
Otsikkotaulu gOsSummat;
Otsikkotaulu gRahti;
double gAlennusPros = 0;
bool gAlennusSummana = false;
double gAlennusSumma = 0;

QString gViimeisinMyyntitilausnumero;
QString gViimeisinOstotilausnumero;
bool gKirjataanLahetetyksi = false;
bool gAsetetaanTarjous = false;
bool gAsetetaanMyyntitilaus = false;
bool gAsetetaanLahetetty = false;
bool gAsetetaanLahete = false;
bool gAsetetaanOstotilaus = false;
bool gAsetetaanSaapunut = false;
bool gVarastotilanneRivilta = false;

namespace {

Myyntitilausikkuna* s_myynti = nullptr;
Ostotilausikkuna* s_osto = nullptr;

// Registered once, so that tests and start-up begin from empty arrays and clear guards.
const bool s_nollaus = [] {
    // The initializer of s_nollaus registers the reset during static initialization, before any
    // window exists. New shared state in this file needs a line here too, or its value carries
    // over a reset.
    Globaalit::addSharedStateReset([] {
        MyOts1MC = MyOts1MR = OsOts1MC = OsOts1MR = LaskMR = ToimMR = 0;
        for (Otsikkotaulu* t : {&gTilOs, &gLaskOs, &gToimOs, &gMyOts1, &gMySummat, &gTavToim, &gNouto,
                                &gOsOts1, &gOsSummat, &gRahti})
            t->tyhjenna();
        gAlennusPros = 0;
        gAlennusSummana = false;
        gAlennusSumma = 0;
        gViimeisinMyyntitilausnumero.clear();
        gViimeisinOstotilausnumero.clear();
        gKirjataanLahetetyksi = gAsetetaanTarjous = gAsetetaanMyyntitilaus = false;
        gAsetetaanLahetetty = gAsetetaanLahete = gAsetetaanOstotilaus = false;
        gAsetetaanSaapunut = gVarastotilanneRivilta = false;
        // The windows themselves deregister on unload; a test's reset must not leave a
        // pointer to a window it destroyed.
        s_myynti = nullptr;
        s_osto = nullptr;
    });
    return true;
}();

} // namespace

// Negative sizes become 0. The old cells are replaced, so a reference taken earlier from
// operator() must not be used after this call.
void Otsikkotaulu::uudelleen(int sarakkeita, int riveja) {
    m_sarakkeita = qMax(0, sarakkeita);
    m_riveja = qMax(0, riveja);
    m_solut = QVector<QVariant>(m_sarakkeita * m_riveja);
}

QVariant& Otsikkotaulu::operator()(int rivi, int sarake) {
    if (rivi < 0 || rivi >= m_riveja || sarake < 0 || sarake >= m_sarakkeita)
        korvio::raise(korvio::err::SubscriptOutOfRange);
    // Cells lie row by row: with 2 columns, cell (3, 1) is at index 3 * 2 + 1 = 7.
    return m_solut[rivi * m_sarakkeita + sarake];
}

const QVariant& Otsikkotaulu::operator()(int rivi, int sarake) const {
    if (rivi < 0 || rivi >= m_riveja || sarake < 0 || sarake >= m_sarakkeita)
        korvio::raise(korvio::err::SubscriptOutOfRange);
    return m_solut[rivi * m_sarakkeita + sarake];
}

void Otsikkotaulu::asetaOtsikot(const QStringList& otsikot) {
    // Values entered earlier are wiped along with the captions. Captions beyond the last row are
    // dropped, and rows without a caption get Null in column 0.
    for (int r = 0; r < m_riveja; ++r)
        for (int c = 0; c < m_sarakkeita; ++c)
            m_solut[r * m_sarakkeita + c] =
                (c == 0 && r < otsikot.size()) ? QVariant(otsikot[r]) : QVariant();
}

int Otsikkotaulu::rowCount() const {
    // The grid shows what the counter says, but never more than the array holds.
    return m_mr ? qBound(0, int(*m_mr), m_riveja) : m_riveja;
}

int Otsikkotaulu::columnCount() const {
    // A column counter still at 0 gives the grid no columns even when the array has 2.
    return m_mc ? qBound(0, int(*m_mc), m_sarakkeita) : m_sarakkeita;
}

QVariant Otsikkotaulu::cell(int row, int col) const {
    // Unlike operator(), this raises nothing: outside the visible size the grid gets an invalid
    // value. The limit is the counter's, but the index below uses the array's real width, since
    // the cells are stored by that.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return {};
    return m_solut[row * m_sarakkeita + col];
}

bool Otsikkotaulu::setCell(int row, int col, const QVariant& value) {
    // False tells the caller that nothing was stored, also for a cell that the array holds but the
    // counter hides.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return false;
    m_solut[row * m_sarakkeita + col] = value;
    return true;
}

QStringList osoiteOtsikot(bool yTunnus) {
    QStringList l{"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin"};
    if (yTunnus) l << "Y-tunnus";
    return l;
}

QStringList summaOtsikotMyTi() {
    return {"Tuoterivit yht", "Alennus %", "Alennus " + EuroBasYht2::fe_Rahayksikko(),
            "Alennettu",      "Pyöristys", "Loppusumma"};
}

QStringList summaOtsikotOsTi() {
    return {"Tuoterivit yht", "Alennus %", "Alennus", "Alennettu", "Pyöristys", "Loppusumma"};
}

QStringList rahtiOtsikot() {
    return {"Rahti", "Tulli", "Muut kustannukset", "Yhteensä"};
}

void alustaLohko(Otsikkotaulu& taulu, const QStringList& otsikot, int sarakkeita, forms::UnboundGrid* grid,
                 short* rivilaskuri) {
    const int riveja = static_cast<int>(otsikot.size());
    // Only the row counter is set here. An array with a column counter, such as gMyOts1, needs
    // that one set by the caller beforehand, or the grid finds no columns.
    if (rivilaskuri) *rivilaskuri = static_cast<short>(riveja);
    taulu.uudelleen(sarakkeita, riveja);
    taulu.asetaOtsikot(otsikot);
    if (!grid) return;
    // A grid bound before its array had a size has no columns yet.
    if (grid->ColumnCount() != taulu.columnCount()) grid->ReBind();
    grid->Refresh();
    if (grid->ApproxCount() > 0) {
        grid->setCurrentRow(0);
        // Column 1 is the first value column, as column 0 holds the captions; a grid with one
        // column keeps its current column.
        if (grid->ColumnCount() > 1) grid->setCol(1);
    }
}

Myyntitilausikkuna* myyntitilaus() {
    return s_myynti;
}

Ostotilausikkuna* ostotilaus() {
    return s_osto;
}

Tilausikkuna* vaiheenIkkuna() {
    if (Globaalit::gTyovaihe == "os") return s_osto;
    return s_myynti;
}

void asetaMyyntitilaus(Myyntitilausikkuna* ikkuna) {
    // Only the pointer is kept, and a later call replaces it; nullptr marks the window as closed.
    s_myynti = ikkuna;
}

void asetaOstotilaus(Ostotilausikkuna* ikkuna) {
    s_osto = ikkuna;
}

} // namespace Tilausikkunat
