// Files written in a folder that others can write too (the data root, a company folder, a
// backup folder): a link left under a name the program writes is never written through, a
// work file swapped before its rename is never taken for the file written, and the work
// of writes killed midway is removed by a later write there, but nothing that only looks like
// it.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>
#include <unistd.h>

using namespace rt;
namespace err = korvio::err;
using runtimetesti::errorOf;
using runtimetesti::u8;

namespace {

QByteArray sisalto(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

void tallenna(const QString& p, const QByteArray& tavut) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    f.write(tavut);
}

QStringList nimet(const QString& kansio) {
    QStringList n = QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    n.sort();
    return n;
}

bool onLinkki(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

nlink_t linkkeja(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_nlink : 0;
}

enum class Linkki { Symbolinen, Orpo, Kova };

// Someone else's file, and a link to it under the name the program writes.
void istuta(Linkki laji, const QString& ulkona, const QString& nimi) {
    ASSERT_TRUE(testsupport::istutaLinkki(ulkona, nimi, laji == Linkki::Kova)) << nimi.toStdString();
}

struct Kirjoittaja {
    const char* nimi;
    bool korvaa; // the name gets a new file; otherwise the write is refused
    std::function<void(const QString& polku)> kirjoita;
};

const Kirjoittaja kKirjoittajat[] = {
    {"writeLines", true, [](const QString& p) { writeLines(p, {"UUSI"}); }},
    {"FileCopy", true,
     [](const QString& p) {
         const QString lahde = QFileInfo(p).absolutePath() + "/lahde.txt";
         tallenna(lahde, "UUSI\r\n");
         FileCopy(lahde, p);
         QFile::remove(lahde);
     }},
    {"Open Output", true,
     [](const QString& p) {
         Open(p, OpenMode::Output, 1);
         Print(1, "UUSI");
         Close(1);
     }},
    {"appendLines", false, [](const QString& p) { appendLines(p, {"UUSI"}); }},
    {"Open Append", false,
     [](const QString& p) {
         Open(p, OpenMode::Append, 1);
         Print(1, "UUSI");
         Close(1);
     }},
    {"Open Binary", false,
     [](const QString& p) {
         Open(p, OpenMode::Binary, 1);
         Put(1, "UUSI\r\n");
         Close(1);
     }},
};

} // namespace

// A symbolic link (to a file or to nothing) or a hard link, left by someone who can write the
// folder under a name the program writes: a whole-file write replaces the name itself, an
// addition is refused, and the file outside is never touched or made.
TEST(SharedFolder, PlantedLinksAreNeverWrittenThrough) {
    const struct {
        const char* nimi;
        Linkki laji;
    } linkit[] = {{"symbolic", Linkki::Symbolinen}, {"dangling", Linkki::Orpo}, {"hard", Linkki::Kova}};
    for (const Kirjoittaja& k : kKirjoittajat) {
        for (const auto& l : linkit) {
            SCOPED_TRACE(std::string(k.nimi) + ", " + l.nimi);
            testsupport::ScratchDir juuri;
            QDir(juuri.path()).mkpath("jaettu");
            QDir(juuri.path()).mkpath("oma");
            const QString kansio = juuri.path() + "/jaettu";
            const QString ulkona = juuri.path() + "/oma/tiedosto.txt";
            const QString nimi = kansio + "/numlock.oma";
            if (l.laji != Linkki::Orpo) tallenna(ulkona, "TOISEN TIEDOSTO\r\n");
            istuta(l.laji, ulkona, nimi);

            const int virhe = errorOf([&] { k.kirjoita(nimi); });

            if (l.laji == Linkki::Orpo)
                EXPECT_FALSE(QFileInfo::exists(ulkona));
            else
                EXPECT_EQ(sisalto(ulkona), QByteArray("TOISEN TIEDOSTO\r\n"));
            if (k.korvaa) {
                EXPECT_EQ(virhe, 0);
                EXPECT_FALSE(onLinkki(nimi));
                EXPECT_EQ(linkkeja(nimi), 1u);
                EXPECT_EQ(sisalto(nimi), QByteArray("UUSI\r\n"));
            } else {
                EXPECT_EQ(virhe, err::PathFileAccessError);
                EXPECT_EQ(onLinkki(nimi), l.laji != Linkki::Kova);
            }
            EXPECT_EQ(nimet(kansio), QStringList{"numlock.oma"});
        }
    }
    // A plain file with one name is added to as before.
    testsupport::ScratchDir kansio;
    const QString loki = kansio.file("virhelog.txt");
    appendLines(loki, {"1"});
    Open(loki, OpenMode::Append, 1);
    Print(1, "2");
    Close(1);
    EXPECT_EQ(sisalto(loki), QByteArray("1\r\n2\r\n"));
}

// A group folder shared without the group bit (0770, the group's): a file another account of
// the group replaces keeps the group, so the others can still read and write it; a group the
// writer is no member of it may not give, and the file takes the writer's own as before. In a
// folder with the sticky bit another account's file cannot be replaced, and the user is told
// that, naming its owner, instead of a read-only disk; the file stays as it was.
TEST(SharedFolder, AReplacedFileKeepsItsGroupAndAStickyFolderTellsWhoseFileItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts are played by the superuser";
    constexpr uid_t kKirjoittaja = 61001, kToinen = 61002;
    constexpr gid_t kRyhma = 61000, kVieras = 61005;
    testsupport::ScratchDir juuri;
    ASSERT_EQ(::chmod(QFile::encodeName(juuri.path()).constData(), 0711), 0);
    const QString koti = juuri.path() + "/koti";
    QDir().mkpath(koti);
    ASSERT_EQ(::chown(QFile::encodeName(koti).constData(), kKirjoittaja, kKirjoittaja), 0);
    const QString kansio = juuri.path() + "/jaettu";
    const QString nimi = kansio + "/perus.oma";
    const auto valmistele = [&](mode_t tila, uid_t omistaja, gid_t ryhma) {
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        ASSERT_EQ(::chown(QFile::encodeName(kansio).constData(), 0, kRyhma), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), tila), 0);
        tallenna(nimi, "VANHA\r\n");
        ASSERT_EQ(::chown(QFile::encodeName(nimi).constData(), omistaja, ryhma), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(nimi).constData(), 0666), 0);
    };
    const auto ryhmaJaTila = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(nimi).constData(), &st) == 0
                   ? QString("%1 %2").arg(st.st_gid).arg(st.st_mode & 07777, 0, 8)
                   : QString("<puuttuu>");
    };
    const struct {
        const char* nimi;
        std::function<void(const QString&)> kirjoita;
        mode_t tila; // of the file written, 0666 kept or the umask's
    } kirjoittajat[] = {
        {kKirjoittajat[0].nimi, kKirjoittajat[0].kirjoita, 0666},
        {kKirjoittajat[1].nimi, kKirjoittajat[1].kirjoita, 0666},
        {kKirjoittajat[2].nimi, kKirjoittajat[2].kirjoita, 0666},
        // The backup's, restore's and password files' work file sets its mode itself.
        {"FileReplacement without the mode",
         [](const QString& p) {
             FileReplacement f(p, QString(), false);
             f.write(QByteArray("UUSI\r\n"));
             f.commit();
         },
         0644},
    };
    for (const auto& k : kirjoittajat) {
        SCOPED_TRACE(k.nimi);
        const auto kirjoitaTilina = [&] {
            return testsupport::tililla(kKirjoittaja, kRyhma, koti, [&] {
                k.kirjoita(nimi);
                return QString("ok");
            });
        };
        valmistele(0770, kToinen, kRyhma);
        EXPECT_EQ(kirjoitaTilina(), "ok");
        EXPECT_EQ(sisalto(nimi), "UUSI\r\n");
        EXPECT_EQ(ryhmaJaTila(), QString("%1 %2").arg(kRyhma).arg(k.tila, 0, 8));

        valmistele(0770, kToinen, kVieras);
        EXPECT_EQ(kirjoitaTilina(), "ok");
        EXPECT_EQ(ryhmaJaTila(), QString("%1 %2").arg(kKirjoittaja).arg(k.tila, 0, 8));

        valmistele(01777, kToinen, kRyhma);
        const QString tulos = kirjoitaTilina();
        EXPECT_TRUE(tulos.startsWith("error 70: ")) << tulos.toStdString();
        EXPECT_TRUE(tulos.contains(korvio::othersFileInStickyFolderMessage(nimi, QString::number(kToinen))))
            << tulos.toStdString();
        EXPECT_EQ(sisalto(nimi), "VANHA\r\n");
        QFile::remove(kansio + "/lahde.txt"); // FileCopy's source, left by the failure
        EXPECT_EQ(nimet(kansio), QStringList{"perus.oma"});
    }
}

namespace {

// Another account that can write the folder (as a group shares a data root), run as a child
// of this test: whenever a work name of `nimi` appears it puts a file of its own there, in
// its place and in the place of the file in it, and a folder of its own that anyone may
// write. It ends when the pipe `loppu` closes, with the number of its tries as its exit status.
pid_t toinenTili(const QString& kansio, const QByteArray& nimi, const int (&loppu)[2]) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(loppu[1]);
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(0);
    const QByteArray juuri = QFile::encodeName(kansio);
    const int kuuntelu = ::inotify_init1(IN_CLOEXEC);
    if (kuuntelu < 0 || ::inotify_add_watch(kuuntelu, juuri.constData(), IN_CREATE) < 0) ::_exit(0);
    alignas(inotify_event) char puskuri[8192];
    int yrityksia = 0;
    for (int n = 0;; ++n) {
        pollfd p[2] = {{kuuntelu, POLLIN, 0}, {loppu[0], POLLIN, 0}};
        if (::poll(p, 2, 1000) <= 0) continue;
        if (p[1].revents) ::_exit(std::min(yrityksia, 100));
        const ssize_t luettu = ::read(kuuntelu, puskuri, sizeof puskuri);
        for (ssize_t i = 0; i < luettu;) {
            const auto* e = reinterpret_cast<const inotify_event*>(puskuri + i);
            i += ssize_t(sizeof(inotify_event) + e->len);
            if (e->len == 0 || !QByteArray(e->name).startsWith(".~" + nimi + '.')) continue;
            ++yrityksia;
            const QByteArray tyo = juuri + '/' + e->name;
            const QByteArray oma = juuri + "/v" + QByteArray::number(n);
            for (const QByteArray& kohde : {tyo + '/' + nimi, tyo}) {
                const int fd = ::open(oma.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
                (void)!::write(fd, "VIERAS\r\n", 8);
                ::close(fd);
                if (::rename(oma.constData(), kohde.constData()) != 0) ::unlink(oma.constData());
            }
            ::mkdir(oma.constData(), 0777);
            ::chmod(oma.constData(), 0777);
            if (::rename(oma.constData(), tyo.constData()) != 0) ::rmdir(oma.constData());
        }
    }
}

} // namespace

// Another account that can write the folder puts files and folders of its own under the work
// names as soon as they appear, before the file written is moved over the name. A write either
// leaves its own bytes under the name or fails (75); it never reports as written a name that
// holds the other's bytes.
TEST(SharedFolder, AWorkFileSwappedBeforeItsRenameIsNeverTakenForTheFileWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second account is needed";
    testsupport::ScratchDir kansio;
    ASSERT_EQ(::chmod(QFile::encodeName(kansio.path()).constData(), 0777), 0);
    const QString nimi = kansio.file("perus.oma");
    tallenna(nimi, "VANHA\r\n");
    int putki[2];
    ASSERT_EQ(::pipe2(putki, O_CLOEXEC), 0);
    const pid_t toinen = toinenTili(kansio.path(), "perus.oma", putki);
    ::close(putki[0]);
    ::usleep(100000); // the other is watching

    int onnistui = 0;
    for (int i = 0; i < 40; ++i) {
        // Large enough that the other has time to act while the file is written.
        const QByteArray omat = "OMA " + QByteArray::number(i) + "\r\n" + QByteArray(1 << 20, 'x');
        const int virhe = errorOf([&] { writeBytes(nimi, omat); });
        if (virhe == 0) {
            ++onnistui;
            EXPECT_EQ(sisalto(nimi).left(16), omat.left(16)) << i;
        } else {
            EXPECT_EQ(virhe, err::PathFileAccessError) << i;
        }
    }
    ::close(putki[1]);
    int tila = 0;
    ASSERT_EQ(::waitpid(toinen, &tila, 0), toinen);
    // The other did try, and the writes went through all the same.
    EXPECT_GT(WIFEXITED(tila) ? WEXITSTATUS(tila) : 0, 0);
    EXPECT_GT(onnistui, 0);
}

namespace {

// A child of this test that writes `nimi` whole over and over until it is stopped or killed.
pid_t kirjoittaaAina(const QString& nimi) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Never outlives the test, even one that ends in a crash.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(1);
        const QByteArray tavut(4 << 20, 'k');
        for (;;) {
            try {
                writeBytes(nimi, tavut);
            } catch (...) {
                ::_exit(1);
            }
        }
    }
    return pid;
}

QStringList tyonimet(const QString& kansio, const QString& nimi) {
    return QDir(kansio).entryList({".~" + nimi + ".*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The file being written under a work name: the name itself, or the file in the work folder.
QString tyotiedosto(const QString& kansio, const QString& tyonimi, const QString& nimi) {
    const QString polku = kansio + "/" + tyonimi;
    return QFileInfo(polku).isDir() ? polku + "/" + nimi : polku;
}

// The work name that a writer leaves when `signaali` meets it midway (SIGKILL: a killed
// write; SIGSTOP: a live writer that holds its file, still stopped on return in *pid).
QString jatetty(const QString& kansio, const QString& nimi, int signaali, const QStringList& ennestaan,
                pid_t* pid = nullptr) {
    const auto uudet = [&] {
        QStringList l = tyonimet(kansio, nimi);
        for (const QString& e : ennestaan)
            l.removeAll(e);
        return l;
    };
    for (int yritys = 0; yritys < 20; ++yritys) {
        const pid_t lapsi = kirjoittaaAina(kansio + "/" + nimi);
        if (lapsi < 0) return {};
        // Until the work file is there and being written.
        for (int odotus = 0; odotus < 5000; ++odotus) {
            const QStringList u = uudet();
            if (!u.isEmpty() && QFileInfo(tyotiedosto(kansio, u.first(), nimi)).size() > 0) break;
            ::usleep(1000);
        }
        ::kill(lapsi, signaali);
        if (signaali == SIGKILL)
            ::waitpid(lapsi, nullptr, 0);
        else
            ::usleep(20000);
        const QStringList u = uudet();
        if (u.size() == 1 && QFileInfo::exists(tyotiedosto(kansio, u.first(), nimi))) {
            if (pid) *pid = lapsi;
            return u.first();
        }
        if (signaali != SIGKILL) {
            ::kill(lapsi, SIGKILL);
            ::waitpid(lapsi, nullptr, 0);
        }
    }
    return {};
}

// Moves the time of last change back by an hour: instead of waiting for it.
void vanhenna(const QString& polku) {
    const timespec ajat[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(polku).constData(), ajat, AT_SYMLINK_NOFOLLOW), 0)
        << polku.toStdString();
}

} // namespace

// Writes killed midway leave their hidden work folders, marked as their own. The next
// whole-file write in that folder removes at once those whose writer is gone, however fresh;
// the work of a live writer (stopped here in the middle of its write) stays, and so does
// everything unmarked, whatever its name: what earlier versions left, names of other patterns, a
// link. Once that writer is gone, a later write removes its work too.
TEST(SharedFolder, WorkFilesOfKilledWritesAreRemovedByTheNextWriteThere) {
    testsupport::ScratchDir juuri;
    const QString kansio = juuri.path();
    pid_t elava = -1;
    struct Lopeta {
        pid_t& pid;
        ~Lopeta() {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } lopeta{elava};
    const QString kesken = jatetty(kansio, "leveys.oma", SIGSTOP, {}, &elava);
    ASSERT_FALSE(kesken.isEmpty());
    // Killed a moment ago (the writer's own first write swept the folder, and left the live
    // writer's work alone).
    const QString tapettu = jatetty(kansio, "leveys.oma", SIGKILL, {kesken});
    ASSERT_FALSE(tapettu.isEmpty());
    // What an earlier version left beside the file (unmarked); names of other patterns; a link
    // that is of the pattern.
    const QString aiempi = ".~leveys.oma.1emhouy";
    const QStringList muut = {"~leveys.oma.1emhouy", ".~leveys.oma.1EMHOUY", "leveys.oma.1emhouy",
                              ".~lock.leveys.oma#"};
    for (const QString& m : muut)
        tallenna(kansio + "/" + m, "muu\r\n");
    tallenna(kansio + "/" + aiempi, "kesken\r\n");
    const QString linkki = ".~leveys.oma.abc123";
    ASSERT_TRUE(QFile::link(juuri.path() + "/puuttuu", kansio + "/" + linkki));
    QStringList vanhat = QStringList(muut) << aiempi << linkki << kesken
                                           << tyotiedosto(kansio, kesken, "leveys.oma").mid(kansio.size() + 1);
    for (const QString& n : vanhat)
        vanhenna(kansio + "/" + n);

    writeLines(kansio + "/perus.oma", {"NIMI = Oy"});

    QStringList jaljella = nimet(kansio);
    EXPECT_FALSE(jaljella.contains(tapettu));
    EXPECT_TRUE(jaljella.contains(kesken));
    EXPECT_TRUE(jaljella.contains(aiempi));
    EXPECT_TRUE(jaljella.contains(linkki));
    for (const QString& m : muut)
        EXPECT_TRUE(jaljella.contains(m)) << m.toStdString();

    // The writer is gone: its work goes with the next write.
    ::kill(elava, SIGKILL);
    ::waitpid(elava, nullptr, 0);
    elava = -1;
    writeLines(kansio + "/perus.oma", {"NIMI = Oy"});
    jaljella = nimet(kansio);
    EXPECT_FALSE(jaljella.contains(kesken));
    EXPECT_TRUE(jaljella.contains(aiempi));
    EXPECT_EQ(sisalto(kansio + "/perus.oma"), QByteArray("NIMI = Oy\r\n"));
}

namespace {

// Every entry below `kansio`, with the bytes of each file: what a clean-up must leave alone.
QStringList puu(const QString& kansio) {
    QStringList l;
    QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        l << p.mid(kansio.size() + 1) + (QFileInfo(p).isDir() ? QString("/") : " " + QString(sisalto(p)));
    }
    l.sort();
    return l;
}

// A folder or file and all below it left alone for an hour.
void vanhennaKaikki(const QString& polku) {
    if (QFileInfo(polku).isDir() && !QFileInfo(polku).isSymLink()) {
        QDirIterator it(polku, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            vanhenna(it.next());
    }
    vanhenna(polku);
}

// Changes what the mark of the work folder `tyo` says, as `muuta` wants it.
void muutaMerkkia(const QString& tyo, const std::function<void(WorkMark&)>& muuta) {
    const QString polku = tyo + "/" + workMarkName;
    std::optional<WorkMark> merkki = parseWorkMark(sisalto(polku));
    ASSERT_TRUE(merkki.has_value()) << polku.toStdString();
    muuta(*merkki);
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(formatWorkMark(*merkki));
}

// The start of this process in clock ticks after boot, as /proc tells it.
quint64 alkuhetki() {
    const QByteArray stat = sisalto("/proc/self/stat");
    const QList<QByteArray> kentat = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return kentat.size() > 19 ? kentat[19].toULongLong() : 0;
}

} // namespace

// The user's own hidden files and folders whose names only look like a write's work, idle for
// an hour, in a folder an export writes into (the user's documents, or a folder shared through
// a group without the sticky bit, where another account's such file lies too): the export
// leaves every one of them as it was.
TEST(SharedFolder, AnExportLeavesFilesAndFoldersThatOnlyLookLikeWorkAlone) {
    testsupport::ScratchDir koti;
    const QString kansio = koti.path() + "/Asiakirjat";
    ASSERT_TRUE(QDir().mkpath(kansio));
    ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 02770), 0);
    const struct {
        const char* nimi;
        const char* sisalla; // a file in the folder of that name; nullptr: the name is a file
        bool kansio;
        uid_t omistaja;
    } omat[] = {
        {".~muistio.txt", nullptr, false, ::geteuid()},
        {".~raportti.docx", nullptr, false, ::geteuid()},
        {".~arkisto.vanha", nullptr, false, ::geteuid()},
        {".~kuvat.2024", "kuvat", true, ::geteuid()},
        {".~tyhja.2024", nullptr, true, ::geteuid()},
        {".~luonnos.1emhouy", "luonnos", true, ::geteuid()},
        {".~lista.csv", nullptr, false, 61002}, // another account's, where the superuser writes
    };
    for (const auto& o : omat) {
        const QString polku = kansio + "/" + o.nimi;
        if (o.kansio) {
            ASSERT_TRUE(QDir().mkpath(polku));
            ASSERT_EQ(::chmod(QFile::encodeName(polku).constData(), 0700), 0);
            if (o.sisalla) tallenna(polku + "/" + o.sisalla, "oma\r\n");
        } else {
            tallenna(polku, "oma\r\n");
        }
        if (o.omistaja != ::geteuid() && ::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(polku).constData(), o.omistaja, o.omistaja), 0);
        vanhennaKaikki(polku);
    }
    const QStringList ennen = puu(kansio);

    Open(kansio + "/raportti.txt", OpenMode::Output, 1, CodePage::Windows1252, NamedBy::User);
    Print(1, "RAPORTTI");
    Close(1);

    QStringList odotettu = ennen;
    odotettu << "raportti.txt RAPORTTI\r\n";
    odotettu.sort();
    EXPECT_EQ(puu(kansio), odotettu);
}

// A killed write's work whose mark says it was not this machine's run, or that its process is
// still there (so that its lock, which is free, may not tell): it stays while it is fresh and
// goes once it has been left alone for the runtime's while.
TEST(SharedFolder, WorkOfARunElsewhereOrStillThereGoesOnlyOnceLeftAloneLong) {
    const struct {
        const char* nimi;
        std::function<void(WorkMark&)> muuta;
    } merkit[] = {
        {"another machine", [](WorkMark& m) { m.host = "toinen-tyoasema"; }},
        {"another boot", [](WorkMark& m) { m.boot = "0f3c9c5e-0000-4000-8000-000000000000"; }},
        {"a process still there",
         [](WorkMark& m) {
             m.pid = quint64(::getpid());
             m.started = alkuhetki();
         }},
    };
    for (const auto& m : merkit) {
        for (const bool vanha : {false, true}) {
            SCOPED_TRACE(std::string(m.nimi) + (vanha ? ", an hour old" : ", fresh"));
            testsupport::ScratchDir juuri;
            const QString kansio = juuri.path();
            const QString tyo = jatetty(kansio, "leveys.oma", SIGKILL, {});
            ASSERT_FALSE(tyo.isEmpty());
            muutaMerkkia(kansio + "/" + tyo, m.muuta);
            if (vanha) vanhennaKaikki(kansio + "/" + tyo);

            writeLines(kansio + "/perus.oma", {"NIMI = Oy"});

            EXPECT_EQ(nimet(kansio).contains(tyo), !vanha);
        }
    }
}

// On a USB stick formatted exFAT or FAT, whose folders show the mount's modes whoever made them,
// the mark cannot be kept from others by rights: its content and the lock tell. An export killed
// midway onto the stick leaves work that the next export there removes at once; the user's own
// hidden folders that look like work stay.
TEST(SharedFolder, OnAStickWithoutRightsAKilledExportsWorkGoesAndTheUsersFoldersStay) {
    const struct {
        const char* nimi;
        testsupport::UsbStick::Format muoto;
        unsigned maski;
    } tikut[] = {
        {"exFAT 0777", testsupport::UsbStick::Format::Exfat, 0},
        {"FAT 0755", testsupport::UsbStick::Format::Fat, 022},
    };
    for (const auto& t : tikut) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir juuri;
        const QString kansio = juuri.path() + "/tikku";
        testsupport::UsbStick tikku(kansio, t.muoto, 32 << 20, t.maski, ::geteuid());
        if (!tikku.ok()) GTEST_SKIP() << tikku.why().toStdString();
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~kuvat.2024"));
        tallenna(kansio + "/.~kuvat.2024/kuvat", "oma\r\n");
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~vanhat.k3j2"));
        tallenna(kansio + "/.~vanhat.k3j2/vanhat", "oma\r\n");
        vanhennaKaikki(kansio + "/.~kuvat.2024");
        vanhennaKaikki(kansio + "/.~vanhat.k3j2");
        const QString tapettu = jatetty(kansio, "leveys.oma", SIGKILL, {});
        ASSERT_FALSE(tapettu.isEmpty());

        writeLines(kansio + "/asiakkaat.kto", {"UUSI"});

        QStringList jaljella = nimet(kansio);
        jaljella.removeAll("leveys.oma"); // a write the killed writer finished before
        EXPECT_EQ(jaljella, (QStringList{".~kuvat.2024", ".~vanhat.k3j2", "asiakkaat.kto"}));
        EXPECT_EQ(sisalto(kansio + "/.~kuvat.2024/kuvat"), "oma\r\n");
        EXPECT_EQ(sisalto(kansio + "/.~vanhat.k3j2/vanhat"), "oma\r\n");
    }
}

// A mark is read only whole and as written: anything else in the file is no mark.
TEST(WorkMarks, OnlyAWholeMarkReadsAsOne) {
    WorkMark m;
    m.uid = 1000;
    m.host = "tyoasema";
    m.boot = "0f3c9c5e-7d1a-4c1e-9a57-2b8f00c0ffee";
    m.pidNamespace = "pid:[4026531836]";
    m.pid = 4242;
    m.started = 987654;
    m.dev = 2049;
    m.ino = 131074;
    m.name = ".~rivi\nrikki.txt.1emhouy"; // a name may hold any byte but "/"
    const QByteArray kunnon = formatWorkMark(m);
    ASSERT_EQ(parseWorkMark(kunnon), m);
    // A mark that names what its folder holds.
    WorkMark pitaa = m;
    pitaa.holds = WorkContents{"Firma", 2049, 131075};
    const QByteArray pitavan = formatWorkMark(pitaa);
    ASSERT_EQ(parseWorkMark(pitavan), pitaa);
    const struct {
        const char* nimi;
        QByteArray teksti;
    } eiMerkkeja[] = {
        {"empty", ""},
        {"another magic", QByteArray(kunnon).replace("TYOMERKKI 1", "TYOMERKKI 2")},
        {"a key twice", kunnon + "TILI = 0\n"},
        {"a key missing", QByteArray(kunnon).replace("SOLMU = 131074\n", "")},
        {"no name", QByteArray(kunnon).replace(m.name.toHex(), "")},
        {"a number past 64 bits", QByteArray(kunnon).replace("TILI = 1000", "TILI = 18446744073709551616")},
        {"a signed number", QByteArray(kunnon).replace("TILI = 1000", "TILI = -1")},
        {"a name not in hex", QByteArray(kunnon).replace(m.name.toHex(), "zz")},
        {"cut short", kunnon.chopped(1)},
        {"too long", kunnon + QByteArray(5000, 'x') + "\n"},
        {"what it holds named in part", QByteArray(pitavan).replace("SISALLONSOLMU = 131075\n", "")},
        {"what it holds named as the mark", QByteArray(pitavan).replace(QByteArray("Firma").toHex(),
                                                                         QByteArray(workMarkName).toHex())},
        {"what it holds named as a path", QByteArray(pitavan).replace(QByteArray("Firma").toHex(),
                                                                       QByteArray("../Firma").toHex())},
    };
    for (const auto& e : eiMerkkeja)
        EXPECT_FALSE(parseWorkMark(e.teksti).has_value()) << e.nimi;
}

// Two runs of one account work in one folder at once (two windows of the program, or two
// programs): one makes and removes its work folders while the other sweeps the folder without
// pause. A sweep may meet a folder in the moment between its making and its lock; the maker
// then takes another, and never fails for it.
TEST(WorkMarks, AWorkFolderIsMadeWhileAnotherRunSweepsTheFolder) {
    testsupport::ScratchDir juuri;
    const int kansioFd = ::open(QFile::encodeName(juuri.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(kansioFd, 0);
    pid_t lakaisijat[2] = {-1, -1};
    for (pid_t& lakaisija : lakaisijat) {
        lakaisija = ::fork();
        ASSERT_GE(lakaisija, 0);
        if (lakaisija == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                sweepWork(kansioFd, {{QByteArray(".~tyo."), QByteArray()}});
        }
    }
    int epaonnistui = 0;
    int viimeisin = 0;
    for (int i = 0; i < 8000; ++i) {
        WorkFolder tyo;
        if (const int e = tyo.create(kansioFd, ".~tyo.")) {
            ++epaonnistui;
            viimeisin = e;
        }
    }
    for (const pid_t lakaisija : lakaisijat) {
        ::kill(lakaisija, SIGKILL);
        ::waitpid(lakaisija, nullptr, 0);
    }
    ::close(kansioFd);
    EXPECT_EQ(epaonnistui, 0) << std::strerror(viimeisin);
}

// A forked child's work carries the child's own process and start, not its parent's (whose work
// folder was made first), so that a sweep tells the child's work from the parent's: the mark of
// a child still at work never names a process that is gone.
TEST(WorkMarks, AForkedChildsWorkIsMarkedWithItsOwnProcess) {
    testsupport::ScratchDir juuri;
    const int kansioFd =
        ::open(QFile::encodeName(juuri.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(kansioFd, 0);
    const auto merkki = [kansioFd](const WorkFolder& tyo) {
        const QByteArray polku = tyo.name() + "/" + workMarkName;
        const int fd = ::openat(kansioFd, polku.constData(), O_RDONLY | O_CLOEXEC);
        char puskuri[4096];
        const ssize_t n = fd >= 0 ? ::read(fd, puskuri, sizeof puskuri) : -1;
        if (fd >= 0) ::close(fd);
        return parseWorkMark(n > 0 ? QByteArray(puskuri, n) : QByteArray());
    };
    WorkFolder oma;
    ASSERT_EQ(oma.create(kansioFd, ".~tyo."), 0);
    ASSERT_TRUE(merkki(oma).has_value());
    EXPECT_EQ(merkki(oma)->pid, quint64(::getpid()));
    EXPECT_EQ(merkki(oma)->started, alkuhetki());
    // The child starts a moment after its parent: its start is another number of clock ticks
    // (they tick a hundred times a second).
    ::usleep(30000);
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        WorkFolder tyo;
        const bool oikein = tyo.create(kansioFd, ".~tyo.") == 0 && merkki(tyo) &&
                            merkki(tyo)->pid == quint64(::getpid()) && merkki(tyo)->started == alkuhetki() &&
                            merkki(tyo)->started != merkki(oma)->started;
        ::_exit(oikein ? 0 : 1);
    }
    int tila = 0;
    ASSERT_EQ(::waitpid(lapsi, &tila, 0), lapsi);
    EXPECT_TRUE(WIFEXITED(tila) && WEXITSTATUS(tila) == 0);
    ::close(kansioFd);
}

namespace {

// The steps that a child of this test meets in its work (rt::setWorkStepHook): each reported down
// `g_askelRaportti` when that is open, and the process killed at step number `g_tappoAskel`.
int g_askelRaportti = -1;
int g_tappoAskel = -1;
int g_askelia = 0;

void askel(const char* nimi) {
    if (g_askelRaportti >= 0) {
        const QByteArray rivi = QByteArray(nimi) + '\n';
        (void)!::write(g_askelRaportti, rivi.constData(), size_t(rivi.size()));
    }
    if (g_askelia++ == g_tappoAskel) ::raise(SIGKILL);
}

// A child that writes `nimi` whole once, killed at its step number `tappo` (-1: never). The
// steps it met, in order.
QStringList kirjoitaKuollen(const QString& nimi, int tappo) {
    int putki[2];
    if (::pipe2(putki, O_CLOEXEC) != 0) return {"no pipe"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(putki[0]);
        g_askelRaportti = putki[1];
        g_tappoAskel = tappo;
        g_askelia = 0;
        setWorkStepHook(askel);
        try {
            writeLines(nimi, {"UUSI"});
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(putki[1]);
    QByteArray luettu;
    char puskuri[4096];
    for (ssize_t n; (n = ::read(putki[0], puskuri, sizeof puskuri)) > 0;)
        luettu.append(puskuri, n);
    ::close(putki[0]);
    ::waitpid(pid, nullptr, 0);
    QStringList askeleet = QString::fromLatin1(luettu).split('\n');
    askeleet.removeAll(QString());
    return askeleet;
}

} // namespace

namespace {

// What a whole-file write of `nimi` killed at each of its steps leaves once the sweep of the next
// start has run in its folder, beside `pysyvat` (what stays there whatever happens): one line for
// each step at which something else was left, or the name held neither the old file nor the new
// one whole, or the new one before the write had placed it. Empty when every kill left nothing.
// Also one line when a step of the work was never met, or met twice.
QString tapettujenJaanteet(const QString& nimi, const QStringList& pysyvat) {
    const QString kansio = QFileInfo(nimi).absolutePath();
    const auto kaikki = [&] {
        QStringList l = nimet(kansio);
        l.removeAll(QFileInfo(nimi).fileName());
        return l;
    };
    QStringList viat;
    const QStringList askeleet = kirjoitaKuollen(nimi, -1);
    for (const char* a : {"work-made", "work-locked", "work-mark-opened", "work-mark-written", "work-marked",
                          "file-made", "file-written", "file-synced", "file-placed", "folder-synced", "work-emptied",
                          "work-unmarking", "work-mark-removed", "work-removed"})
        if (askeleet.count(a) != 1) viat << QString("%1 met %2 times").arg(a).arg(askeleet.count(a));
    for (int i = 0; i < askeleet.size(); ++i) {
        QFile vanha(nimi);
        if (!vanha.open(QIODevice::WriteOnly | QIODevice::Truncate) || vanha.write("VANHA\r\n") != 7) return "no file";
        vanha.close();
        const QStringList ennen = kirjoitaKuollen(nimi, i);
        // Until its folder is gone the work is there, as the kill left it.
        const QStringList jatetty = kaikki();
        const bool jai = jatetty != pysyvat;

        sweepWriteWork(kansio);

        const QByteArray nyt = sisalto(nimi);
        const bool uusi = i >= askeleet.indexOf("file-placed");
        if (ennen.size() != i + 1 || jai != (i + 1 < askeleet.size()) || kaikki() != pysyvat ||
            nyt != (uusi ? "UUSI\r\n" : "VANHA\r\n"))
            viat << QString("%1: killed after %2 steps, left [%3], after the sweep [%4], the file %5")
                        .arg(askeleet[i])
                        .arg(ennen.size())
                        .arg(jatetty.join(' '), kaikki().join(' '), QString::fromLatin1(nyt).trimmed());
    }
    return viat.join('\n');
}

} // namespace

// A whole-file write killed at each of its steps, from the making of its work folder to the
// removal of the folder: the sweep that the next start runs in that folder leaves nothing of it,
// and the name holds the old file or the new one, whole. The user's own hidden folders of the
// same shape (unmarked, private, one empty) and another account's marked work stay as they are.
// As the superuser in a folder open to everyone, and as an account of the group that shares a
// data root (its folder passing on the group, the program's own mask).
TEST(SharedFolder, AWriteKilledAtAnyStepLeavesNothingTheNextStartKeeps) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second account is needed";
    constexpr uid_t kKayttaja = 61001, kToinen = 61002;
    constexpr gid_t kRyhma = 61000;
    testsupport::ScratchDir juuri;
    ASSERT_EQ(::chmod(QFile::encodeName(juuri.path()).constData(), 0755), 0);
    const auto koti = [&](uid_t tili) {
        const QString k = juuri.path() + "/koti" + QString::number(tili);
        QDir().mkpath(k);
        (void)!::chown(QFile::encodeName(k).constData(), tili, tili);
        return k;
    };
    const struct {
        const char* kuka;
        uid_t kirjoittaja; // 0: the superuser, as this test runs
        mode_t tila;
    } tavat[] = {
        {"the superuser, a folder open to all", 0, 0777},
        {"an account of the group, a shared data root", kKayttaja, 02770},
    };
    for (const auto& t : tavat) {
        SCOPED_TRACE(t.kuka);
        const QString kansio = juuri.path() + "/data" + QString::number(t.kirjoittaja);
        ASSERT_TRUE(QDir().mkpath(kansio));
        ASSERT_EQ(::chown(QFile::encodeName(kansio).constData(), 0, kRyhma), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), t.tila), 0);
        // The user's own: a private folder with a file in it, and an empty one.
        QStringList pysyvat = {".~osoite.lom.k3j2x", ".~osoite.lom.tyhja"};
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~osoite.lom.k3j2x"));
        tallenna(kansio + "/.~osoite.lom.k3j2x/osoite.lom", "OMA\r\n");
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~osoite.lom.tyhja"));
        for (const QString& p : pysyvat) {
            const QByteArray n = QFile::encodeName(kansio + "/" + p);
            ASSERT_EQ(::chmod(n.constData(), 0700), 0);
            if (t.kirjoittaja != 0) {
                ASSERT_EQ(::chown(n.constData(), t.kirjoittaja, kRyhma), 0);
                ASSERT_EQ(::chown(QFile::encodeName(kansio + "/.~osoite.lom.k3j2x/osoite.lom").constData(),
                                  t.kirjoittaja, kRyhma),
                          0);
            }
        }
        // Another account's work, marked by a run of it that is gone.
        const QString toisen = testsupport::tililla(kToinen, kRyhma, koti(kToinen), [&] {
            const Fd fd(::open(QFile::encodeName(kansio).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            auto* tyo = new WorkFolder; // never removed: left as a killed run leaves it
            if (tyo->create(fd.get(), ".~osoite.lom.") != 0) return QString("not made");
            return QFile::decodeName(tyo->name());
        });
        ASSERT_TRUE(toisen.startsWith(".~osoite.lom.")) << toisen.toStdString();
        ASSERT_TRUE(QFileInfo::exists(kansio + "/" + toisen + "/" + workMarkName));
        pysyvat << toisen;
        pysyvat.sort();

        const QString nimi = kansio + "/osoite.lom";
        const QString viat = t.kirjoittaja == 0 ? tapettujenJaanteet(nimi, pysyvat)
                                                : testsupport::tililla(t.kirjoittaja, kRyhma, koti(t.kirjoittaja), [&] {
                                                      ::umask(007);
                                                      return tapettujenJaanteet(nimi, pysyvat);
                                                  });
        EXPECT_TRUE(viat.isEmpty()) << viat.toStdString();
        EXPECT_EQ(sisalto(kansio + "/.~osoite.lom.k3j2x/osoite.lom"), "OMA\r\n");
    }
}

// The same on a USB stick formatted exFAT or FAT, whose folders show the mount's modes whoever
// made them: there a folder cannot tell by its mode that it was never marked, and a write killed
// at any step still leaves nothing that the next start there keeps. The user's own hidden folders
// of the same shape, one empty, stay, and so does what another account's write killed there left.
TEST(SharedFolder, OnAStickAWriteKilledAtAnyStepLeavesNothingTheNextStartKeeps) {
    const struct {
        const char* nimi;
        testsupport::UsbStick::Format muoto;
        unsigned maski;
    } tikut[] = {
        {"exFAT 0777", testsupport::UsbStick::Format::Exfat, 0},
    };
    for (const auto& t : tikut) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir juuri;
        const QString kansio = juuri.path() + "/tikku";
        testsupport::UsbStick tikku(kansio, t.muoto, 32 << 20, t.maski, ::geteuid());
        if (!tikku.ok()) GTEST_SKIP() << tikku.why().toStdString();
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~osoite.lom.k3j2x"));
        tallenna(kansio + "/.~osoite.lom.k3j2x/osoite.lom", "OMA\r\n");
        ASSERT_TRUE(QDir().mkpath(kansio + "/.~osoite.lom.tyhja"));
        QStringList pysyvat = {".~osoite.lom.k3j2x", ".~osoite.lom.tyhja"};
        if (::geteuid() == 0) {
            // Another account's write killed on the stick the moment its work folder was made.
            ASSERT_EQ(::chmod(QFile::encodeName(juuri.path()).constData(), 0755), 0);
            const QString koti = juuri.path() + "/toinen";
            ASSERT_TRUE(QDir().mkpath(koti));
            ASSERT_EQ(::chown(QFile::encodeName(koti).constData(), 65534, 65534), 0);
            const QString tulos = testsupport::tililla(65534, 65534, koti, [&] {
                return kirjoitaKuollen(kansio + "/osoite.lom", 0).join(' ');
            });
            ASSERT_EQ(tulos, "work-made");
            QStringList toisen = nimet(kansio);
            for (const QString& n : pysyvat) toisen.removeAll(n);
            toisen.removeAll("osoite.lom");
            ASSERT_EQ(toisen.size(), 1);
            pysyvat << toisen;
            pysyvat.sort();
        }
        const QString viat = tapettujenJaanteet(kansio + "/osoite.lom", pysyvat);
        EXPECT_TRUE(viat.isEmpty()) << viat.toStdString();
        EXPECT_EQ(sisalto(kansio + "/.~osoite.lom.k3j2x/osoite.lom"), "OMA\r\n");
    }
}
