// Benchmarks of the program's file work in a company folder that has grown with years of
// exports: the folder holds 0, 2,000 or 20,000 other files. The goal is a cost that does not
// grow with the folder: at 20,000 files within 1.2 of the empty folder's (read across the
// sizes of the project column; the order save's ratio says it directly).
//
//   settings_write  one setting written with se_IniKirjoita into a settings file of the
//                   company folder: the file read, the line replaced, the file written whole
//                   through its work folder and moved over the name (floor: the same bytes
//                   read with QFile and written straight with POSIX: a new file beside the
//                   name, written, synced, renamed over it and the folder synced)
//   order_save      a two-row sales order saved from the sales window ("Tallenna" clicked, the
//                   question of emptying the window answered), as a user saves it; the rows
//                   are typed untimed before each save. Its floor is the same save in an empty
//                   company folder, so that the ratio is the growth the goal speaks of (the
//                   save is mostly the database's work, which the folder does not change).
//
//   work_folder     the private marked work folder that each whole-file write makes beside its
//                   file and removes (rt::WorkFolder created and removed; floor: the same system
//                   calls by hand, made with its mark of fixed content, which needs nothing read
//                   from /proc). What the mark costs beyond its system calls is the ratio's rise.
//
// The folder is filled before the pair of a size runs, so both sides of a pair see the same
// folder. Run by hand on a Release build: build-rel/bench/folders [--benchmark_filter=...]
#include "BenchSupport.h"
#include "Myyntiyritys.h"
#include "Pelaus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/WorkFolder.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using bench::failed;
using bench::g_failure;
using bench::h;
using bench::play;

QTemporaryDir* g_dir = nullptr;

QString companyFolder() {
    return g_dir->path() + QStringLiteral("/data/firma");
}

// The company folder with exactly `n` other files (exports of earlier years).
void fillFolder(int n) {
    static int filled = 0;
    const QString folder = companyFolder();
    for (int i = filled; i < n; ++i) {
        QFile f(folder + QStringLiteral("/vienti%1.csv").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write("1;2;3\r\n");
    }
    for (int i = n; i < filled; ++i)
        QFile::remove(folder + QStringLiteral("/vienti%1.csv").arg(i, 5, 10, QLatin1Char('0')));
    filled = n;
}

int size(benchmark::State& state) {
    return int(state.range(0));
}

// A company as the program opens it, with products A and B and customer 1.
void makeCompany() {
    db::Database d = bench::teeMyyntiyritys(g_dir->path());
    for (const char* p : {"A", "B"})
        d.Execute(
            QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, Ostohinta, "
                           "ALVkoodi, [Varastossa kpl], [Keskihinta varastossa]) VALUES ('%1', 'Tuote %1', "
                           "'kpl', 10, 4, 24, 100000, 4)")
                .arg(QLatin1String(p)));
}

// ---- settings_write ----

QString settingsFile() {
    return companyFolder() + QStringLiteral("/asetus.oma");
}

void settings_write_project(benchmark::State& state) {
    fillFolder(size(state));
    int i = 0;
    for (auto _ : state)
        EuroBasYht2::se_IniKirjoita(settingsFile(), QString(), QStringLiteral("VIIMEISIN"),
                                    QString::number(++i));
    if (!g_failure.isEmpty()) state.SkipWithError(g_failure.toStdString().c_str());
}

// The same bytes as the program's write: read, the line replaced, written whole.
void settings_write_floor(benchmark::State& state) {
    fillFolder(size(state));
    const QByteArray name = QFile::encodeName(settingsFile());
    const QByteArray work = QFile::encodeName(companyFolder() + QStringLiteral("/.asetus.oma.tyo"));
    const int folder = ::open(QFile::encodeName(companyFolder()).constData(), O_RDONLY | O_DIRECTORY);
    int i = 0;
    for (auto _ : state) {
        QFile in(settingsFile());
        QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        in.close();
        const qsizetype at = bytes.indexOf("VIIMEISIN = ");
        const QByteArray line = "VIIMEISIN = " + QByteArray::number(++i) + "\r\n";
        if (at >= 0)
            bytes.replace(at, bytes.indexOf('\n', at) + 1 - at, line);
        else
            bytes += line;
        const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
            ::fsync(fd) != 0) {
            state.SkipWithError("the floor's write failed");
            break;
        }
        ::close(fd);
        ::rename(work.constData(), name.constData());
        ::fsync(folder);
    }
    ::close(folder);
}

// ---- work_folder ----

int workRoot() {
    static const int fd = [] {
        const QString folder = g_dir->path() + QStringLiteral("/tyot");
        QDir().mkpath(folder);
        return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }();
    return fd;
}

void work_folder_project(benchmark::State& state) {
    const int root = workRoot();
    for (auto _ : state) {
        rt::WorkFolder work;
        if (work.create(root, ".~asetus.oma.") != 0 || !work.remove()) {
            state.SkipWithError("the work folder was not made and removed");
            break;
        }
    }
}

// The same calls as the work folder's making and removal, its mark a fixed text.
void work_folder_floor(benchmark::State& state) {
    const int root = workRoot();
    const QByteArray mark = rt::formatWorkMark(rt::WorkMark{0, "kone", "boot", "ns", 1, 2, 3, 4, "nimi"});
    int i = 0;
    for (auto _ : state) {
        const QByteArray name = ".~asetus.oma." + QByteArray::number(++i, 36);
        struct stat st {};
        struct statfs fs {};
        bool ok = ::mkdirat(root, name.constData(), 01700) == 0;
        const int fd = ::openat(root, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ok = ok && fd >= 0 && ::fstatfs(fd, &fs) == 0 && ::fstat(fd, &st) == 0 &&
             ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 &&
             ::fstatat(root, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        const int markFd =
            ::openat(fd, rt::workMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = ok && markFd >= 0 && ::write(markFd, mark.constData(), size_t(mark.size())) == mark.size();
        if (markFd >= 0) ::close(markFd);
        ok = ok && ::fchmod(fd, 0700) == 0 && ::unlinkat(fd, rt::workMarkName, 0) == 0 &&
             ::fstatat(root, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             ::unlinkat(root, name.constData(), AT_REMOVEDIR) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            state.SkipWithError("the floor's folder was not made and removed");
            break;
        }
    }
}

// ---- order_save ----

frmMyyntitilaus& salesWindow() {
    if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) return *w;
    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    return *forms::loadedInstance<frmMyyntitilaus>();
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

int storedOrders() {
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset rs =
        d.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Myyntitilausotsikot"), db::dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

// Saves typed in the folder of `files` other files; each iteration's time is the save's alone.
void orderSaves(benchmark::State& state, int files) {
    fillFolder(files);
    frmMyyntitilaus& w = salesWindow();
    const int before = storedOrders();
    int saves = 0;
    for (auto _ : state) {
        play([&] {
            w.txtAsno.SetFocus();
            w.txtAsno.setText(QStringLiteral("1"));
            h->press(forms::vbKeyReturn);
            row(w.grdTuoterivit, QStringLiteral("A"));
            row(w.grdTuoterivit, QStringLiteral("B"));
            h->expectMsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"), forms::vbYes);
        });
        const auto t0 = std::chrono::steady_clock::now();
        play([&] { h->click(w.cmdTallenna); });
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++saves;
        if (failed(state)) return;
    }
    if (storedOrders() != before + saves) state.SkipWithError("not every save stored its order");
}

void order_save_project(benchmark::State& state) {
    orderSaves(state, size(state));
}

void order_save_floor(benchmark::State& state) {
    orderSaves(state, 0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    bench::asennaPelaaja();
    makeCompany();
    if (!g_failure.isEmpty()) {
        std::fprintf(stderr, "setting up failed: %s\n", qPrintable(g_failure));
        return 1;
    }
    const std::vector<bench::Case> cases = {
        {"settings_write", settings_write_project, settings_write_floor, {0, 2000, 20000}, 200, "2"},
        {"work_folder", work_folder_project, work_folder_floor, {}, 2000, "1.3"},
        {"order_save", order_save_project, order_save_floor, {0, 2000, 20000}, 40, "1.2", true},
    };
    const int rc = bench::run(argc, argv, cases, 5);
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    delete g_dir;
    return rc;
}
