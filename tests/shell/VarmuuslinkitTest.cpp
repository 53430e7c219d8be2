// Folder backups among links that another account can plant, and on a folder that cannot
// be written: the automatic backup at quit and the backup window of the company list,
// played as the user on the headless backend.
#include "tests/shell/VarmuusOhjelma.h"

#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <atomic>
#include <grp.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named namespace inside the fixture's: the unity build puts these tests beside others with
// helpers of the same names.
namespace varmuusohjelma::linkit {

class Varmuuslinkit : public VarmuusOhjelma {};

// What a company folder holds besides its own files: links to a private folder, a private
// file and a database of another account, and a hard link to a private file.
TEST_F(Varmuuslinkit, LinksInTheCompanyFolderAreNotCopiedAndCopiesAreNoMoreOpenThanTheirSources)
{
    QDir().mkpath(ulkona + "/.ssh");
    kirjoita(ulkona + "/.ssh/id_ed25519", "yksityinen avain", 0640);
    kirjoita(ulkona + "/.ssh/kova", "toinen salaisuus", 0640);
    luoYritys(ulkona + "/oma.kvx", {{7, "77", 1}});
    ASSERT_EQ(::chmod(QFile::encodeName(ulkona + "/oma.kvx").constData(), 0600), 0);
    linkki(ulkona + "/.ssh", company + "liite");
    linkki(ulkona + "/.ssh/id_ed25519", company + "avain.oma");
    linkki(ulkona + "/oma.kvx", company + "lomakkeet/Toinen.kvx");
    kovaLinkki(ulkona + "/.ssh/kova", company + "kova.oma");
    // The company's own files: a private database and a file the group may read.
    ASSERT_EQ(::chmod(QFile::encodeName(kanta()).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(company + "perus.oma").constData(), 0640), 0);
    const QStringList ulkonaEnnen = sisalto(ulkona);
    const QString kantaEnnen = sqlite(kanta());

    // The file with a second name is a plain file of the folder: the backup's last message
    // says it was not copied. The links are not the folder's own.
    const Laatikot viesti{
        "Varmuuskopio jäi vajaaksi: kaikkia yrityksen tiedostoja ei kopioitu.\n\nKopioimatta "
        "jäivät:\n" +
        company + "kova.oma: tiedostolla on toinenkin nimi (kova linkki)\n\n"};
    struct Tapa {
        const char* nimi;
        std::function<QString()> aja;  // makes the backup, gives the folder it made
    } const tavat[] = {
        {"Tiedosto | Lopeta",
         [&] {
             avaaJaLopeta(viesti);
             return kuukausi() + "/data/Yritys";
         }},
        {"Varmuuskopioi yritys...",
         [&] {
             varmuuskopioiIkkunasta(scratch.path() + "/tikku", false, viesti);
             return ikkunanKohde(scratch.path() + "/tikku");
         }},
    };
    for (const Tapa& t : tavat) {
        SCOPED_TRACE(t.nimi);
        const QString kohde = t.aja();
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        EXPECT_EQ(sqlite(kohde + "/Yritys.kvx"), kantaEnnen);
        EXPECT_EQ(tavut(kohde + "/lomakkeet/lasku.lom"), "@otsikko\r\n");
        EXPECT_EQ(tila(kohde + "/Yritys.kvx"), 0600);
        EXPECT_EQ(tila(kohde + "/perus.oma"), 0640);
        // Each link left out is named in the list of what was not copied, which is shown.
        const QString lista = rt::decode(tavut(EuroBasYht2::fe_KopioimattomatLista()));
        for (const char* nimi : {"liite", "avain.oma", "kova.oma", "lomakkeet/Toinen.kvx"}) {
            EXPECT_EQ(tila(kohde + "/" + nimi), -1) << nimi;
            EXPECT_TRUE(lista.contains(company + nimi + "\r\n")) << nimi << "\n" << lista.toStdString();
        }
        EXPECT_TRUE(lista.startsWith("Varmuuskopiointi ohitti seuraavat, koska ne ovat linkkejä")) << lista.toStdString();
        EXPECT_EQ(fakeOs->effects(os::EffectKind::EditorOpened).size(), 1);
        fakeOs->clearEffects();
        QFile::remove(EuroBasYht2::fe_KopioimattomatLista());
        // Every copy is a plain file of the company's own, no more open than its source.
        QDirIterator kopiot(kohde, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (kopiot.hasNext()) {
            const QFileInfo kopio(kopiot.next());
            const QString lahde = company + QDir(kohde).relativeFilePath(kopio.filePath());
            EXPECT_FALSE(kopio.isSymLink()) << lahde.toStdString();
            if (kopio.isFile())
                EXPECT_EQ(tila(kopio.filePath()) & ~tila(lahde), 0) << lahde.toStdString();
        }
        EXPECT_EQ(sisalto(ulkona), ulkonaEnnen);
    }
}

// Another account of the group swaps the company folder for its link to a private folder of the
// user, and the user backs the company up from the company list into a shared folder. Nothing
// of the private folder is copied there: the backup stops with one report that names the link.
// The same backup through the user's own link (the company on another disk) copies the company.
TEST_F(Varmuuslinkit, ACompanyFolderSwappedForAnotherAccountsLinkIsNotBackedUp) {
    const QString jaettu = scratch.path() + "/jaettu";
    const QString yritys = dataRoot + "/Yritys";
    const QString levy = scratch.path() + "/levy";
    kirjoita(ulkona + "/perus.oma", "yksityinen", 0600);
    kirjoita(ulkona + "/Yritys.kvx", "yksityinen kanta", 0600);
    const QStringList ulkonaEnnen = sisalto(ulkona);
    const struct {
        const char* nimi;
        uid_t omistaja;
        QString minne; // where the link leads
    } tapaukset[] = {
        {"another account's link", kToinenTili, ulkona},
        {"the user's own link to another disk", ::geteuid(), levy + "/Yritys"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        if (t.omistaja != ::geteuid() && ::geteuid() != 0) continue;
        QDir(jaettu).removeRecursively();
        QDir().mkpath(levy);
        ASSERT_TRUE(QDir().rename(yritys, levy + "/Yritys"));
        linkki(t.minne, yritys, t.omistaja);
        raportit.clear();

        varmuuskopioiIkkunasta(jaettu);

        const QString kohde = ikkunanKohde(jaettu);
        if (t.omistaja == kToinenTili) {
            ASSERT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
            EXPECT_TRUE(raportit[0].startsWith(rt::foreignLinkMessage(yritys) + "\r\n"))
                << raportit[0].toStdString();
            EXPECT_FALSE(QFileInfo::exists(kohde + "/perus.oma"));
            EXPECT_FALSE(QFileInfo::exists(kohde + "/Yritys.kvx"));
        } else {
            EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
            EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Yritys Oy\r\n");
            EXPECT_EQ(sqlite(kohde + "/Yritys.kvx"), sqlite(levy + "/Yritys/Yritys.kvx"));
        }
        EXPECT_EQ(sisalto(ulkona), ulkonaEnnen);
        ASSERT_TRUE(QFile::remove(yritys));
        ASSERT_TRUE(QDir().rename(levy + "/Yritys", yritys));
    }
}

// A link on the way to the automatic backup: one that another account made is refused and
// named, the user's own link (a folder on a stick) is followed; a link inside an earlier backup
// is removed with it, and a link or hard link at a file's name is replaced, never written
// through.
TEST_F(Varmuuslinkit, LinksInTheBackupFoldersOfTheAutomaticBackup)
{
    const QString korvio = koti + "/varmuudet/korvio";
    struct Tapaus {
        const char* nimi;
        std::function<void()> valmistele;
        std::function<QString()> kieltava;  // the link named in the refusal, empty when none
        std::function<QString()> kohde;     // where the backup then is, empty when none
        bool omaLinkki = false;             // the backup goes through the user's own link
    } const tapaukset[] = {
        {"the month folder a link of another account",
         [&] {
             QDir().mkpath(automaattinen);
             linkki(ulkona, kuukausi(), kToinenTili);
         },
         [&] { return kuukausi(); }, [] { return QString(); }},
        {"a folder above the backup folder a link of another account",
         [&] {
             linkki(ulkona, koti + "/varmuudet", kToinenTili);
             asetaAutomaattinen(korvio);
         },
         [&] { return koti + "/varmuudet"; }, [] { return QString(); }},
        {"the backup folder the user's own link",
         [&] {
             QDir().mkpath(ulkona + "/tikku");
             QDir().mkpath(koti + "/varmuudet");
             linkki(ulkona + "/tikku", korvio);
             asetaAutomaattinen(korvio);
         },
         [] { return QString(); }, [&] { return kuukausi() + "/data/Yritys"; }, true},
        {"a link inside the day folder of an earlier backup",
         [&] {
             QDir().mkpath(kuukausi() + "/data/Yritys");
             QDir().mkpath(paiva() + "/data/Yritys");
             linkki(ulkona, paiva() + "/data/Yritys/lomakkeet");
         },
         // The earlier backup goes whole, its link with it; nothing goes through the link.
         [] { return QString(); }, [&] { return paiva() + "/data/Yritys"; }},
        {"links at file names inside the day folder",
         [&] {
             QDir().mkpath(kuukausi() + "/data/Yritys");
             QDir().mkpath(paiva() + "/data/Yritys");
             kirjoita(ulkona + "/perus.oma", "toisen tiedosto", 0644);
             kirjoita(ulkona + "/kanta", "toisen kanta", 0644);
             linkki(ulkona + "/perus.oma", paiva() + "/data/Yritys/perus.oma", kToinenTili);
             kovaLinkki(ulkona + "/kanta", paiva() + "/data/Yritys/Yritys.kvx");
         },
         [] { return QString(); }, [&] { return paiva() + "/data/Yritys"; }},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        for (const QString& k : {koti + "/korviovarmuus", koti + "/varmuudet"}) {
            QFile::remove(k);  // a link
            QDir(k).removeRecursively();
        }
        QDir(ulkona).removeRecursively();
        QDir().mkpath(ulkona);
        asetaAutomaattinen(koti + "/korviovarmuus");
        raportit.clear();
        reports.clear();
        t.valmistele();
        const QStringList ulkonaEnnen = sisalto(ulkona);

        avaaJaLopeta();

        const QString kieltava = t.kieltava();
        if (kieltava.isEmpty()) {
            EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        } else {
            EXPECT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
            EXPECT_TRUE(raportit.value(0).contains("kansio " + kieltava + " on linkki")) << raportit.value(0).toStdString();
        }
        const QString kohde = t.kohde();
        if (!kohde.isEmpty()) {
            EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Yritys Oy\r\n");
            EXPECT_EQ(sqlite(kohde + "/Yritys.kvx"), sqlite(kanta()));
            EXPECT_EQ(tavut(kohde + "/lomakkeet/lasku.lom"), "@otsikko\r\n");
        }
        if (t.omaLinkki)
            EXPECT_TRUE(QFile::exists(ulkona + "/tikku/" + QDate::currentDate().toString("yyyyMM") + "/data/Yritys/perus.oma"));
        else
            EXPECT_EQ(sisalto(ulkona), ulkonaEnnen);
    }
}

// A backup into a folder that cannot be written (the modes bind: the work runs without the
// superuser's rights) is told once, in Finnish, naming the folder, and changes nothing.
TEST_F(Varmuuslinkit, ReadOnlyBackupFolderIsToldOnceAndNothingChanges)
{
    const QString tikku = scratch.path() + "/tikku";
    QDir().mkpath(tikku);
    struct Tapaus {
        const char* nimi;
        std::function<void()> valmistele;  // before the folders are made read-only
        std::function<void()> aja;
        QString kansio;  // the folder named
        QString aiempi;  // what the message says of the earlier backup
    } const tapaukset[] = {
        {"automatic backup at quit into a read-only folder", [] {},
         [&] {
             asetaAutomaattinen(tikku);
             avaaJaLopeta();
         },
         tikku, eiTehty},
        {"the window into a read-only folder", [] {}, [&] { varmuuskopioiIkkunasta(tikku); }, tikku, eiTehty},
        {"the window into the folder of an earlier backup, now read-only",
         [&] { varmuuskopioiIkkunasta(tikku, true); }, [&] { varmuuskopioiIkkunasta(tikku); },
         ikkunanKohde(tikku), "Aiempi varmuuskopio " + ikkunanKohde(tikku) + " on ennallaan."},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QDir(tikku).removeRecursively();
        QDir().mkpath(tikku);
        t.valmistele();
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        QDirIterator kansiot(tikku, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList lukittavat{tikku};
        while (kansiot.hasNext())
            lukittavat << kansiot.next();
        for (const QString& k : lukittavat)
            ASSERT_EQ(::chmod(QFile::encodeName(k).constData(), 0555), 0);
        const QStringList ennen = sisalto(tikku);

        const QString tulos = scratch.path() + "/raportit.txt";
        const int rc = ilmanYlikayttajanOikeuksia([&] {
            if (::access(QFile::encodeName(tikku).constData(), W_OK) == 0)
                return 100;
            t.aja();
            QFile f(tulos);
            if (!f.open(QIODevice::WriteOnly))
                return 101;
            f.write(raportit.join("\n----\n").toUtf8());
            return 0;
        });
        const QStringList jalkeen = sisalto(tikku);
        for (const QString& k : lukittavat)
            ::chmod(QFile::encodeName(k).constData(), 0755);
        ASSERT_NE(rc, 100) << "the folder was writable in the child";
        ASSERT_EQ(rc, 0);
        const QStringList lapsen = QString::fromUtf8(tavut(tulos)).split("\n----\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lapsen.size(), 1) << lapsen.join("\n").toStdString();
        EXPECT_TRUE(lapsen[0].startsWith(korvio::noWriteAccessMessage(t.kansio) + " " + t.aiempi + "\r\n"))
            << lapsen[0].toStdString();
        EXPECT_EQ(jalkeen, ennen);
        QFile::remove(tulos);
    }
}

// The same on a disk that is read-only for everyone (a stick whose lock is on, a file system
// mounted read-only), holding an earlier backup.
TEST_F(Varmuuslinkit, ReadOnlyDiskIsToldOnceAndNothingChanges)
{
    const QString levy = scratch.path() + "/levy";
    testsupport::OwnFileSystem disk(levy, 8 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    varmuuskopioiIkkunasta(levy, true);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    ASSERT_TRUE(disk.makeReadOnly());
    const QStringList ennen = sisalto(levy);

    varmuuskopioiIkkunasta(levy);

    ASSERT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
    EXPECT_TRUE(raportit[0].startsWith(korvio::noWriteAccessMessage(ikkunanKohde(levy)) + " Aiempi varmuuskopio " +
                                       ikkunanKohde(levy) + " on ennallaan.\r\n"))
        << raportit[0].toStdString();
    EXPECT_EQ(sisalto(levy), ennen);
}

// Another account swaps folders of the backup for links while the user runs test backups
// again and again: a folder made by the backup and the dated folder on the way to it. The
// backup may stop with its message, but nothing ever goes through a link.
TEST_F(Varmuuslinkit, FoldersSwappedForLinksDuringTheBackupAreNeverWrittenThrough)
{
    const QString tikku = scratch.path() + "/tikku";
    const QString kohde = ikkunanKohde(tikku);
    varmuuskopioiIkkunasta(tikku, true);
    ASSERT_TRUE(QFile::exists(kohde + "/lomakkeet/lasku.lom"));
    const QString paivatty = QFileInfo(QFileInfo(kohde).path()).path();

    std::atomic<bool> seis{false};
    std::thread toinen([&] {
        const struct {
            QByteArray kansio, syrjaan;
        } vaihdot[] = {
            {QFile::encodeName(kohde + "/lomakkeet"), QFile::encodeName(kohde + "/syrjassa")},
            {QFile::encodeName(paivatty), QFile::encodeName(tikku + "/syrjassa")},
        };
        // The link is the other account's from the moment it has its name.
        const QByteArray minne = QFile::encodeName(ulkona);
        const QByteArray valmis = QFile::encodeName(scratch.path() + "/linkki");
        ::symlink(minne.constData(), valmis.constData());
        ::lchown(valmis.constData(), kToinenTili, kToinenTili);
        for (unsigned kierros = 0; !seis; ++kierros) {
            const auto& v = vaihdot[kierros % 2];
            if (::rename(v.kansio.constData(), v.syrjaan.constData()) != 0)
                continue;
            if (::link(valmis.constData(), v.kansio.constData()) == 0) {
                ::usleep(200);
                ::unlink(v.kansio.constData());
            }
            ::rename(v.syrjaan.constData(), v.kansio.constData());
            ::usleep(100);
        }
    });
    Aloitus::asennaYritysluettelonIkkunat();
    ASSERT_TRUE(Aloitus::Main());
    ui->onModal<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& f) {
        for (int i = 0; i < 40; ++i)
            ui->click(f.cmdTestaa);
        ui->click(f.cmdPoistu);
    });
    ui->pick(forms::loadedInstance<frmYritykset>()->mnuTiedostoVarmuuskopioi);
    seis = true;
    toinen.join();

    EXPECT_EQ(sisalto(ulkona), QStringList{});
    for (const QString& r : raportit)
        EXPECT_FALSE(r.contains(ulkona)) << r.toStdString();
}

// Files the backup exists to keep that it cannot copy: the database given a second name by
// another account (allowed: it may write the file), the database's name made a link, a
// settings file with a second name. The backup folder holds an older backup of the company.
// The last message names what was not copied and says what to do. Without its database the
// new backup is not put in place: the older one stays byte for byte. Without a settings file
// it is, whole, and no older copy of the file stays beside the new files.
TEST_F(Varmuuslinkit, FileLeftOutIsToldInTheLastMessageAndNoOlderCopyStays) {
    const QString tikku = scratch.path() + "/tikku";
    const QString kohde = ikkunanKohde(tikku);
    const QByteArray kantaAlussa = tavut(kanta());
    const QString vajaa = "Varmuuskopio jäi vajaaksi: ";
    const QString eiVanhaa = "\n\nVarmuuskopiokansiossa ei ole niistä vanhempaakaan kopiota.";
    const QString ennallaan =
        "\n\nKeskeneräistä varmuuskopiota ei otettu käyttöön: aiempi varmuuskopio " + kohde + " on ennallaan.";
    const struct Tapaus {
        const char* nimi;
        std::function<void()> valmistele;
        QString puuttuu; // the file left out
        QString viesti;  // how the last message begins
        bool aiempiPysyy; // the older backup stays whole, and no new one is put in place
    } tapaukset[] = {
        {"a second name of the database", [&] { kovaLinkki(kanta(), ulkona + "/toisen.kvx"); }, "Yritys.kvx",
         vajaa + "tietokantaa Yritys.kvx ei kopioitu.\n\nKopioimatta jäivät:\n" + kanta() +
             ": tiedostolla on toinenkin nimi (kova linkki)" + ennallaan + "\n\nTee tiedostosta " + kanta() +
             " oma kopio, jolla on vain tämä nimi: sulje ohjelma kaikissa työasemissa ja anna komennot cp -p "
             "\"" +
             kanta() + "\" \"" + kanta() + ".uusi\" ja mv \"" + kanta() + ".uusi\" \"" + kanta() + "\"",
         true},
        {"the database's name a link of another account",
         [&] {
             ASSERT_TRUE(QFile::rename(kanta(), ulkona + "/oma.kvx"));
             linkki(ulkona + "/oma.kvx", kanta(), kToinenTili);
         },
         "Yritys.kvx",
         vajaa + "tietokantaa Yritys.kvx ei kopioitu.\n\nKopioimatta jäivät:\n" + kanta() +
             ": sen nimellä on linkki tai muu kuin tavallinen tiedosto" + ennallaan,
         true},
        {"a pipe at the database's name",
         [&] {
             ASSERT_TRUE(QFile::rename(kanta(), ulkona + "/oma.kvx"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(kanta()).constData(), 0666), 0);
         },
         "Yritys.kvx",
         vajaa + "tietokantaa Yritys.kvx ei kopioitu.\n\nKopioimatta jäivät:\n" + kanta() +
             ": sen nimellä on linkki tai muu kuin tavallinen tiedosto" + ennallaan,
         true},
        {"a second name of a settings file",
         [&] { kovaLinkki(company + "perus.oma", ulkona + "/perus.oma"); }, "perus.oma",
         vajaa + "kaikkia yrityksen tiedostoja ei kopioitu.\n\nKopioimatta jäivät:\n" + company +
             "perus.oma: tiedostolla on toinenkin nimi (kova linkki)" + eiVanhaa,
         false},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QDir(tikku).removeRecursively();
        QDir(ulkona).removeRecursively();
        QDir().mkpath(ulkona);
        QFile::remove(kanta());
        kirjoita(kanta(), kantaAlussa);
        QFile::remove(company + "perus.oma");
        kirjoita(company + "perus.oma", "NIMI = Yritys Oy\r\n");
        // Yesterday's backup.
        varmuuskopioiIkkunasta(tikku, true);
        ASSERT_TRUE(QFile::exists(kohde + "/" + t.puuttuu));
        const QMap<QString, QByteArray> eilinen = tiedostot(kohde);
        // Today's work, then the file left out.
        {
            db::Database k = db::OpenDatabase(kanta());
            k.Execute("DELETE FROM Myyntitilausrivit WHERE Tunniste = '2'");
            k.Close();
        }
        kirjoita(company + "perus.oma", "NIMI = Yritys Oyj\r\n");
        const QString tanaan = sqlite(kanta());
        t.valmistele();
        raportit.clear();

        varmuuskopioiIkkunasta(tikku, false, {t.viesti});

        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        if (t.aiempiPysyy) {
            EXPECT_EQ(tiedostot(kohde), eilinen);
        } else {
            EXPECT_EQ(tila(kohde + "/" + t.puuttuu), -1) << "an older copy stayed in the backup";
            EXPECT_EQ(sqlite(kohde + "/Yritys.kvx"), tanaan);
            EXPECT_EQ(tavut(kohde + "/lomakkeet/lasku.lom"), "@otsikko\r\n");
        }
        // No work of the run is left beside the backup.
        EXPECT_EQ(QDir(QFileInfo(kohde).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Yritys"});
        EXPECT_TRUE(
            rt::decode(tavut(EuroBasYht2::fe_KopioimattomatLista())).contains(company + t.puuttuu + "\r\n"));
        QFile::remove(EuroBasYht2::fe_KopioimattomatLista());
        QFile::remove(kanta());
    }
}

// The same at quit: another account gives the open company's database a second name; the
// automatic backup keeps the earlier backup of the day folder as it was.
TEST_F(Varmuuslinkit, DatabaseGivenASecondNameWhileOpenIsToldAtQuit) {
    avaaJaLopeta();
    avaaJaLopeta();
    const QString kohde = paiva() + "/data/Yritys";
    ASSERT_TRUE(QFile::exists(kohde + "/Yritys.kvx"));
    const QMap<QString, QByteArray> aiempi = tiedostot(kohde);
    QFile::remove(EuroBasYht2::fe_KopioimattomatLista());

    avaaJaLopeta({"Varmuuskopio jäi vajaaksi: tietokantaa Yritys.kvx ei kopioitu.\n\nKopioimatta jäivät:\n" +
                  kanta() + ": tiedostolla on toinenkin nimi (kova linkki)\n\nKeskeneräistä varmuuskopiota ei "
                  "otettu käyttöön: aiempi varmuuskopio " + kohde + " on ennallaan."},
                 [&] {
                     kirjoita(company + "perus.oma", "NIMI = Yritys Oyj\r\n");
                     kovaLinkki(kanta(), ulkona + "/toisen.kvx");
                 });

    EXPECT_EQ(tiedostot(kohde), aiempi);
}

// A backup whose target is the company folder itself, reached through the user's own link,
// would replace the folder: it is refused, naming both, and removes nothing of the folder, not
// a file with a second name, not a journal.
TEST_F(Varmuuslinkit, BackupOntoItsOwnFolderRemovesNothing) {
    kovaLinkki(company + "perus.oma", ulkona + "/perus.oma");
    kirjoita(company + "muistiinpanot-journal", "ei tietokannan");
    const QString sama = scratch.path() + "/sama";
    linkki(QDir::cleanPath(company), sama);
    const QString ennen = sqlite(kanta());

    EuroBasYht2::gKopioimattaLkm = 0;
    EuroBasYht2::se_LuoHaketKopTstot(company, sama);

    EXPECT_EQ(tavut(company + "perus.oma"), "NIMI = Yritys Oy\r\n");
    EXPECT_EQ(tavut(company + "muistiinpanot-journal"), "ei tietokannan");
    EXPECT_EQ(sqlite(kanta()), ennen);
    ASSERT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
    EXPECT_TRUE(raportit[0].startsWith("Varmuuskopiota ei tehty: varmuuskopion kansio " + sama + " on sama kuin kansio " +
                                       QDir::cleanPath(company) + " tai sisältää sen"))
        << raportit[0].toStdString();
}

// The backup's and the restore's question "is this a database" never waits on a pipe nor
// reads a device that stands at a database's name.
TEST_F(Varmuuslinkit, APipeOrADeviceAtADatabaseNameIsNoDatabaseAndNeverWaitedOn) {
    const QString nimi = company + "toinen.kvx";
    const std::function<void()> istutukset[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(nimi).constData(), 0666), 0); },
        [&] { linkki("/dev/zero", nimi); },
    };
    for (const auto& istuta : istutukset) {
        QFile::remove(nimi);
        istuta();
        // 0: no database, at once; 1: taken for one; 3: slow (a pipe waited on ends by the alarm).
        const int tulos = testsupport::lapsessa([] {}, [&] {
            ::alarm(5);
            QElapsedTimer kello;
            kello.start();
            const bool kanta = EuroBasYht2::fe_OnkoSQLiteTiedosto(nimi);
            if (kello.elapsed() > 1000) return 3;
            return kanta ? 1 : 0;
        });
        EXPECT_EQ(tulos, 0) << nimi.toStdString();
    }
    QFile::remove(nimi);
    EXPECT_TRUE(EuroBasYht2::fe_OnkoSQLiteTiedosto(kanta()));
}

// A backup that cannot finish over yesterday's backup: the disk full to the last byte, a file
// of the company that cannot be read, the database given a second name. Whether made at quit
// or in the backup window, the earlier backup stays byte for byte, nothing of the run is left
// beside it, and one Finnish message says what failed, why and that the earlier one is kept.
TEST_F(Varmuuslinkit, ABackupThatCannotFinishKeepsTheEarlierBackupByteForByte) {
    const QString levy = scratch.path() + "/levy";
    testsupport::OwnFileSystem disk(levy, 4 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    struct Ehto {
        const char* nimi;
        std::function<void()> valmistele; // after yesterday's backup
        std::function<void()> palauta;
        bool lapsena = false;              // run where the file modes bind
        QString raportti;                  // how the one report begins, or
        QString viesti;                    // what the one box holds
        bool kysytaan = false;             // whether the earlier backup may go (Enter keeps it)
    };
    const auto keskenEnnallaan = [](const QString& kohde) {
        return "Keskeneräistä varmuuskopiota ei otettu käyttöön: aiempi varmuuskopio " + kohde + " on ennallaan.";
    };
    struct Tapa {
        const char* nimi;
        std::function<void()> eilen;                       // yesterday's backup
        // Today's, with the boxes it must show; `valmistele` runs before the backup, while the
        // company is open when it is one.
        std::function<void(const Laatikot&, const std::function<void()>&)> aja;
        QString kohde;
    } const tavat[] = {
        {"Tiedosto | Lopeta",
         [&] {
             asetaAutomaattinen(levy + "/korviovarmuus");
             avaaJaLopeta();
             avaaJaLopeta();
         },
         [&](const Laatikot& viestit, const std::function<void()>& valmistele) {
             avaaJaLopeta(viestit, valmistele);
         },
         levy + "/korviovarmuus/" + QDate::currentDate().toString("dd") + "/data/Yritys"},
        {"Varmuuskopioi yritys...", [&] { varmuuskopioiIkkunasta(levy, true); },
         [&](const Laatikot& viestit, const std::function<void()>& valmistele) {
             valmistele();
             varmuuskopioiIkkunasta(levy, false, viestit);
         },
         ikkunanKohde(levy)},
    };
    for (const Tapa& tapa : tavat) {
        const Ehto ehdot[] = {
            // The user keeps the earlier backup (Enter): told in a box, no failure reported.
            {"the disk full",
             [&] { disk.fill(); },
             [&] { disk.unfill(); },
             false,
             {},
             "Vanha varmuuskopio " + tapa.kohde + " säilyi ennallaan. Uusi varmuuskopio " + tapa.kohde +
                 " ei mahdu levylle sen rinnalle, joten uutta varmuuskopiota ei tehty.",
             true},
            {"a file that cannot be read",
             [&] { ASSERT_EQ(::chmod(QFile::encodeName(company + "perus.oma").constData(), 0200), 0); },
             [&] { ::chmod(QFile::encodeName(company + "perus.oma").constData(), 0644); },
             true,
             {},
             "Kopioimatta jäivät:\n" + company + "perus.oma: tiedostoa ei voitu lukea\n\n" +
                 keskenEnnallaan(tapa.kohde)},
            {"the database given a second name",
             [&] { kovaLinkki(kanta(), ulkona + "/toisen.kvx"); },
             [&] { QFile::remove(ulkona + "/toisen.kvx"); },
             false,
             {},
             "Varmuuskopio jäi vajaaksi: tietokantaa Yritys.kvx ei kopioitu.\n\nKopioimatta jäivät:\n" +
                 kanta() + ": tiedostolla on toinenkin nimi (kova linkki)\n\n" + keskenEnnallaan(tapa.kohde)},
        };
        for (const Ehto& e : ehdot) {
            SCOPED_TRACE(std::string(tapa.nimi) + ", " + e.nimi);
            for (const QString& k : QDir(levy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                QDir(levy + "/" + k).removeRecursively();
            raportit.clear();
            tapa.eilen();
            ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
            const QMap<QString, QByteArray> eilinen = tiedostot(tapa.kohde);
            ASSERT_TRUE(eilinen.contains("Yritys.kvx"));
            const QStringList vieressa =
                QDir(QFileInfo(tapa.kohde).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            // Today's work.
            {
                db::Database k = db::OpenDatabase(kanta());
                k.Execute("DELETE FROM Myyntitilausrivit WHERE Tunniste = '2'");
                k.Close();
            }
            Laatikot viestit;
            if (e.kysytaan)
                viestit << Laatikko("VANHA VARMUUSKOPIO VIE TILAN", forms::HeadlessBackend::pressEnter);
            if (!e.viesti.isEmpty()) viestit << e.viesti;
            QStringList lapsen;
            if (e.lapsena) {
                const QString tulos = scratch.path() + "/raportit.txt";
                const int rc = ilmanYlikayttajanOikeuksia([&] {
                    tapa.aja(viestit, e.valmistele);
                    QFile f(tulos);
                    if (!f.open(QIODevice::WriteOnly)) return 101;
                    f.write(raportit.join("\n----\n").toUtf8());
                    return ui->failures().isEmpty() && ui->pendingExpectations().isEmpty() ? 0 : 102;
                });
                EXPECT_EQ(rc, 0);
                lapsen = QString::fromUtf8(tavut(tulos)).split("\n----\n", Qt::SkipEmptyParts);
                QFile::remove(tulos);
            } else {
                tapa.aja(viestit, e.valmistele);
                lapsen = raportit;
            }
            e.palauta();
            if (e.raportti.isEmpty()) {
                EXPECT_TRUE(lapsen.isEmpty()) << lapsen.join("\n").toStdString();
            } else {
                ASSERT_EQ(lapsen.size(), 1) << lapsen.join("\n").toStdString();
                EXPECT_TRUE(lapsen[0].startsWith(e.raportti)) << lapsen[0].toStdString();
            }
            EXPECT_EQ(tiedostot(tapa.kohde), eilinen);
            EXPECT_EQ(QDir(QFileInfo(tapa.kohde).path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                                   QDir::NoDotAndDotDot),
                      vieressa);
            QFile::remove(EuroBasYht2::fe_KopioimattomatLista());
            fakeOs->clearEffects();
        }
    }
}

// The backup killed at any moment, over and over, each run over the backup of the run before
// with other data: the backup folder holds one of the two backups whole, never a mix or
// nothing; what a killed run left beside it is removed once it is old, by a later backup.
TEST_F(Varmuuslinkit, ABackupKilledAtAnyMomentLeavesOneWholeBackup) {
    const QString kohde = scratch.path() + "/tikku/Yritys";
    QDir().mkpath(company + "lomakkeet/vanhat");
    for (int i = 0; i < 40; ++i)
        kirjoita(company + "lomakkeet/vanhat/lomake" + QString::number(i) + ".lom", QByteArray(20000, char('a' + i % 26)));
    QFile::remove(kanta());
    luoYritys(kanta(), {{1, "10", 400}, {2, "11", 400}}, 200);
    // The two states of the company, each with its backup made whole.
    const auto tila = [&](int n) {
        kirjoita(company + "perus.oma", "NIMI = Yritys " + QByteArray::number(n) + "\r\n");
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("UPDATE Myyntitilausotsikot SET Loppusumma = " + QString::number(n));
        k.Close();
    };
    QMap<QString, QByteArray> kokonaiset[2];
    qint64 kesto = 0;
    for (int n = 0; n < 2; ++n) {
        tila(n);
        QElapsedTimer kello;
        kello.start();
        EuroBasYht2::se_LuoHaketKopTstot(company, kohde);
        kesto = std::max(kesto, kello.nsecsElapsed() / 1000);
        kokonaiset[n] = tiedostot(kohde);
        ASSERT_EQ(kokonaiset[n].value("perus.oma"), "NIMI = Yritys " + QByteArray::number(n) + "\r\n");
    }
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    int uusia = 0;
    for (int kierros = 0; kierros < 20; ++kierros) {
        const int n = kierros % 2;
        tila(n);
        std::fflush(nullptr);
        const pid_t lapsi = ::fork();
        if (lapsi == 0) {
            EuroBasYht2::se_LuoHaketKopTstot(company, kohde);
            ::_exit(0);
        }
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(int(kesto * 12 / 10) + 1)));
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, nullptr, 0);
        const QMap<QString, QByteArray> nyt = tiedostot(kohde);
        EXPECT_TRUE(nyt == kokonaiset[0] || nyt == kokonaiset[1]) << "round " << kierros << ": " << nyt.size() << " files";
        uusia += nyt == kokonaiset[n];
        // The next round replaces whichever is there.
        if (nyt != kokonaiset[1 - n]) {
            tila(1 - n);
            EuroBasYht2::se_LuoHaketKopTstot(company, kohde);
        }
    }
    EXPECT_GT(uusia, 0) << "no run was killed after its backup was in place";
    // Work the killed runs left, once it is old, goes with the next backup.
    const QString tikku = scratch.path() + "/tikku";
    for (const QString& n : QDir(tikku).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        EXPECT_TRUE(n == "Yritys" || n.startsWith(".~Yritys.")) << n.toStdString();
        const QByteArray polku = QFile::encodeName(tikku + "/" + n);
        const timeval vanha[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimes(polku.constData(), vanha);
    }
    EuroBasYht2::se_LuoHaketKopTstot(company, kohde);
    EXPECT_EQ(QDir(tikku).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Yritys"});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The data root on a disk of its own whose top folder anyone may write (1777), shared by two
// accounts through a group as the README sets it up. Each account in turn leaves the company:
// every automatic backup goes to korviovarmuus at the top of the disk and succeeds, its folders
// belong to the group, and the other account can read (restore) what the first one backed up.
// A korviovarmuus that an older version made private, or a top folder nobody may write, is
// told in Finnish as a matter of rights, naming the folder, with the administrator's commands.
TEST_F(Varmuuslinkit, TheAutomaticBackupOnADiskOfItsOwnWorksForEveryAccountOfTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    const QString levy = scratch.path() + "/levy";
    testsupport::OwnFileSystem disk(levy, 16 << 20);
    if (!disk.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    const uid_t anna = 61001, bertta = 61002;
    const gid_t ryhma = 61000;
    const auto nimi8 = [](const QString& p) { return QFile::encodeName(p); };
    ASSERT_EQ(::chmod(nimi8(levy).constData(), 01777), 0);
    ASSERT_EQ(::chmod(nimi8(scratch.path()).constData(), 0711), 0);
    const QString juuri = levy + "/korvio";
    const QString yritys = juuri + "/Yritys";
    // The shared data root with one company, made by the first account (group, 2770 and 0660).
    QDir().mkpath(yritys);
    ASSERT_TRUE(QDir(company).removeRecursively());
    luoYritys(yritys + "/Yritys.kvx", {{1, "10", 2}});
    kirjoita(yritys + "/perus.oma", "NIMI = Yhteinen Oy\r\n", 0660);
    ASSERT_EQ(::chmod(nimi8(yritys + "/Yritys.kvx").constData(), 0660), 0);
    for (const QString& p : {yritys + "/Yritys.kvx", yritys + "/perus.oma", yritys})
        ASSERT_EQ(::chown(nimi8(p).constData(), anna, ryhma), 0);
    ASSERT_EQ(::chmod(nimi8(yritys).constData(), 02770), 0);
    ASSERT_EQ(::chown(nimi8(juuri).constData(), 0, ryhma), 0);
    ASSERT_EQ(::chmod(nimi8(juuri).constData(), 02770), 0);
    kirjoita(juuri + "/varmuus.oma", "ei\r\n", 0664);
    kirjoita(scratch.path() + "/prog/ainehake.oma", nimi8(juuri) + "\r\n", 0644);
    ASSERT_EQ(::chmod(nimi8(scratch.path() + "/prog").constData(), 0755), 0);
    const auto koti = [&](uid_t uid) {
        const QString k = scratch.path() + "/koti" + QString::number(uid);
        QDir().mkpath(k);
        EXPECT_EQ(::chown(nimi8(k).constData(), uid, uid), 0);
        EXPECT_EQ(::chmod(nimi8(k).constData(), 0700), 0);
        return k;
    };
    const QString kotiA = koti(anna), kotiB = koti(bertta);
    // Leaving the company as the account does: the exit offer runs the automatic backup. What
    // comes back: the reports, one per line block.
    const auto poistu = [&](uid_t uid, const QString& k) {
        return testsupport::tililla(uid, ryhma, k, [&]() -> QString {
            Aloitus::se_AsetaLuontioikeudet();
            Globaalit::resetSharedState();
            Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
            Globaalit::gFirmanPolku = yritys + "/";
            gdbkvx = yritys + "/Yritys.kvx";
            raportit.clear();
            Aloitus::TarjoaVarmuus();
            return raportit.join("\n----\n");
        });
    };
    const QString varmuus = levy + "/korviovarmuus";
    const QString kuukausi = varmuus + "/" + QDate::currentDate().toString("yyyyMM") + "/korvio/Yritys";
    const QString paiva = varmuus + "/" + QDate::currentDate().toString("dd") + "/korvio/Yritys";

    EXPECT_EQ(poistu(anna, kotiA), "");
    EXPECT_EQ(poistu(bertta, kotiB), "");
    EXPECT_EQ(poistu(anna, kotiA), "");
    EXPECT_EQ(tavut(kuukausi + "/perus.oma"), "NIMI = Yhteinen Oy\r\n");
    EXPECT_EQ(sqlite(paiva + "/Yritys.kvx"), sqlite(yritys + "/Yritys.kvx"));
    // Every folder made for the backups belongs to the data root's group, with its rights.
    QDirIterator kansiot(varmuus, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList kansioLista{varmuus};
    while (kansiot.hasNext())
        kansioLista << kansiot.next();
    for (const QString& k : kansioLista) {
        struct stat st {};
        ASSERT_EQ(::stat(nimi8(k).constData(), &st), 0);
        EXPECT_EQ(st.st_gid, ryhma) << k.toStdString();
        EXPECT_EQ(st.st_mode & 07777, 02770u) << k.toStdString();
    }
    // The second account restores the first one's backup of the month: it can read all of it.
    EXPECT_EQ(testsupport::tililla(bertta, ryhma, kotiB,
                      [&]() -> QString {
                          const QString palautus = kotiB + "/palautus";
                          QProcess cp;
                          cp.start("cp", {"-a", kuukausi, palautus});
                          if (!cp.waitForFinished(60000) || cp.exitCode() != 0)
                              return "cp: " + QString::fromUtf8(cp.readAllStandardError());
                          return sqlite(palautus + "/Yritys.kvx", "PRAGMA integrity_check").trimmed();
                      }),
              "ok");

    // A korviovarmuus made private by an older version: by default the other account's backup
    // goes into its own home folder, where it may make it; the settings that name the folder at
    // the top tell it as a matter of rights, as they do a top folder nobody may write.
    const QString ryhmaNimi = QString::number(ryhma);
    ASSERT_EQ(::chown(nimi8(varmuus).constData(), anna, anna), 0);
    ASSERT_EQ(::chmod(nimi8(varmuus).constData(), 0700), 0);
    EXPECT_EQ(poistu(bertta, kotiB), "");
    EXPECT_EQ(sqlite(kotiB + "/korviovarmuus/" + QDate::currentDate().toString("yyyyMM") + "/korvio/Yritys/Yritys.kvx"),
              sqlite(yritys + "/Yritys.kvx"));
    kirjoita(juuri + "/varmauto.oma",
             "chkTeeAutomaattinenVarmuuskopio = 1\r\ntxtHakemistoon = " + nimi8(varmuus) + "\r\n", 0664);
    const QString yksityinen = poistu(bertta, kotiB);
    EXPECT_TRUE(yksityinen.startsWith("Automaattisen varmuuskopion kansioon " + varmuus +
                                      " ei voitu kirjoittaa: sinulla ei ole siihen oikeuksia. Kyse on oikeuksista, ei "
                                      "puuttuvasta kansiosta"))
        << yksityinen.toStdString();
    EXPECT_TRUE(yksityinen.contains("  sudo chgrp -R " + ryhmaNimi + " " + varmuus + "\n")) << yksityinen.toStdString();
    ASSERT_TRUE(QDir(varmuus).removeRecursively());
    ASSERT_EQ(::chmod(nimi8(levy).constData(), 0755), 0);
    const QString ylin = poistu(bertta, kotiB);
    EXPECT_TRUE(ylin.startsWith("Automaattisen varmuuskopion kansiota " + varmuus +
                                " ei voitu tehdä: sinulla ei ole oikeutta kirjoittaa kansioon " + levy + "."))
        << ylin.toStdString();
    EXPECT_TRUE(ylin.contains("  sudo mkdir -p " + varmuus + "\n  sudo chgrp " + ryhmaNimi + " " + varmuus +
                              "\n  sudo chmod 2770 " + varmuus + "\n"))
        << ylin.toStdString();
    EXPECT_FALSE(QFileInfo::exists(varmuus));
}

} // namespace varmuusohjelma::linkit
