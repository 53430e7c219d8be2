// Benchmarks of the order windows, played as a user plays them on the headless window
// backend: the stored order opened from the File menu, its arrival to stock or its
// dispatch clicked. Each case beside a floor:
//
//   reopen_purchase  a stored purchase order of 500 and 1,000 rows opened from the menu;
//                    the floor is the same for a sales order of as many rows, which the
//                    purchase order should match
//   arrival          "Kirjaa saapuneeksi varastoon" of an opened purchase order, 500 and
//                    1,000 rows
//   dispatch         "Kirjaa lähetetyksi varastosta" of an opened sales order, 500 and 1,000
//                    rows
//                    (the floor of both does the program's work through the SQLite C API:
//                    the working rows read once, each row's amounts recomputed for its
//                    delivered quantity with the program's formulas and, on the purchase
//                    side, its costs allocated from their percentages; the order's sums,
//                    discount and cost block; in one transaction of the company file with
//                    the stock-change log attached, each product found by key (the sales
//                    side also its recipe rows), its stock, average and last price written
//                    and a log row added, the stored rows written anew one prepared INSERT
//                    each, beside them the delivery note's rows, the header's state and
//                    sums; then each working row's computed values written once by its row
//                    id in one transaction of the working rows. The floor's counts of rows
//                    read and written and of products posted, and the program's of its
//                    working, stored, note and log rows, must equal the order's rows.)
//   arrival_part,    the same of 1,000 and 10,000 rows of 5 pieces, 3 delivered on every
//   dispatch_part    row: the rest of 2 goes into the back order n/2 (its own identifier and
//                    header, its rows with their own amounts and costs); the floor writes
//                    those rows and that header besides, and both sides' back orders must
//                    hold every row. (The 3 goes into the opened order's working rows through
//                    the window's own rows, untimed: typed cell by cell, each cell would ask
//                    the product's stock forecast, minutes for the larger size.)
//   print_order      an opened sales order of 70 rows printed from the Print menu to the "PDF
//                    file" printer through the program's own layout (3 pages); floor: the
//                    same pages, recorded once, drawn straight with QPainter on QPdfWriter
//   batch_print      "Tulosta eräajona..." of 100 and 1,000 stored one-row orders to the
//                    "PDF file" printer, one file each; floor: their recorded pages drawn
//                    straight to as many files, one after another. The pages per second of
//                    the program are printed beside it.
//
// Every order is a copy of one typed in the window at the start, its rows repeated.
// Run by hand on a Release build: build-rel/bench/order_windows [--benchmark_filter=...]
#include "Pelaus.h"
#include "Myyntiyritys.h"
#include "BenchSupport.h"
#include "PdfFloor.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Varastokirjaus.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/print/Backend.h"
#include "platform/print/PdfBackend.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostus.h"
#include "printing/frmEraAjoRajaus.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"

#include <QDate>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <type_traits>

namespace {

using bench::failed;
using bench::g_failure;
using bench::h;
using bench::play;

QTemporaryDir* g_dir = nullptr;

qint64 g_next = 900000; // Tunniste and number of the last copied order

// A company as the program opens it, with products A, B and P.
void makeCompany() {
    const QString root = g_dir->path();
    db::Database d = bench::teeMyyntiyritys(root);
    // Printing goes to the default printer without asking, through the program's layout.
    rt::writeLines(root + QStringLiteral("/data/kysytulo.oma"), {QStringLiteral("chkKysyTulostin = 0")});
    d.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, Ostohinta, ALVkoodi, "
                             "[Varastossa kpl], [Keskihinta varastossa]) VALUES ('A', 'Tuote A', 'kpl', 10, 4, 24, "
                             "100000, 4)"));
    d.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, Ostohinta, ALVkoodi, "
                             "[Varastossa kpl], [Keskihinta varastossa]) VALUES ('B', 'Tuote B', 'kpl', 20, 7, 24, "
                             "100000, 7)"));
    d.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, Ostohinta, ALVkoodi, "
                             "[Varastossa kpl], [Keskihinta varastossa]) VALUES ('P', 'Tuote P', 'kpl', 30, 6, 24, "
                             "100000, 4)"));
}

void row(forms::TDBGrid& g, const QString& product, const QString& quantity = QStringLiteral("1")) {
    g.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(g, product);
    h->press(forms::vbKeyReturn);
    g.setCol(3);
    h->type(g, quantity);
    h->press(forms::vbKeyReturn);
}

void customer(frmMyyntitilaus& w) {
    w.txtAsno.SetFocus();
    w.txtAsno.setText(QStringLiteral("1"));
    h->press(forms::vbKeyReturn);
}
void customer(frmOstotilaus&) {}

// Two rows typed and saved; returns the stored order's Tunniste.
template <class W> QString typeAndSave(W& w, const QString& a, const QString& b,
                                       const QString& quantity = QStringLiteral("1")) {
    customer(w);
    row(w.grdTuoterivit, a, quantity);
    row(w.grdTuoterivit, b, quantity);
    h->expectMsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"), forms::vbYes);
    h->click(w.cmdTallenna);
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    const QString headers = std::is_same_v<W, frmOstotilaus> ? QStringLiteral("Ostotilausotsikot")
                                                              : QStringLiteral("Myyntitilausotsikot");
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Max(Val(Tunniste)) FROM ") + headers, db::dbOpenSnapshot);
    return rs.Fields(0).text();
}

QString g_purchaseBase, g_salesBase;
// Orders of 5 pieces a row, of which the partial cases deliver 3.
QString g_purchasePartBase, g_salesPartBase;
// The delivery note begins with a text row naming the order (an option of the sales window).
bool g_noteNamesOrder = false;

// A copy of the stored order `base` with its rows repeated to `rows`, under a new number.
QString copyOrder(bool purchase, const QString& base, int rows) {
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    sqlite3* c = d.handle();
    const QByteArray headers = purchase ? "Ostotilausotsikot" : "Myyntitilausotsikot";
    const QByteArray lines = purchase ? "Ostotilausrivit" : "Myyntitilausrivit";
    {
        // Past every identifier stored: a back order draws the next one after the largest.
        sqlite3_stmt* st = bench::prepare(c, "SELECT max(CAST(Tunniste AS INTEGER)) FROM (SELECT Tunniste FROM main." +
                                                 headers + " UNION ALL SELECT Tunniste FROM main." + lines + ")");
        if (sqlite3_step(st) == SQLITE_ROW) g_next = std::max<qint64>(g_next, sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    const QString number = QString::number(++g_next);
    bench::exec(c, "BEGIN IMMEDIATE");
    auto run = [&](const QByteArray& sql) {
        sqlite3_stmt* st = bench::prepare(c, sql.constData());
        const int params = sqlite3_bind_parameter_count(st);
        if (params >= 1) sqlite3_bind_text(st, 1, base.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        if (params >= 2) sqlite3_bind_text(st, 2, number.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        if (params >= 3) sqlite3_bind_int(st, 3, rows / 2);
        sqlite3_step(st);
        sqlite3_finalize(st);
    };
    const QByteArray h1 = "temp.kopio_" + headers, r1 = "temp.kopio_" + lines;
    run("CREATE TEMP TABLE IF NOT EXISTS kopio_" + headers + " AS SELECT * FROM main." + headers + " WHERE 0");
    run("CREATE TEMP TABLE IF NOT EXISTS kopio_" + lines + " AS SELECT * FROM main." + lines + " WHERE 0");
    run("DELETE FROM " + h1);
    run("DELETE FROM " + r1);
    run("INSERT INTO " + h1 + " SELECT * FROM main." + headers + " WHERE Tunniste = ?1");
    run("UPDATE " + h1 + " SET Tunniste = ?2, Tilausnumero = ?2 WHERE ?1 IS NOT NULL");
    run("INSERT INTO main." + headers + " SELECT * FROM " + h1);
    run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?3) "
        "INSERT INTO " + r1 + " SELECT r.* FROM main." + lines + " r, k WHERE r.Tunniste = ?1 AND ?2 IS NOT NULL "
        "ORDER BY k.i, r.rowid");
    run("UPDATE " + r1 + " SET Tunniste = ?2, Tilausnumero = ?2, \"Järjestys\" = rowid WHERE ?1 IS NOT NULL");
    run("INSERT INTO main." + lines + " SELECT * FROM " + r1);
    bench::exec(c, "COMMIT");
    return number;
}

// The stored order `number` opened as the user opens it: its list picked from the File menu,
// the order found there and opened, its old date kept.
template <class List>
void openStored(forms::Menu& item, forms::DataControl List::*orders, forms::CommandButton List::*open,
                const QString& number) {
    h->onModal<List>([=](List& v) {
        (v.*orders).Recordset().FindFirst(QStringLiteral("Tilausnumero = '") + number + QLatin1Char('\''));
        h->click(v.*open);
    });
    h->expectMsgBox(QStringLiteral("Palautetaanko vanha päivämäärä?"), forms::vbYes);
    h->pick(item);
}

void openSales(frmMyyntitilaus& w, const QString& number) {
    openStored(w.mnuTiedostoAvaaMyyntitilaus, &frmVanhatMyyntitilaukset::datMyyntitilaukset,
               &frmVanhatMyyntitilaukset::cmdAvaaMyyntitilaus, number);
}

void openPurchase(frmOstotilaus& w, const QString& number) {
    openStored(w.mnuAvaaOstotilaus, &frmVanhatOstotilaukset::datOstotilaukset,
               &frmVanhatOstotilaukset::cmdAvaaOstotilaus, number);
}

frmMyyntitilaus& salesWindow() {
    if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) return *w;
    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    return *forms::loadedInstance<frmMyyntitilaus>();
}

frmOstotilaus& purchaseWindow() {
    if (auto* w = forms::loadedInstance<frmOstotilaus>()) return *w;
    Myyntitilaus::KaynnistaOstotilaus(Globaalit::gdbkvx);
    return *forms::loadedInstance<frmOstotilaus>();
}

// ---- reopen_purchase ----

// A copy of `base` with as many rows as the case's size, opened in the window `w` by `open`.
template <class W>
void reopenCase(benchmark::State& state, W& w, bool purchase, const QString& base,
                void (*open)(W&, const QString&)) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(purchase, base, int(state.range(0)));
        state.ResumeTiming();
        play([&] { open(w, n); });
        state.PauseTiming();
        h->clearModalHandlers();
        if (failed(state)) break;
        if (w.datTuoterivit.Recordset().RecordCount() != state.range(0))
            state.SkipWithError("the window holds another count of rows");
        state.ResumeTiming();
    }
}

void reopen_purchase_project(benchmark::State& state) {
    reopenCase(state, purchaseWindow(), true, g_purchaseBase, openPurchase);
}

void reopen_purchase_floor(benchmark::State& state) {
    reopenCase(state, salesWindow(), false, g_salesBase, openSales);
}

// ---- arrival ----

// One count of a file, `key` bound to ?1.
int count(const QString& file, const char* sql, const QString& key = QString()) {
    sqlite3* c = bench::rawOpen(file);
    sqlite3_stmt* st = bench::prepare(c, sql);
    if (!key.isNull()) sqlite3_bind_text(st, 1, key.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(c);
    return n;
}

// What the program wrote for the order `number`, counted as the floor counts its own: the
// window's working rows, the stored rows, the delivery note's rows and the log rows posted
// (the log held `logged` rows before).
bool checkPosted(benchmark::State& state, bool purchase, const QString& number, int workingRows, int logged) {
    const int rows = int(state.range(0));
    const int stored = count(Globaalit::gdbkvx,
                             purchase ? "SELECT count(*) FROM Ostotilausrivit WHERE Tunniste = ?1"
                                      : "SELECT count(*) FROM Myyntitilausrivit WHERE Tunniste = ?1",
                             number);
    const int noted = purchase ? 0 : count(Globaalit::gdbkvx, "SELECT count(*) FROM \"Läheterivit\" WHERE Laskunnumero = ?1", number);
    const int posted = count(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log"), "SELECT count(*) FROM Varastonmuutokset") - logged;
    const int textRow = purchase || !g_noteNamesOrder ? 0 : 1;
    if (workingRows == rows + textRow && stored == rows && noted == (purchase ? 0 : rows + textRow) && posted == rows)
        return true;
    const std::string why = QStringLiteral("the program wrote or posted another count of rows than the order's %1: "
                                           "%2 working, %3 stored, %4 on the note, %5 posted")
                                .arg(rows).arg(workingRows).arg(stored).arg(noted).arg(posted).toStdString();
    state.SkipWithError(why.c_str());
    return false;
}

void arrival_project(benchmark::State& state) {
    frmOstotilaus& w = purchaseWindow();
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(true, g_purchaseBase, int(state.range(0)));
        play([&] { openPurchase(w, n); });
        h->clearModalHandlers();
        h->expectMsgBox(QStringLiteral("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?"), forms::vbYes);
        const int logged = count(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log"), "SELECT count(*) FROM Varastonmuutokset");
        state.ResumeTiming();
        play([&] { h->click(w.cmdKirjaaSaapuneeksi); });
        state.PauseTiming();
        if (failed(state)) break;
        if (w.pnlVaihe.Caption() != QStringLiteral("Saapunut ostotilaus")) {
            state.SkipWithError("nothing arrived");
            break;
        }
        if (!checkPosted(state, true, n, w.datTuoterivit.Recordset().RecordCount(), logged)) break;
        state.ResumeTiming();
    }
}

// ---- arrival and dispatch of 3 of 5 on every row ----

// The delivered quantity written into every working row of the opened order through the
// window's own rows, as the grid stores a typed cell.
template <class W> void typeDelivered(W& w, const QString& quantity) {
    db::Recordset rs = w.datTuoterivit.Recordset();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        rs.Edit();
        rs[QStringLiteral("Toimitettu kpl")] = quantity.toDouble();
        rs.Update();
    }
    rs.MoveFirst();
}

// The back order `number`/2 as the partial cases leave it: its rows, each of the rest of 2,
// under one header of its own whose Tunniste is new.
bool checkBackOrder(benchmark::State& state, bool purchase, const QString& number) {
    const QString back = number + QStringLiteral("/2");
    const char* const rowsSql = purchase ? "SELECT count(*) FROM Ostotilausrivit WHERE Tilausnumero = ?1 AND \"Määrä\" = 2"
                                         : "SELECT count(*) FROM Myyntitilausrivit WHERE Tilausnumero = ?1 AND \"Määrä\" = 2";
    const char* const headersSql = purchase ? "SELECT count(*) FROM Ostotilausotsikot WHERE Tilausnumero = ?1"
                                            : "SELECT count(*) FROM Myyntitilausotsikot WHERE Tilausnumero = ?1";
    const int rows = count(Globaalit::gdbkvx, rowsSql, back), headers = count(Globaalit::gdbkvx, headersSql, back);
    if (rows == state.range(0) && headers == 1) return true;
    const std::string why = QStringLiteral("the back order holds %1 rows of 2 under %2 headers, not %3 under one")
                                .arg(rows).arg(headers).arg(state.range(0)).toStdString();
    state.SkipWithError(why.c_str());
    return false;
}

// One partial case: the order copied and opened, 3 delivered on every row, then the arrival
// or the dispatch button; the posting and the back order checked, a sales window cleared.
template <class W>
void partCase(benchmark::State& state, W& w, bool purchase, const QString& base, forms::CommandButton& button,
              const QString& stage, const char* nothing) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(purchase, base, int(state.range(0)));
        play([&] {
            if constexpr (std::is_same_v<W, frmOstotilaus>)
                openPurchase(w, n);
            else
                openSales(w, n);
        });
        h->clearModalHandlers();
        play([&] { typeDelivered(w, QStringLiteral("3")); });
        const int logged = count(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log"), "SELECT count(*) FROM Varastonmuutokset");
        state.ResumeTiming();
        play([&] { h->click(button); });
        state.PauseTiming();
        if (failed(state)) break;
        if (w.pnlVaihe.Caption() != stage) {
            state.SkipWithError(nothing);
            break;
        }
        if (!checkPosted(state, purchase, n, w.datTuoterivit.Recordset().RecordCount(), logged)) break;
        if (!checkBackOrder(state, purchase, n)) break;
        if (!purchase) {
            play([&] { h->pick(w.mnuTiedostoTyhjennaLasku); });
            h->clearModalHandlers();
        }
        state.ResumeTiming();
    }
}

void arrival_part_project(benchmark::State& state) {
    frmOstotilaus& w = purchaseWindow();
    partCase(state, w, true, g_purchasePartBase, w.cmdKirjaaSaapuneeksi, QStringLiteral("Saapunut ostotilaus"),
             "nothing arrived");
}

void dispatch_part_project(benchmark::State& state) {
    frmMyyntitilaus& w = salesWindow();
    partCase(state, w, false, g_salesPartBase, w.cmdKirjaaLahetetyksi, QStringLiteral("Lähete"),
             "nothing was dispatched");
}

// ---- the floor of arrival and dispatch ----
//
// The program's work done the direct way (see the head of the file). Its working rows are
// filled before the timing starts, as opening the order fills the window's.

// One value of a row as read.
struct Arvo {
    int kind = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArray t;
    double luku() const { return kind == SQLITE_FLOAT ? d : kind == SQLITE_INTEGER ? double(i) : 0; }
    bool tyhja() const { return kind == SQLITE_NULL; }
    static Arvo of(double x) { Arvo a; a.kind = SQLITE_FLOAT; a.d = x; return a; }
    static Arvo of(const QByteArray& s) { Arvo a; a.kind = SQLITE_TEXT; a.t = s; return a; }
};

Arvo lue(sqlite3_stmt* st, int c) {
    Arvo a;
    a.kind = sqlite3_column_type(st, c);
    if (a.kind == SQLITE_INTEGER) a.i = sqlite3_column_int64(st, c);
    else if (a.kind == SQLITE_FLOAT) a.d = sqlite3_column_double(st, c);
    else if (a.kind != SQLITE_NULL)
        a.t = QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    return a;
}

void sido(sqlite3_stmt* st, int i, const Arvo& a) {
    switch (a.kind) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, a.i); break;
    case SQLITE_FLOAT: sqlite3_bind_double(st, i, a.d); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, a.t.constData(), int(a.t.size()), SQLITE_TRANSIENT); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, a.t.constData(), int(a.t.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, i);
    }
}

void askel(sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
}

// The columns of a table of the company file, as declared.
QList<std::pair<QByteArray, QByteArray>> sarakkeet(sqlite3* c, const QByteArray& taulu) {
    QList<std::pair<QByteArray, QByteArray>> l;
    sqlite3_stmt* st = bench::prepare(c, "SELECT name, type FROM pragma_table_info(?1, 'main') ORDER BY cid");
    sqlite3_bind_text(st, 1, taulu.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        l.append(std::pair<QByteArray, QByteArray>(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    return l;
}

QByteArray lainaa(const QByteArray& nimi) {
    return '"' + nimi + '"';
}

// "INSERT INTO t (a, b, ...) VALUES (?1, ?2, ...)" over the first `n` columns.
QByteArray lisays(const QByteArray& taulu, const QList<std::pair<QByteArray, QByteArray>>& s, int n) {
    QByteArray nimet, arvot;
    for (int i = 0; i < n; ++i) {
        nimet += (i ? ", " : "") + lainaa(s[i].first);
        arvot += (i ? ", ?" : "?") + QByteArray::number(i + 1);
    }
    return "INSERT INTO " + taulu + " (" + nimet + ") VALUES (" + arvot + ")";
}

const QByteArray kTyo = "rivit.tyo";

// The floor's working rows made the order's rows, untimed: what opening the order does.
// `delivered`, when given, is typed into the delivered column of every row.
void taytaTyorivit(const QString& tyo, bool purchase, const QString& number, const char* delivered = nullptr) {
    sqlite3* c = bench::rawOpen(Globaalit::gdbkvx);
    bench::exec(c, QStringLiteral("ATTACH '%1' AS rivit").arg(tyo));
    bench::exec(c, "PRAGMA rivit.synchronous = OFF");
    bench::exec(c, "PRAGMA rivit.journal_mode = MEMORY");
    const QByteArray lines = purchase ? "Ostotilausrivit" : "Myyntitilausrivit";
    const auto s = sarakkeet(c, lines);
    QByteArray maaritys, nimet;
    for (int i = Syotto::kOhitetutSarakkeet; i < s.size(); ++i) {
        maaritys += (i > Syotto::kOhitetutSarakkeet ? ", " : "") + lainaa(s[i].first) + ' ' + s[i].second;
        nimet += (i > Syotto::kOhitetutSarakkeet ? ", " : "") + lainaa(s[i].first);
    }
    bench::exec(c, "CREATE TABLE IF NOT EXISTS " + kTyo + " (" + maaritys + ")");
    bench::exec(c, "DELETE FROM " + kTyo);
    bench::exec(c, "INSERT INTO " + kTyo + " SELECT " + nimet + " FROM main." + lines + " WHERE Tunniste = '" +
                       number.toUtf8() + "' ORDER BY rowid");
    if (delivered) bench::exec(c, "UPDATE " + kTyo + " SET \"Toimitettu kpl\" = " + QByteArray(delivered));
    sqlite3_close(c);
}

struct Laskuri {
    int luettu = 0, tyoriveja = 0, tallennettu = 0, lahetteella = 0, kirjattu = 0, jalkitoimitus = 0;
};

// The row arithmetic of a working row for its quantity (the columns 3 to 12 of either
// side), as the window computes it with netto or gross pricing.
void laskeRivi(std::vector<Arvo>& r, bool netto, double oletusAlv) {
    enum { cMaara = 3, cAHinta = 5, cYhteensa = 6, cAlePros = 7, cAleE = 8, cNetto = 9, cAlvPros = 10, cAlvE = 11, cBrutto = 12 };
    const double q = r[cMaara].luku();
    const double p = r[cAHinta].luku();
    const double t = Syotto::KaksDes(q * p);
    const double d = r[cAlePros].luku();
    const double a = Syotto::KaksDes(t * d / 100);
    const double rs = Syotto::KaksDes(t - a);
    const double v = r[cAlvPros].tyhja() ? oletusAlv : r[cAlvPros].luku();
    double n = 0, x = 0, g = 0;
    if (netto) {
        n = rs;
        x = Syotto::KaksDes(n * v / 100);
        g = Syotto::KaksDes(n + x);
    } else {
        g = rs;
        x = Syotto::KaksDes(g * v / (100 + v));
        n = Syotto::KaksDes(g - x);
    }
    r[cMaara] = Arvo::of(q);
    r[cAHinta] = Arvo::of(p);
    r[cYhteensa] = Arvo::of(t);
    r[cAlePros] = Arvo::of(d);
    r[cAleE] = Arvo::of(a);
    r[cNetto] = Arvo::of(n);
    r[cAlvPros] = Arvo::of(v);
    r[cAlvE] = Arvo::of(x);
    r[cBrutto] = Arvo::of(g);
}

Laskuri postingFloorRun(const QString& tyo, bool purchase, const QString& n) {
    Laskuri k;
    const QByteArray lines = purchase ? "Ostotilausrivit" : "Myyntitilausrivit";
    const QByteArray headers = purchase ? "Ostotilausotsikot" : "Myyntitilausotsikot";
    const QByteArray number = n.toUtf8();
    const bool netto = LsPerustiedot::Perustieto_ex(QStringLiteral("HINNOITTELUTAPA")) == QLatin1String("netto");
    const double oletusAlv = EuroBasYht2::fe_yleisval(LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI")));
    const QString pyoristys = LsPerustiedot::Perustieto_ex(QStringLiteral("PENNINPYÖRISTYS"));
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const QByteArray tila = purchase ? "saapunut ostotilaus" : "lähetetty myyntitilaus";

    sqlite3* c = bench::rawOpen(Globaalit::gdbkvx);
    bench::exec(c, QStringLiteral("ATTACH '%1' AS loki").arg(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log")));
    bench::exec(c, QStringLiteral("ATTACH '%1' AS rivit").arg(tyo));
    bench::exec(c, "PRAGMA rivit.synchronous = OFF");
    bench::exec(c, "PRAGMA rivit.journal_mode = MEMORY");

    // The working rows, read once.
    QList<QByteArray> nimet;
    std::vector<qint64> rowids;
    std::vector<std::vector<Arvo>> rivit;
    {
        sqlite3_stmt* st = bench::prepare(c, "SELECT rowid, * FROM " + kTyo + " ORDER BY rowid");
        for (int i = 1; i < sqlite3_column_count(st); ++i)
            nimet << sqlite3_column_name(st, i);
        while (sqlite3_step(st) == SQLITE_ROW) {
            rowids.push_back(sqlite3_column_int64(st, 0));
            std::vector<Arvo> r(size_t(nimet.size()));
            for (int i = 0; i < nimet.size(); ++i)
                r[size_t(i)] = lue(st, i + 1);
            rivit.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        k.luettu = int(rivit.size());
    }
    // The rows as read: a row's rest goes into the back order from them.
    const std::vector<std::vector<Arvo>> luetut = rivit;
    auto sarake = [&](const char* nimi) {
        const int i = int(nimet.indexOf(QByteArray(nimi)));
        if (i < 0) {
            std::fprintf(stderr, "no column %s\n", nimi);
            std::exit(1);
        }
        return size_t(i);
    };
    const size_t cTuote = sarake("Tuotenumero"), cMaara = sarake("Määrä"),
                 cTila = sarake("Tila"), cTilattu = sarake("Tilattu kpl"), cToimitettu = sarake("Toimitettu kpl"),
                 cToimittamatta = sarake("Toimittamatta kpl"), cTodellinen = sarake("todellinen netto-a-hinta"),
                 cPvm = sarake("Toimitettu pvm"), cJarjestys = sarake("Järjestys"), cNetto = 9, cAlvPros = 10,
                 cBrutto = 12, cAHinta = 5;

    // The header's discount, cost percents and rate, as the opened window holds them.
    double alennusPros = 0, kurssi = 1;
    double kulupros[3] = {0, 0, 0};
    {
        sqlite3_stmt* st = bench::prepare(
            c, purchase ? "SELECT \"Ale %\", \"Rahti pros\", \"Tulli pros\", \"Muut kustannukset pros\", Valuuttakurssi "
                          "FROM main.Ostotilausotsikot WHERE Tunniste = ?1"
                        : "SELECT \"Ale %\" FROM main.Myyntitilausotsikot WHERE Tunniste = ?1");
        sqlite3_bind_text(st, 1, number.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            alennusPros = sqlite3_column_double(st, 0);
            if (purchase) {
                for (int i = 0; i < 3; ++i)
                    kulupros[i] = sqlite3_column_double(st, 1 + i);
                kurssi = sqlite3_column_double(st, 4);
            }
        }
        sqlite3_finalize(st);
        if (kurssi == 0) kurssi = 1;
    }

    // Each row at its delivered quantity (an empty one is the ordered quantity, the
    // question's Yes), its amounts and, on the purchase side, its costs; then the sums.
    std::vector<double> toimitettu(rivit.size());
    double summa = 0;
    for (size_t i = 0; i < rivit.size(); ++i) {
        std::vector<Arvo>& r = rivit[i];
        const double maara = r[cMaara].luku();
        const double T = r[cToimitettu].tyhja() ? maara : r[cToimitettu].luku();
        toimitettu[i] = T;
        r[cTila] = Arvo::of(tila);
        r[cTilattu] = Arvo::of(maara);
        if (!purchase) r[cToimittamatta] = Arvo::of(EuroBasYhteinen::fe_LiukulukuYhteenlasku(maara, -T));
        r[cMaara] = Arvo::of(T);
        laskeRivi(r, netto, oletusAlv);
        summa += r[cBrutto].luku();
    }
    const Syotto::Loppusummat l = Syotto::laskeLoppusummat(summa, true, alennusPros, 0, pyoristys);
    double kustannukset[3] = {0, 0, 0};
    bool rivikohtaisetKulut = false;
    if (purchase) {
        const size_t cPros[3] = {sarake("RahtiPros"), sarake("TulliPros"), sarake("MuutKulutPros")};
        const size_t cVal[3] = {sarake("RahtiVal"), sarake("TulliVal"), sarake("MuutKulutVal")};
        const size_t cEur[3] = {sarake("RahtiEur"), sarake("TulliEur"), sarake("MuutKulutEur")};
        const size_t cYhtVal = sarake("YhteensäVal"), cYhtEur = sarake("YhteensäEur");
        for (int j = 0; j < 3; ++j)
            kustannukset[j] = Syotto::KaksDes(kulupros[j] * l.loppusumma / 100);
        for (std::vector<Arvo>& r : rivit) {
            const double brutto = r[cBrutto].luku();
            double yhteensa = brutto;
            for (int j = 0; j < 3; ++j) {
                const double p = r[cPros[j]].luku();
                const double val = p != 0 ? Syotto::KaksDes(p * brutto / 100) : r[cVal[j]].luku();
                const double eur = Syotto::KaksDes(kurssi * p * brutto / 100);
                r[cVal[j]] = Arvo::of(val);
                r[cEur[j]] = Arvo::of(eur);
                yhteensa += val;
                rivikohtaisetKulut = rivikohtaisetKulut || eur != 0;
            }
            r[cYhtVal] = Arvo::of(yhteensa);
            r[cYhtEur] = Arvo::of(Syotto::KaksDes(yhteensa * kurssi));
        }
    }
    // The price each row enters stock at (purchase) or leaves it at (sales, its net share
    // of the discounted sum).
    const double loppusummaKuluineen =
        Syotto::KaksDes(l.loppusumma + kustannukset[0] + kustannukset[1] + kustannukset[2]);
    const double kerroin = purchase ? (l.summa != 0 ? kurssi * loppusummaKuluineen / l.summa : 1)
                                    : (l.summa == 0 ? 1.0 : l.loppusumma / l.summa);
    for (size_t i = 0; i < rivit.size(); ++i) {
        std::vector<Arvo>& r = rivit[i];
        const double q = r[cMaara].luku();
        double hinta = 0;
        if (purchase) {
            if (q != 0)
                hinta = rivikohtaisetKulut
                            ? Syotto::NeljaDes(r[sarake("YhteensäEur")].luku() / (q * (1 + r[cAlvPros].luku() / 100)))
                            : Syotto::NeljaDes(kerroin * r[cNetto].luku() / q);
        } else {
            hinta = q == 0 ? r[cAHinta].luku() : Syotto::NeljaDes(kerroin * r[cNetto].luku() / q);
        }
        r[cTodellinen] = Arvo::of(hinta);
    }

    // The company file: stock, log, stored rows, header; one transaction.
    bench::exec(c, "BEGIN IMMEDIATE");
    sqlite3_stmt* find = bench::prepare(c, "SELECT rowid, Nimike, \"Varastossa kpl\", \"Keskihinta varastossa\" FROM "
                                           "Tuotteet WHERE Tuotenumero = ?1 COLLATE NOCASE AND Tuotenumero = ?1 COLLATE NORDIC");
    sqlite3_stmt* resepti = bench::prepare(c, "SELECT Osa, Kpl FROM \"Reseptituotteet\" WHERE Tuotenumero = ?1 COLLATE "
                                              "NOCASE AND Tuotenumero = ?1 COLLATE NORDIC");
    sqlite3_stmt* update = bench::prepare(c, purchase ? "UPDATE Tuotteet SET \"Varastossa kpl\" = ?1, \"Keskihinta varastossa\" = ?2, "
                                                        "\"Viimeisin ostohinta\" = ?3 WHERE rowid = ?4"
                                                      : "UPDATE Tuotteet SET \"Varastossa kpl\" = ?1 WHERE rowid = ?4");
    sqlite3_stmt* maxId = bench::prepare(c, "SELECT max(ID) FROM loki.Varastonmuutokset");
    sqlite3_stmt* log = bench::prepare(
        c, "INSERT INTO loki.Varastonmuutokset (ID, Tuotenumero, Nimike, Ennen, Muutos, \"Jälkeen\", Ohjelma, Numero, "
           "\"Leimapäiväys\", Leimakellonaika, \"Työvaihe\", Aliohjelma) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
           "'Korvio Tilaustenkäsittely', ?7, '1.1.2026', '12:00:00', ?8, 'Kirjaus')");
    std::vector<double> keskihinnat(rivit.size());
    for (size_t i = 0; i < rivit.size(); ++i) {
        const std::vector<Arvo>& r = rivit[i];
        const double T = toimitettu[i] * (purchase ? 1 : -1);
        if (T == 0 || r[cTuote].tyhja()) continue;
        if (!purchase) {
            sido(resepti, 1, r[cTuote]);
            while (sqlite3_step(resepti) == SQLITE_ROW) {
            }
            sqlite3_reset(resepti);
        }
        sido(find, 1, r[cTuote]);
        if (sqlite3_step(find) == SQLITE_ROW) {
            const double before = sqlite3_column_double(find, 2);
            const double avg = sqlite3_column_double(find, 3);
            keskihinnat[i] = avg;
            const double P = r[cTodellinen].luku();
            sqlite3_bind_double(update, 1, EuroBasYhteinen::fe_LiukulukuYhteenlasku(before, T));
            if (purchase) {
                sqlite3_bind_double(update, 2, Varastokirjaus::keskihintaSisaan(avg, before, T, P));
                sqlite3_bind_double(update, 3, P);
            }
            sqlite3_bind_int64(update, 4, sqlite3_column_int64(find, 0));
            askel(update);
            sqlite3_step(maxId);
            sqlite3_bind_int64(log, 1, sqlite3_column_int64(maxId, 0) + 1);
            sqlite3_reset(maxId);
            sido(log, 2, r[cTuote]);
            sqlite3_bind_text(log, 3, reinterpret_cast<const char*>(sqlite3_column_text(find, 1)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(log, 4, before);
            sqlite3_bind_double(log, 5, T);
            sqlite3_bind_double(log, 6, before + T);
            sqlite3_bind_text(log, 7, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(log, 8, tila.constData(), -1, SQLITE_TRANSIENT);
            askel(log);
            ++k.kirjattu;
        }
        sqlite3_reset(find);
    }
    for (sqlite3_stmt* st : {find, resepti, update, maxId, log})
        sqlite3_finalize(st);

    // The stored rows deleted and written anew from the working rows, one INSERT a row;
    // on the sales side the delivery note's rows beside them.
    const auto s = sarakkeet(c, lines);
    const QByteArray poisto = "DELETE FROM main." + lines + " WHERE Tunniste = ?1";
    {
        sqlite3_stmt* st = bench::prepare(c, poisto.constData());
        sqlite3_bind_text(st, 1, number.constData(), -1, SQLITE_TRANSIENT);
        askel(st);
        sqlite3_finalize(st);
    }
    QByteArray laheteNumero;
    if (!purchase) {
        // The next delivery-note identifier, as the program draws it.
        sqlite3_stmt* st = bench::prepare(c, "SELECT max(CAST(Laskuntunniste AS INTEGER)) FROM (SELECT Laskuntunniste FROM "
                                             "\"Läheteotsikot\" UNION ALL SELECT Laskuntunniste FROM \"Läheterivit\")");
        sqlite3_step(st);
        laheteNumero = QByteArray::number(sqlite3_column_int64(st, 0) + 1);
        sqlite3_finalize(st);
    }
    const auto ls = purchase ? QList<std::pair<QByteArray, QByteArray>>() : sarakkeet(c, "Läheterivit");
    sqlite3_stmt* tallennus = bench::prepare(c, lisays("main." + lines, s, int(s.size())).constData());
    sqlite3_stmt* lahete = purchase ? nullptr : bench::prepare(c, lisays("main.\"Läheterivit\"", ls, int(ls.size())).constData());
    const QByteArray keskihintaSarake = "Keskihinta varastosta otettaessa";
    const int cKeski = purchase ? -1 : int(nimet.indexOf(keskihintaSarake));
    QByteArray tilausnumero = number; // of the rows written
    auto kirjoita = [&](sqlite3_stmt* st, int sarakkeita, const QByteArray& tunniste, const std::vector<Arvo>& r,
                        const QByteArray& pvm, int jarjestys) {
        sqlite3_bind_text(st, 1, "istunto", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, tunniste.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, tilausnumero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, pvm.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "1", -1, SQLITE_STATIC);
        for (int i = Syotto::kOhitetutSarakkeet; i < sarakkeita; ++i) {
            const size_t w = size_t(i - Syotto::kOhitetutSarakkeet);
            if (w == cPvm)
                sqlite3_bind_text(st, i + 1, today.constData(), -1, SQLITE_TRANSIENT);
            else if (w == cJarjestys)
                sqlite3_bind_text(st, i + 1, QByteArray::number(jarjestys).constData(), -1, SQLITE_TRANSIENT);
            else
                sido(st, i + 1, r[w]);
        }
        sqlite3_step(st);
        const int muutos = sqlite3_changes(c);
        sqlite3_reset(st);
        return muutos;
    };
    // The note's text row naming the order, before every other row: quantity 0, every
    // number 0, no product.
    std::vector<Arvo> teksti;
    if (!purchase && g_noteNamesOrder) {
        teksti.resize(rivit.empty() ? size_t(nimet.size()) : rivit.front().size());
        for (size_t w = 0; w < teksti.size(); ++w)
            if (s[int(w) + Syotto::kOhitetutSarakkeet].second.contains("DOUBLE")) teksti[w] = Arvo::of(0.0);
        teksti[sarake("Nimike")] = Arvo::of("Tilausnumero " + number);
        k.lahetteella += kirjoita(lahete, int(ls.size()), laheteNumero, teksti, today, 0);
    }
    for (size_t i = 0; i < rivit.size(); ++i) {
        std::vector<Arvo> r = rivit[i];
        if (cKeski >= 0) r[size_t(cKeski)] = Arvo::of(keskihinnat[i]);
        k.tallennettu += kirjoita(tallennus, int(s.size()), number, r, "1.1.2026", int(i) + 1);
        if (lahete) k.lahetteella += kirjoita(lahete, int(ls.size()), laheteNumero, r, today, int(i) + 1);
    }
    // The back order: each row's rest at its own amounts (and, on the purchase side, its
    // costs), under an identifier drawn as the program draws it and the number n/2, with a
    // header of its own, a copy of the order's, carrying their sums.
    {
        const QByteArray avoinTila = purchase ? "ostotilaus" : "myyntitilaus";
        std::vector<std::vector<Arvo>> lepo;
        double brutto = 0;
        for (size_t i = 0; i < luetut.size(); ++i) {
            const double maara = luetut[i][cMaara].luku();
            const double jaljella = EuroBasYhteinen::fe_LiukulukuYhteenlasku(maara, -toimitettu[i]);
            if (maara < 0 ? jaljella >= 0 : jaljella <= 0) continue;
            std::vector<Arvo> r = luetut[i];
            r[cMaara] = Arvo::of(jaljella);
            r[cToimitettu] = Arvo();
            r[cTila] = Arvo::of(avoinTila);
            laskeRivi(r, netto, oletusAlv);
            if (purchase) {
                const char* const pros[3] = {"RahtiPros", "TulliPros", "MuutKulutPros"};
                const char* const val[3] = {"RahtiVal", "TulliVal", "MuutKulutVal"};
                const char* const eur[3] = {"RahtiEur", "TulliEur", "MuutKulutEur"};
                const double b = r[cBrutto].luku();
                double yhteensa = b;
                for (int j = 0; j < 3; ++j) {
                    const double p = r[sarake(pros[j])].luku();
                    const double v = p != 0 ? Syotto::KaksDes(p * b / 100) : r[sarake(val[j])].luku();
                    r[sarake(val[j])] = Arvo::of(v);
                    r[sarake(eur[j])] = Arvo::of(Syotto::KaksDes(kurssi * p * b / 100));
                    yhteensa += v;
                }
                r[sarake("YhteensäVal")] = Arvo::of(yhteensa);
                r[sarake("YhteensäEur")] = Arvo::of(Syotto::KaksDes(yhteensa * kurssi));
            }
            brutto += r[cBrutto].luku();
            lepo.push_back(std::move(r));
        }
        if (!lepo.empty()) {
            sqlite3_stmt* st = bench::prepare(c, "SELECT max(CAST(Tunniste AS INTEGER)) FROM (SELECT Tunniste FROM main." +
                                                     headers + " UNION ALL SELECT Tunniste FROM main." + lines + ")");
            sqlite3_step(st);
            const QByteArray tunniste = QByteArray::number(sqlite3_column_int64(st, 0) + 1);
            sqlite3_finalize(st);
            tilausnumero = number + "/2";
            for (size_t i = 0; i < lepo.size(); ++i)
                k.jalkitoimitus += kirjoita(tallennus, int(s.size()), tunniste, lepo[i], "1.1.2026", int(i) + 1);
            tilausnumero = number;
            const Syotto::Loppusummat lj = Syotto::laskeLoppusummat(brutto, true, alennusPros, 0, pyoristys);
            st = bench::prepare(c, "INSERT INTO main." + headers + " SELECT * FROM main." + headers + " WHERE Tunniste = ?1");
            sqlite3_bind_text(st, 1, number.constData(), -1, SQLITE_TRANSIENT);
            askel(st);
            sqlite3_finalize(st);
            st = bench::prepare(
                c, purchase ? "UPDATE main.Ostotilausotsikot SET Tunniste = ?1, Tilausnumero = ?2, Tila = ?3, \"Ale %\" = ?4, "
                              "Ale = ?5, Loppusumma = ?6, \"Rahti valuutassa\" = ?7, \"Tulli valuutassa\" = ?8, "
                              "\"Muut kustannukset valuutassa\" = ?9 WHERE rowid = last_insert_rowid()"
                            : "UPDATE main.Myyntitilausotsikot SET Tunniste = ?1, Tilausnumero = ?2, Tila = ?3, \"Ale %\" = ?4, "
                              "\"Ale e\" = ?5, Loppusumma = ?6 WHERE rowid = last_insert_rowid()");
            const QByteArray jalkiNumero = number + "/2";
            sqlite3_bind_text(st, 1, tunniste.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, jalkiNumero.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, avoinTila.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, lj.prosentti);
            sqlite3_bind_double(st, 5, lj.alennus);
            sqlite3_bind_double(st, 6, lj.loppusumma);
            if (purchase)
                for (int j = 0; j < 3; ++j)
                    sqlite3_bind_double(st, 7 + j, Syotto::KaksDes(kulupros[j] * lj.loppusumma / 100));
            askel(st);
            sqlite3_finalize(st);
        }
    }
    sqlite3_finalize(tallennus);
    if (lahete) sqlite3_finalize(lahete);

    // The header in its new state with its sums; the delivery note's header.
    {
        sqlite3_stmt* st = bench::prepare(
            c, purchase ? "UPDATE main.Ostotilausotsikot SET Tila = ?1, \"Ale %\" = ?2, Ale = ?3, Loppusumma = ?4, "
                          "\"Rahti valuutassa\" = ?5, \"Tulli valuutassa\" = ?6, \"Muut kustannukset valuutassa\" = ?7, "
                          "\"Lopullinen kokonaishinta valuutassa\" = ?8, \"Lopullinen kokonaishinta e\" = ?9 "
                          "WHERE Tunniste = ?10"
                        : "UPDATE main.Myyntitilausotsikot SET Tila = ?1, \"Ale %\" = ?2, \"Ale e\" = ?3, "
                          "Loppusumma = ?4 WHERE Tunniste = ?10");
        sqlite3_bind_text(st, 1, tila.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, l.prosentti);
        sqlite3_bind_double(st, 3, l.alennus);
        sqlite3_bind_double(st, 4, l.loppusumma);
        if (purchase) {
            for (int j = 0; j < 3; ++j)
                sqlite3_bind_double(st, 5 + j, kustannukset[j]);
            sqlite3_bind_double(st, 8, loppusummaKuluineen);
            sqlite3_bind_double(st, 9, Syotto::KaksDes(loppusummaKuluineen * kurssi));
        }
        sqlite3_bind_text(st, 10, number.constData(), -1, SQLITE_TRANSIENT);
        askel(st);
        sqlite3_finalize(st);
    }
    if (!purchase) {
        sqlite3_stmt* st = bench::prepare(c, "INSERT INTO \"Läheteotsikot\" (Istunto, Laskuntunniste, Laskunnumero, "
                                             "\"Päivämäärä\", Asiakasnumero, \"Ale %\", \"Ale e\", Loppusumma) "
                                             "VALUES ('istunto', ?1, ?2, ?3, '1', ?4, ?5, ?6)");
        sqlite3_bind_text(st, 1, laheteNumero.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, today.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, l.prosentti);
        sqlite3_bind_double(st, 5, l.alennus);
        sqlite3_bind_double(st, 6, l.loppusumma);
        askel(st);
        sqlite3_finalize(st);
    }
    bench::exec(c, "COMMIT");

    // The working rows: each row's computed values written once, by its row id.
    {
        std::vector<size_t> kirjoitettavat = {cTila, cTilattu, cMaara};
        if (!purchase) kirjoitettavat.push_back(cToimittamatta);
        for (size_t j = 5; j <= 12; ++j)
            kirjoitettavat.push_back(j);
        if (purchase) {
            for (const char* nimi : {"RahtiVal", "TulliVal", "MuutKulutVal", "RahtiEur", "TulliEur", "MuutKulutEur",
                                     "YhteensäVal", "YhteensäEur", "todellinen netto-a-hinta"})
                kirjoitettavat.push_back(sarake(nimi));
        }
        QByteArray sets;
        for (size_t j = 0; j < kirjoitettavat.size(); ++j)
            sets += (j ? ", " : "") + lainaa(nimet[int(kirjoitettavat[j])]) + " = ?" + QByteArray::number(int(j) + 1);
        const int idParam = int(kirjoitettavat.size()) + 1;
        bench::exec(c, "BEGIN");
        sqlite3_stmt* st = bench::prepare(c, ("UPDATE " + kTyo + " SET " + sets + " WHERE rowid = ?" +
                                              QByteArray::number(idParam)).constData());
        for (size_t i = 0; i < rivit.size(); ++i) {
            for (size_t j = 0; j < kirjoitettavat.size(); ++j)
                sido(st, int(j) + 1, rivit[i][kirjoitettavat[j]]);
            sqlite3_bind_int64(st, idParam, rowids[i]);
            sqlite3_step(st);
            k.tyoriveja += sqlite3_changes(c);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (!teksti.empty()) {
            // The text row first: a row id below the others'.
            QByteArray arvot;
            for (int j = 0; j < nimet.size(); ++j)
                arvot += ", ?" + QByteArray::number(j + 2);
            st = bench::prepare(c, ("INSERT INTO " + kTyo + " (rowid, " + [&] {
                                       QByteArray l;
                                       for (int j = 0; j < nimet.size(); ++j)
                                           l += (j ? ", " : "") + lainaa(nimet[j]);
                                       return l;
                                   }() + ") VALUES (?1" + arvot + ")").constData());
            sqlite3_bind_int64(st, 1, (rowids.empty() ? 1 : rowids.front()) - 1);
            for (int j = 0; j < nimet.size(); ++j)
                sido(st, j + 2, teksti[size_t(j)]);
            sqlite3_step(st);
            k.tyoriveja += sqlite3_changes(c);
            sqlite3_finalize(st);
        }
        bench::exec(c, "COMMIT");
    }
    sqlite3_close(c);
    return k;
}

// `partial`: 3 of each row's 5 delivered, the rest into the back order.
void postingFloor(benchmark::State& state, bool purchase, bool partial = false) {
    const QString tyo = g_dir->filePath(purchase ? QStringLiteral("pohja_os.tmp") : QStringLiteral("pohja_my.tmp"));
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = partial ? (purchase ? g_purchasePartBase : g_salesPartBase)
                                     : (purchase ? g_purchaseBase : g_salesBase);
        const QString n = copyOrder(purchase, base, rows);
        taytaTyorivit(tyo, purchase, n, partial ? "3" : nullptr);
        state.ResumeTiming();
        const Laskuri k = postingFloorRun(tyo, purchase, n);
        state.PauseTiming();
        const int textRow = purchase || !g_noteNamesOrder ? 0 : 1;
        if (k.luettu != rows || k.tyoriveja != rows + textRow || k.tallennettu != rows || k.kirjattu != rows ||
            k.lahetteella != (purchase ? 0 : rows + textRow) || k.jalkitoimitus != (partial ? rows : 0)) {
            state.SkipWithError("the floor read, wrote or posted another count of rows than the order has");
            break;
        }
        state.ResumeTiming();
    }
}

void arrival_floor(benchmark::State& state) {
    postingFloor(state, true);
}

void arrival_part_floor(benchmark::State& state) {
    postingFloor(state, true, true);
}

// ---- dispatch ----

void dispatch_project(benchmark::State& state) {
    frmMyyntitilaus& w = salesWindow();
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(false, g_salesBase, int(state.range(0)));
        play([&] { openSales(w, n); });
        h->clearModalHandlers();
        h->expectMsgBox(QStringLiteral("Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä."), forms::vbYes);
        const int logged = count(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log"), "SELECT count(*) FROM Varastonmuutokset");
        state.ResumeTiming();
        play([&] { h->click(w.cmdKirjaaLahetetyksi); });
        state.PauseTiming();
        if (failed(state)) break;
        if (w.pnlVaihe.Caption() != QStringLiteral("Lähete")) {
            state.SkipWithError("nothing was dispatched");
            break;
        }
        if (!checkPosted(state, false, n, w.datTuoterivit.Recordset().RecordCount(), logged)) break;
        play([&] { h->pick(w.mnuTiedostoTyhjennaLasku); });
        h->clearModalHandlers();
        state.ResumeTiming();
    }
}

void dispatch_floor(benchmark::State& state) {
    postingFloor(state, false);
}

void dispatch_part_floor(benchmark::State& state) {
    postingFloor(state, false, true);
}

// ---- print_order, batch_print ----

QString pdfFolder(const char* name) {
    return g_dir->filePath(QString::fromLatin1(name));
}

int countPdfs(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

void emptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// The pages of the PDF files of a folder.
int pdfPagesIn(const QString& folder) {
    int pages = 0;
    for (const QString& f : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        pages += bench::pdfPages(folder + QLatin1Char('/') + f);
    return pages;
}

QString g_printOrder; // the 70-row order
std::vector<print::Recording> g_printed; // its pages as recorded
std::vector<print::Recording> g_batch;   // the batch documents' pages as recorded

// The pages of the recorded jobs: what the program's files and the floor's must hold.
int recordedPages(const std::vector<print::Recording>& jobs) {
    int pages = 0;
    for (const print::Recording& j : jobs)
        pages += j.pageCount();
    return pages;
}

void printOpened(frmMyyntitilaus& w) {
    h->expectMsgBox(QStringLiteral("Tallennetaanko"), forms::vbNo);
    h->pick(w.mnuTulostaMyyntitilaus);
}

void print_order_project(benchmark::State& state) {
    frmMyyntitilaus& w = salesWindow();
    const QString folder = pdfFolder("tulosteet");
    print::setDeviceProvider(print::systemPrinters());
    print::setPdfFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        play([&] { openSales(w, g_printOrder); });
        h->clearModalHandlers();
        state.ResumeTiming();
        play([&] { printOpened(w); });
        state.PauseTiming();
        if (failed(state)) break;
        if (countPdfs(folder) != 1) state.SkipWithError("no PDF file was written");
        if (pdfPagesIn(folder) != recordedPages(g_printed))
            state.SkipWithError("the PDF file has another count of pages than the print recorded");
        state.ResumeTiming();
    }
}

void print_order_floor(benchmark::State& state) {
    const QString folder = pdfFolder("pohja");
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        int pages = 0;
        for (const print::Recording& job : g_printed)
            pages += bench::drawPdf(job, folder + QStringLiteral("/tilaus.pdf"));
        state.PauseTiming();
        if (pages != recordedPages(g_printed))
            state.SkipWithError("the floor wrote another count of pages than the program");
        state.ResumeTiming();
    }
}

void batchRange(int last) {
    h->onModal<frmEraAjoRajaus>([last](frmEraAjoRajaus& d) {
        d.txtEkaLsno.setText(QStringLiteral("1"));
        d.txtVikaLsno.setText(QString::number(last));
        h->click(d.cmdOK);
    });
}

std::map<int, std::pair<double, int>> g_batchRate; // documents -> seconds, files

// The pages of the first n documents of the batch: the stored one-row orders all print alike,
// so the recorded ones stand for the rest.
int batchPages(int n) {
    int pages = 0;
    for (int i = 0; i < n; ++i)
        pages += g_batch[size_t(i) % g_batch.size()].pageCount();
    return pages;
}

void batch_print_project(benchmark::State& state) {
    frmMyyntitilaus& w = salesWindow();
    const QString folder = pdfFolder("era");
    print::setDeviceProvider(print::systemPrinters());
    print::setPdfFolder(folder);
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        batchRange(n);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        play([&] { h->pick(w.mnuTulostaEraajona); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        h->clearModalHandlers();
        if (failed(state)) break;
        if (countPdfs(folder) != n) state.SkipWithError("another count of PDF files than documents");
        g_batchRate[n] = {seconds, countPdfs(folder)};
        if (pdfPagesIn(folder) != batchPages(n))
            state.SkipWithError("the PDF files have another count of pages than the prints recorded");
        state.ResumeTiming();
    }
}

void batch_print_floor(benchmark::State& state) {
    const QString folder = pdfFolder("erapohja");
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        int pages = 0;
        for (int i = 0; i < n; ++i)
            pages += bench::drawPdf(g_batch[size_t(i) % g_batch.size()], folder + QStringLiteral("/%1.pdf").arg(i));
        state.PauseTiming();
        if (countPdfs(folder) != n) state.SkipWithError("another count of PDF files than documents");
        if (pages != batchPages(n))
            state.SkipWithError("the floor wrote another count of pages than the program");
        state.ResumeTiming();
    }
}

// The print jobs of one action, recorded on a recording printer.
std::vector<print::Recording> record(const std::function<void()>& action) {
    auto devices = std::make_shared<print::RecordingDevices>();
    auto device = devices->add(QStringLiteral("Tallennin"));
    print::setDeviceProvider(devices);
    play(action);
    std::vector<print::Recording> jobs = device->jobs();
    print::setDeviceProvider(nullptr);
    return jobs;
}

// A 70-row order and `batch` one-row orders numbered from 1, saved from the window, and
// their prints recorded for the floors.
void typeBatch(int batch) {
    Tulostus::asenna();
    const QString data = g_dir->path() + QStringLiteral("/data/");
    Tulostus::asennaLomakesovitukset(data);
    EuroBasYht2::se_IniKirjoita(Globaalit::gFirmanPolku + QStringLiteral("perus.oma"), QString(),
                                QStringLiteral("MYYNTITILAUSSOVITUS"), data + QStringLiteral("mytilaus.lom"));
    frmMyyntitilaus& w = salesWindow();
    for (int i = 0; i < batch; ++i) {
        customer(w);
        row(w.grdTuoterivit, QStringLiteral("A"));
        h->expectMsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"), forms::vbYes);
        h->click(w.cmdTallenna);
    }
}

void preparePrinting(int batch) {
    frmMyyntitilaus& w = salesWindow();
    g_printOrder = copyOrder(false, g_salesBase, 70);
    g_printed = record([&] {
        openSales(w, g_printOrder);
        h->clearModalHandlers();
        printOpened(w);
    });
    const int recorded = std::min(batch, 20); // the floor draws these over and over
    batchRange(recorded);
    g_batch = record([&] { h->pick(w.mnuTulostaEraajona); });
    h->clearModalHandlers();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    bench::asennaPelaaja();
    makeCompany();
    {
        frmOstotilaus& w = purchaseWindow();
        g_purchaseBase = typeAndSave(w, QStringLiteral("P"), QStringLiteral("A"));
        g_purchasePartBase = typeAndSave(w, QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("5"));
    }
    // Stored one-row orders numbered from 1 for the batch, before any other is stored.
    play([] { typeBatch(1000); });
    {
        frmMyyntitilaus& w = salesWindow();
        g_salesBase = typeAndSave(w, QStringLiteral("A"), QStringLiteral("B"));
        g_salesPartBase = typeAndSave(w, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("5"));
    }
    preparePrinting(1000);
    g_noteNamesOrder = Tilausoptiot::lahetteeseenTilausnumero();
    if (!g_failure.isEmpty() || g_printed.empty() || g_batch.empty()) {
        std::fprintf(stderr, "setting up failed: %s\n", qPrintable(g_failure));
        return 1;
    }
    int printedPages = 0;
    for (const print::Recording& j : g_printed)
        printedPages += j.pageCount();
    std::printf("print_order: %d job(s), %d page(s)\n", int(g_printed.size()), printedPages);
    const std::vector<bench::Case> cases = {
        {"reopen_purchase", reopen_purchase_project, reopen_purchase_floor, {500, 1000}, 3, "1"},
        {"arrival", arrival_project, arrival_floor, {500, 1000}, 3, "2"},
        {"dispatch", dispatch_project, dispatch_floor, {500, 1000}, 3, "2"},
        {"arrival_part", arrival_part_project, arrival_part_floor, {1000, 10000}, 1, "2"},
        {"dispatch_part", dispatch_part_project, dispatch_part_floor, {1000, 10000}, 1, "2"},
        {"print_order", print_order_project, print_order_floor, {70}, 5, "2"},
        {"batch_print", batch_print_project, batch_print_floor, {100, 1000}, 1, "2"},
    };
    // Seven rounds: most cases here are of one iteration each, and the medians of three moved
    // by a quarter between runs.
    const int rc = bench::run(argc, argv, cases, 7);
    for (const auto& [n, rate] : g_batchRate)
        std::printf("batch_print %d documents: %.1f s, %d files, %.1f pages/s\n", n, rate.first, rate.second,
                    rate.second / rate.first);
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    delete g_dir;
    return rc;
}
