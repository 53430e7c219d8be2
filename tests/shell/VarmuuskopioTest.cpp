// Folder backups: the tree copy of an open company gives an identical database, the
// filter and the walk's exclusions, the list of uncopied files, the automatic backup's
// target folders and the exit offer.
#include "shell/Varmuuskopio.h"
#include "tests/shell/VarmuusTestApu.h"

#include "foundation/EuroBasYht2.h"
#include "platform/runtime/TextFile.h"

#include <QDate>
#include <gmock/gmock.h>
#include <iostream>
#include <unistd.h>

using namespace varmuustest;
using ::testing::HasSubstr;

namespace {

// Not a test of its own: the second process of ToinenProsessi runs this case, opens the
// file through the database layer and keeps it open until its input closes.
TEST(VarmuusApu, PidaTiedostoAuki)
{
    const QString file = qEnvironmentVariable("KORVIO_PIDA_AUKI");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the helper process of the backup tests";
    db::Database d = db::OpenDatabase(file);
    std::cout << "AUKI" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    d.Close();
}

class Varmuuskopio : public VarmuusTest {
  protected:
    void SetUp() override
    {
        VarmuusTest::SetUp();
        varmuus = scratch.path() + QStringLiteral("/varmuus");
    }
    void TearDown() override
    {
        Aloitus::varmuusIkkunat() = {};
        VarmuusTest::TearDown();
    }
    static void kirjoita(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray lue(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
    }
    QString varmuus;
};

TEST_F(Varmuuskopio, OpenCompanyCopiesToAnIdenticalDatabase)
{
    luoYritys(kanta(), {{1, "10", 3}, {2, "11", 2}}, 300);
    kirjoita(company + "perus.oma", "NIMI = Yritys Oy\r\n");
    QDir(company).mkpath("lomakkeet");
    kirjoita(company + "lomakkeet/lasku.lom", "@otsikko\r\n");

    // The company is open and being written in this process, and another process
    // holds a write transaction that it never commits.
    db::Database auki = db::OpenDatabase(kanta());
    lisaaTilaus(auki, 3, "12", 2);
    QProcess kirjoittaja;
    kirjoittaja.start("sqlite3", {kanta()});
    ASSERT_TRUE(kirjoittaja.waitForStarted());
    kirjoittaja.write("BEGIN IMMEDIATE; DELETE FROM Myyntitilausrivit; SELECT 'kesken';\n");
    ASSERT_TRUE(kirjoittaja.waitForReadyRead(10000));
    ASSERT_TRUE(QFile::exists(kanta() + "-journal"));

    EuroBasYht2::gKopioimattaLkm = 0;
    EuroBasYht2::se_LuoHaketKopTstot(company, varmuus);

    kirjoittaja.write("ROLLBACK;\n.quit\n");
    kirjoittaja.closeWriteChannel();
    ASSERT_TRUE(kirjoittaja.waitForFinished(10000));

    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(EuroBasYht2::gKopioimattaLkm, 0);
    // The journal of the unfinished transaction is not copied beside the database.
    EXPECT_FALSE(QFile::exists(varmuus + "/Yritys.kvx-journal"));
    EXPECT_EQ(lue(varmuus + "/perus.oma"), lue(company + "perus.oma"));
    EXPECT_EQ(lue(varmuus + "/lomakkeet/lasku.lom"), QByteArray("@otsikko\r\n"));

    // Restored by copying the folder back, the database is the same as the original.
    const QString palautettu = scratch.path() + "/palautus";
    EuroBasYht2::se_LuoHaketKopTstot(varmuus, palautettu);
    const QString alkuperainen = sqlite(kanta());
    auki.Close();
    EXPECT_THAT(alkuperainen.toStdString(), HasSubstr("'12'"));
    EXPECT_EQ(sqlite(varmuus + "/Yritys.kvx"), alkuperainen);
    EXPECT_EQ(sqlite(palautettu + "/Yritys.kvx"), alkuperainen);
    EXPECT_EQ(sqlite(palautettu + "/Yritys.kvx", "PRAGMA integrity_check").trimmed(), "ok");
}

TEST_F(Varmuuskopio, WalkLeavesOutHiddenFilesItsOwnTargetAndFilteredDatabases)
{
    luoYritys(kanta(), {{1, "10", 1}});
    kirjoita(company + "Vanha.kvx", "ei tietokanta");
    kirjoita(company + ".piilo", "x");
    kirjoita(company + "tuotteet.KVX.oma", "jää");
    QDir(company).mkpath("ali");
    kirjoita(company + "ali/Muu.kvx", "alikansiossa");

    // The "this database only" filter, and a target inside the copied folder.
    const QString kohde = company + "varmuus";
    EuroBasYht2::se_LuoHaketKopTstot(company, kohde, company, "Yritys.kvx", "kvx");

    EXPECT_TRUE(QFile::exists(kohde + "/Yritys.kvx"));
    EXPECT_FALSE(QFile::exists(kohde + "/Vanha.kvx"));
    EXPECT_TRUE(QFile::exists(kohde + "/tuotteet.KVX.oma"));
    EXPECT_TRUE(QFile::exists(kohde + "/ali/Muu.kvx"));  // the filter is for the folder itself
    EXPECT_FALSE(QFile::exists(kohde + "/.piilo"));
    EXPECT_FALSE(QDir(kohde + "/varmuus").exists());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Varmuuskopio, UnreadableFileIsListedInAPlainTextFile)
{
    kirjoita(company + "salainen.oma", "x");
    kirjoita(company + "lukko.ldb", "x");
    QFile::setPermissions(company + "salainen.oma", QFileDevice::WriteOwner);
    QFile::setPermissions(company + "lukko.ldb", QFileDevice::WriteOwner);
    kirjoita(company + "perus.oma", "NIMI = A\r\n");
    // Someone who can write the shared data root has put a link where the list goes.
    const QString ulkona = scratch.path() + "/ulkona.txt";
    kirjoita(ulkona, "toisen tiedosto");
    ASSERT_TRUE(QFile::link(ulkona, EuroBasYht2::fe_KopioimattomatLista()));

    // The copy runs where the file's mode holds (not as the superuser, who reads it all).
    const int kopioimatta = ilmanYlikayttajanOikeuksia([&] {
        if (QFile f(company + "salainen.oma"); f.open(QIODevice::ReadOnly))
            return 100;
        EuroBasYht2::gKopioimattaLkm = 0;
        EuroBasYht2::se_LuoHaketKopTstot(company, varmuus);
        return EuroBasYht2::gKopioimattaLkm;
    });
    ASSERT_NE(kopioimatta, 100) << "the file was readable in the child";
    EXPECT_EQ(kopioimatta, 1);
    EXPECT_EQ(rt::readLines(ulkona), QStringList{"toisen tiedosto"});
    EXPECT_FALSE(QFileInfo(EuroBasYht2::fe_KopioimattomatLista()).isSymLink());
    const QStringList lines = rt::readLines(EuroBasYht2::fe_KopioimattomatLista());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "Varmuuskopiointi ei voinut kopioida seuraavia tiedostoja, koska");
    EXPECT_EQ(lines.last(), company + "salainen.oma -> " + varmuus + "/salainen.oma");
    // A backup without a file of the company is not put in place: no folder half made.
    EXPECT_FALSE(QFileInfo::exists(varmuus));
}

TEST_F(Varmuuskopio, AutomaticTargetIsTheMonthFolderThenTheDayFolder)
{
    const QDate paiva(2026, 3, 7);
    const QString yritys = dataRoot + "/Yritys";
    EXPECT_EQ(EuroBasYht2::fe_AutoVarmuusKohde(varmuus + "/", dataRoot, yritys + "/", paiva),
              varmuus + "/202603/data/Yritys");
    QDir().mkpath(varmuus + "/202603/data/Yritys");
    EXPECT_EQ(EuroBasYht2::fe_AutoVarmuusKohde(varmuus, dataRoot, yritys, paiva), varmuus + "/07/data/Yritys");
    // A data root at the top of the file system: the product code stands for its name.
    EXPECT_EQ(EuroBasYht2::fe_AutoVarmuusKohde(varmuus, "/", "/Firma", paiva), varmuus + "/202603/XA/Firma");
}

TEST_F(Varmuuskopio, ExitOfferRunsTheAutomaticBackupAndAsksByTheSettings)
{
    luoYritys(kanta(), {{1, "10", 1}});
    rt::writeLines(dataRoot + "/varmauto.oma",
                   {"chkTeeAutomaattinenVarmuuskopio = 1", "txtHakemistoon = " + varmuus});
    QStringList odotus;
    QString ikkunalle;
    Aloitus::varmuusIkkunat().odotus = [&](bool show) { odotus << (show ? "näytä" : "sulje"); };
    Aloitus::varmuusIkkunat().varmuusikkuna = [&](const QString& db) { ikkunalle = db; };

    ui->expectMsgBox("Tallennetaanko lisäksi toinen varmuuskopio ?", forms::vbNo);
    Aloitus::TarjoaVarmuus();
    const QString kuukausi = varmuus + "/" + QDate::currentDate().toString("yyyyMM") + "/data/Yritys";
    EXPECT_EQ(sqlite(kuukausi + "/Yritys.kvx"), sqlite(kanta()));
    EXPECT_EQ(odotus, (QStringList{"näytä", "sulje"}));
    EXPECT_TRUE(ikkunalle.isEmpty());

    // The second backup of the month goes to the day folder.
    rt::writeLines(dataRoot + "/varmuus.oma", {"ei"});
    Aloitus::TarjoaVarmuus();
    EXPECT_TRUE(QFile::exists(varmuus + "/" + QDate::currentDate().toString("dd") + "/data/Yritys/Yritys.kvx"));

    // Automatic backup off: the question without "lisäksi", Yes opens the window.
    rt::writeLines(dataRoot + "/varmauto.oma", {"chkTeeAutomaattinenVarmuuskopio = 0"});
    rt::writeLines(dataRoot + "/varmuus.oma", {"kyllä"});
    ui->expectMsgBox("Tallennetaanko varmuuskopio ?", forms::vbYes);
    Aloitus::TarjoaVarmuus();
    EXPECT_EQ(ikkunalle, kanta());
    EXPECT_EQ(ui->shownBoxes().size(), 2);
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
