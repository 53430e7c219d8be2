// Benchmarks of the order windows, played as a user plays them on the headless window
// backend: the stored order opened from the File menu, its arrival to stock or its
// dispatch clicked. Each case beside a floor:
//
//   reopen_purchase  a stored purchase order of 500 and 1,000 rows opened from the menu;
//                    the floor is the same for a sales order of as many rows, which the
//                    purchase order should match
//   arrival          "Kirjaa saapuneeksi varastoon" of an opened purchase order, 500 and
//                    1,000 rows (floor: each row's product found by key, its stock, average
//                    and last price written and a stock-log row added, the stored order
//                    rewritten as arrived, all in one transaction through the SQLite C API;
//                    the working rows' prices in one more)
//   dispatch         "Kirjaa lähetetyksi varastosta" of an opened sales order, 500 and 1,000
//                    rows (floor: the same with the stock lowered and a delivery note written)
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
#include "BenchSupport.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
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

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

namespace {

QTemporaryDir* g_dir = nullptr;
forms::HeadlessBackend* h = nullptr;
QString g_failure; // the first box or window the play did not expect

int g_next = 900000; // Tunniste and number of the next copied order

// A company as the program opens it, with products A, B and P.
void makeCompany() {
    const QString root = g_dir->path();
    QDir(root).mkpath(QStringLiteral("prog"));
    QDir(root).mkpath(QStringLiteral("data/firma"));
    QDir(root).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    QFile f(root + QStringLiteral("/prog/ainehake.oma"));
    f.open(QIODevice::WriteOnly);
    f.write(QFile::encodeName(root + QStringLiteral("/data")) + "\r\n");
    f.close();
    Globaalit::resetSharedState();
    Globaalit::gOhjelmanKansio = root + QStringLiteral("/prog");
    Globaalit::gFirmanPolku = root + QStringLiteral("/data/firma/");
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + QStringLiteral("firma.kvx");
    // The private temporary folder of the working rows, as start-up sets it.
    Globaalit::gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    db::addWorkFolder(Globaalit::gTempKansio);
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    LsPerustiedot::LuoOletusPerustiedot();
    Aloitus::gYritysAvattu = true;
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        if (g_failure.isEmpty()) g_failure = report;
        return true;
    };
    Tilauslaskenta::asenna();
    Myyntitilaus::asenna();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Oy Yksi Ab')"));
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

void row(forms::TDBGrid& g, const QString& product) {
    g.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(g, product);
    h->press(forms::vbKeyReturn);
    g.setCol(3);
    h->type(g, QStringLiteral("1"));
    h->press(forms::vbKeyReturn);
}

void customer(frmMyyntitilaus& w) {
    w.txtAsno.SetFocus();
    w.txtAsno.setText(QStringLiteral("1"));
    h->press(forms::vbKeyReturn);
}
void customer(frmOstotilaus&) {}

// Two rows typed and saved; returns the stored order's Tunniste.
template <class W> QString typeAndSave(W& w, const QString& a, const QString& b) {
    customer(w);
    row(w.grdTuoterivit, a);
    row(w.grdTuoterivit, b);
    h->expectMsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"), forms::vbYes);
    h->click(w.cmdTallenna);
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    const QString headers = std::is_same_v<W, frmOstotilaus> ? QStringLiteral("Ostotilausotsikot")
                                                              : QStringLiteral("Myyntitilausotsikot");
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Max(Val(Tunniste)) FROM ") + headers, db::dbOpenSnapshot);
    return rs.Fields(0).text();
}

QString g_purchaseBase, g_salesBase;

// A copy of the stored order `base` with its rows repeated to `rows`, under a new number.
QString copyOrder(bool purchase, const QString& base, int rows) {
    const QString number = QString::number(++g_next);
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    sqlite3* c = d.handle();
    const QByteArray headers = purchase ? "Ostotilausotsikot" : "Myyntitilausotsikot";
    const QByteArray lines = purchase ? "Ostotilausrivit" : "Myyntitilausrivit";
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

// A user action; whatever it throws is a failure of the play.
template <class F> void play(F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        if (g_failure.isEmpty()) g_failure = QString::fromUtf8(e.what());
    } catch (...) {
        if (g_failure.isEmpty()) g_failure = QStringLiteral("an exception");
    }
}

bool failed(benchmark::State& state) {
    if (g_failure.isEmpty() && h->failures().isEmpty()) return false;
    const QString why = !g_failure.isEmpty() ? g_failure : h->failures().join(QStringLiteral("; "));
    state.SkipWithError(why.toStdString().c_str());
    return true;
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

void arrival_project(benchmark::State& state) {
    frmOstotilaus& w = purchaseWindow();
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(true, g_purchaseBase, int(state.range(0)));
        play([&] { openPurchase(w, n); });
        h->clearModalHandlers();
        h->expectMsgBox(QStringLiteral("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?"), forms::vbYes);
        state.ResumeTiming();
        play([&] { h->click(w.cmdKirjaaSaapuneeksi); });
        state.PauseTiming();
        if (failed(state)) break;
        if (w.pnlVaihe.Caption() != QStringLiteral("Saapunut ostotilaus")) state.SkipWithError("nothing arrived");
        state.ResumeTiming();
    }
}

// The floor of a posting: the stored order's rows read, each product found by key, its
// stock changed and logged, the order rewritten in the new state, in one transaction;
// then the working rows' prices in one transaction of the row database.
void postingFloor(benchmark::State& state, bool purchase) {
    const QString tyo = g_dir->filePath(purchase ? QStringLiteral("pohja_os.tmp") : QStringLiteral("pohja_my.tmp"));
    for (auto _ : state) {
        state.PauseTiming();
        const QString n = copyOrder(purchase, purchase ? g_purchaseBase : g_salesBase, int(state.range(0)));
        QFile::remove(tyo);
        state.ResumeTiming();
        sqlite3* c = bench::rawOpen(Globaalit::gdbkvx);
        bench::exec(c, QStringLiteral("ATTACH '%1' AS loki").arg(Globaalit::gFirmanPolku + QStringLiteral("vamuutos.log")));
        bench::exec(c, QStringLiteral("ATTACH '%1' AS rivit").arg(tyo));
        bench::exec(c, "PRAGMA rivit.synchronous = OFF");
        bench::exec(c, "PRAGMA rivit.journal_mode = MEMORY");
        const QByteArray lines = purchase ? "Ostotilausrivit" : "Myyntitilausrivit";
        const QByteArray headers = purchase ? "Ostotilausotsikot" : "Myyntitilausotsikot";
        bench::exec(c, "CREATE TABLE IF NOT EXISTS rivit.tyo AS SELECT * FROM main." + lines + " WHERE 0");
        bench::exec(c, "BEGIN IMMEDIATE");
        sqlite3_stmt* read = bench::prepare(c, "SELECT Tuotenumero, \"Määrä\" FROM main." + lines +
                                                   " WHERE Tunniste = ?1 ORDER BY rowid");
        sqlite3_stmt* find = bench::prepare(c, "SELECT rowid, Nimike, \"Varastossa kpl\", \"Keskihinta varastossa\" FROM "
                                               "Tuotteet WHERE Tuotenumero = ?1 COLLATE NOCASE AND Tuotenumero = ?1 COLLATE NORDIC");
        sqlite3_stmt* update = bench::prepare(c, "UPDATE Tuotteet SET \"Varastossa kpl\" = ?1, \"Keskihinta varastossa\" = ?2, "
                                                 "\"Viimeisin ostohinta\" = ?3 WHERE rowid = ?4");
        sqlite3_stmt* maxId = bench::prepare(c, "SELECT max(ID) FROM loki.Varastonmuutokset");
        sqlite3_stmt* log = bench::prepare(
            c, "INSERT INTO loki.Varastonmuutokset (ID, Tuotenumero, Nimike, Ennen, Muutos, \"Jälkeen\", Ohjelma, Numero, "
               "\"Leimapäiväys\", Leimakellonaika, \"Työvaihe\", Aliohjelma) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
               "'Korvio Tilaustenkäsittely', ?7, '1.1.2026', '12:00:00', 'saapunut ostotilaus', 'Kirjaus')");
        const QByteArray number = n.toUtf8();
        sqlite3_bind_text(read, 1, number.constData(), -1, SQLITE_TRANSIENT);
        int posted = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_value(find, 1, sqlite3_column_value(read, 0));
            if (sqlite3_step(find) == SQLITE_ROW) {
                const double q = sqlite3_column_double(read, 1) * (purchase ? 1 : -1);
                const double before = sqlite3_column_double(find, 2);
                const double avg = sqlite3_column_double(find, 3);
                sqlite3_bind_double(update, 1, before + q);
                sqlite3_bind_double(update, 2, before + q != 0 ? (avg * before + 5 * q) / (before + q) : avg);
                sqlite3_bind_double(update, 3, 5);
                sqlite3_bind_int64(update, 4, sqlite3_column_int64(find, 0));
                sqlite3_step(update);
                sqlite3_reset(update);
                sqlite3_step(maxId);
                sqlite3_bind_int64(log, 1, sqlite3_column_int64(maxId, 0) + 1);
                sqlite3_reset(maxId);
                sqlite3_bind_value(log, 2, sqlite3_column_value(read, 0));
                sqlite3_bind_text(log, 3, reinterpret_cast<const char*>(sqlite3_column_text(find, 1)), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(log, 4, before);
                sqlite3_bind_double(log, 5, q);
                sqlite3_bind_double(log, 6, before + q);
                sqlite3_bind_text(log, 7, number.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(log);
                sqlite3_reset(log);
                ++posted;
            }
            sqlite3_reset(find);
        }
        for (sqlite3_stmt* st : {read, find, update, maxId, log})
            sqlite3_finalize(st);
        // The order rewritten in its new state: the stored copy deleted and written anew.
        const QByteArray state_ = purchase ? "saapunut ostotilaus" : "lähetetty myyntitilaus";
        bench::exec(c, "CREATE TEMP TABLE IF NOT EXISTS uusi_" + lines + " AS SELECT * FROM main." + lines + " WHERE 0");
        bench::exec(c, "CREATE TEMP TABLE IF NOT EXISTS uusi_" + headers + " AS SELECT * FROM main." + headers + " WHERE 0");
        bench::exec(c, "DELETE FROM temp.uusi_" + lines);
        bench::exec(c, "DELETE FROM temp.uusi_" + headers);
        bench::exec(c, "INSERT INTO temp.uusi_" + lines + " SELECT * FROM main." + lines + " WHERE Tunniste = '" + number + "'");
        bench::exec(c, "INSERT INTO temp.uusi_" + headers + " SELECT * FROM main." + headers + " WHERE Tunniste = '" + number + "'");
        bench::exec(c, "UPDATE temp.uusi_" + lines + " SET Tila = '" + state_ + "', \"Toimitettu kpl\" = \"Määrä\"");
        bench::exec(c, "UPDATE temp.uusi_" + headers + " SET Tila = '" + state_ + "'");
        bench::exec(c, "DELETE FROM main." + lines + " WHERE Tunniste = '" + number + "'");
        bench::exec(c, "DELETE FROM main." + headers + " WHERE Tunniste = '" + number + "'");
        bench::exec(c, "INSERT INTO main." + headers + " SELECT * FROM temp.uusi_" + headers);
        bench::exec(c, "INSERT INTO main." + lines + " SELECT * FROM temp.uusi_" + lines);
        if (!purchase) {
            // The delivery note with the same rows.
            bench::exec(c, "INSERT INTO \"Läheteotsikot\" (Laskuntunniste, Laskunnumero) VALUES ('" + number + "', '" + number + "')");
            bench::exec(c, "INSERT INTO \"Läheterivit\" (Laskuntunniste, Tuotenumero, Nimike, \"Määrä\") SELECT '" + number +
                               "', Tuotenumero, Nimike, \"Määrä\" FROM temp.uusi_" + lines);
        }
        bench::exec(c, "COMMIT");
        // The working rows: the order's rows with their prices, in one transaction.
        bench::exec(c, "BEGIN");
        bench::exec(c, "DELETE FROM rivit.tyo");
        bench::exec(c, "INSERT INTO rivit.tyo SELECT * FROM temp.uusi_" + lines);
        bench::exec(c, "UPDATE rivit.tyo SET \"todellinen netto-a-hinta\" = 5");
        bench::exec(c, "COMMIT");
        sqlite3_close(c);
        if (posted != state.range(0)) state.SkipWithError("the floor posted another count of rows");
    }
}

void arrival_floor(benchmark::State& state) {
    postingFloor(state, true);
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
        state.ResumeTiming();
        play([&] { h->click(w.cmdKirjaaLahetetyksi); });
        state.PauseTiming();
        if (failed(state)) break;
        if (w.pnlVaihe.Caption() != QStringLiteral("Lähete")) state.SkipWithError("nothing was dispatched");
        play([&] { h->pick(w.mnuTiedostoTyhjennaLasku); });
        h->clearModalHandlers();
        state.ResumeTiming();
    }
}

void dispatch_floor(benchmark::State& state) {
    postingFloor(state, false);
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

QString g_printOrder; // the 70-row order
std::vector<print::Recording> g_printed; // its pages as recorded
std::vector<print::Recording> g_batch;   // the batch documents' pages as recorded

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
        state.ResumeTiming();
    }
}

void replayToPdf(const print::Recording& job, const QString& file) {
    print::PdfBackend pdf(file, job.setup.dpiX);
    print::replay(job, pdf);
}

void print_order_floor(benchmark::State& state) {
    const QString folder = pdfFolder("pohja");
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        for (const print::Recording& job : g_printed)
            replayToPdf(job, folder + QStringLiteral("/tilaus.pdf"));
    }
}

void batchRange(int last) {
    h->onModal<frmEraAjoRajaus>([last](frmEraAjoRajaus& d) {
        d.txtEkaLsno.setText(QStringLiteral("1"));
        d.txtVikaLsno.setText(QString::number(last));
        h->click(d.cmdOK);
    });
}

std::map<int, std::pair<double, int>> g_batchRate; // documents -> seconds, pages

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
        for (int i = 0; i < n; ++i)
            replayToPdf(g_batch[size_t(i) % g_batch.size()], folder + QStringLiteral("/%1.pdf").arg(i));
        state.PauseTiming();
        if (countPdfs(folder) != n) state.SkipWithError("another count of PDF files than documents");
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
    forms::resetAll();
    h = &forms::installHeadless();
    h->setFailureReporter([](const QString& text) {
        if (g_failure.isEmpty()) g_failure = text;
    });
    makeCompany();
    {
        frmOstotilaus& w = purchaseWindow();
        g_purchaseBase = typeAndSave(w, QStringLiteral("P"), QStringLiteral("A"));
    }
    // Stored one-row orders numbered from 1 for the batch, before any other is stored.
    play([] { typeBatch(1000); });
    {
        frmMyyntitilaus& w = salesWindow();
        g_salesBase = typeAndSave(w, QStringLiteral("A"), QStringLiteral("B"));
    }
    preparePrinting(1000);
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
        {"print_order", print_order_project, print_order_floor, {70}, 5, "2"},
        {"batch_print", batch_print_project, batch_print_floor, {100, 1000}, 1, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    for (const auto& [n, rate] : g_batchRate)
        std::printf("batch_print %d documents: %.1f s, %d files, %.1f pages/s\n", n, rate.first, rate.second,
                    rate.second / rate.first);
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    delete g_dir;
    return rc;
}
