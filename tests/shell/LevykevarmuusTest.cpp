// The backup to a medium folder in compressed pieces and its restore: identical data
// after a split backup, only plain names from the medium, damaged pieces that replace
// nothing, no restore under another process that has the company open, and runs that
// cannot finish (a full or read-only disk, Cancel, a killed program) that leave the older
// backup, or the company, as it was.
#include "tests/shell/LevykevarmuusFixture.h"

#include "platform/runtime/TextFile.h"
#include "platform/db/Recordset.h"
#include "shell/Kaynnistys.h"
#include "shell/Salasanat.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtEndian>
#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <zlib.h>

using namespace varmuustest;
using ::testing::HasSubstr;

namespace {

// Whether the system call (at its entry) changes a folder: makes, renames or removes a name,
// creates a file, or cuts one.
bool muuttaaKansiota(const __ptrace_syscall_info& k)
{
    const auto nr = long(k.entry.nr);
    const auto* a = k.entry.args;
    if (nr == SYS_openat) return (a[2] & O_CREAT) != 0;
    for (const long n : {long(SYS_mkdirat), long(SYS_renameat), long(SYS_renameat2), long(SYS_unlinkat), long(SYS_linkat),
                         long(SYS_symlinkat), long(SYS_ftruncate), long(SYS_truncate)}) {
        if (nr == n) return true;
    }
#if defined(SYS_open)
    if (nr == SYS_open) return (a[1] & O_CREAT) != 0;
    for (const long n : {long(SYS_creat), long(SYS_mkdir), long(SYS_rename), long(SYS_unlink), long(SYS_rmdir),
                         long(SYS_link), long(SYS_symlink)}) {
        if (nr == n) return true;
    }
#endif
    return false;
}

// Runs `tyo` in a forked child that this process traces, and kills the child (SIGKILL) as it
// enters its `n`th system call that changes a folder: the program killed at that step.
enum class Kesken { Tapettiin, Valmistui, EiSeurattavissa };
Kesken tapetaanKesken(int n, const std::function<void()>& tyo)
{
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        // Where tracing is not allowed (a sandbox), the child says so and ends.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(121);
        ::raise(SIGSTOP);
        try {
            tyo();
        } catch (...) {
        }
        ::_exit(0);
    }
    int tila = 0;
    if (lapsi < 0 || ::waitpid(lapsi, &tila, 0) != lapsi || !WIFSTOPPED(tila)) return Kesken::EiSeurattavissa;
    if (::ptrace(PTRACE_SETOPTIONS, lapsi, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, &tila, 0);
        return Kesken::EiSeurattavissa;
    }
    int laskettu = 0;
    int signaali = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, lapsi, nullptr, reinterpret_cast<void*>(long(signaali)));
        signaali = 0;
        if (::waitpid(lapsi, &tila, 0) != lapsi || !WIFSTOPPED(tila)) return Kesken::Valmistui;
        if (WSTOPSIG(tila) != (SIGTRAP | 0x80)) {
            signaali = WSTOPSIG(tila);
            continue;
        }
        __ptrace_syscall_info k{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, lapsi, reinterpret_cast<void*>(sizeof k), &k) <= 0) continue;
        if (k.op == PTRACE_SYSCALL_INFO_ENTRY && muuttaaKansiota(k) && ++laskettu == n) {
            ::kill(lapsi, SIGKILL);
            ::waitpid(lapsi, &tila, 0);
            return Kesken::Tapettiin;
        }
    }
}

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
    const QByteArray luettelo = lue(media + "/sisalto.txt");
    QMap<QString, QByteArray> ehjatPalat;
    for (const QString& p : palat("tuotekuvat.dat"))
        ehjatPalat[p] = lue(media + "/" + p);
    ASSERT_EQ(ehjatPalat.size(), 4);
    const qsizetype viimeinen = QFileInfo(media + "/tuotekuvat.dat.004").size();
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

    // Each damage twice: in this program's backup, whose list has each piece's checksum, and
    // in one of an older program, where the damaged piece is found by where the stream breaks.
    const QString vieras = "Varmuuskopion tiedoston tuotekuvat.dat pala %1 ei kuulu tähän varmuuskopioon (";
    const struct {
        const char* vaurio;
        QByteArray virta;
        QString viesti;       // this program's backup
        QString vanhanViesti; // an older program's
    } vauriot[] = {
        // A bad sector of the stick: the second block's length, in the second piece, reads
        // back as zeros.
        {"second block length zeroed", QByteArray(ehja).replace(pituudet[1], 4, QByteArray(4, '\0')),
         vieras.arg("tuotekuvat.dat.002"),
         "Varmuuskopion tiedosto tuotekuvat.dat on vioittunut (pala tuotekuvat.dat.002). Mitään ei "
         "palautettu."},
        // A stream that ends as the format says, one block short.
        {"last block lost", ehja.left(pituudet[2]) + QByteArray(4, '\0'), vieras.arg("tuotekuvat.dat.003"),
         "Varmuuskopion tiedosto tuotekuvat.dat on vioittunut: siitä saadaan 2097152 tavua, "
         "varmuuskopioitaessa se "
         "oli 3000000 tavua. Mitään ei palautettu."},
        // The last piece cut in half: the block that began in the piece before it lacks its end.
        {"last piece cut in half", ehja.left(ehja.size() - viimeinen / 2), vieras.arg("tuotekuvat.dat.004"),
         "Varmuuskopion tiedosto tuotekuvat.dat on vioittunut (pala tuotekuvat.dat.004). Mitään ei "
         "palautettu."},
    };
    for (const auto& v : vauriot) {
        for (const bool vanha : {false, true}) {
            SCOPED_TRACE(std::string(v.vaurio) + (vanha ? ", older program's backup" : ""));
            kirjoita(media + "/sisalto.txt", luettelo);
            if (vanha) vanhaksi();
            for (auto p = ehjatPalat.begin(); p != ehjatPalat.end(); ++p)
                kirjoita(media + "/" + p.key(), p.value());
            korvaaVirta("tuotekuvat.dat", v.virta);
            palautaValikosta(vanha ? v.vanhanViesti : v.viesti);
            EXPECT_EQ(yrityksenTiedostot(), ennen);
            EXPECT_TRUE(reports.isEmpty());
        }
    }

    // The whole pieces put back: the backup restores.
    kirjoita(media + "/sisalto.txt", luettelo);
    for (auto p = ehjatPalat.begin(); p != ehjatPalat.end(); ++p)
        kirjoita(media + "/" + p.key(), p.value());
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
    // The backup names its run as tietoja.txt does, and records the size and checksum of each
    // file it took and the checksum of each piece ...
    QStringList rivit = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
    const QStringList tiedot = rt::readLines(media + "/tietoja.txt");
    ASSERT_TRUE(tiedot.value(1).startsWith("TUNNISTE = "));
    EXPECT_EQ(rivit.value(0), tiedot.value(1));
    const auto b2 = [](const QByteArray& tavut) {
        return QString::fromLatin1(QCryptographicHash::hash(tavut, QCryptographicHash::Blake2b_256).toHex());
    };
    EXPECT_EQ(rivit.mid(rivit.indexOf("TIEDOSTO = perus.oma"), 5),
              (QStringList{"TIEDOSTO = perus.oma",
                           "KOKO = " + QString::number(QFileInfo(company + "perus.oma").size()),
                           "TARKISTE = " + b2(lue(company + "perus.oma")), "PALA = perus.oma.001",
                           "PALATARKISTE = " + b2(lue(media + "/perus.oma.001"))}));
    const QByteArray luettelo = lue(media + "/sisalto.txt");

    // ... which backups of older programs do not: the last one recorded sizes only, those
    // before it neither.
    for (const bool ilmanKokoa : {false, true}) {
        SCOPED_TRACE(ilmanKokoa ? "without sizes" : "with sizes");
        kirjoita(media + "/sisalto.txt", luettelo);
        vanhaksi(ilmanKokoa);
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

// Enter at either overwrite question keeps the older backup in the folder: at "Korvataanko
// vanha varmuuskopio?" (the folder holds a backup), and at "Tiedosto ... on jo levyllä."
// asked of each file (the folder holds a backup's pieces and list but no information file).
// The older backup's files stay byte for byte, and what it holds still restores.
TEST_F(Levykevarmuus, EnterAtAnOverwriteQuestionKeepsTheOlderBackup) {
    const auto tiedostot = [&] {
        QMap<QString, QByteArray> t;
        for (const QString& nimi : QDir(media).entryList(QDir::Files, QDir::Name))
            t[nimi] = lue(media + "/" + nimi);
        return t;
    };
    for (const bool tiedostoittain : {false, true}) {
        SCOPED_TRACE(tiedostoittain ? "each file" : "the whole backup");
        QDir(media).removeRecursively();
        rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"});
        teeVarmuus();
        if (tiedostoittain) ASSERT_TRUE(QFile::remove(media + "/tietoja.txt"));
        const QMap<QString, QByteArray> vanha = tiedostot();
        rt::writeLines(company + "perus.oma", {"NIMI = Muuta"});
        if (tiedostoittain) {
            QStringList jaivat;
            for (const QString& nimi : Aloitus::fe_VarmuuskopioitavatTiedostot(company)) {
                ui->expectMsgBox("Tiedosto " + nimi + " on jo levyllä.", forms::HeadlessBackend::pressEnter);
                ui->expectMsgBox("Tiedostoa " + nimi + " ei varmuuskopioitu.");
                jaivat << nimi;
            }
            ui->expectMsgBox("Varmuuskopioimatta jäivät: " + jaivat.join(", "));
            EXPECT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "varoitaVanhasta"));
        } else {
            ui->expectMsgBox("Korvataanko vanha varmuuskopio?", forms::HeadlessBackend::pressEnter);
            ui->expectMsgBox("Vaihda asemaan uusi levyke", forms::vbCancel);
            ui->expectMsgBox("Varmuuskopiointi keskeytetty");
            EXPECT_FALSE(Aloitus::fe_TeeLevykevarmuus(media, 4096, "varoitaVanhasta"));
        }
        QMap<QString, QByteArray> nyt = tiedostot();
        // A run that goes on writes its own information file; nothing of the older backup.
        if (tiedostoittain) nyt.remove("tietoja.txt");
        EXPECT_EQ(nyt.keys(), vanha.keys());
        EXPECT_TRUE(nyt == vanha);
        palautaValikosta();
        EXPECT_EQ(sisalto(company + "perus.oma"), "NIMI = Yritys Oy\r\nHINNOITTELUTAPA = netto\r\n");
        EXPECT_TRUE(reports.isEmpty());
    }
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

// A medium folder that cannot be made is told in Finnish, naming the folder and what to do,
// whatever the system's reason.
TEST_F(Levykevarmuus, AMediumFolderThatCannotBeMadeIsNamedInFinnish) {
    kirjoita(scratch.path() + "/muistio.txt", "ei kansio");
    const struct {
        const char* nimi;
        QString kohde;
        QString kerrottu;
    } tapaukset[] = {
        {"a file on the way", scratch.path() + "/muistio.txt/levy",
         scratch.path() + "/muistio.txt ei voitu käyttää: polun osa ei ole kansio. Tarkista nimi"},
        {"a name too long", scratch.path() + "/" + QString(300, 'x'), ": nimi on liian pitkä."},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        ui->expectMsgBox(t.kerrottu, forms::vbCancel);
        ui->expectMsgBox("Varmuuskopiointi keskeytetty.");
        EXPECT_FALSE(Aloitus::fe_TeeLevykevarmuus(t.kohde, 4096, "ainapäälle"));
    }
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

TEST_F(Levykevarmuus, OnlyPlainNamesAreTakenFromTheMedium)
{
    struct Case {
        const char* nimi;
        bool kelpaa;
    };
    const Case cases[] = {{"Yritys.kvx.001", true}, {"perus.oma", true}, {"../perus.oma", false},
                          {"..", false},           {".", false},         {"", false},
                          {"ali/perus.oma", false}, {"a\\b", false},     {"/etc/passwd", false},
                          {"\x1b[31mperus.oma", false}, {"perus\r.oma", false}, {"perus.oma\x7f", false},
                          {"perus\u009b.oma", false}, {"pöytä.oma", true}};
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

// A name with a control character (an escape sequence that a terminal would run) is no file
// name of a backup: a file of the company so named is left out of the backup, which stays one
// that restores; a backup whose list names one is refused, the name shown harmlessly, and
// nothing is restored.
TEST_F(Levykevarmuus, ANameWithAnEscapeSequenceIsNeitherBackedUpNorRestored)
{
    kirjoita(company + "\x1b[2Jpois.oma", "kirjoitettu");
    teeVarmuus();
    EXPECT_FALSE(rt::readText(media + "/sisalto.txt", rt::CodePage::Utf8).contains("pois.oma"));
    palautaValikosta();

    QStringList lines = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
    const int i = lines.indexOf("TIEDOSTO = perus.oma");
    ASSERT_GE(i, 0);
    lines[i] = "TIEDOSTO = \x1b[31mperus.oma";
    rt::writeLines(media + "/sisalto.txt", lines, rt::CodePage::Utf8);
    rt::writeLines(company + "perus.oma", {"NIMI = Muutettu Oy"});
    const QStringList ennen = yrityksenTiedostot();
    palautaValikosta("Varmuuskopiossa on kelvoton tiedostonimi \"\\x1B[31mperus.oma\". Mitään ei palautettu.");
    EXPECT_EQ(yrityksenTiedostot(), ennen);
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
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

    // This program's backup names the piece by its checksum, an older program's by the length.
    for (const bool vanha : {false, true}) {
        SCOPED_TRACE(vanha ? "older program's backup" : "this program's backup");
        if (vanha) vanhaksi();
        const QString odotettu =
            vanha
                ? QString("Varmuuskopion tiedosto perus.oma on vioittunut (pala perus.oma.001). Mitään ei "
                          "palautettu.")
                : QString(
                      "Varmuuskopion tiedoston perus.oma pala perus.oma.001 ei kuulu tähän varmuuskopioon (");
        // With an address space of 512 MB more than the test uses, as a user's limit may set.
        const int tulos = rajatullaMuistilla(qint64(512) << 20, [&] {
            try {
                const QString syy = Aloitus::fe_PalautaKansiosta(media, company);
                return syy.startsWith(odotettu) ? 0 : 3;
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
}

// A piece of 102 KB whose one block declares 1 MiB and inflates to 100 MiB: refused naming the
// file and its piece, or its size, whether the list is this program's (claiming the 1 MiB the
// block declares, or the 100 MiB it would give, with checksums to match) or an older program's.
// The restore runs where memory and every file may grow only a few MiB, and the company is
// left as it was. A file that compresses as far as deflate goes still restores.
TEST_F(Levykevarmuus, ABlockNeverGivesMoreThanItDeclares) {
    const QByteArray nollat(3 << 20, '\0');
    kirjoita(company + "nollat.dat", nollat);
    teeVarmuus();
    const QByteArray luettelo = lue(media + "/sisalto.txt");
    const QByteArray pala = lue(media + "/perus.oma.001");
    rt::writeLines(company + "perus.oma", {"NIMI = Muutettu Oy"});
    QFile::remove(company + "nollat.dat");
    const QStringList ennen = yrityksenTiedostot();

    const QByteArray sata(100 << 20, '\0');
    uLongf pakattuKoko = compressBound(uLong(sata.size()));
    QByteArray pakattu(qsizetype(pakattuKoko), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(pakattu.data()), &pakattuKoko,
                        reinterpret_cast<const Bytef*>(sata.constData()), uLong(sata.size()), 9),
              Z_OK);
    pakattu.resize(qsizetype(pakattuKoko));
    const QByteArray lohko = pituus(1 << 20) + pakattu;
    const QByteArray virta = "KVZ1" + pituus(quint32(lohko.size())) + lohko + pituus(0);
    ASSERT_LT(virta.size(), 110 * 1000);
    kirjoita(media + "/perus.oma.001", virta);

    const QString vioittunut =
        "Varmuuskopion tiedosto perus.oma on vioittunut (pala perus.oma.001). Mitään ei palautettu.";
    const struct {
        const char* nimi;
        QStringList rivit;
        QString viesti;
    } tapaukset[] = {
        {"older program's list", luettelonRivit("perus.oma", {}, {{"perus.oma.001", virta}}, true),
         vioittunut},
        {"this program's list of what the block declares",
         luettelonRivit("perus.oma", sata.left(1 << 20), {{"perus.oma.001", virta}}, false), vioittunut},
        {"this program's list of what the block gives",
         luettelonRivit("perus.oma", sata, {{"perus.oma.001", virta}}, false),
         "Varmuuskopion tiedosto perus.oma on vioittunut: siitä saadaan 1048576 tavua, varmuuskopioitaessa "
         "se oli "
         "104857600 tavua. Mitään ei palautettu."},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        rt::writeLines(media + "/sisalto.txt", t.rivit, rt::CodePage::Utf8);
        EXPECT_EQ(palautaValikostaRajoin(t.viesti, qint64(24) << 20, qint64(4) << 20), 0)
            << "1: another answer, 122: an exception (out of memory), -1: the restore was killed";
        EXPECT_EQ(yrityksenTiedostot(), ennen);
    }

    kirjoita(media + "/perus.oma.001", pala);
    kirjoita(media + "/sisalto.txt", luettelo);
    palautaValikosta();
    EXPECT_EQ(lue(company + "nollat.dat"), nollat);
    EXPECT_EQ(rt::readLines(company + "perus.oma"),
              (QStringList{"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"}));
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

// A list that names one small piece five times over, between a piece that opens the stream and
// one that closes it, would restore the file at five times its size; a list that names a file
// twice would write it twice. Each is refused in Finnish before anything is written.
TEST_F(Levykevarmuus, APieceOrAFileNamedTwiceIsRefused) {
    teeVarmuus();
    const QByteArray perus = lue(company + "perus.oma");
    const QByteArray lohko = qCompress(perus, 6);
    const QList<std::pair<QString, QByteArray>> palat{
        {"perus.oma.001", "KVZ1"},
        {"perus.oma.002", pituus(quint32(lohko.size())) + lohko},
        {"perus.oma.003", pituus(0)},
    };
    for (const auto& [nimi, tavut] : palat)
        kirjoita(media + "/" + nimi, tavut);
    QList<std::pair<QString, QByteArray>> viidesti{palat[0]};
    for (int i = 0; i < 5; ++i)
        viidesti << palat[1];
    viidesti << palat[2];
    rt::writeLines(company + "perus.oma", {"NIMI = Muutettu Oy"});
    const QStringList ennen = yrityksenTiedostot();

    const QString pala = "Varmuuskopio on vioittunut: tiedosto sisalto.txt nimeää palan perus.oma.002 "
                         "useammin kuin kerran. Mitään "
                         "ei palautettu.";
    const struct {
        const char* nimi;
        QStringList rivit;
        QString viesti;
    } tapaukset[] = {
        {"a piece five times, this program's list",
         luettelonRivit("perus.oma", perus.repeated(5), viidesti, false), pala},
        {"a piece five times, an older program's list", luettelonRivit("perus.oma", {}, viidesti, true),
         pala},
        {"a file twice",
         luettelonRivit("perus.oma", perus, palat, false) +
             luettelonRivit("perus.oma", perus, palat, false).mid(1),
         "Varmuuskopio on vioittunut: tiedosto sisalto.txt nimeää tiedoston perus.oma kahdesti. Mitään ei "
         "palautettu."},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        rt::writeLines(media + "/sisalto.txt", t.rivit, rt::CodePage::Utf8);
        palautaValikosta(t.viesti);
        EXPECT_EQ(yrityksenTiedostot(), ennen);
        EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
    }

    // Each piece named once, the same pieces restore the file.
    rt::writeLines(media + "/sisalto.txt", luettelonRivit("perus.oma", perus, palat, false),
                   rt::CodePage::Utf8);
    palautaValikosta();
    EXPECT_EQ(lue(company + "perus.oma"), perus);
}

// A backup in pieces into a folder that a group shares (2770, of a group other than the user's
// own, the user a member): the folder the backup makes there, its pieces, list and information
// file take the group, group bit and rights that a folder or file made there takes (the rights
// as the program's mask gives them), and no work folder is left; so another account of the group
// restores the company from it.
TEST_F(Levykevarmuus, ABackupInAGroupFolderRestoresForAnotherAccountOfTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    const uid_t anna = 61011, bertta = 61012;
    const gid_t ryhma = 61010;
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0711), 0);
    const QString jaettu = scratch.path() + "/jaettu";
    QDir().mkpath(jaettu);
    ASSERT_EQ(::chown(QFile::encodeName(jaettu).constData(), 0, ryhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 02770), 0);
    // Each account's home with a company folder of its own (Anna's as the fixture made it).
    const auto koti = [&](uid_t uid) {
        const QString k = scratch.path() + "/koti" + QString::number(uid);
        QDir().mkpath(k + "/tmp");
        QDir().mkpath(k + "/Yritys");
        for (const QString& nimi : {"Yritys.kvx", "perus.oma", "lasku.lom"})
            if (uid == anna) QFile::copy(company + nimi, k + "/Yritys/" + nimi);
        if (uid == bertta) rt::writeLines(k + "/Yritys/perus.oma", {"NIMI = Vanha Oy"});
        for (QDirIterator it(k, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             it.hasNext();)
            EXPECT_EQ(::chown(QFile::encodeName(it.next()).constData(), uid, uid), 0);
        EXPECT_EQ(::chown(QFile::encodeName(k).constData(), uid, uid), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(k).constData(), 0700), 0);
        return k;
    };
    const QString kotiA = koti(anna), kotiB = koti(bertta);
    const QString kohde = jaettu + "/varmuus";

    // Anna's backup as the backup window starts it: the folder picked, the piece size typed. Then a
    // folder and a file made in the shared folder, for what they take there.
    ASSERT_EQ(testsupport::tililla(anna, ryhma, kotiA,
                                   [&] {
                                       Aloitus::se_AsetaLuontioikeudet();
                                       Globaalit::gFirmanPolku = kotiA + "/Yritys/";
                                       ui->expectFolderDialog(kohde);
                                       ui->expectInputBox("Palan enimmäiskoko", "0,004");
                                       ui->expectMsgBox("Varmuuskopiointi suoritettu.");
                                       const bool tehty = Aloitus::TeeVarmuuskopioUusi("ainapäälle");
                                       const QStringList viat =
                                           ui->failures() + ui->pendingExpectations() + reportTexts;
                                       QDir().mkdir(jaettu + "/koe");
                                       QFile f(jaettu + "/koe/tiedosto");
                                       f.open(QIODevice::WriteOnly);
                                       return tehty && viat.isEmpty() ? QString("ok") : viat.join('\n');
                                   }),
              "ok");

    const auto tila = [](const QString& polku) {
        struct stat st {};
        ::lstat(QFile::encodeName(polku).constData(), &st);
        return QStringLiteral("group %1, mode %2").arg(st.st_gid).arg(st.st_mode & 07777, 0, 8);
    };
    EXPECT_EQ(tila(kohde), tila(jaettu + "/koe"));
    EXPECT_EQ(tila(jaettu + "/koe"), QString("group %1, mode 2770").arg(ryhma));
    const QStringList tiedostot =
        QDir(kohde).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(tiedostot.contains("sisalto.txt") && tiedostot.contains("tietoja.txt") &&
                tiedostot.contains("Yritys.kvx.002"))
        << tiedostot.join(", ").toStdString();
    for (const QString& nimi : tiedostot)
        EXPECT_EQ(tila(kohde + "/" + nimi), tila(jaettu + "/koe/tiedosto")) << nimi.toStdString();

    // Bertta restores it into a company of hers.
    EXPECT_EQ(testsupport::tililla(bertta, ryhma, kotiB,
                                   [&] {
                                       Aloitus::se_AsetaLuontioikeudet();
                                       return Aloitus::fe_PalautaKansiosta(kohde, kotiB + "/Yritys");
                                   }),
              "");
    EXPECT_EQ(lue(kotiB + "/Yritys/perus.oma"), lue(company + "perus.oma"));
    EXPECT_EQ(sqlite(kotiB + "/Yritys/Yritys.kvx"), sqlite(kanta()));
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

// Monday's first piece of the company's database put into Tuesday's backup of the same
// company. The database holds pictures that do not compress, so changing a byte keeps each
// compressed block as long as it was: the pieces line up, and the stream alone cannot tell a
// piece of one run from one of the other.
TEST_F(Levykevarmuus, PieceOfAnotherRunIsRefusedAndTheCompanyStaysAsItWas) {
    QList<QByteArray> kuvat;
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("CREATE TABLE Kuvat (Nro LONG, Kuva LONGBINARY)");
        k.BeginTrans();
        for (int i = 0; i < 3; ++i) {
            QByteArray kuva(1000000, Qt::Uninitialized);
            QRandomGenerator(11 + i).fillRange(reinterpret_cast<quint32*>(kuva.data()), kuva.size() / 4);
            k.executeWith("INSERT INTO Kuvat (Nro, Kuva) VALUES (?, ?)", {i + 1, kuva});
            kuvat << kuva;
        }
        k.CommitTrans();
        k.Close();
    }
    // Tuesday's database differs from Monday's by one byte in the first picture, within the
    // first compressed block, and one in the last.
    const QByteArray maanantai = lue(kanta());
    QByteArray tiistai = maanantai;
    QList<qsizetype> muutokset;
    for (const int i : {0, 2}) {
        const qsizetype at = tiistai.indexOf(kuvat[i].mid(500000, 16));
        ASSERT_GE(at, 0);
        tiistai[at] = char(~tiistai[at]);
        muutokset << at;
    }
    ASSERT_LT(muutokset[0], 1 << 20);
    ASSERT_GE(muutokset[1], 1 << 20);

    // Pieces that end where the first block ends, as a piece size can make them.
    const QString koe = scratch.path() + "/koe";
    ui->expectMsgBox("Varmuuskopiointi suoritettu.");
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(koe, 1 << 30, "ainapäälle"));
    const QByteArray alku = lue(koe + "/Yritys.kvx.001");
    const qint64 palakoko = 8 + qFromBigEndian<quint32>(alku.constData() + 4);
    const QString maanantaina = scratch.path() + "/maanantai";
    kirjoita(kanta(), maanantai);
    ui->expectMsgBox("Varmuuskopiointi suoritettu.");
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(maanantaina, palakoko, "ainapäälle"));
    kirjoita(kanta(), tiistai);
    teeVarmuus(palakoko);
    const QString tiistainKuvat = sqlite(kanta(), "SELECT Nro, hex(substr(Kuva, 500001, 16)) FROM Kuvat");
    // The two runs' pieces line up; they differ in the first piece and in those that hold the
    // later change and its block's check value.
    const QStringList palatMa = QDir(maanantaina).entryList({"Yritys.kvx.*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(palatMa, palat("Yritys.kvx"));
    ASSERT_GE(palatMa.size(), 3);
    QStringList eroavat;
    for (const QString& p : palatMa) {
        ASSERT_EQ(QFileInfo(maanantaina + "/" + p).size(), QFileInfo(media + "/" + p).size())
            << p.toStdString();
        if (lue(maanantaina + "/" + p) != lue(media + "/" + p)) eroavat << p;
    }
    ASSERT_GE(eroavat.size(), 2);
    ASSERT_EQ(eroavat[0], "Yritys.kvx.001");
    ASSERT_EQ(QFileInfo(media + "/Yritys.kvx.001").size(), palakoko);
    const QByteArray tiistainPala = lue(media + "/Yritys.kvx.001");
    kirjoita(media + "/Yritys.kvx.001", lue(maanantaina + "/Yritys.kvx.001"));

    // Wednesday's work, then the restore.
    rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = brutto"});
    const QStringList ennen = yrityksenTiedostot();
    palautaValikosta(
        "Varmuuskopion tiedoston Yritys.kvx pala Yritys.kvx.001 ei kuulu tähän varmuuskopioon (" +
        rt::readLines(media + "/tietoja.txt").value(1).mid(11) +
        "): se on toisesta varmuuskopiosta tai "
        "vioittunut. Mitään ei palautettu.");
    EXPECT_EQ(yrityksenTiedostot(), ennen);
    EXPECT_TRUE(reports.isEmpty());

    // Tuesday's own piece put back: Tuesday's backup restores.
    kirjoita(media + "/Yritys.kvx.001", tiistainPala);
    palautaValikosta();
    EXPECT_EQ(sqlite(kanta(), "SELECT Nro, hex(substr(Kuva, 500001, 16)) FROM Kuvat"), tiistainKuvat);
    EXPECT_EQ(rt::readLines(company + "perus.oma"),
              (QStringList{"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"}));
    EXPECT_TRUE(reports.isEmpty());
}

// The list of this program's backup says what each file and piece must be: a file whose
// checksum differs, or a list that lost a checksum line, restores nothing.
TEST_F(Levykevarmuus, FileWhoseChecksumDiffersIsRefused) {
    teeVarmuus();
    const QByteArray luettelo = lue(media + "/sisalto.txt");
    rt::writeLines(company + "perus.oma", {"NIMI = Muuttunut Oy"});
    const QStringList ennen = yrityksenTiedostot();
    const QString toinen(64, QLatin1Char('0'));
    const struct {
        const char* nimi;
        std::function<void(QStringList&)> muuta;
        QString viesti;
    } tapaukset[] = {
        {"the file's checksum differs",
         [&](QStringList& r) { r[r.indexOf("TIEDOSTO = perus.oma") + 2] = "TARKISTE = " + toinen; },
         "Varmuuskopion tiedosto perus.oma ei ole se, joka varmuuskopioitiin: sen tarkiste ei täsmää (pala "
         "perus.oma.001). Mitään ei palautettu."},
        {"a piece's checksum lost",
         [&](QStringList& r) { r.removeAt(r.indexOf("PALA = perus.oma.001") + 1); },
         "Varmuuskopion tiedosto perus.oma on vioittunut: sen tarkisteita ei voi lukea tiedostosta "
         "sisalto.txt. "
         "Mitään ei palautettu."},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        kirjoita(media + "/sisalto.txt", luettelo);
        QStringList rivit = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
        ASSERT_TRUE(rivit.value(rivit.indexOf("TIEDOSTO = perus.oma") + 2).startsWith("TARKISTE = "));
        t.muuta(rivit);
        rt::writeLines(media + "/sisalto.txt", rivit, rt::CodePage::Utf8);
        palautaValikosta(t.viesti);
        EXPECT_EQ(yrityksenTiedostot(), ennen);
        EXPECT_TRUE(reports.isEmpty());
    }
}

// A backup that carries SQLite's side files of the database (as a copy of a folder taken
// while a change was under way would): a rollback journal that holds Monday's pages, and a
// write-ahead log. Restored beside the database, the journal would be rolled into it at its
// first opening, past the integrity check.
TEST_F(Levykevarmuus, SideFilesOfTheDatabaseAreNotRestored) {
    // A hot journal of Monday's database: a change cut off after some of its pages were
    // written.
    const QString kopio = scratch.path() + "/kopio.kvx";
    ASSERT_TRUE(QFile::copy(kanta(), kopio));
    QProcess p;
    p.start("sqlite3", {kopio, "PRAGMA cache_size=1", "BEGIN",
                        "UPDATE Myyntitilausrivit SET Nimike = 'keskeytetty'", ".system kill -9 $PPID"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_GT(QFileInfo(kopio + "-journal").size(), 512);
    const QString vanha = scratch.path() + "/vanha";
    QDir().mkpath(vanha);
    ASSERT_TRUE(QFile::copy(kopio + "-journal", vanha + "/Yritys.kvx-journal"));
    kirjoita(vanha + "/Yritys.kvx-wal", QByteArray(4096, 'w'));

    // Tuesday's company, backed up with the two side files in the backup.
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("UPDATE Myyntitilausrivit SET Nimike = 'tiistai'");
        k.Close();
    }
    const QString tiistai = sqlite(kanta());
    teeVarmuus();
    QString toinen = scratch.path() + "/sivut";
    ASSERT_EQ(Aloitus::fe_VarmuuskopioiTiedostot(toinen, vanha, {"Yritys.kvx-journal", "Yritys.kvx-wal"},
                                                 4096, "ainapäälle", false)
                  .tila,
              Aloitus::Varmuuskopiointi::Valmis);
    QStringList rivit = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
    rivit << rt::readLines(toinen + "/sisalto.txt", rt::CodePage::Utf8).mid(1);
    rt::writeLines(media + "/sisalto.txt", rivit, rt::CodePage::Utf8);
    for (const QString& pala : QDir(toinen).entryList({"Yritys.kvx-*"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(toinen + "/" + pala, media + "/" + pala));

    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit");
        k.Close();
    }
    palautaValikosta();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(QDir(company).entryList({"Yritys.kvx-*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{});
    // The company opened as the program opens it holds Tuesday's rows.
    {
        db::Database k = db::OpenDatabase(kanta());
        EXPECT_EQ(luku(k, "SELECT Count(*) FROM Myyntitilausrivit WHERE Nimike = 'tiistai'"), 80);
        k.Close();
    }
    EXPECT_EQ(sqlite(kanta()), tiistai);
}

} // namespace

namespace {

// A message box the user answers; with no text, the folder dialog for another stick.
struct Vastaus {
    QString teksti;
    int vastaus = forms::vbOK;
};

} // namespace

// The backup with "replace" onto a stick that holds an older backup, when the new one does
// not fit beside it or the stick cannot be written. Unless the user lets the older backup go,
// it stays byte for byte (and nothing of the run is left on the stick); the new one is whole
// where the run says it saved; a run that saved nothing never says it did.
TEST_F(Levykevarmuus, ARunThatCannotFinishKeepsTheOlderBackupByteForByte) {
    rt::writeLines(company + "perus.oma", {"NIMI = Uusi Oy"});
    const QByteArray uusiPerus = lue(company + "perus.oma");
    const QString toinen = scratch.path() + "/toinen";
    const QString eiMahdu = "ei mahdu uusi varmuuskopio vanhan varmuuskopion rinnalle";
    const QString taysi = "Levyke on täynnä. Vaihda levyke.";
    const QString ennallaan = "oleva aiempi varmuuskopio on ennallaan.";
    const struct {
        const char* nimi;
        qint64 vapaa;               // bytes left free on the stick; -1: read-only
        QList<Vastaus> vastaukset;  // in the order the boxes come
        QString kansio;             // the folder the user picks for another stick ("" none)
        bool tallentui;             // what the backup answers
        bool vanhaSailyy;           // the older backup byte for byte
        bool uusiLevylle;           // the new one whole on the stick
    } tapaukset[] = {
        {"full: the older backup kept, stopped", 12288,
         {{eiMahdu, forms::HeadlessBackend::pressEnter}, {taysi, forms::vbCancel}, {ennallaan}},
         {}, false, true, false},
        {"full to the last byte: the older backup kept, stopped", 0,
         {{eiMahdu, forms::HeadlessBackend::pressEnter}, {"Levykkeelle ei voi kirjoittaa.", forms::vbCancel},
          {ennallaan}},
         {}, false, true, false},
        {"full: the older backup kept, every file left out", 12288,
         {{eiMahdu, forms::HeadlessBackend::pressEnter}, {taysi, forms::vbNo}, {"Tiedostoa Yritys.kvx ei varmuuskopioitu."},
          {eiMahdu, forms::HeadlessBackend::pressEnter}, {taysi, forms::vbNo}, {"Tiedostoa lasku.lom ei varmuuskopioitu."},
          {eiMahdu, forms::HeadlessBackend::pressEnter}, {taysi, forms::vbNo}, {"Tiedostoa perus.oma ei varmuuskopioitu."},
          {"Varmuuskopiota ei tallennettu: jokainen tiedosto jätettiin pois.\n"}},
         {}, true, true, false},
        {"full: the older backup kept, the backup onto another stick", 12288,
         {{eiMahdu, forms::HeadlessBackend::pressEnter}, {taysi, forms::vbYes}, {}, {"Varmuuskopiointi suoritettu."}},
         toinen, true, true, false},
        {"full: the older backup let go to make room", 12288,
         {{eiMahdu, forms::vbYes}, {"Varmuuskopiointi suoritettu."}}, {}, true, false, true},
        {"read-only", -1,
         {{"Levykkeelle ei voi kirjoittaa.", forms::vbCancel}, {ennallaan}}, {}, false, true, false},
    };
    int i = 0;
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        media = scratch.path() + "/levy" + QString::number(++i);
        testsupport::OwnFileSystem levy(media, 1 << 20);
        if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        rt::writeLines(company + "perus.oma", {"NIMI = Vanha Oy"});
        teeVarmuus();
        rt::writeLines(company + "perus.oma", {"NIMI = Uusi Oy"});
        if (t.vapaa < 0)
            ASSERT_TRUE(levy.makeReadOnly());
        else
            jataVapaaksi(levy, media, t.vapaa);
        const QMap<QString, QByteArray> vanha = kansionSisalto(media);
        const qsizetype nahty = ui->shownBoxes().size();
        for (const Vastaus& v : t.vastaukset) {
            if (v.teksti.isEmpty())
                ui->expectFolderDialog(t.kansio);
            else
                ui->expectMsgBox(v.teksti, v.vastaus);
        }

        EXPECT_EQ(Aloitus::fe_TeeLevykevarmuus(media, 4096, "ainapäälle"), t.tallentui);

        const QStringList ruudut = ui->shownBoxes().mid(nahty);
        if (t.vastaukset.size() > 1)
            EXPECT_TRUE(ruudut.first().startsWith("VANHA VARMUUSKOPIO VIE TILAN | ") || t.vapaa < 0) << ruudut.first().toStdString();
        for (const QString& r : ruudut)
            EXPECT_FALSE(r.contains("suoritettu") && !t.tallentui) << r.toStdString();
        if (t.vanhaSailyy) EXPECT_EQ(kansionSisalto(media), vanha);
        for (const QString& kohde : {t.uusiLevylle ? media : QString(), t.kansio}) {
            if (kohde.isEmpty()) continue;
            const QString tarkistus = scratch.path() + "/tarkistus" + QString::number(i);
            EXPECT_EQ(Aloitus::fe_PalautaKansiosta(kohde, tarkistus), QString()) << kohde.toStdString();
            EXPECT_EQ(lue(tarkistus + "/perus.oma"), uusiPerus);
            EXPECT_EQ(sqlite(tarkistus + "/Yritys.kvx"), sqlite(kanta()));
            EXPECT_TRUE(QDir(kohde).entryList({".varmuus-kesken.*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        }
        EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
        QDir(toinen).removeRecursively();
    }
}

// A stick that fills is told as it always was: "LEVYKE TÄYNNÄ", or "TIEDOSTO LIIAN SUURI ..."
// for a file that did not fit on a diskette at all, with the part written of the file gone.
// Yes goes on onto the next stick after the one that filled was given its part of the backup
// (each stick its own list and information file, each file whole on one); No leaves the file
// out. Restoring the sticks one after the other gives the company as it was backed up.
TEST_F(Levykevarmuus, AFullStickAsksForTheNextAndEachHoldsItsOwnPart) {
    QByteArray kuvat(1500000, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(kuvat.data()), kuvat.size() / 4);
    kirjoita(company + "tuotekuvat.dat", kuvat);
    // The first stick holds the database and the invoice layout (a page each piece, and a page
    // each for the list, the information file and the mark of the run's work), not perus.oma.
    const QString koe = scratch.path() + "/koe";
    ui->expectMsgBox("Varmuuskopiointi suoritettu.");
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(koe, 4096, "ainapäälle"));
    const qint64 sivuja = QDir(koe).entryList({"Yritys.kvx.*", "lasku.lom.*"}, QDir::Files).size() + 3;
    const QString ensimmainen = scratch.path() + "/tikku1";
    const QString toinen = scratch.path() + "/tikku2";
    testsupport::OwnFileSystem tikku1(ensimmainen, sivuja * 4096);
    testsupport::OwnFileSystem tikku2(toinen, 1 << 20);
    if (!tikku1.ok() || !tikku2.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QMap<QString, QString> varmuus = varmuuskopioidut();

    ui->expectMsgBox("Levyke on täynnä. Vaihda levyke.\n(tiedosto: perus.oma, koko "
                         + QString::number(QFileInfo(company + "perus.oma").size())
                         + " tavua)\n\nKopioidaanko tiedosto perus.oma uudelle levylle ?",
                     forms::vbYes);
    ui->expectFolderDialog(toinen);
    ui->expectMsgBox("Tiedosto: tuotekuvat.dat, koko 1500000 tavua\non (ehkä) liian suuri kopioitavaksi.", forms::vbNo);
    ui->expectMsgBox("Tiedostoa tuotekuvat.dat ei varmuuskopioitu.");
    ui->expectMsgBox("Varmuuskopio on 2 levykkeellä: " + ensimmainen + " (levyke 1), " + toinen
                     + " (levyke 2). Palauta ne kaikki.\n\nVarmuuskopioimatta jäivät: tuotekuvat.dat");
    const qsizetype nahty = ui->shownBoxes().size();
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(ensimmainen, 4096, "ainapäälle"));
    const QStringList ruudut = ui->shownBoxes().mid(nahty);
    ASSERT_GE(ruudut.size(), 3);
    EXPECT_TRUE(ruudut[0].startsWith("LEVYKE TÄYNNÄ | ")) << ruudut[0].toStdString();
    EXPECT_TRUE(ruudut[2].startsWith("TIEDOSTO LIIAN SUURI KOPIOITAVAKSI LEVYKKEELLE | ")) << ruudut[2].toStdString();

    const QStringList tiedot1 = rt::readLines(ensimmainen + "/tietoja.txt");
    const QStringList tiedot2 = rt::readLines(toinen + "/tietoja.txt");
    EXPECT_EQ(tiedot1.value(4), "LEVYKE = 1");
    EXPECT_EQ(tiedot1.size(), 5);
    EXPECT_EQ(tiedot2.value(4), "LEVYKE = 2");
    EXPECT_EQ(tiedot2.value(5), "VIIMEINENLEVYKE = TRUE");
    EXPECT_EQ(tiedot1.value(1), tiedot2.value(1));
    EXPECT_EQ(QDir(ensimmainen).entryList({"perus.oma.*", ".varmuus-kesken.*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
    EXPECT_EQ(QDir(toinen).entryList({"Yritys.kvx.*", "tuotekuvat.dat.*", ".varmuus-kesken.*"},
                                     QDir::AllEntries | QDir::Hidden),
              QStringList());

    // The company changes; the two sticks restored one after the other bring it back.
    rt::writeLines(company + "perus.oma", {"NIMI = Muuta"});
    rt::writeLines(company + "lasku.lom", {"@otsikko Muuta"});
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit");
        k.Close();
    }
    for (const QString& tikku : {ensimmainen, toinen}) {
        media = tikku;
        palautaValikosta();
    }
    EXPECT_EQ(varmuuskopioidut(), varmuus);
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

// The backup with "replace" killed at each step that changes the stick, one run per step: the
// stick then holds the older backup byte for byte, or the new one whole (its list and pieces;
// its information file follows the list). What a killed run left is removed by a later backup
// there once it has been left alone for a while.
TEST_F(Levykevarmuus, ABackupKilledAtAnyStepKeepsTheOlderOneOrTheNewOneWhole) {
    teeVarmuus();
    const QMap<QString, QByteArray> vanha = kansionSisalto(media);
    rt::writeLines(company + "perus.oma", {"NIMI = Uusi Oy"});
    const QByteArray uusiPerus = lue(company + "perus.oma");
    const QString uusiKanta = sqlite(kanta());
    const auto varmuuskopioi = [&] {
        QString kohde = media;
        Aloitus::fe_VarmuuskopioiTiedostot(kohde, company, Aloitus::fe_VarmuuskopioitavatTiedostot(company), 4096,
                                           "ainapäälle", false);
    };
    int askeleita = 0;
    int uusia = 0;
    for (int n = 1; n < 500; ++n) {
        palautaKansio(media, vanha);
        const Kesken k = tapetaanKesken(n, varmuuskopioi);
        if (k == Kesken::EiSeurattavissa) GTEST_SKIP() << "no rights to trace a child process here";
        if (k == Kesken::Valmistui) break;
        ++askeleita;
        SCOPED_TRACE("killed at step " + std::to_string(n));
        const QMap<QString, QByteArray> nyt = kansionSisalto(media);
        if (nyt.value("sisalto.txt") == vanha.value("sisalto.txt")) {
            for (auto it = vanha.begin(); it != vanha.end(); ++it)
                EXPECT_TRUE(nyt.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
        } else {
            ++uusia;
            const QString tarkistus = scratch.path() + "/tarkistus";
            QDir(tarkistus).removeRecursively();
            EXPECT_EQ(Aloitus::fe_PalautaKansiosta(media, tarkistus), QString());
            EXPECT_EQ(lue(tarkistus + "/perus.oma"), uusiPerus);
            EXPECT_EQ(sqlite(tarkistus + "/Yritys.kvx"), uusiKanta);
        }
    }
    EXPECT_GT(askeleita, 10);
    EXPECT_GT(uusia, 0);

    // A run killed midway; its work folder, once old, goes with the next backup.
    palautaKansio(media, vanha);
    ASSERT_EQ(tapetaanKesken(askeleita / 2, varmuuskopioi), Kesken::Tapettiin);
    const QStringList jaanteet = QDir(media).entryList({".varmuus-kesken.*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(jaanteet.size(), 1);
    const timespec ajat[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(media + "/" + jaanteet[0]).constData(), ajat, 0), 0);
    teeVarmuus();
    EXPECT_EQ(QDir(media).entryList({".varmuus-kesken.*"}, QDir::Dirs | QDir::Hidden), QStringList());
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

// A restore onto a company folder whose disk has too little room for it (seen before anything
// is written, or only when a write fails), or that cannot be written: every company file stays
// as it was, nothing of the restore is left there, and the message says why and that nothing
// was restored.
TEST_F(Levykevarmuus, ARestoreThatCannotFinishLeavesTheCompanyAsItWas) {
    teeVarmuus();
    rt::writeLines(company + "perus.oma", {"NIMI = Muuttunut Oy"});
    const QString kansio = company.chopped(1);
    const QMap<QString, QByteArray> tiedostot = kansionSisalto(kansio);
    const qint64 palautettavat = palautettavienKoko();
    enum Este { LahesTaysi, TiedostoKasvaaLiikaa, VainLuku };
    const struct {
        const char* nimi;
        Este este;
        QString syy;
    } tapaukset[] = {
        {"nearly full disk", LahesTaysi,
         QString("levyllä, jolla yrityksen kansio on, ei ole tilaa (palautettavat tiedostot vievät %1 tavua, "
                 "vapaana "
                 "on 12288 tavua). Vapauta levytilaa ja palauta varmuuskopio sitten uudestaan.")
             .arg(palautettavat)},
        // The disk fills while the files are written (another writer took the room meanwhile).
        {"disk full while writing", TiedostoKasvaaLiikaa,
         "levy, jolla yrityksen kansio on, on täynnä. Vapauta levytilaa ja palauta varmuuskopio sitten "
         "uudestaan."},
        {"read-only folder", VainLuku,
         "Kansioon " + kansio + " ei voitu kirjoittaa: levy on kirjoitussuojattu"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        testsupport::OwnFileSystem levy(kansio, 1 << 20);
        if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        palautaKansio(kansio, tiedostot);
        if (t.este == VainLuku)
            ASSERT_TRUE(levy.makeReadOnly());
        else if (t.este == LahesTaysi)
            jataVapaaksi(levy, kansio, 3 * 4096);
        const QMap<QString, QByteArray> ennen = kansionSisalto(kansio);

        {
            std::optional<testsupport::FileSizeLimit> raja;
            if (t.este == TiedostoKasvaaLiikaa) raja.emplace(64 * 1024);
            palautaValikosta("Varmuuskopiota ei voitu palauttaa yritykseen " + kansio + ": " + t.syy);
        }

        EXPECT_TRUE(ui->shownBoxes().last().endsWith("Yrityksen tiedostot ovat ennallaan; mitään ei palautettu."))
            << ui->shownBoxes().last().toStdString();
        EXPECT_EQ(kansionSisalto(kansio), ennen);
        EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
    }
}

// The restore onto a company disk with a page (4 KiB) more room each time, from less than the
// restored files take to enough for the whole restore with its work folder and journal: each
// run either restores the backup whole, or stops with its own message that the company is as
// it was (the company's files byte for byte, nothing of the restore left); never a problem
// window, whichever write the disk refuses.
TEST_F(Levykevarmuus, ARestoreOntoADiskWithLittleRoomIsWholeOrToldOnce) {
    teeVarmuus();
    const QMap<QString, QString> varmuus = varmuuskopioidut();
    rt::writeLines(company + "perus.oma", {"NIMI = Muuttunut Oy"});
    const QString kansio = company.chopped(1);
    const QMap<QString, QByteArray> tiedostot = kansionSisalto(kansio);
    const qint64 palautettavat = palautettavienKoko();
    const qint64 sivu = 4096;
    int kerrottiin = 0;
    int perakkain = 0; // whole restores in a row; three end the walk
    for (qint64 vapaa = (palautettavat / sivu - 1) * sivu; perakkain < 3 && vapaa < palautettavat + 64 * sivu;
         vapaa += sivu) {
        SCOPED_TRACE(QString("%1 bytes free").arg(vapaa).toStdString());
        testsupport::OwnFileSystem levy(kansio, 1 << 20);
        if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        palautaKansio(kansio, tiedostot);
        jataVapaaksi(levy, kansio, vapaa);
        const QMap<QString, QByteArray> ennen = kansionSisalto(kansio);
        const qsizetype alku = ui->shownBoxes().size();

        // The message, when there is one, is the restore's own; whether there is one depends
        // on the room, so the expectation is left unanswered when the restore goes through.
        palautaValikosta("Varmuuskopiota ei voitu palauttaa yritykseen " + kansio + ": ");
        const bool kerrottu = ui->pendingExpectations().isEmpty();
        if (kerrottu) {
            ++kerrottiin;
            perakkain = 0;
            EXPECT_TRUE(
                ui->shownBoxes().last().endsWith("Yrityksen tiedostot ovat ennallaan; mitään ei palautettu."))
                << ui->shownBoxes().last().toStdString();
            EXPECT_EQ(kansionSisalto(kansio), ennen);
        } else {
            ++perakkain;
            EXPECT_EQ(varmuuskopioidut(), varmuus);
            EXPECT_EQ(QDir(kansio).entryList({".palautus*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        }
        // The question and the folder dialog, and the message when there is one.
        EXPECT_EQ(ui->shownBoxes().size() - alku, kerrottu ? 3 : 2) << ui->shownBoxes().join('\n').toStdString();
        EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
        EXPECT_TRUE(ui->failures().isEmpty()) << ui->failures().join('\n').toStdString();
        reports.clear();
        reportTexts.clear();
        // The next amount of room is a fresh start of the user's, without the unanswered box.
        forms::resetAll();
        ui = &forms::installHeadless();
    }
    EXPECT_GE(kerrottiin, 2);
    EXPECT_EQ(perakkain, 3) << "the restore never went through";
}

// The restore killed at each step that changes the company folder, one run per step: the
// company is then as it was; or the restore had put its journal in place, and opening the
// company from the list finishes it, so the company holds the restored files whole; never
// some of each.
TEST_F(Levykevarmuus, ARestoreKilledAtAnyStepIsFinishedOrLeavesTheCompanyAsItWas) {
    teeVarmuus();
    const QMap<QString, QString> varmuus = varmuuskopioidut();
    rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = brutto"});
    rt::writeLines(company + "lasku.lom", {"@otsikko Uusi lasku"});
    {
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit WHERE Tunniste = '2'");
        k.Close();
    }
    const QMap<QString, QString> muuttunut = varmuuskopioidut();
    ASSERT_NE(muuttunut, varmuus);
    const QString kansio = company.chopped(1);
    const QMap<QString, QByteArray> ennen = kansionSisalto(kansio);
    int askeleita = 0;
    int viimeisteltyja = 0;
    for (int n = 1; n < 500; ++n) {
        palautaKansio(kansio, ennen);
        const Kesken k = tapetaanKesken(n, [&] { Aloitus::fe_PalautaKansiosta(media, company); });
        if (k == Kesken::EiSeurattavissa) GTEST_SKIP() << "no rights to trace a child process here";
        if (k == Kesken::Valmistui) break;
        ++askeleita;
        SCOPED_TRACE("killed at step " + std::to_string(n));
        if (QFileInfo::exists(company + ".palautus-kesken")) {
            ++viimeisteltyja;
            avaaYritysValikosta();
            EXPECT_EQ(varmuuskopioidut(), varmuus);
            EXPECT_EQ(QDir(kansio).entryList({".palautus-kesken*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        } else {
            const QMap<QString, QString> nyt = varmuuskopioidut();
            EXPECT_TRUE(nyt == muuttunut || nyt == varmuus);
        }
    }
    EXPECT_GT(askeleita, 5);
    EXPECT_GT(viimeisteltyja, 2);
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}
