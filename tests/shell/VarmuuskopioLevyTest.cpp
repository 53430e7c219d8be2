// Folder backups where they land: the group and rights of what a backup makes in a folder
// shared through a group and in a private one, FAT and exFAT sticks mounted as a desktop mounts
// them, a stick with room for one backup, and what a killed run set aside beside a backup.
#include "tests/shell/VarmuusOhjelma.h"

#include "platform/runtime/WorkFolder.h"

#include <QStorageInfo>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A named namespace inside the fixture's: the unity build puts these tests beside others with
// helpers of the same names.
namespace varmuusohjelma::levyt {

class Varmuuslevyt : public VarmuusOhjelma {
  protected:
    // Two accounts of one group, for the tests run as root.
    static constexpr uid_t anna = 61001, bertta = 61002;
    static constexpr gid_t ryhma = 61000;
    static QByteArray nimi8(const QString& p) { return QFile::encodeName(p); }
    static void omista(const QString& p, uid_t u, gid_t g, mode_t m) {
        ASSERT_EQ(::chown(nimi8(p).constData(), u, g), 0) << p.toStdString();
        ASSERT_EQ(::chmod(nimi8(p).constData(), m), 0) << p.toStdString();
    }
    // The folder `k`, made with its owner, group and mode.
    static QString tee(const QString& k, uid_t u, gid_t g, mode_t m) {
        QDir().mkpath(k);
        omista(k, u, g, m);
        return k;
    }
    // The data root shared through the group (root's 2770), its company made by the first account.
    void jaaJuuriRyhmalle() {
        QDirIterator it(dataRoot, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            omista(fi.filePath(), anna, ryhma, fi.isDir() ? 02770 : 0660);
        }
        omista(dataRoot, 0, ryhma, 02770);
    }
    // Runs `tyo` as the account of the group with its home folder `koti`; the reports and anything
    // unexpected come back.
    QString tililla(uid_t uid, const QString& koti, const std::function<void()>& tyo) {
        return testsupport::tililla(uid, ryhma, koti, [&]() -> QString {
            const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
            QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
            kirjoita(nimitiedosto, "AA\r\n");
            raportit.clear();
            tyo();
            return (raportit + ui->failures() + ui->pendingExpectations()).join("\n----\n");
        });
    }
    // Everything below `kansio` whose name begins with a dot: what a run left behind.
    static QStringList piilotetut(const QString& kansio) {
        QStringList l;
        QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if (fi.fileName().startsWith('.')) l << QDir(kansio).relativeFilePath(fi.filePath());
        }
        return l;
    }
    // Why the stick cannot take a folder backup: fusefat, the FAT driver these tests have (the
    // kernel here has none), loses what a folder holds when the folder is renamed, as every
    // backup's folder is when it is put in place. Empty when a renamed folder keeps its file.
    static QString eiSiirraKansioita(const QString& levy) {
        QDir().mkpath(levy + "/koe/a");
        kirjoita(levy + "/koe/a/t", "t");
        QDir().rename(levy + "/koe/a", levy + "/koe/b");
        const bool pysyi = tavut(levy + "/koe/b/t") == "t";
        QDir(levy + "/koe").removeRecursively();
        return pysyi ? QString()
                     : "this FAT driver loses a renamed folder's content (the kernel's vfat does not)";
    }
    // Runs a program with its arguments; its error output when it fails, else "".
    static QString aja(const QString& ohjelma, const QStringList& argumentit) {
        QProcess p;
        p.start(ohjelma, argumentit);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return ohjelma + " " + argumentit.join(' ') + ": " + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // The README's restore of a backup folder into the data root `juuri`: the copy, the links
    // removed, and on a data root shared through the group `ryhma` its group and rights. What
    // went wrong, or SQLite's integrity check of the restored database.
    static QString palauta(const QString& varmuus, const QString& juuri, const QString& ryhma = {}) {
        const QString yritys = juuri + "/" + QFileInfo(varmuus).fileName();
        QStringList virheet;
        virheet << aja("cp", {"-a", varmuus, juuri + "/"});
        virheet << aja("find", {yritys, "-type", "l", "-delete"});
        if (!ryhma.isEmpty()) {
            virheet << aja("chgrp", {"-R", ryhma, yritys});
            virheet << aja("chmod", {"-R", "g+rwX,o-rwx", yritys});
            virheet << aja("find", {yritys, "-type", "d", "-exec", "chmod", "g+s", "{}", "+"});
        }
        virheet.removeAll(QString());
        if (!virheet.isEmpty()) return virheet.join('\n');
        return sqlite(yritys + "/Yritys.kvx", "PRAGMA integrity_check").trimmed();
    }
};

// A backup made by one account of a group into a folder of the group (2770) belongs to the
// group: its folders keep the group bit and every file has the group, so another account of the
// group restores it by the README's commands. Made in the account's private folder, the
// backup's folders are the account's alone, also for the automatic backup of a data root shared
// through the group (a settings file every member may edit names that folder).
TEST_F(Varmuuslevyt, WhatABackupMakesTakesTheRightsOfTheFolderItIsMadeIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    ASSERT_EQ(::chmod(nimi8(scratch.path()).constData(), 0711), 0);
    const QString kotiA = tee(scratch.path() + "/anna", anna, anna, 0700);
    const QString kotiB = tee(scratch.path() + "/bertta", bertta, bertta, 0700);
    const QString yhteinen = tee(scratch.path() + "/yhteinen", 0, ryhma, 02770);
    jaaJuuriRyhmalle();
    const QString tanaan = QDate::currentDate().toString("yyyyMMdd");
    const QString kuukausi = QDate::currentDate().toString("yyyyMM");
    struct Tapa {
        const char* nimi;
        std::function<void()> aja;
        QString ylin;  // the first folder the backup made
        QString kohde; // the backup
        bool ryhmalle; // made in a folder of the group
    } const tavat[] = {
        {"Varmuuskopioi yritys... into the group's folder", [&] { varmuuskopioiIkkunasta(yhteinen); },
         yhteinen + "/" + tanaan, yhteinen + "/" + tanaan + "/data/Yritys", true},
        {"the automatic backup into the group's folder",
         [&] {
             asetaAutomaattinen(yhteinen + "/auto");
             avaaJaLopeta();
         },
         yhteinen + "/auto", yhteinen + "/auto/" + kuukausi + "/data/Yritys", true},
        {"Varmuuskopioi yritys... into a private folder", [&] { varmuuskopioiIkkunasta(kotiA + "/varmuus"); },
         kotiA + "/varmuus", kotiA + "/varmuus/" + tanaan + "/data/Yritys", false},
        {"the automatic backup into a private folder",
         [&] {
             asetaAutomaattinen(kotiA + "/korviovarmuus");
             avaaJaLopeta();
         },
         kotiA + "/korviovarmuus", kotiA + "/korviovarmuus/" + kuukausi + "/data/Yritys", false},
    };
    int n = 0;
    for (const Tapa& t : tavat) {
        SCOPED_TRACE(t.nimi);
        EXPECT_EQ(tililla(anna, kotiA, t.aja), "");
        ASSERT_TRUE(QFileInfo(t.kohde + "/Yritys.kvx").isFile());
        // Every folder and file of it has the group the folder it was made in gives, the
        // folders the group bit only there; nothing is open to others.
        const gid_t odotettu = t.ryhmalle ? ryhma : anna;
        QStringList kaikki{t.ylin};
        QDirIterator it2(t.ylin, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        while (it2.hasNext())
            kaikki << it2.next();
        for (const QString& p : kaikki) {
            struct stat st {};
            ASSERT_EQ(::lstat(nimi8(p).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, odotettu) << p.toStdString();
            EXPECT_EQ(st.st_mode & 07, 0u) << p.toStdString();
            if (S_ISDIR(st.st_mode))
                EXPECT_EQ(st.st_mode & 07777, t.ryhmalle ? 02770u : 0770u) << p.toStdString();
        }
        if (t.ryhmalle) {
            // The other account restores it into a data root the group shares.
            const QString juuri = tee(scratch.path() + "/srv" + QString::number(++n), 0, ryhma, 02770);
            EXPECT_EQ(testsupport::tililla(bertta, ryhma, kotiB,
                                           [&] { return palauta(t.kohde, juuri, QString::number(ryhma)); }),
                      "ok");
            EXPECT_EQ(tavut(juuri + "/Yritys/perus.oma"), "NIMI = Yritys Oy\r\n");
        }
    }
}

// A folder everyone may write with the sticky bit (1777) where another account made the folder
// the backup goes into beforehand (korviovarmuus, the month's or the day's folder, open to all):
// that account could swap the backup for a crafted one, so the backup by hand and the automatic
// backup are refused naming the folder and its owner, and nothing is written into it. What the
// README's administrator set-up makes stays usable: a folder the automatic backup of the data
// root's group made in such a folder for the group, and the group's 2770 folder made by root.
TEST_F(Varmuuslevyt, AnotherAccountsFolderInAFolderEveryoneMayWriteIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    ASSERT_EQ(::chmod(nimi8(scratch.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(nimi8(scratch.path() + "/prog").constData(), 0755), 0);
    const QString kotiA = tee(scratch.path() + "/anna", anna, anna, 0700);
    const QString kotiB = tee(scratch.path() + "/bertta", bertta, bertta, 0700);
    const QString jaettu = tee(scratch.path() + "/jaettu", 0, 0, 01777);
    const QString yhteinen = tee(scratch.path() + "/yhteinen", 0, ryhma, 02770);
    jaaJuuriRyhmalle();
    const auto automaattinen = [&](const QString& kansio) {
        return [&, kansio] {
            asetaAutomaattinen(kansio);
            avaaJaLopeta();
        };
    };
    const QString kuu = QDate::currentDate().toString("yyyyMM");
    const QString paiva = QDate::currentDate().toString("dd");
    const QString tanaan = QDate::currentDate().toString("yyyyMMdd");
    struct Tapa {
        const char* nimi;
        QString toisen;              // the folder the other account made, open to all
        std::function<void()> ennen; // what the first account did before, "" for nothing
        std::function<void()> aja;
    } const tavat[] = {
        {"Varmuuskopioi yritys..., the folder of the day", jaettu + "/" + tanaan, {},
         [&] { varmuuskopioiIkkunasta(jaettu); }},
        {"Varmuuskopioi yritys..., its folder", jaettu + "/korviovarmuus", {},
         [&] { varmuuskopioiIkkunasta(jaettu + "/korviovarmuus"); }},
        {"the automatic backup, korviovarmuus", jaettu + "/korviovarmuus", {},
         automaattinen(jaettu + "/korviovarmuus")},
        {"the automatic backup, the month's folder", jaettu + "/" + kuu, {}, automaattinen(jaettu)},
        {"the automatic backup, the day's folder", jaettu + "/" + paiva, automaattinen(jaettu),
         automaattinen(jaettu)},
    };
    for (const Tapa& t : tavat) {
        SCOPED_TRACE(t.nimi);
        for (const QString& k : QDir(jaettu).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QDir(jaettu + "/" + k).removeRecursively();
        if (t.ennen) EXPECT_EQ(tililla(anna, kotiA, t.ennen), "");
        tee(t.toisen, bertta, bertta, 0777);
        const QString nahty = tililla(anna, kotiA, t.aja);
        EXPECT_TRUE(nahty.startsWith("Varmuuskopiota ei tehty: kansio " + t.toisen + " on käyttäjän " +
                                     QString::number(bertta) + " kansio kansiossa " + QFileInfo(t.toisen).path() +
                                     ", johon kuka tahansa voi tehdä kansioita."))
            << nahty.toStdString();
        EXPECT_EQ(QDir(t.toisen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }

    // The README's set-up: the automatic backup of the other account of the group made
    // korviovarmuus in the folder open to all, for the group; the group's 2770 folder, made by
    // root, where the other account made the folder of the day for the group.
    for (const QString& k : QDir(jaettu).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(jaettu + "/" + k).removeRecursively();
    EXPECT_EQ(tililla(bertta, kotiB, automaattinen(jaettu + "/korviovarmuus")), "");
    EXPECT_EQ(tililla(anna, kotiA, [&] { asetaAutomaattinen(jaettu + "/korviovarmuus"); avaaJaLopeta(); avaaJaLopeta(); }), "");
    EXPECT_EQ(tavut(jaettu + "/korviovarmuus/" + paiva + "/data/Yritys/perus.oma"), "NIMI = Yritys Oy\r\n");
    EXPECT_EQ(tililla(bertta, kotiB, [&] { varmuuskopioiIkkunasta(yhteinen); }), "");
    EXPECT_EQ(tililla(anna, kotiA, [&] { varmuuskopioiIkkunasta(yhteinen); }), "");
    EXPECT_EQ(tavut(yhteinen + "/" + tanaan + "/data/Yritys/perus.oma"), "NIMI = Yritys Oy\r\n");
}

// A month's backup that a run set aside (on a file system that cannot swap two folders) and was
// killed before its new backup got in place is put back under its name before the automatic
// backup looks for the month's folder: it stays as the month's backup, and today's goes to the
// folder of the day; the killed run's marked work goes. A folder of the same shape that no run of
// this account left (the user's own, or another account's) stays as it is, whatever its name.
TEST_F(Varmuuslevyt, AMonthsBackupSetAsideIsPutBackBeforeTheAutomaticBackupLooksForIt) {
    const QString data = kuukausi() + "/data";
    QDir().mkpath(data);
    // The killed run: its marked work folder, and the month's backup set aside under a name tied
    // to it.
    const int rc = lapsessa([] {}, [&] {
        const int fd = ::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        rt::WorkFolder tyo;
        if (fd < 0 || tyo.create(fd, ".~Yritys.", ".varmuus") != 0) return 1;
        const QByteArray satunnainen = tyo.name().mid(9, tyo.name().size() - 9 - 8);
        const QString sivussa = data + "/.~Yritys." + QString::fromLatin1(satunnainen) + ".edellinen";
        QDir().mkpath(sivussa);
        kirjoita(sivussa + "/perus.oma", "NIMI = Kuun alussa\r\n");
        ::_exit(0); // killed: nothing of its work is cleared
    });
    ASSERT_EQ(rc, 0);
    const QString oma = data + "/.~Yritys.k3x9.edellinen";
    QDir().mkpath(oma);
    kirjoita(oma + "/perus.oma", "NIMI = Oma\r\n");

    avaaJaLopeta();

    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".~Yritys.k3x9.edellinen", "Yritys"}));
    EXPECT_EQ(tavut(data + "/Yritys/perus.oma"), "NIMI = Kuun alussa\r\n");
    EXPECT_EQ(tavut(oma + "/perus.oma"), "NIMI = Oma\r\n");
    EXPECT_EQ(tavut(paiva() + "/data/Yritys/perus.oma"), "NIMI = Yritys Oy\r\n");
    EXPECT_EQ(sqlite(paiva() + "/data/Yritys/Yritys.kvx"), sqlite(kanta()));
}

// A disk that fills up partway through a file (the write is cut short, then refused) is told
// as a full disk naming the backup folder, by the backup window and the automatic backup alike,
// never as an input/output error; nothing of the run is left on the disk.
TEST_F(Varmuuslevyt, ADiskThatFillsUpDuringACopyIsToldFull) {
    const QString levy = scratch.path() + "/levy";
    testsupport::OwnFileSystem disk(levy, 4 << 20);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    kirjoita(company + "liite.pdf", noise(6 << 20).toLatin1());
    // A full disk is no fault of the program: told in a box, not in the problem window.
    const auto taynna = [](const QString& kohde) -> Laatikot {
        return {{"Varmuuskopiota ei voitu tehdä kansioon " + kohde + ": levy on täynnä. " + eiTehty}};
    };
    struct Tapa {
        const char* nimi;
        std::function<void(const Laatikot&)> aja;
        QString kohde;
    } const tavat[] = {
        {"Varmuuskopioi yritys...", [&](const Laatikot& l) { varmuuskopioiIkkunasta(levy, false, l); },
         ikkunanKohde(levy)},
        {"Tiedosto | Lopeta",
         [&](const Laatikot& l) {
             asetaAutomaattinen(levy + "/korviovarmuus");
             avaaJaLopeta(l);
         },
         levy + "/korviovarmuus/" + QDate::currentDate().toString("yyyyMM") + "/data/Yritys"},
    };
    for (const Tapa& t : tavat) {
        SCOPED_TRACE(t.nimi);
        raportit.clear();
        t.aja(taynna(t.kohde));
        EXPECT_EQ(raportit, QStringList{});
        EXPECT_FALSE(QFileInfo::exists(t.kohde));
        EXPECT_EQ(piilotetut(levy), QStringList{});
    }
}

// A backup killed while the older backup that Yes let go is being removed never leaves part of
// it under its name, where it would pass for a whole backup (and be restored as the newest): at
// every moment the folder holds the older backup whole or nothing. A retry makes the backup.
TEST_F(Varmuuslevyt, ABackupKilledWhileTheOlderOneGoesLeavesNoPartOfItUnderItsName) {
    const QString levy = scratch.path() + "/levy";
    testsupport::OwnFileSystem disk(levy, 32 << 20);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    // A company of many files that takes six tenths of the disk.
    QDir().mkpath(company + "liitteet");
    constexpr int kLiitteita = 1500;
    for (int i = 0; i < kLiitteita; ++i)
        kirjoita(company + "liitteet/" + QString::number(i), "x");
    const qint64 vapaa = QStorageInfo(levy).bytesAvailable();
    kirjoita(company + "liite.pdf", noise(int(vapaa * 6 / 10) - (kLiitteita + 8) * 4096).toLatin1());
    varmuuskopioiIkkunasta(levy);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString kohde = ikkunanKohde(levy);
    const QMap<QString, QByteArray> eilinen = tiedostot(kohde);
    ASSERT_EQ(eilinen.value("liitteet/0"), "x");
    kirjoita(company + "perus.oma", "NIMI = Uusi\r\n");

    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        varmuuskopioiIkkunasta(levy, false, {{"VANHA VARMUUSKOPIO VIE TILAN", forms::vbYes}});
        ::_exit(0);
    }
    // Killed as soon as anything of the older backup is gone from under its name.
    const QString ensimmainen = kohde + "/liitteet/0";
    const QString viimeinen = kohde + "/liitteet/" + QString::number(kLiitteita - 1);
    bool lahti = false;
    for (int i = 0; i < 2000000 && !lahti; ++i)
        lahti = !QFileInfo::exists(ensimmainen) || !QFileInfo::exists(viimeinen);
    ::kill(lapsi, SIGKILL);
    ::waitpid(lapsi, nullptr, 0);
    ASSERT_TRUE(lahti) << "the older backup never went";
    if (QFileInfo::exists(kohde))
        EXPECT_TRUE(tiedostot(kohde) == eilinen) << "part of the older backup was left under its name";

    // The retry clears the dead run's work, and with it what was left of the older backup.
    raportit.clear();
    varmuuskopioiIkkunasta(levy);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Uusi\r\n");
    EXPECT_TRUE(sqlite(kohde + "/Yritys.kvx") == sqlite(kanta()));
    EXPECT_EQ(piilotetut(levy), QStringList{});
}

// The stick tests, for each file system of a stick.
class Varmuustikku : public Varmuuslevyt,
                     public ::testing::WithParamInterface<testsupport::UsbStick::Format> {
  protected:
    // A stick of `koko` bytes mounted with `umask` on a folder of its own; false (and `miksi`
    // set) when it cannot take a folder backup here.
    std::unique_ptr<testsupport::UsbStick> tikku(const QString& levy, qint64 koko, unsigned umask,
                                                 QString& miksi) {
        auto t = std::make_unique<testsupport::UsbStick>(levy, GetParam(), koko, umask);
        miksi = t->ok() ? eiSiirraKansioita(levy) : "no stick: " + t->why();
        return t;
    }
    // A company that takes six tenths of the stick at `levy`, so that the stick holds one
    // backup of it but not two.
    void kuusiKymmenesosaa(const QString& levy) {
        const qint64 vapaa = QStorageInfo(levy).bytesAvailable();
        kirjoita(company + "liite.pdf",
                 noise(int(vapaa * 6 / 10) - int(QFileInfo(kanta()).size())).toLatin1());
    }
};

INSTANTIATE_TEST_SUITE_P(, Varmuustikku,
                         ::testing::Values(testsupport::UsbStick::Format::Exfat,
                                           testsupport::UsbStick::Format::Fat),
                         [](const auto& i) {
                             return std::string(i.param == testsupport::UsbStick::Format::Exfat ? "exFAT"
                                                                                                : "FAT");
                         });

// A folder backup onto a stick mounted as a desktop mounts one (folders 0755, or 0777 for
// everyone) is made as on any folder, twice over (the second replaces the first), is restored
// by the README's commands, and leaves nothing hidden on the stick.
TEST_P(Varmuustikku, AFolderBackupIsMadeAndRestoredAsFromAnyFolder) {
    int n = 0;
    for (const unsigned umask : {022u, 0u}) {
        SCOPED_TRACE(umask ? "folders 0755" : "folders 0777");
        const QString levy = scratch.path() + "/tikku" + QString::number(++n);
        QString miksi;
        const auto mukana = tikku(levy, 16 << 20, umask, miksi);
        if (!miksi.isEmpty()) GTEST_SKIP() << miksi.toStdString();
        kirjoita(company + "perus.oma", "NIMI = Eilen\r\n");
        varmuuskopioiIkkunasta(levy);
        kirjoita(company + "perus.oma", "NIMI = Tänään\r\n");
        varmuuskopioiIkkunasta(levy);
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        const QString kohde = ikkunanKohde(levy);
        EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Tänään\r\n");
        EXPECT_EQ(tavut(kohde + "/lomakkeet/lasku.lom"), "@otsikko\r\n");
        EXPECT_EQ(piilotetut(levy), QStringList{});
        const QString juuri = scratch.path() + "/palautus" + QString::number(n);
        QDir().mkpath(juuri);
        EXPECT_EQ(palauta(kohde, juuri), "ok");
        EXPECT_TRUE(sqlite(juuri + "/Yritys/Yritys.kvx") == sqlite(kanta()));
        raportit.clear();
    }
}

// A stick with room for one backup. The new backup is made beside the older one, and does not
// fit: the user is asked whether the older one may go. Enter (No) keeps it whole and says so in
// a box, with nothing reported or logged; Yes lets it go and the new one takes its place (or,
// when even that does not make room, says that the folder now holds no backup). The automatic
// backup asks the same, for the month's backup when today's goes to the folder of the day.
// Nothing hidden is left on the stick either way.
TEST_P(Varmuustikku, WithRoomForOneBackupTheOlderOneGoesOnlyWhenTheUserSaysSo) {
    const QString levy = scratch.path() + "/tikku";
    QString miksi;
    const auto mukana = tikku(levy, 8 << 20, 022, miksi);
    if (!miksi.isEmpty()) GTEST_SKIP() << miksi.toStdString();
    kuusiKymmenesosaa(levy);
    kirjoita(company + "perus.oma", "NIMI = Eilen\r\n");
    varmuuskopioiIkkunasta(levy);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString kohde = ikkunanKohde(levy);
    const QMap<QString, QByteArray> eilinen = tiedostot(kohde);
    ASSERT_EQ(eilinen.value("perus.oma"), "NIMI = Eilen\r\n");

    // Enter keeps it: said in a box, as the user's choice, with no problem report and nothing in
    // the error log.
    kirjoita(company + "perus.oma", "NIMI = Tänään\r\n");
    varmuuskopioiIkkunasta(levy, false,
                           {{"Poistetaanko vanha varmuuskopio, jotta uusi mahtuu sen tilalle?",
                             forms::HeadlessBackend::pressEnter},
                            {"Vanha varmuuskopio " + kohde + " säilyi ennallaan. Uusi varmuuskopio " + kohde +
                             " ei mahdu levylle sen rinnalle, joten uutta varmuuskopiota ei tehty."}});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/virhelog.txt"));
    EXPECT_EQ(tiedostot(kohde), eilinen);
    EXPECT_EQ(piilotetut(levy), QStringList{});

    raportit.clear();
    varmuuskopioiIkkunasta(levy, false, {{"levyllä ei silloin ole varmuuskopiota", forms::vbYes}});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Tänään\r\n");
    EXPECT_EQ(tavut(kohde + "/liite.pdf"), tavut(company + "liite.pdf"));
    EXPECT_TRUE(sqlite(kohde + "/Yritys.kvx") == sqlite(kanta()));
    EXPECT_EQ(piilotetut(levy), QStringList{});

    // A company grown past the stick: Yes lets the older backup go, the new one still does not
    // fit, and the user is told that the folder now holds no backup.
    const QByteArray liite = tavut(company + "liite.pdf");
    kirjoita(company + "liite.pdf", liite + liite);
    varmuuskopioiIkkunasta(levy, false,
                           {{"VANHA VARMUUSKOPIO VIE TILAN", forms::vbYes},
                            {"Varmuuskopiota ei voitu tehdä kansioon " + kohde +
                             ": levy on täynnä. Varmuuskopiota ei tehty. Vanha varmuuskopio " + kohde +
                             " poistettiin tilan tekemiseksi, joten kansiossa ei nyt ole varmuuskopiota."}});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(kohde));
    EXPECT_EQ(piilotetut(levy), QStringList{});
    kirjoita(company + "liite.pdf", liite);
    raportit.clear();

    // The automatic backup at two quits: the month's backup takes the room today's needs, and
    // the second quit asks for it as the window does. Yes: the stick holds the second quit's work.
    QDir(levy + "/" + QDate::currentDate().toString("yyyyMMdd")).removeRecursively();
    asetaAutomaattinen(levy + "/korviovarmuus");
    avaaJaLopeta();
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString kuussa =
        levy + "/korviovarmuus/" + QDate::currentDate().toString("yyyyMM") + "/data/Yritys";
    ASSERT_EQ(tavut(kuussa + "/perus.oma"), "NIMI = Tänään\r\n");
    const QString paivassa =
        levy + "/korviovarmuus/" + QDate::currentDate().toString("dd") + "/data/Yritys";
    avaaJaLopeta({{"Vanha varmuuskopio " + kuussa + " on ennallaan.", forms::vbYes}}, [&] {
        kirjoita(company + "perus.oma", "NIMI = Toinen lopetus\r\n");
        db::Database k = db::OpenDatabase(kanta());
        k.Execute("DELETE FROM Myyntitilausrivit WHERE Tunniste = '2'");
        k.Close();
    });
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(kuussa));
    EXPECT_EQ(tavut(paivassa + "/perus.oma"), "NIMI = Toinen lopetus\r\n");
    EXPECT_EQ(tavut(paivassa + "/liite.pdf"), tavut(company + "liite.pdf"));
    EXPECT_TRUE(sqlite(paivassa + "/Yritys.kvx") == sqlite(kanta()));
    EXPECT_EQ(piilotetut(levy), QStringList{});

    // A third quit on the same day over a grown company: No keeps today's backup and says so.
    const QMap<QString, QByteArray> paivan = tiedostot(paivassa);
    kirjoita(company + "liite.pdf", tavut(company + "liite.pdf") + "x");
    avaaJaLopeta({{"VANHA VARMUUSKOPIO VIE TILAN", forms::HeadlessBackend::pressEnter},
                  {"Vanha varmuuskopio " + paivassa + " säilyi ennallaan."}});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/virhelog.txt"));
    EXPECT_EQ(tiedostot(paivassa), paivan);
    EXPECT_EQ(piilotetut(levy), QStringList{});
}

// A backup killed after Yes let the older backup go, once part of its copy is written, leaves
// the stick with no backup and the dead run's work. A retry at once clears that work (its run is
// gone from this machine) and makes the backup; nothing says that earlier backups are intact.
TEST_P(Varmuustikku, ARetryRightAfterAKilledBackupClearsItsWorkAndMakesTheBackup) {
    const QString levy = scratch.path() + "/tikku";
    QString miksi;
    const auto mukana = tikku(levy, 32 << 20, 022, miksi);
    if (!miksi.isEmpty()) GTEST_SKIP() << miksi.toStdString();
    kuusiKymmenesosaa(levy);
    varmuuskopioiIkkunasta(levy);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString kohde = ikkunanKohde(levy);
    const QString kansio = QFileInfo(kohde).path();
    kirjoita(company + "perus.oma", "NIMI = Uusi\r\n");

    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        varmuuskopioiIkkunasta(levy, false, {{"VANHA VARMUUSKOPIO VIE TILAN", forms::vbYes}});
        ::_exit(0);
    }
    // Killed once the older backup is gone and the new one's work holds part of the copy.
    const auto tyossa = [&] {
        qint64 n = 0;
        QDirIterator it(kansio, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) n += QFileInfo(it.next()).size();
        return n;
    };
    // The run is stopped while it is looked at, so that what is seen is what the kill meets: on a
    // busy machine it could otherwise finish between the look and the kill.
    bool kesken = false;
    for (int i = 0; i < 20000 && !kesken; ++i) {
        ::usleep(500);
        int tila = 0;
        if (::kill(lapsi, SIGSTOP) != 0 || ::waitpid(lapsi, &tila, WUNTRACED) != lapsi || !WIFSTOPPED(tila)) break;
        kesken = !QFileInfo::exists(kohde) && tyossa() > (256 << 10);
        if (!kesken) ::kill(lapsi, SIGCONT);
    }
    ::kill(lapsi, SIGKILL);
    ::waitpid(lapsi, nullptr, 0);
    ASSERT_TRUE(kesken) << "the backup was not caught midway";
    ASSERT_FALSE(QFileInfo::exists(kohde));
    ASSERT_FALSE(piilotetut(levy).isEmpty());

    varmuuskopioiIkkunasta(levy);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Uusi\r\n");
    EXPECT_EQ(tavut(kohde + "/liite.pdf"), tavut(company + "liite.pdf"));
    EXPECT_TRUE(sqlite(kohde + "/Yritys.kvx") == sqlite(kanta()));
    EXPECT_EQ(piilotetut(levy), QStringList{});
}

} // namespace varmuusohjelma::levyt
