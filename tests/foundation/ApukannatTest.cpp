// The small databases of a company folder made whole: several workstations making one at once
// each end in the same file, a full disk leaves nothing at the name, and one that a failure left
// empty gets its table.
#include "tests/foundation/FoundationFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/WorkFolder.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDirIterator>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Apukannat : public FoundationTest {
  protected:
    static void luo(db::Database& kanta) { kanta.Execute("CREATE TABLE [Leimat] (Kuka LONG)"); }

    // The workstation `kuka` opens the log (made whole when missing) and adds its row to it.
    static void kirjaa(const QString& polku, int kuka) {
        db::Database kanta = EuroBasYht2::fe_AvaaTaiLuoKokonaisena(polku, "Leimat", luo);
        kanta.Execute(QString("INSERT INTO Leimat (Kuka) VALUES (%1)").arg(kuka));
        kanta.Close();
    }

    static QList<int> rivit(const QString& polku) {
        db::Database kanta = db::OpenDatabase(polku);
        db::Recordset rs = kanta.OpenRecordset("SELECT Kuka FROM Leimat ORDER BY Kuka");
        QList<int> l;
        for (; !rs.Eof(); rs.MoveNext())
            l << rs.Fields(0).Value().toInt();
        rs.Close();
        kanta.Close();
        return l;
    }

    // What a run left in the folder besides the file: empty files and work folders.
    static QStringList jaanteet(const QString& kansio) {
        QStringList l;
        QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if (fi.fileName().startsWith(".~") || (fi.isFile() && fi.size() == 0)) l << fi.fileName();
        }
        return l;
    }
};

// Four workstations open a fresh company at the same moment, again and again: each time one
// file is made, and every workstation's row is in it; nothing is left beside it.
TEST_F(Apukannat, WorkstationsMakingOneFileAtOnceEachWriteIntoTheSameFile) {
    for (int kierros = 0; kierros < 15; ++kierros) {
        SCOPED_TRACE(kierros);
        const QString polku = company + QString("leima%1.oma").arg(kierros);
        QList<pid_t> lapset;
        std::fflush(nullptr);
        for (int kuka = 1; kuka <= 4; ++kuka) {
            const pid_t p = ::fork();
            if (p == 0) {
                int rc = 1;
                try {
                    kirjaa(polku, kuka);
                    rc = 0;
                } catch (...) {
                }
                ::_exit(rc);
            }
            lapset << p;
        }
        for (const pid_t p : lapset) {
            int tila = 0;
            ::waitpid(p, &tila, 0);
            EXPECT_TRUE(WIFEXITED(tila) && WEXITSTATUS(tila) == 0);
        }
        EXPECT_EQ(rivit(polku), (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(jaanteet(company), QStringList{});
    }
}

// A full disk: 61 with the file asked for (never the work folder), and nothing at its name or
// beside it. A file that a failure left empty stays as it was found, and once there is room it
// gets its table and the row.
TEST_F(Apukannat, AFullDiskLeavesNothingAndAnEmptyFileIsMadeAnewOnceThereIsRoom) {
    testsupport::OwnFileSystem levy(company + "levy", 1 << 20);
    if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QString kansio = company + "levy/";
    const QString uusi = kansio + "vamuutos.log";
    const QString tyhja = kansio + "aikleima.oma";
    writeBytes(tyhja, {});
    levy.fill();
    for (const QString& polku : {uusi, tyhja}) {
        SCOPED_TRACE(polku.toStdString());
        try {
            kirjaa(polku, 1);
            ADD_FAILURE() << "no error on a full disk";
        } catch (const rt::FileError& e) {
            EXPECT_EQ(e.number, korvio::err::DiskFull);
            EXPECT_EQ(e.path, polku);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(uusi));
    EXPECT_EQ(QFileInfo(tyhja).size(), 0);
    EXPECT_EQ(jaanteet(kansio), QStringList{"aikleima.oma"});
    levy.unfill();
    kirjaa(uusi, 1);
    kirjaa(tyhja, 2);
    EXPECT_EQ(rivit(uusi), QList<int>{1});
    EXPECT_EQ(rivit(tyhja), QList<int>{2});
    EXPECT_EQ(jaanteet(kansio), QStringList{});
}

// The user's process stops where the work folder of the file to make has just been made and
// marked, tells it down `g_seis[1]` and goes on once a byte comes up `g_jatka[0]`.
int g_seis[2] = {-1, -1};
int g_jatka[2] = {-1, -1};
bool g_pysahtyi = false;

void pysahdyMerkittyyn(const char* askel) {
    if (g_pysahtyi || std::strcmp(askel, "work-marked") != 0) return;
    g_pysahtyi = true;
    char c = 'x';
    (void)!::write(g_seis[1], &c, 1);
    (void)!::read(g_jatka[0], &c, 1);
}

// Another account of the company folder's group renames the work folder in which the user's
// process is about to make the stock-change log, the moment it is there, and puts a folder of
// its own at that name: one that anyone may write, or one that only it may. The log ends whole
// in the user's company folder (or its opening is refused naming the log as the user knows it),
// and nothing is made in the other account's folder.
TEST_F(Apukannat, TheFileIsMadeInTheWorkFolderHeldWhateverAnotherAccountPutsAtItsName) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    constexpr uid_t kKayttaja = 61001, kToinen = 61002;
    constexpr gid_t kRyhma = 61000;
    // The company folder shared through the group, as a data root is.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dataRoot).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(company).constData(), 0, kRyhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(company).constData(), 02770), 0);
    const auto koti = [this](uid_t tili) {
        const QString k = scratch.path() + "/koti" + QString::number(tili);
        QDir().mkpath(k);
        (void)!::chown(QFile::encodeName(k).constData(), tili, tili);
        return k;
    };
    const struct {
        const char* mika;
        mode_t tila;
    } kansiot[] = {{"a folder anyone may write", 0777}, {"a folder only the other account may write", 0755}};
    for (const auto& k : kansiot) {
        SCOPED_TRACE(k.mika);
        const QString polku = company + "vamuutos.log";
        const QString toisen = company + "toisen";
        ASSERT_EQ(::pipe(g_seis), 0);
        ASSERT_EQ(::pipe(g_jatka), 0);
        std::fflush(nullptr);
        // The user opens the company: the log is made.
        const pid_t kayttaja = ::fork();
        if (kayttaja == 0) {
            ::close(g_seis[0]);
            ::close(g_jatka[1]);
            const QString tulos = testsupport::tililla(kKayttaja, kRyhma, koti(kKayttaja), [&] {
                rt::setWorkStepHook(pysahdyMerkittyyn);
                db::Database kanta = EuroBasYht2::fe_AvaaTaiLuoKokonaisena(polku, "Leimat", luo);
                kanta.Execute("INSERT INTO Leimat (Kuka) VALUES (1)");
                kanta.Close();
                return QString("ok");
            });
            const QByteArray b = tulos.toUtf8();
            (void)!::write(g_seis[1], b.constData(), size_t(b.size()));
            ::_exit(0);
        }
        ::close(g_seis[1]);
        ::close(g_jatka[0]);
        char c = 0;
        ASSERT_EQ(::read(g_seis[0], &c, 1), 1);
        // The work folder is there: the other account moves it away and puts its own in its place.
        const QStringList tyot = QDir(company).entryList({".~vamuutos.log.*"}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(tyot.size(), 1);
        const QString tyo = company + tyot.first();
        const QString teko = testsupport::tililla(kToinen, kRyhma, koti(kToinen), [&] {
            if (::rename(QFile::encodeName(tyo).constData(), QFile::encodeName(toisen).constData()) != 0)
                return QString("not moved: ") + std::strerror(errno);
            if (::mkdir(QFile::encodeName(tyo).constData(), k.tila) != 0 ||
                ::chmod(QFile::encodeName(tyo).constData(), k.tila) != 0)
                return QString("not made: ") + std::strerror(errno);
            return QString("ok");
        });
        ASSERT_EQ(teko, "ok");
        ASSERT_EQ(::write(g_jatka[1], "x", 1), 1);
        QByteArray luettu;
        char puskuri[4096];
        for (ssize_t n; (n = ::read(g_seis[0], puskuri, sizeof puskuri)) > 0;)
            luettu.append(puskuri, n);
        ::waitpid(kayttaja, nullptr, 0);
        ::close(g_seis[0]);
        ::close(g_jatka[1]);
        const QString tulos = QString::fromUtf8(luettu);

        // Nothing in the other account's folder.
        EXPECT_EQ(QDir(tyo).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                      .join(' ')
                      .toStdString(),
                  "");
        if (tulos == "ok") {
            EXPECT_EQ(rivit(polku), QList<int>{1});
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(polku).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kKayttaja);
        } else {
            // Refused, naming the log as the user knows it, never a work folder.
            EXPECT_TRUE(tulos.contains(polku)) << tulos.toStdString();
            EXPECT_FALSE(tulos.contains("/.~")) << tulos.toStdString();
            EXPECT_FALSE(QFileInfo::exists(polku));
        }
        EXPECT_EQ(tulos.toStdString(), "ok");
        QFile::remove(polku);
        QDir(tyo).removeRecursively();
        QDir(toisen).removeRecursively();
    }
}

} // namespace

