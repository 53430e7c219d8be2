// Folder backups with the default settings in the data roots users set up: the data root at the
// top of a disk of its own, the home folder ("*" in ainehake.oma), a folder that holds the home
// folder, a private data root in a home folder on a disk of its own and a data root shared
// through a group on a disk of its own, and a disk open to everyone where another account made
// the backup folder first. Each is played as its account plays it: Tiedosto |
// Lopeta with the automatic backup, the company list's backup window with its default folder,
// and OK on the automatic backup's dialog; a backup inside the company is refused, and no
// backup folder ever shows in the company list.
#include "tests/shell/VarmuusOhjelma.h"

#include "shell/frmMaaritaAutoVarmuusYhteinen.h"

#include <sys/stat.h>
#include <unistd.h>

// A named namespace inside the fixture's: the unity build puts these tests beside others with
// helpers of the same names.
namespace varmuusohjelma::juuret {

constexpr uid_t kAnna = 61001;
constexpr uid_t kBertta = 61002;
constexpr gid_t kRyhma = 61000;

class Varmuusjuuret : public VarmuusOhjelma {
  protected:
    static QByteArray nimi8(const QString& p) { return QFile::encodeName(p); }
    static QString aja(const QString& ohjelma, const QStringList& argumentit) {
        QProcess p;
        p.start(ohjelma, argumentit);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return ohjelma + " " + argumentit.join(' ') + ": " + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    static void omista(const QString& polku, uid_t uid, gid_t gid, mode_t tila) {
        ASSERT_EQ(::chown(nimi8(polku).constData(), uid, gid), 0) << polku.toStdString();
        ASSERT_EQ(::chmod(nimi8(polku).constData(), tila), 0) << polku.toStdString();
    }

    // The data root `juuri` with the fixture's company "Yritys", nothing asked at exit, no
    // password and no backup settings: the defaults. Everything in it belongs to `uid` and `gid`
    // (the group's rights and the group bit on folders when `ryhmalle`).
    void teeJuuri(const QString& juuri, uid_t uid, gid_t gid, bool ryhmalle) {
        QDir().mkpath(juuri);
        ASSERT_EQ(aja("cp", {"-a", company.chopped(1), juuri + "/"}), "");
        kirjoita(juuri + "/varmuus.oma", "ei\r\n");
        Aloitus::se_KirjoitaSalasana(juuri + "/konavok.oma", {});
        QDirIterator it(juuri, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            omista(fi.filePath(), uid, gid, fi.isDir() ? (ryhmalle ? 02770 : 0755) : (ryhmalle ? 0660 : 0644));
        }
        omista(juuri, uid, gid, ryhmalle ? 02770 : 0755);
    }
};

// With the defaults the automatic backup at quit is made with no report, the backup window makes
// its backup in the folder it offers, and the dialog's OK keeps the folder it offers, in every
// data root; where those lie in the data root the company list leaves them out.
TEST_F(Varmuusjuuret, TheDefaultFoldersWorkInEveryDataRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts and disks of their own are needed";
    ASSERT_EQ(::chmod(nimi8(scratch.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(nimi8(scratch.path() + "/prog").constData(), 0755), 0);
    const QString kuu = QDate::currentDate().toString("yyyyMM");
    const QString tanaan = QDate::currentDate().toString("yyyyMMdd");
    struct Juuri {
        const char* nimi;
        QString levy;      // mounted as a disk of its own
        mode_t levynTila;  // of its top folder
        uid_t uid;         // the account
        QString koti;
        QString juuri;     // the data root
        QString ainehake;  // the first line of ainehake.oma
        bool ryhmalle;     // the data root is shared through the group
        QString auto_;     // the automatic backup's default folder
        QString r;         // the data root's name in the backup's path
        bool vieras = false; // another account made korviovarmuus at the disk's top beforehand
    };
    const QString s = scratch.path();
    const Juuri juuret[] = {
        {"the top of a disk of its own", s + "/levy1", 0755, 0, s + "/koti0", s + "/levy1", s + "/levy1", false,
         s + "/levy1/korviovarmuus", "levy1"},
        {"the home folder", s + "/kodit2", 0755, kAnna, s + "/kodit2/anna", s + "/kodit2/anna", "*", false,
         s + "/kodit2/anna/korviovarmuus", "anna"},
        {"a folder that holds the home folder", s + "/kodit3", 0755, 0, s + "/kodit3/koti", s + "/kodit3",
         s + "/kodit3", false, s + "/kodit3/korviovarmuus", "kodit3"},
        {"a private data root in a home on a disk of its own", s + "/kodit4", 0755, kAnna, s + "/kodit4/anna",
         s + "/kodit4/anna/.local/share/korvio", "*/.local/share/korvio", false, s + "/kodit4/anna/korviovarmuus",
         "korvio"},
        {"a data root shared through a group on a disk of its own", s + "/levy5", 01777, kAnna, s + "/koti5",
         s + "/levy5/korvio", s + "/levy5/korvio", true, s + "/levy5/korviovarmuus", "korvio"},
        {"a disk of its own open to everyone, where another account made korviovarmuus", s + "/levy6", 01777,
         kAnna, s + "/koti6", s + "/levy6/korvio", s + "/levy6/korvio", false, s + "/koti6/korviovarmuus", "korvio",
         true},
    };
    std::vector<std::unique_ptr<testsupport::OwnFileSystem>> levyt;
    for (const Juuri& j : juuret) {
        SCOPED_TRACE(j.nimi);
        levyt.push_back(std::make_unique<testsupport::OwnFileSystem>(j.levy, 64 << 20));
        if (!levyt.back()->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        ASSERT_EQ(::chmod(nimi8(j.levy).constData(), j.levynTila), 0);
        if (j.vieras) {
            QDir().mkpath(j.levy + "/korviovarmuus");
            omista(j.levy + "/korviovarmuus", kBertta, kBertta, 0777);
        }
        const gid_t ryhma = j.uid == 0 ? 0 : kRyhma;
        QDir().mkpath(j.koti);
        omista(j.koti, j.uid, j.uid, 0700);
        teeJuuri(j.juuri, j.uid, j.ryhmalle ? ryhma : j.uid, j.ryhmalle);
        if (j.juuri == j.koti) omista(j.koti, j.uid, j.uid, 0700);
        if (j.ryhmalle) omista(j.juuri, 0, ryhma, 02770);
        // The folders between the home and a data root in it are the account's.
        for (QString k = QFileInfo(j.juuri).path(); k.startsWith(j.koti + "/"); k = QFileInfo(k).path())
            omista(k, j.uid, j.uid, 0700);
        kirjoita(s + "/prog/ainehake.oma", nimi8(j.ainehake) + "\r\n", 0644);
        const QString yritys = j.juuri + "/Yritys";
        const QString ikkunan = QFileInfo(j.auto_).path() + "/varmuus";

        // What went wrong, as the account saw it: reports, boxes nobody expected, and what the
        // windows showed otherwise than they should.
        const QString nahty = testsupport::tililla(j.uid, ryhma, j.koti, [&]() -> QString {
            QStringList vaarin;
            Globaalit::resetSharedState();
            Globaalit::gOhjelmanKansio = s + "/prog";
            const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
            QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
            kirjoita(nimitiedosto, "AA\r\n");
            raportit.clear();
            // Tiedosto | Lopeta: the automatic backup with the default folder.
            avaaJaLopeta();
            // The backup window of the company list: its default folder, and one in the company.
            Aloitus::asennaYritysluettelonIkkunat();
            if (!Aloitus::Main()) return "no company list";
            // The company's row of the list, where the data root holds other folders too.
            forms::DataRecordset rs = forms::loadedInstance<frmYritykset>()->dataNaytaYritykset.Recordset();
            rs.MoveFirst();
            while (!rs.Eof() && rs.Fields("Hakemisto").Value().toString() != yritys)
                rs.MoveNext();
            if (rs.Eof()) return "the company is not listed";
            forms::DataControl::recordsetMoved(rs);
            ui->onModal<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& f) {
                if (f.txtVarmuuspuunPolku.Text() != ikkunan) vaarin << "window offers " + f.txtVarmuuspuunPolku.Text();
                f.txtVarmuuspuunPolku.setText("");
                ui->type(f.txtVarmuuspuunPolku, yritys + "/varmuus");
                ui->expectMsgBox("se on kopioitavan yrityksen kansiossa " + yritys + ".");
                ui->click(f.cmdTestaa);
                f.txtVarmuuspuunPolku.setText("");
                ui->type(f.txtVarmuuspuunPolku, ikkunan);
                ui->expectMsgBox("Tehdäänkö kansio nyt ja varmuuskopio sinne?", forms::vbYes);
                ui->click(f.cmdTeeVarmuuskopio);
            });
            ui->pick(forms::loadedInstance<frmYritykset>()->mnuTiedostoVarmuuskopioi);
            // Every company into the month's folder there: the folders of backups stay out.
            ui->clearModalHandlers();
            ui->onModal<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& f) {
                ui->click(f.optKaikkiYritykset);
                ui->click(f.optHakeKK);
                ui->click(f.cmdTeeVarmuuskopio);
            });
            ui->pick(forms::loadedInstance<frmYritykset>()->mnuTiedostoVarmuuskopioi);
            ui->clearModalHandlers();
            shelltest::nollaaAloitus();
            // The company list once more: the companies, no backup folder; then the automatic
            // backup's dialog, OK on the folder it offers.
            Aloitus::asennaYritysluettelonIkkunat();
            if (!Aloitus::Main()) return "no company list";
            for (const Aloitus::Yritysrivi& r : forms::loadedInstance<frmYritykset>()->yritykset())
                if (r.kansio.startsWith(j.auto_) || r.kansio.startsWith(ikkunan)) vaarin << "listed " + r.kansio;
            const bool listattu = std::any_of(forms::loadedInstance<frmYritykset>()->yritykset().begin(),
                                              forms::loadedInstance<frmYritykset>()->yritykset().end(),
                                              [&](const Aloitus::Yritysrivi& r) { return r.kansio == yritys; });
            if (!listattu) vaarin << "the company is not listed";
            ui->onModal<frmMaaritaAutoVarmuusYhteinen>([&](frmMaaritaAutoVarmuusYhteinen& f) {
                if (f.txtHakemistoon.Text() != j.auto_) vaarin << "dialog offers " + f.txtHakemistoon.Text();
                ui->click(f.cmdOK);
                if (f.isLoaded()) vaarin << "OK refused";
            });
            ui->pick(forms::loadedInstance<frmYritykset>()->mnuTiedostoMaaritaAutoVarmuus);
            ui->clearModalHandlers();
            shelltest::nollaaAloitus();
            return (vaarin + raportit + ui->failures() + ui->pendingExpectations()).join("\n----\n");
        });
        EXPECT_EQ(nahty, "");
        const QString autoKohde = j.auto_ + "/" + kuu + "/" + j.r + "/Yritys";
        const QString ikkunanKohde = ikkunan + "/" + tanaan + "/" + j.r + "/Yritys";
        for (const QString& kohde : {autoKohde, ikkunanKohde}) {
            EXPECT_EQ(tavut(kohde + "/perus.oma"), "NIMI = Yritys Oy\r\n") << kohde.toStdString();
            EXPECT_TRUE(sqlite(kohde + "/Yritys.kvx") == sqlite(yritys + "/Yritys.kvx")) << kohde.toStdString();
        }
        EXPECT_TRUE(tavut(j.juuri + "/varmauto.oma").contains("txtHakemistoon = " + nimi8(j.auto_) + "\r\n"));
        const QString kaikki = ikkunan + "/" + QDate::currentDate().toString("MM") + "/" + j.r;
        EXPECT_EQ(tavut(kaikki + "/Yritys/perus.oma"), "NIMI = Yritys Oy\r\n");
        for (const QString& varmuudet : {j.auto_, ikkunan})
            if (varmuudet.startsWith(j.juuri + "/"))
                EXPECT_FALSE(QFileInfo::exists(kaikki + varmuudet.mid(j.juuri.size()))) << varmuudet.toStdString();
        EXPECT_FALSE(QFileInfo::exists(yritys + "/varmuus"));
        EXPECT_FALSE(QFileInfo::exists(j.juuri + "/virhelog.txt"));
    }
}

} // namespace varmuusohjelma::juuret
