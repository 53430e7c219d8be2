// Files written in a folder that others can write too (the data root, a company folder, a
// backup folder): a link left under a name the program writes is never written through, a
// work file swapped before its rename is never taken for the file written, and the work
// files of writes killed midway are removed by a later write there.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    if (laji == Linkki::Kova)
        ASSERT_EQ(::link(QFile::encodeName(ulkona).constData(), QFile::encodeName(nimi).constData()), 0);
    else
        ASSERT_TRUE(QFile::link(ulkona, nimi));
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

// Someone who can write the folder swaps the work file for a file of their own as soon as it
// appears, before it is renamed over the name. A write either leaves its own bytes under the
// name or fails (75); it never reports as written a name that holds the other's bytes.
TEST(SharedFolder, AWorkFileSwappedBeforeItsRenameIsNeverTakenForTheFileWritten) {
    testsupport::ScratchDir kansio;
    const QString nimi = kansio.file("perus.oma");
    tallenna(nimi, "VANHA\r\n");
    const int kuuntelu = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(kuuntelu, 0);
    ASSERT_GE(::inotify_add_watch(kuuntelu, QFile::encodeName(kansio.path()).constData(), IN_CREATE), 0);
    std::atomic<bool> loppu{false};
    std::thread toinen([&] {
        alignas(inotify_event) char puskuri[8192];
        int n = 0;
        while (!loppu) {
            pollfd p{kuuntelu, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t luettu = ::read(kuuntelu, puskuri, sizeof puskuri);
            for (ssize_t i = 0; i < luettu;) {
                const auto* e = reinterpret_cast<const inotify_event*>(puskuri + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0 || !QByteArray(e->name).startsWith(".~perus.oma.")) continue;
                const QString oma = kansio.file("v" + QString::number(n++));
                tallenna(oma, "VIERAS\r\n");
                (void)::rename(QFile::encodeName(oma).constData(), (QFile::encodeName(kansio.path()) + '/' + e->name).constData());
            }
        }
    });
    int epaonnistui = 0;
    for (int i = 0; i < 40; ++i) {
        // Large enough that the swap lands while the file is written.
        const QByteArray omat = "OMA " + QByteArray::number(i) + "\r\n" + QByteArray(1 << 20, 'x');
        const int virhe = errorOf([&] { writeBytes(nimi, omat); });
        if (virhe == 0) {
            EXPECT_EQ(sisalto(nimi).left(16), omat.left(16)) << i;
        } else {
            EXPECT_EQ(virhe, err::PathFileAccessError) << i;
            ++epaonnistui;
        }
    }
    loppu = true;
    toinen.join();
    ::close(kuuntelu);
    // The swap did land before the rename (else the test would prove nothing).
    EXPECT_GT(epaonnistui, 0);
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

QStringList tyotiedostot(const QString& kansio, const QString& nimi) {
    return QDir(kansio).entryList({".~" + nimi + ".*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// The work file that a writer leaves when `signaali` meets it midway (SIGKILL: a killed
// write; SIGSTOP: a live writer that holds its file, still stopped on return in *pid).
QString jatetty(const QString& kansio, const QString& nimi, int signaali, const QStringList& ennestaan,
                pid_t* pid = nullptr) {
    for (int yritys = 0; yritys < 20; ++yritys) {
        const pid_t lapsi = kirjoittaaAina(kansio + "/" + nimi);
        if (lapsi < 0) return {};
        for (int odotus = 0; odotus < 5000; ++odotus) {
            QStringList uudet = tyotiedostot(kansio, nimi);
            for (const QString& e : ennestaan)
                uudet.removeAll(e);
            if (!uudet.isEmpty()) break;
            ::usleep(1000);
        }
        ::kill(lapsi, signaali);
        if (signaali == SIGKILL) ::waitpid(lapsi, nullptr, 0);
        else ::usleep(20000);
        QStringList uudet = tyotiedostot(kansio, nimi);
        for (const QString& e : ennestaan)
            uudet.removeAll(e);
        if (uudet.size() == 1) {
            if (pid) *pid = lapsi;
            return uudet.first();
        }
        if (signaali != SIGKILL) {
            ::kill(lapsi, SIGKILL);
            ::waitpid(lapsi, nullptr, 0);
        }
    }
    return {};
}

// Moves a file's time of last change back by an hour: instead of waiting for it.
void vanhenna(const QString& polku) {
    const timespec ajat[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(polku).constData(), ajat, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

// Writes killed midway leave their hidden work files. The next whole-file write in that folder
// removes those of its own pattern that no writer holds and that have been left alone for a
// while; the file of a live writer (stopped here in the middle of its write), a fresh one and
// names of other patterns stay. Once that writer is gone, a later write removes its file too.
TEST(SharedFolder, WorkFilesOfKilledWritesAreRemovedByTheNextWriteThere) {
    testsupport::ScratchDir juuri;
    const QString kansio = juuri.path();
    const QString tapettu = jatetty(kansio, "leveys.oma", SIGKILL, {});
    ASSERT_FALSE(tapettu.isEmpty());
    const QString tuore = jatetty(kansio, "leveys.oma", SIGKILL, {tapettu});
    ASSERT_FALSE(tuore.isEmpty());
    pid_t elava = -1;
    struct Lopeta {
        pid_t& pid;
        ~Lopeta() {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } lopeta{elava};
    const QString kesken = jatetty(kansio, "leveys.oma", SIGSTOP, {tapettu, tuore}, &elava);
    ASSERT_FALSE(kesken.isEmpty());
    // Names that are not of the work files' pattern, and a link that is.
    const QStringList muut = {"~leveys.oma.1emhouy", ".~leveys.oma.1EMHOUY", "leveys.oma.1emhouy",
                              ".~lock.leveys.oma#"};
    for (const QString& m : muut)
        tallenna(kansio + "/" + m, "muu\r\n");
    const QString linkki = ".~leveys.oma.abc123";
    ASSERT_TRUE(QFile::link(juuri.path() + "/puuttuu", kansio + "/" + linkki));
    const QStringList vanhat = QStringList(muut) << tapettu << kesken << linkki;
    for (const QString& n : vanhat)
        vanhenna(kansio + "/" + n);

    writeLines(kansio + "/perus.oma", {"NIMI = Oy"});

    QStringList jaljella = nimet(kansio);
    EXPECT_FALSE(jaljella.contains(tapettu));
    EXPECT_TRUE(jaljella.contains(tuore));
    EXPECT_TRUE(jaljella.contains(kesken));
    EXPECT_TRUE(jaljella.contains(linkki));
    for (const QString& m : muut)
        EXPECT_TRUE(jaljella.contains(m)) << m.toStdString();

    // The writer is gone: its file is left over now.
    ::kill(elava, SIGKILL);
    ::waitpid(elava, nullptr, 0);
    elava = -1;
    writeLines(kansio + "/perus.oma", {"NIMI = Oy"});
    jaljella = nimet(kansio);
    EXPECT_FALSE(jaljella.contains(kesken));
    EXPECT_TRUE(jaljella.contains(tuore));
    EXPECT_EQ(sisalto(kansio + "/perus.oma"), QByteArray("NIMI = Oy\r\n"));
}
