// The small databases of a company folder made whole: several workstations making one at once
// each end in the same file, a full disk leaves nothing at the name, and one that a failure left
// empty gets its table.
#include "tests/foundation/FoundationFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/FileRefusals.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDirIterator>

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

} // namespace
