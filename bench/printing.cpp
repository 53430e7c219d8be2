// Benchmark of a list printed to PDF: the receivables ledger's list of late payments by
// customer and period ("MyMaAsJaksoLuetteloPaperille"), printed from a loaded ledger window
// to the "PDF-tiedosto" printer as the user prints it, over 1,000 and 10,000 ledger items
// (the window's data control reads them from the ledger; the list names each customer,
// invoice, dates and six amounts, sums them at the end, and runs to about 20 and 200 pages).
// Floor: the same pages, recorded once per size on a recording printer, drawn straight with
// QPainter on QPdfWriter (see PdfFloor.h). The program's file and the floor's must hold the
// pages of the recording, or the case ends.
//
// Run by hand on a Release build: build-rel/bench/printing [--benchmark_filter=...]
#include "BenchSupport.h"
#include "PdfFloor.h"
#include "family/payments/Reskontraluettelot.h"
#include "family/payments/frmReskontra.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/print/Backend.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_failure; // the first failure the routine reported
QString g_ledger;  // the invoice database with the ledger

// A data root whose printing goes to the default printer without asking, and a company.
void makeCompany() {
    const QString root = g_dir->path();
    QDir(root).mkpath(QStringLiteral("prog"));
    QDir(root).mkpath(QStringLiteral("data/firma"));
    QFile f(root + QStringLiteral("/prog/ainehake.oma"));
    f.open(QIODevice::WriteOnly);
    f.write(QFile::encodeName(root + QStringLiteral("/data")) + "\r\n");
    f.close();
    Globaalit::resetSharedState();
    Globaalit::gOhjelmanKansio = root + QStringLiteral("/prog");
    Globaalit::gFirmanPolku = root + QStringLiteral("/data/firma/");
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    rt::writeLines(root + QStringLiteral("/data/kysytulo.oma"), {QStringLiteral("chkKysyTulostin = 0")});
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        if (g_failure.isEmpty()) g_failure = report;
        return true;
    };
    g_ledger = Globaalit::gFirmanPolku + QStringLiteral("laskut.kvx");
    Syotto::LuoSaveTietokanta(g_ledger);
    Globaalit::gdbkvx = g_ledger;
}

// The ledger items of one size, in a session of their own: invoices of six customers, a
// third paid in full, a third in part, some with interest, all paid after their due date.
void fillLedger(int items) {
    static const char* names[] = {"Äijälä Oy", "Bensatalo Keskinen Ky", "Café Åström", "Dataväline Oy",
                                  "Erkki Esimerkki", "Ö-Kauppa Tmi"};
    sqlite3* h = bench::rawOpen(g_ledger);
    bench::exec(h, "BEGIN");
    sqlite3_stmt* st = bench::prepare(
        h, "INSERT INTO Reskontra (Istunto, Laskuntunniste, Reskontratunniste, Tila, Asiakasnumero, Laskunnumero, "
           "Viitenumero, [Laskun pvm], Eräpäivä, [Laskutettu mk], [Avoinna mk], [Suoritusta mk], [Ylikorkoa mk], "
           "[Kassa-alea mk], Korkoprosentti, [Viimeisin suoritus mk], [Viimeisin suorituspäivä], "
           "[Asiakkaan nimi]) VALUES (?, ?, ?, '2', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '8,5', ?, ?, ?)");
    const QByteArray session = QByteArray::number(items);
    for (int i = 0; i < items; ++i) {
        const double billed = 100 + (i % 400) * 37.35;
        const double paid = i % 3 == 0 ? billed : (i % 3 == 1 ? billed / 2 : billed / 4);
        const double interest = i % 4 == 0 ? 3.5 : 0.0;
        const QByteArray texts[] = {
            session,
            QByteArray::number(5000 + i),
            QByteArray::number(i + 1),
            QByteArray::number(1000 + i % 6),
            QByteArray::number(24000 + i),
            QByteArray::number(1000 + i) + ' ' + QByteArray::number(i % 10),
            QByteArray::number(1 + i % 28) + ".3.2024",
            QByteArray::number(1 + i % 28) + ".4.2024",
        };
        for (int k = 0; k < 8; ++k)
            sqlite3_bind_text(st, k + 1, texts[k].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 9, billed);
        sqlite3_bind_double(st, 10, billed - paid);
        sqlite3_bind_double(st, 11, paid);
        sqlite3_bind_double(st, 12, interest);
        sqlite3_bind_double(st, 13, paid + interest);
        const QByteArray paidOn = QByteArray::number(1 + i % 28) + ".5.2024";
        sqlite3_bind_text(st, 14, paidOn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 15, names[i % 6], -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "ledger row: %s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    bench::exec(h, "COMMIT");
    sqlite3_close(h);
}

// The ledger window showing the late payments of one size, its grid captioned as the
// ledger program captions it.
frmReskontra& ledgerWindow(int items) {
    frmReskontra& w = forms::instance<frmReskontra>();
    if (!w.isLoaded()) {
        w.Load();
        w.setCaption(QStringLiteral("Myöhässä maksetut asiakkaittain 1.3.–31.5.2024"));
        const char* captions[] = {"Asno", "Laskunro", "Laskun pvm", "Laskutettu", "Eräpäivä", "Suoritettu",
                                  "Kassa-ale", "Korko", "Korko-%", "Maksettu"};
        w.grdMyohassaMaksetut.setColumnCount(10);
        for (int k = 0; k < 10; ++k)
            w.grdMyohassaMaksetut.Columns(k).setCaption(QString::fromUtf8(captions[k]));
    }
    w.datMyohassaMaksetut.setDatabaseName(g_ledger);
    w.datMyohassaMaksetut.setRecordSource(
        QStringLiteral("SELECT Laskuntunniste, Reskontratunniste, [Asiakkaan nimi], Asiakasnumero, Laskunnumero, "
                       "[Laskun pvm], [Laskutettu mk], Eräpäivä, [Suoritusta mk], [Kassa-alea mk], [Ylikorkoa mk], "
                       "Korkoprosentti, [Viimeisin suoritus mk] FROM Reskontra WHERE Istunto = '%1' "
                       "ORDER BY [Asiakkaan nimi], Laskunnumero")
            .arg(items));
    w.datMyohassaMaksetut.Refresh();
    return w;
}

QString pdfFolder(const char* name) {
    return g_dir->filePath(QString::fromLatin1(name));
}

void emptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

QStringList pdfsIn(const QString& folder) {
    QStringList out;
    for (const QString& f : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files))
        out << folder + QLatin1Char('/') + f;
    return out;
}

std::map<int, print::Recording> g_recorded; // items -> the list's pages as recorded
std::map<int, std::pair<qint64, qint64>> g_bytes; // items -> the program's and the floor's file sizes

// The list of one size as printed once on a recording printer: what the floor draws.
const print::Recording& recorded(int items) {
    auto it = g_recorded.find(items);
    if (it != g_recorded.end()) return it->second;
    ledgerWindow(items);
    auto rec = std::make_shared<print::RecordingBackend>();
    {
        print::Redirect to(rec);
        KoRsTulosta::MyMaAsJaksoLuetteloPaperille();
    }
    if (!g_failure.isEmpty() || rec->jobs().size() != 1) {
        std::fprintf(stderr, "recording the list failed: %s\n", qPrintable(g_failure));
        std::exit(1);
    }
    return g_recorded[items] = rec->lastJob();
}

void ledger_list_project(benchmark::State& state) {
    const int items = int(state.range(0));
    const int pages = recorded(items).pageCount();
    ledgerWindow(items);
    const QString folder = pdfFolder("tulosteet");
    print::setDeviceProvider(print::systemPrinters());
    print::setPdfFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        KoRsTulosta::MyMaAsJaksoLuetteloPaperille();
        state.PauseTiming();
        const QStringList files = pdfsIn(folder);
        if (!g_failure.isEmpty()) {
            state.SkipWithError(qPrintable(g_failure));
            break;
        }
        if (files.size() != 1) state.SkipWithError("no PDF file was written");
        else if (bench::pdfPages(files.front()) != pages)
            state.SkipWithError("the PDF file has another count of pages than the list recorded");
        else
            g_bytes[items].first = QFileInfo(files.front()).size();
        state.ResumeTiming();
    }
    print::setDeviceProvider(nullptr);
}

void ledger_list_floor(benchmark::State& state) {
    const print::Recording& job = recorded(int(state.range(0)));
    const QString folder = pdfFolder("pohja");
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        const QString file = folder + QStringLiteral("/luettelo.pdf");
        const int pages = bench::drawPdf(job, file);
        state.PauseTiming();
        if (pages != job.pageCount()) state.SkipWithError("the floor wrote another count of pages than the program");
        g_bytes[int(state.range(0))].second = QFileInfo(file).size();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    forms::resetAll();
    forms::installHeadless();
    makeCompany();
    for (int items : {1000, 10000})
        fillLedger(items);
    for (int items : {1000, 10000})
        std::printf("ledger_list %d items: %d page(s)\n", items, recorded(items).pageCount());
    const std::vector<bench::Case> cases = {
        {"ledger_list", ledger_list_project, ledger_list_floor, {1000, 10000}, 0, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    for (const auto& [items, bytes] : g_bytes)
        std::printf("ledger_list %d items: PDF file %lld bytes, the floor's %lld\n", items, bytes.first, bytes.second);
    forms::resetAll();
    delete g_dir;
    return rc;
}
