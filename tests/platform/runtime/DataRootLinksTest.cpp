// Links below the shared data root: another account of the group can rename a company folder
// (or a folder below it) and leave a link in its place that leads to a private folder of the
// user. No read, write, addition or file statement goes through such a link, and the refusal
// names it; the user's own links and the system's are followed. And a read takes only a plain
// file: a pipe or a device at a settings name is refused at once.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rt;
namespace err = korvio::err;

namespace datarootlinks {

constexpr uid_t kToinenTili = 65534;

using runtimetesti::linkki;
using runtimetesti::tallenna;
using runtimetesti::tavut;

// Every entry below a folder with its bytes, links not followed.
QStringList kuva(const QString& kansio) {
    QStringList l;
    QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        l << QDir(kansio).relativeFilePath(fi.filePath()) + " " +
                 (fi.isSymLink() ? "-> " + fi.symLinkTarget()
                                 : QString::fromLatin1(fi.isDir() ? "" : tavut(fi.filePath())));
    }
    l.sort();
    return l;
}

// The error a call raises: its number and text (0 when none).
struct Virhe {
    int numero = 0;
    QString teksti;
};
Virhe virheOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return {e.number, e.description};
    }
    return {};
}

// What the program does with a path in the company folder: each either reads the file there
// ("perus.oma") or changes the folder. `ulkona` is a folder outside the data root, with
// "lahde.oma" in it.
struct Toimi {
    const char* nimi;
    std::function<void(const QString& kansio, const QString& ulkona)> tee;
};

const Toimi kToimet[] = {
    {"readLines", [](const QString& k, [[maybe_unused]] const QString& u) { readLines(k + "/perus.oma"); }},
    {"readFileBytes",
     [](const QString& k, [[maybe_unused]] const QString& u) { readFileBytes(k + "/perus.oma"); }},
    {"Open Input",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         Open(k + "/perus.oma", OpenMode::Input, 1);
         Close(1);
     }},
    {"Open BinaryRead",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         Open(k + "/perus.oma", OpenMode::BinaryRead, 1);
         Close(1);
     }},
    {"writeLines",
     [](const QString& k, [[maybe_unused]] const QString& u) { writeLines(k + "/mymdikk.oma", {"UUSI"}); }},
    {"writeLines over a file",
     [](const QString& k, [[maybe_unused]] const QString& u) { writeLines(k + "/perus.oma", {"UUSI"}); }},
    {"appendLines",
     [](const QString& k, [[maybe_unused]] const QString& u) { appendLines(k + "/virhelog.txt", {"UUSI"}); }},
    {"Open Output",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         Open(k + "/mymdikk.oma", OpenMode::Output, 1);
         Print(1, "UUSI");
         Close(1);
     }},
    {"Open Append",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         Open(k + "/perus.oma", OpenMode::Append, 1);
         Print(1, "UUSI");
         Close(1);
     }},
    {"Open Binary",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         Open(k + "/perus.oma", OpenMode::Binary, 1);
         Put(1, "UUSI");
         Close(1);
     }},
    {"FileCopy from it",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         FileCopy(k + "/perus.oma", u + "/kopio.oma");
     }},
    {"FileCopy into it",
     [](const QString& k, [[maybe_unused]] const QString& u) {
         FileCopy(u + "/lahde.oma", k + "/mymdikk.oma");
     }},
    {"Kill", [](const QString& k, [[maybe_unused]] const QString& u) { Kill(k + "/perus.oma"); }},
    {"Name",
     [](const QString& k, [[maybe_unused]] const QString& u) { Name(k + "/perus.oma", k + "/vanha.oma"); }},
    {"MkDir", [](const QString& k, [[maybe_unused]] const QString& u) { MkDir(k + "/uusi"); }},
    {"RmDir", [](const QString& k, [[maybe_unused]] const QString& u) { RmDir(k + "/tyhja"); }},
};

class DataRootLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        juuri = scratch.path() + "/data";
        oma = scratch.path() + "/oma";
        for (const QString& k : {juuri + "/Yritys", oma + "/tyhja", oma + "/lomakkeet/tyhja"})
            QDir().mkpath(k);
        tallenna(oma + "/perus.oma", "SALAINEN\r\n");
        tallenna(oma + "/lomakkeet/perus.oma", "SALAINEN\r\n");
        tallenna(oma + "/virhelog.txt", "OMA LOKI\r\n");
        tallenna(scratch.path() + "/lahde.oma", "LAHDE\r\n");
        setSharedRoot(juuri);
    }
    void TearDown() override {
        Close();
        setSharedRoot(QString());
    }

    testsupport::ScratchDir scratch;
    QString juuri; // the data root
    QString oma;   // a folder of the user's own, that nobody else may read
};

// Another account swaps the company folder, or a folder below it, for its link to the user's
// own folder; or links the company folder to a link of its own through a link of the user's.
// Whatever the program then does there stops with 75 and the refusal naming the link, and the
// user's folder stays as it was.
TEST_F(DataRootLinks, AnotherAccountsLinkOnTheWayIsNeverFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by the superuser";
    struct Paikka {
        const char* nimi;
        std::function<void()> istuta;
        QString kansio; // where the program works
        QString linkki; // the link named
    } const paikat[] = {
        {"the company folder", [&] { linkki(oma, juuri + "/Yritys", kToinenTili); }, juuri + "/Yritys",
         juuri + "/Yritys"},
        {"a folder below it",
         [&] {
             QDir().mkpath(juuri + "/Yritys");
             linkki(oma + "/lomakkeet", juuri + "/Yritys/lomakkeet", kToinenTili);
         },
         juuri + "/Yritys/lomakkeet", juuri + "/Yritys/lomakkeet"},
        {"the user's own link to another account's",
         [&] {
             linkki(oma, juuri + "/kautta", kToinenTili);
             linkki("kautta", juuri + "/Yritys", ::geteuid());
         },
         juuri + "/Yritys", juuri + "/kautta"},
    };
    const QStringList omaEnnen = kuva(oma);
    for (const Paikka& p : paikat) {
        for (const Toimi& t : kToimet) {
            SCOPED_TRACE(std::string(p.nimi) + ": " + t.nimi);
            QDir(juuri).removeRecursively();
            QDir().mkpath(juuri);
            p.istuta();
            const Virhe v = virheOf([&] { t.tee(p.kansio, scratch.path()); });
            EXPECT_EQ(v.numero, err::PathFileAccessError);
            EXPECT_EQ(v.teksti.toStdString(), foreignLinkMessage(p.linkki).toStdString());
            EXPECT_EQ(kuva(oma), omaEnnen);
            EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/kopio.oma"));
            Close();
        }
    }
}

// The same work through links that the user made (the company folder on another disk, a data
// root that is itself a link) and through one of the system's goes where the links lead.
TEST_F(DataRootLinks, TheUsersOwnLinksAndTheSystemsAreFollowed) {
    const QString levy = scratch.path() + "/levy";
    struct Paikka {
        const char* nimi;
        std::function<void()> istuta;
        QString kansio;  // where the program works
        QString perille; // where the work lands
    } const paikat[] = {
        {"the company folder on another disk", [&] { linkki(levy, juuri + "/Yritys", ::geteuid()); },
         juuri + "/Yritys", levy},
        {"a folder below it, the system's",
         [&] {
             QDir().mkpath(juuri + "/Yritys");
             linkki(levy, juuri + "/Yritys/lomakkeet", 0);
         },
         juuri + "/Yritys/lomakkeet", levy},
        {"the data root a link",
         [&] {
             QDir().mkpath(levy + "/Yritys");
             QDir(juuri).removeRecursively();
             linkki(levy, juuri, ::geteuid());
             setSharedRoot(juuri);
         },
         juuri + "/Yritys", levy + "/Yritys"},
    };
    for (const Paikka& p : paikat) {
        if (::geteuid() != 0 && QByteArray(p.nimi).contains("system")) continue;
        for (const Toimi& t : kToimet) {
            SCOPED_TRACE(std::string(p.nimi) + ": " + t.nimi);
            QFile::remove(juuri);
            QDir(juuri).removeRecursively();
            QDir(levy).removeRecursively();
            QDir().mkpath(juuri);
            QDir().mkpath(levy + "/tyhja");
            QDir().mkpath(levy + "/Yritys/tyhja");
            for (const QString& k : {levy, levy + "/Yritys"}) {
                tallenna(k + "/perus.oma", "YRITYS\r\n");
                tallenna(k + "/virhelog.txt", "LOKI\r\n");
            }
            QFile::remove(scratch.path() + "/kopio.oma");
            p.istuta();
            const Virhe v = virheOf([&] { t.tee(p.kansio, scratch.path()); });
            EXPECT_EQ(v.numero, 0) << v.teksti.toStdString();
            // Each change is there at the link's end.
            const QString n = t.nimi;
            if (n.startsWith("writeLines over")) EXPECT_EQ(tavut(p.perille + "/perus.oma"), "UUSI\r\n");
            if (n == "writeLines" || n == "Open Output")
                EXPECT_EQ(tavut(p.perille + "/mymdikk.oma"), "UUSI\r\n");
            if (n == "FileCopy into it") EXPECT_EQ(tavut(p.perille + "/mymdikk.oma"), "LAHDE\r\n");
            if (n == "FileCopy from it") EXPECT_EQ(tavut(scratch.path() + "/kopio.oma"), "YRITYS\r\n");
            if (n == "appendLines") EXPECT_EQ(tavut(p.perille + "/virhelog.txt"), "LOKI\r\nUUSI\r\n");
            if (n == "Kill") EXPECT_FALSE(QFileInfo::exists(p.perille + "/perus.oma"));
            if (n == "Name") EXPECT_EQ(tavut(p.perille + "/vanha.oma"), "YRITYS\r\n");
            if (n == "MkDir") EXPECT_TRUE(QFileInfo(p.perille + "/uusi").isDir());
            if (n == "RmDir") EXPECT_FALSE(QFileInfo::exists(p.perille + "/tyhja"));
            Close();
        }
        setSharedRoot(juuri);
    }
    QFile::remove(juuri);
}

// Outside the data root (a folder the user picked, the temporary folder) every link is taken as
// it is: there the rule does not hold.
TEST_F(DataRootLinks, OutsideTheDataRootLinksAreTakenAsTheyAre) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by the superuser";
    const QString muualla = scratch.path() + "/muualla";
    QDir().mkpath(muualla);
    linkki(oma, muualla + "/Yritys", kToinenTili);
    EXPECT_EQ(readLines(muualla + "/Yritys/perus.oma"), QStringList{"SALAINEN"});
}

// A pipe, or a link to a device, at a settings name: every reader refuses it at once with the
// message that names it, instead of waiting for a writer that never comes or reading without
// end; the program goes on and reads the file once it is a plain one again. Each reader runs in
// a child of the test with a limit on its time and memory, so that a reader that would wait or
// fill the memory fails the test instead of stopping it.
TEST_F(DataRootLinks, APipeOrADeviceAtASettingsNameIsRefusedAtOnce) {
    const QString nimi = juuri + "/Yritys/perus.oma";
    const struct {
        const char* nimi;
        std::function<void()> istuta;
    } tapaukset[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(nimi).constData(), 0666), 0); }},
        {"a link to /dev/zero", [&] { linkki("/dev/zero", nimi, ::geteuid()); }},
    };
    const struct {
        const char* nimi;
        std::function<void()> lue;
    } lukijat[] = {
        {"readLines", [&] { readLines(nimi); }},
        {"readText", [&] { readText(nimi); }},
        {"readFileBytes", [&] { readFileBytes(nimi); }},
        {"Open Input", [&] { Open(nimi, OpenMode::Input, 1); }},
        {"Open BinaryRead", [&] { Open(nimi, OpenMode::BinaryRead, 1); }},
        {"FileCopy", [&] { FileCopy(nimi, juuri + "/kopio.oma"); }},
    };
    for (const auto& t : tapaukset) {
        for (const auto& l : lukijat) {
            SCOPED_TRACE(std::string(t.nimi) + ", " + l.nimi);
            QFile::remove(nimi);
            t.istuta();
            // 0: refused with the message within a second; 1: another error; 2: none; 3: slow.
            const int tulos = testsupport::rajatullaMuistilla(qint64(256) << 20, [&] {
                ::alarm(5);
                QElapsedTimer kello;
                kello.start();
                const Virhe v = virheOf(l.lue);
                if (kello.elapsed() > 1000) return 3;
                if (v.numero == 0) return 2;
                if (v.numero != err::PathFileAccessError || v.teksti != notAFileMessage(nimi)) return 1;
                // The program goes on: the same name read once it holds a plain file.
                QFile::remove(nimi);
                writeLines(nimi, {"NIMI = Oy"});
                return readLines(nimi) == QStringList{"NIMI = Oy"} ? 0 : 4;
            });
            EXPECT_EQ(tulos, 0);
            EXPECT_FALSE(QFileInfo::exists(juuri + "/kopio.oma"));
        }
        // A reader that tells failure by its answer says at once that it cannot read the file.
        QFile::remove(nimi);
        t.istuta();
        const int tulos = testsupport::rajatullaMuistilla(qint64(256) << 20, [&] {
            ::alarm(5);
            QElapsedTimer kello;
            kello.start();
            QStringList rivit;
            const bool luettu = tryReadLines(nimi, rivit);
            return kello.elapsed() > 1000 ? 3 : luettu ? 2 : 0;
        });
        EXPECT_EQ(tulos, 0) << "tryReadLines";
    }
}

} // namespace datarootlinks
