// The backup to a medium folder in compressed pieces and its restore: identical data
// after a split backup, only plain names from the medium, and no restore under another
// process that has the company open.
#include "shell/Levykevarmuus.h"
#include "tests/shell/VarmuusTestApu.h"

#include "platform/runtime/TextFile.h"

#include <gmock/gmock.h>

using namespace varmuustest;
using ::testing::HasSubstr;

namespace {

class Levykevarmuus : public VarmuusTest {
  protected:
    void SetUp() override
    {
        VarmuusTest::SetUp();
        media = scratch.path() + QStringLiteral("/tikku");
        // Rows of random text, so the compressed database still needs several pieces.
        luoYritys(kanta(), {{1, "10", 40}, {2, "11", 40}}, 200);
        rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"});
        rt::writeLines(company + "lasku.lom", {"@otsikko Lasku"});
        rt::writeLines(company + "~kesken.tmp", {"työtiedosto"});
        QDir(company).mkpath("ali");
    }

    // The backup with pieces of 4 KiB, replacing any old one.
    void teeVarmuus()
    {
        ui->expectMsgBox("Alikansioita ei varmuuskopioitu: ali");
        ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "ainapäälle"));
    }

    static void kirjoita(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QString sisalto(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<puuttuu>");
    }

    QString media;
};

TEST_F(Levykevarmuus, SplitBackupRestoresIdentically)
{
    const QString alkuperainen = sqlite(kanta());
    const QString perus = sisalto(company + "perus.oma");
    teeVarmuus();

    const QStringList palat = QDir(media).entryList({"Yritys.kvx.*"}, QDir::Files, QDir::Name);
    ASSERT_GT(palat.size(), 1) << "the database should need more than one piece";
    for (const QString& p : palat)
        EXPECT_LE(QFileInfo(media + "/" + p).size(), 4096) << p.toStdString();
    EXPECT_FALSE(QFile::exists(media + "/~kesken.tmp.001"));
    const QStringList tiedot = rt::readLines(media + "/tietoja.txt");
    EXPECT_EQ(tiedot.value(0), "HAKEMISTO = " + company);
    EXPECT_EQ(tiedot.value(4), "LEVYKE = 1");
    EXPECT_EQ(tiedot.value(5), "VIIMEINENLEVYKE = TRUE");

    // The company is damaged, then restored through the menu routine.
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit");
        k.Close();
    }
    rt::writeLines(company + "perus.oma", {"NIMI = Muuta"});
    QFile::remove(company + "lasku.lom");
    ui->expectMsgBox("Aloitetaanko varmuuskopion palauttaminen?", forms::vbYes);
    ui->expectFolderDialog(media);
    Aloitus::PalautaVarmuuskopio(company);

    EXPECT_EQ(sqlite(kanta()), alkuperainen);
    EXPECT_EQ(sisalto(company + "perus.oma"), perus);
    EXPECT_EQ(rt::readLines(company + "lasku.lom"), QStringList{"@otsikko Lasku"});
    EXPECT_TRUE(QDir(company).entryList({"*.~palautus"}).isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Levykevarmuus, OldBackupIsReplacedOnlyAfterTheQuestion)
{
    teeVarmuus();
    ui->expectMsgBox("Korvataanko vanha varmuuskopio?", forms::vbNo);
    ui->expectMsgBox("Vaihda asemaan uusi levyke", forms::vbCancel);
    ui->expectMsgBox("Varmuuskopiointi keskeytetty");
    EXPECT_FALSE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "varoitaVanhasta"));

    ui->expectMsgBox("Korvataanko vanha varmuuskopio?", forms::vbYes);
    ui->expectMsgBox("Varmuuskopiointi suoritettu.");
    EXPECT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "varoitaVanhasta"));
}

TEST_F(Levykevarmuus, FileThatCannotBeWrittenIsNamedAsLeftOut)
{
    // A folder where the first piece of perus.oma should go.
    QDir().mkpath(media + "/perus.oma.001");
    ui->expectMsgBox("Kokeillaanko uudestaan?", forms::vbNo);
    ui->expectMsgBox("Tiedostoa perus.oma ei varmuuskopioitu.");
    ui->expectMsgBox("Varmuuskopioimatta jäivät: perus.oma");
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "ainapäälle"));
    const QString luettelo = rt::readText(media + "/sisalto.txt", rt::CodePage::Utf8);
    EXPECT_THAT(luettelo.toStdString(), HasSubstr("TIEDOSTO = Yritys.kvx"));
    EXPECT_THAT(luettelo.toStdString(), ::testing::Not(HasSubstr("TIEDOSTO = perus.oma")));

    // Cancel stops the whole run.
    ui->expectMsgBox("Kokeillaanko uudestaan?", forms::vbCancel);
    ui->expectMsgBox("Kaikkia tiedostoja ei ole varmuuskopioitu.");
    EXPECT_FALSE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "ainapäälle"));
}

TEST_F(Levykevarmuus, OnlyPlainNamesAreTakenFromTheMedium)
{
    struct Case {
        const char* nimi;
        bool kelpaa;
    };
    const Case cases[] = {{"Yritys.kvx.001", true}, {"perus.oma", true}, {"../perus.oma", false},
                          {"..", false},           {".", false},         {"", false},
                          {"ali/perus.oma", false}, {"a\\b", false},     {"/etc/passwd", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Aloitus::fe_KelpaaTiedostonimeksi(c.nimi), c.kelpaa) << c.nimi;

    teeVarmuus();
    const QString ulkona = scratch.path() + "/data/perus.oma";
    const QString ennen = sqlite(kanta());
    // A piece name that climbs out of the medium, and a file name that climbs out of the
    // company folder.
    for (const QString& vaihto : {QString("PALA = ../perus.oma.001"), QString("TIEDOSTO = ../perus.oma")}) {
        QStringList lines = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
        const int i = lines.indexOf(vaihto.startsWith("PALA") ? "PALA = perus.oma.001" : "TIEDOSTO = perus.oma");
        ASSERT_GE(i, 0);
        const QStringList alkup = lines;
        lines[i] = vaihto;
        rt::writeLines(media + "/sisalto.txt", lines, rt::CodePage::Utf8);
        QFile::copy(media + "/perus.oma.001", scratch.path() + "/perus.oma.001");

        EXPECT_THAT(Aloitus::fe_PalautaKansiosta(media, company).toStdString(), HasSubstr("kelvoton tiedostonimi"));
        EXPECT_FALSE(QFile::exists(ulkona));
        EXPECT_EQ(sqlite(kanta()), ennen);
        rt::writeLines(media + "/sisalto.txt", alkup, rt::CodePage::Utf8);
    }

    // A missing piece refuses the whole restore.
    QFile::remove(media + "/Yritys.kvx.002");
    EXPECT_THAT(Aloitus::fe_PalautaKansiosta(media, company).toStdString(), HasSubstr("Yritys.kvx.002"));
    EXPECT_TRUE(QDir(company).entryList({"*.~palautus"}).isEmpty());
}

TEST_F(Levykevarmuus, FileNamedAsASubfolderRefusesTheWholeRestore)
{
    teeVarmuus();
    rt::writeLines(company + "lasku.lom", {"@otsikko Muutettu lasku"});
    const QString lasku = sisalto(company + "lasku.lom");
    const QString ennen = sqlite(kanta());
    // The last file of the table is named as the company's subfolder: the files before it
    // would already be in place when its rename fails.
    QStringList lines = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
    const int i = lines.indexOf("TIEDOSTO = perus.oma");
    ASSERT_GE(i, 0);
    lines[i] = "TIEDOSTO = ali";
    rt::writeLines(media + "/sisalto.txt", lines, rt::CodePage::Utf8);

    const QString syy = Aloitus::fe_PalautaKansiosta(media, company);
    EXPECT_THAT(syy.toStdString(), HasSubstr("ali"));
    EXPECT_THAT(syy.toStdString(), HasSubstr("Mitään ei palautettu."));
    EXPECT_EQ(sisalto(company + "lasku.lom"), lasku);
    EXPECT_EQ(sqlite(kanta()), ennen);
    EXPECT_TRUE(QFileInfo(company + "ali").isDir());
    EXPECT_TRUE(QDir(company).entryList({"*.~palautus"}).isEmpty());
}

TEST_F(Levykevarmuus, PlantedLinksInSharedFoldersAreNeverWrittenThrough)
{
    // Files of the user running the backup, and links to them that someone who can write
    // the shared medium and company folders has put under names the program writes.
    const QString ulkona = scratch.path() + "/ulkona";
    QDir().mkpath(ulkona);
    QDir().mkpath(media);
    QStringList kohteet;
    const auto istuta = [&](const QString& linkki) {
        const QString kohde = ulkona + "/" + QString::number(kohteet.size());
        kirjoita(kohde, "koskematon");
        ASSERT_TRUE(QFile::link(kohde, linkki)) << linkki.toStdString();
        kohteet << kohde;
    };
    for (const char* nimi : {"tietoja.txt", "sisalto.txt", "perus.oma.001", "Yritys.kvx.001"})
        istuta(media + "/" + nimi);
    teeVarmuus();
    for (const char* nimi : {"tietoja.txt", "sisalto.txt", "perus.oma.001", "Yritys.kvx.001"})
        EXPECT_FALSE(QFileInfo(media + "/" + nimi).isSymLink()) << nimi;

    // The old work name of a restore, and the restored file itself, as links.
    const QString perus = sisalto(company + "perus.oma");
    QFile::remove(company + "perus.oma");
    istuta(company + "perus.oma.~palautus");
    istuta(company + "perus.oma");
    EXPECT_EQ(Aloitus::fe_PalautaKansiosta(media, company), QString());
    EXPECT_FALSE(QFileInfo(company + "perus.oma").isSymLink());
    EXPECT_EQ(sisalto(company + "perus.oma"), perus);
    for (const QString& kohde : kohteet)
        EXPECT_EQ(sisalto(kohde), "koskematon") << kohde.toStdString();
    // Only the planted link is left of the work names.
    EXPECT_EQ(QDir(company).entryList({"*.~palautus"}, QDir::AllEntries | QDir::System),
              QStringList{"perus.oma.~palautus"});
}

TEST_F(Levykevarmuus, DamagedBlockLengthIsRefusedBeforeItsMemoryIsAskedFor)
{
    teeVarmuus();
    const QString perus = sisalto(company + "perus.oma");
    ASSERT_EQ(QDir(media).entryList({"perus.oma.*"}), QStringList{"perus.oma.001"});
    // The first block claims almost 4 GB in a piece of a few bytes.
    kirjoita(media + "/perus.oma.001", QByteArray("KVZ1\xFF\xFF\xFF\xF5", 8) + QByteArray(20, 'x'));

    // With an address space of 512 MB more than the test uses, as a user's limit may set.
    const int tulos = rajatullaMuistilla(qint64(512) << 20, [&] {
        try {
            Aloitus::fe_PalautaKansiosta(media, company);
            return 3;
        } catch (const korvio::RuntimeError& e) {
            return e.description == "Varmuuskopion tiedosto perus.oma.001 on vioittunut." ? 0 : 1;
        } catch (const std::bad_alloc&) {
            return 2;
        }
    });
    EXPECT_EQ(tulos, 0) << "1: another error, 2: out of memory, 3: no error";
    EXPECT_EQ(sisalto(company + "perus.oma"), perus);
    EXPECT_TRUE(QDir(company).entryList({"*.~palautus"}).isEmpty());
}

TEST_F(Levykevarmuus, RestoreIsRefusedWhileAnotherProcessHasTheCompanyOpen)
{
    teeVarmuus();
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausotsikot");
        k.Close();
    }
    const QString muutettu = sqlite(kanta());
    ToinenProsessi toinen(kanta());
    ASSERT_TRUE(toinen.isOpen());
    ASSERT_TRUE(db::isInUse(kanta()));

    ui->expectMsgBox("Aloitetaanko varmuuskopion palauttaminen?", forms::vbYes);
    ui->expectFolderDialog(media);
    ui->expectMsgBox("on käytössä toisessa ohjelmassa");
    Aloitus::PalautaVarmuuskopio(company);
    EXPECT_EQ(sqlite(kanta()), muutettu);

    toinen.stop();
    EXPECT_EQ(Aloitus::fe_PalautaKansiosta(media, company), QString());
    EXPECT_NE(sqlite(kanta()), muutettu);
}

} // namespace
