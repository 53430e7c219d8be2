// The backup to a medium folder in compressed pieces and its restore: identical data
// after a split backup, only plain names from the medium, damaged pieces that replace
// nothing, and no restore under another process that has the company open.
#include "shell/Levykevarmuus.h"
#include "tests/shell/VarmuusTestApu.h"

#include "platform/runtime/TextFile.h"
#include "shell/Salasanat.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtEndian>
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

    void TearDown() override
    {
        Aloitus::yritysluettelonIkkunat() = {};
        Aloitus::salasanaKysely() = {};
        Aloitus::varmuusIkkunat() = {};
        VarmuusTest::TearDown();
    }

    // The backup with pieces of 4 KiB (or the given size), replacing any old one.
    void teeVarmuus(qint64 palakoko = 4096)
    {
        ui->expectMsgBox("Alikansioita ei varmuuskopioitu: ali");
        ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, palakoko, "ainapäälle"));
    }

    // The restore as the user reaches it: the company list, its only company selected,
    // Tiedosto | "Palauta varmuuskopio USB-muistista tai kansiosta (vanhentunut tapa)...",
    // Yes to the question and the medium folder picked. `viesti`: what the closing box
    // must say ("" when the restore should go through without one).
    void palautaValikosta(const QString& viesti = {})
    {
        Aloitus::asennaYritysluettelonIkkunat();
        auto& lista = forms::instance<frmYritykset>();
        lista.Show();
        ASSERT_EQ(lista.yritykset().size(), 1);
        ASSERT_TRUE(lista.mnuTiedostoPalauta.Visible());
        ui->expectMsgBox("Aloitetaanko varmuuskopion palauttaminen?", forms::vbYes);
        ui->expectFolderDialog(media);
        if (!viesti.isEmpty())
            ui->expectMsgBox(viesti);
        ui->pick(lista.mnuTiedostoPalauta);
        lista.Unload();
    }

    // Every entry below the company folder, each as "name: SHA-1 of its bytes" ("name: <dir>"
    // for a folder), sorted.
    QStringList yrityksenTiedostot() const
    {
        QStringList t;
        QDirIterator it(company, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const QString tila = it.fileInfo().isDir()
                                     ? QStringLiteral("<dir>")
                                     : QString::fromLatin1(QCryptographicHash::hash(lue(p), QCryptographicHash::Sha1).toHex());
            t << p.mid(company.size()) + QStringLiteral(": ") + tila;
        }
        t.sort();
        return t;
    }

    // The pieces of a file of the backup, in order, and the stream they hold together.
    QStringList palat(const QString& nimi) const
    {
        return QDir(media).entryList({nimi + ".*"}, QDir::Files, QDir::Name);
    }
    QByteArray virta(const QString& nimi) const
    {
        QByteArray v;
        for (const QString& p : palat(nimi))
            v += lue(media + "/" + p);
        return v;
    }
    // Writes a stream back into the file's pieces: each keeps its size, the last takes the rest.
    void korvaaVirta(const QString& nimi, const QByteArray& uusi) const
    {
        const QStringList p = palat(nimi);
        qsizetype kohta = 0;
        for (int i = 0; i < p.size(); ++i) {
            const QString polku = media + "/" + p[i];
            const qsizetype n = i + 1 == p.size() ? uusi.size() : QFileInfo(polku).size();
            kirjoita(polku, uusi.mid(kohta, n));
            kohta = std::min(kohta + n, uusi.size());
        }
    }

    static QByteArray lue(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

TEST_F(Levykevarmuus, DamagedPiecesReplaceNothingAndTheUserIsToldWhichFile)
{
    // 3,000,000 bytes that do not compress: three blocks of the compressed stream.
    QByteArray kuvat(3000000, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(kuvat.data()), kuvat.size() / 4);
    kirjoita(company + "tuotekuvat.dat", kuvat);
    teeVarmuus(1000000);
    const QByteArray ehja = virta("tuotekuvat.dat");
    QList<qsizetype> pituudet; // where each block's length stands, the closing 0 last
    for (qsizetype at = 4; at + 4 <= ehja.size();) {
        pituudet << at;
        const quint32 n = qFromBigEndian<quint32>(ehja.constData() + at);
        if (n == 0)
            break;
        at += 4 + n;
    }
    ASSERT_EQ(pituudet.size(), 4);

    // The company works on after the backup: a file put back from it would show.
    rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = brutto"});
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit WHERE Tunniste = '2'");
        k.Close();
    }
    const QStringList ennen = yrityksenTiedostot();

    const struct {
        const char* vaurio;
        QByteArray virta;
        QString viesti;
    } vauriot[] = {
        // A bad sector of the stick: the second block's length, in the second piece, reads
        // back as zeros.
        {"second block length zeroed", QByteArray(ehja).replace(pituudet[1], 4, QByteArray(4, '\0')),
         "Varmuuskopion tiedosto tuotekuvat.dat on vioittunut (pala tuotekuvat.dat.002). Mitään ei palautettu."},
        // A stream that ends as the format says, one block short.
        {"last block lost", ehja.left(pituudet[2]) + QByteArray(4, '\0'),
         "Varmuuskopion tiedosto tuotekuvat.dat on vioittunut: siitä saadaan 2097152 tavua, varmuuskopioitaessa se "
         "oli 3000000 tavua. Mitään ei palautettu."},
    };
    for (const auto& v : vauriot) {
        SCOPED_TRACE(v.vaurio);
        korvaaVirta("tuotekuvat.dat", v.virta);
        palautaValikosta(v.viesti);
        EXPECT_EQ(yrityksenTiedostot(), ennen);
        EXPECT_TRUE(reports.isEmpty());
    }

    // The whole pieces put back: the backup restores.
    korvaaVirta("tuotekuvat.dat", ehja);
    palautaValikosta();
    EXPECT_EQ(lue(company + "tuotekuvat.dat"), kuvat);
    EXPECT_EQ(rt::readLines(company + "perus.oma"), (QStringList{"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Levykevarmuus, BackupOfADamagedDatabaseDoesNotReplaceTheGoodOne)
{
    const QByteArray hyva = lue(kanta());
    const int sivu = (uchar(hyva[16]) << 8) | uchar(hyva[17]);
    ASSERT_GT(hyva.size() / sivu, 4);
    // A page in the middle of the company's database reads as zeros when the backup is made.
    kirjoita(kanta(), QByteArray(hyva).replace(sivu * (hyva.size() / sivu / 2), sivu, QByteArray(sivu, '\0')));
    ASSERT_NE(sqlite(kanta(), "PRAGMA integrity_check").trimmed(), "ok");
    teeVarmuus();
    kirjoita(kanta(), hyva);
    rt::writeLines(company + "perus.oma", {"NIMI = Muuttunut Oy"});
    const QStringList ennen = yrityksenTiedostot();

    palautaValikosta("Varmuuskopion tiedosto Yritys.kvx on vioittunut: tietokannan eheystarkistus ei hyväksy sitä.");
    EXPECT_EQ(yrityksenTiedostot(), ennen);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Levykevarmuus, BackupWithoutSizesStillRestores)
{
    const QString alkuperainen = sqlite(kanta());
    const QString perus = sisalto(company + "perus.oma");
    teeVarmuus();
    // The backup records the size of each file it took ...
    QStringList rivit = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
    EXPECT_EQ(rivit.mid(rivit.indexOf("TIEDOSTO = perus.oma"), 3),
              (QStringList{"TIEDOSTO = perus.oma", "KOKO = " + QString::number(QFileInfo(company + "perus.oma").size()),
                           "PALA = perus.oma.001"}));
    // ... which a backup of an older program does not.
    rivit.removeIf([](const QString& r) { return r.startsWith("KOKO = "); });
    rt::writeLines(media + "/sisalto.txt", rivit, rt::CodePage::Utf8);

    rt::writeLines(company + "perus.oma", {"NIMI = Muuta"});
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit");
        k.Close();
    }
    palautaValikosta();
    EXPECT_EQ(sqlite(kanta()), alkuperainen);
    EXPECT_EQ(sisalto(company + "perus.oma"), perus);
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

// The medium may be a shared folder: a piece there that is another account's link (to a piece of
// a private backup of the user, say) is not read, the restore stops naming the link and the
// company stays as it was. A piece that is the user's own link is read where it leads.
TEST_F(Levykevarmuus, APieceThatIsAnotherAccountsLinkIsNotRead) {
    teeVarmuus();
    const QString perus = sisalto(company + "perus.oma");
    const QString oma = scratch.path() + "/oma";
    QDir().mkpath(oma);
    const QString pala = media + "/perus.oma.001";
    ASSERT_TRUE(QFile::rename(pala, oma + "/perus.oma.001"));
    rt::writeLines(company + "perus.oma", {"NIMI = Muutettu Oy"});
    const struct {
        const char* nimi;
        uid_t omistaja;
    } tapaukset[] = {{"another account's link", 65534}, {"the user's own link", ::geteuid()}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        if (t.omistaja != ::geteuid() && ::geteuid() != 0) continue;
        QFile::remove(pala);
        ASSERT_EQ(::symlink(QFile::encodeName(oma + "/perus.oma.001").constData(),
                            QFile::encodeName(pala).constData()),
                  0);
        ASSERT_EQ(::lchown(QFile::encodeName(pala).constData(), t.omistaja, t.omistaja), 0);
        reports.clear();
        reportTexts.clear();
        const QStringList ennen = yrityksenTiedostot();

        palautaValikosta();

        if (t.omistaja == ::geteuid()) {
            EXPECT_TRUE(reportTexts.isEmpty()) << reportTexts.join("\n").toStdString();
            EXPECT_EQ(sisalto(company + "perus.oma"), perus);
        } else {
            ASSERT_EQ(reportTexts.size(), 1);
            EXPECT_TRUE(reportTexts[0].startsWith(rt::foreignLinkMessage(pala) + "\r\n"))
                << reportTexts[0].toStdString();
            EXPECT_EQ(yrityksenTiedostot(), ennen);
        }
    }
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
            const QString syy = Aloitus::fe_PalautaKansiosta(media, company);
            return syy == "Varmuuskopion tiedosto perus.oma on vioittunut (pala perus.oma.001). Mitään ei palautettu." ? 0 : 3;
        } catch (const korvio::RuntimeError&) {
            return 1;
        } catch (const std::bad_alloc&) {
            return 2;
        }
    });
    EXPECT_EQ(tulos, 0) << "1: an error raised, 2: out of memory, 3: another answer";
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
