// The backup settings dialogs, the waiting window of the automatic backup and the two
// transfer dialogs, played through their entry calls on the headless backend.
#include "shell/Varmuusdialogit.h"
#include "shell/Tietokantasuoja.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "shell/frmMaaritaVarmuus.h"
#include "shell/frmSiirtoTuo.h"
#include "shell/frmSiirtoVie.h"
#include "shell/frmVarmuusAutoOdota.h"
#include "tests/shell/VarmuusTestApu.h"
#include "tests/support/OmaLevy.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/MuutosKeskenLukemisen.h"

#include "platform/db/SqlDialect.h"
#include "platform/forms/Constants.h"
#include "platform/runtime/TextFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace varmuustest;

namespace {

QByteArray tavut(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

class Varmuusdialogit : public VarmuusTest {
  protected:
    void SetUp() override {
        VarmuusTest::SetUp();
        ui->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override {
        Aloitus::varmuusIkkunat() = {};
        ui->clearModalHandlers();
        VarmuusTest::TearDown();
    }
    QString varmuusOma() const { return dataRoot + "/varmuus.oma"; }
    QString varmautoOma() const { return dataRoot + "/varmauto.oma"; }
};

TEST_F(Varmuusdialogit, QuestionAtExitSettingFromTheFileAndBack) {
    struct {
        const char* tiedostossa; // nullptr: no file
        int naytetaan;
        bool napsautetaan;
        const char* kirjoitetaan;
    } const tapaukset[] = {
        {nullptr, forms::vbChecked, false, "kyllä"},        {"ei", forms::vbUnchecked, false, "ei"},
        {"ei", forms::vbUnchecked, true, "kyllä"},          {"kyllä", forms::vbChecked, true, "ei"},
        {"jotain muuta", forms::vbChecked, false, "kyllä"},
    };
    for (const auto& t : tapaukset) {
        QFile::remove(varmuusOma());
        if (t.tiedostossa) EuroBasYht2::se_KirjoitaTiedosto(varmuusOma(), QString::fromUtf8(t.tiedostossa));
        int naytetty = -1;
        ui->onModal<frmMaaritaVarmuus>([&](frmMaaritaVarmuus& f) {
            EXPECT_EQ(f.Caption(), "Varmuuskopioinnin määritys");
            naytetty = f.chkKysyVarmuus.Value();
            if (t.napsautetaan) ui->click(f.chkKysyVarmuus);
            ui->click(f.cmdOK);
        });
        frmMaaritaVarmuus::avaa();
        EXPECT_EQ(naytetty, t.naytetaan) << (t.tiedostossa ? t.tiedostossa : "-");
        EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(varmuusOma()), QString::fromUtf8(t.kirjoitetaan))
            << (t.tiedostossa ? t.tiedostossa : "-");
        EXPECT_EQ(forms::loadedInstance<frmMaaritaVarmuus>(), nullptr);
    }
}

TEST_F(Varmuusdialogit, QuestionSwitchedOffSilencesTheExitOfferAndCancelWritesNothing) {
    // The automatic backup off, so that the exit offer only asks.
    rt::writeLines(varmautoOma(), {"chkTeeAutomaattinenVarmuuskopio = 0"});
    ASSERT_FALSE(EuroBasYht2::fe_LueAutoVarmuus().paalla);

    // Peruuta after unticking: no file, the question stays.
    ui->onModal<frmMaaritaVarmuus>([&](frmMaaritaVarmuus& f) {
        ui->click(f.chkKysyVarmuus);
        ui->click(f.cmdPeruuta);
    });
    frmMaaritaVarmuus::avaa();
    EXPECT_FALSE(QFileInfo::exists(varmuusOma()));
    ui->expectMsgBox("Tallennetaanko varmuuskopio ?", forms::vbNo);
    Aloitus::TarjoaVarmuus();

    ui->onModal<frmMaaritaVarmuus>([&](frmMaaritaVarmuus& f) {
        ui->click(f.chkKysyVarmuus);
        ui->click(f.cmdOK);
    });
    frmMaaritaVarmuus::avaa();
    const int ennen = ui->shownBoxes().size();
    Aloitus::TarjoaVarmuus();
    EXPECT_EQ(ui->shownBoxes().size(), ennen);
}

TEST_F(Varmuusdialogit, AutomaticBackupDefinedInTheDialogRunsWithTheWaitingWindow) {
    luoYritys(kanta(), {{1, "1", 2}, {2, "2", 1}});
    const QString kansio = scratch.path() + "/usb/varmuus";
    QDir().mkpath(kansio);

    // No varmauto.oma: ticked and the default folder; Peruuta writes nothing.
    ui->onModal<frmMaaritaAutoVarmuusYhteinen>([&](frmMaaritaAutoVarmuusYhteinen& f) {
        EXPECT_EQ(f.Caption(), "Määritä automaattinen varmuuskopiointi");
        EXPECT_EQ(f.chkTeeAutomaattinenVarmuuskopio.Caption(),
                  "Tee automaattinen varmuuskopio aina yrityksestä poistuttaessa");
        EXPECT_EQ(f.chkTeeAutomaattinenVarmuuskopio.Value(), forms::vbChecked);
        EXPECT_EQ(f.txtHakemistoon.Text(), EuroBasYht2::fe_OletusAutoVarmuusKansio());
        ui->click(f.chkTeeAutomaattinenVarmuuskopio);
        ui->click(f.cmdPeruuta);
    });
    frmMaaritaAutoVarmuusYhteinen::avaa();
    EXPECT_FALSE(QFileInfo::exists(varmautoOma()));

    // The folder picked with Selaa, then OK.
    ui->onModal<frmMaaritaAutoVarmuusYhteinen>([&](frmMaaritaAutoVarmuusYhteinen& f) {
        ui->expectFolderDialog(kansio);
        ui->click(f.cmdSelaa);
        EXPECT_EQ(f.txtHakemistoon.Text(), kansio);
        ui->click(f.cmdOK);
    });
    frmMaaritaAutoVarmuusYhteinen::avaa();
    const EuroBasYht2::AutoVarmuus a = EuroBasYht2::fe_LueAutoVarmuus();
    EXPECT_TRUE(a.paalla);
    EXPECT_EQ(a.kansio, kansio);

    // Leaving the company: the waiting window is up during the copy and gone after it.
    Aloitus::asennaVarmuusdialogit();
    const auto odotus = Aloitus::varmuusIkkunat().odotus;
    ASSERT_TRUE(odotus);
    QStringList nahty;
    Aloitus::varmuusIkkunat().odotus = [&](bool show) {
        odotus(show);
        const frmVarmuusAutoOdota* f = forms::loadedInstance<frmVarmuusAutoOdota>();
        nahty << (f && f->Visible()
                      ? f->Caption() + " | " + f->lblTeen.Caption() + " | " + f->lblOdota.Caption()
                      : QStringLiteral("-"));
    };
    forms::setApplicationTitle("Korvio Tilaustenkäsittely");
    const QString kohde =
        EuroBasYht2::fe_AutoVarmuusKohde(kansio, dataRoot, company.chopped(1), QDate::currentDate());
    EuroBasYht2::VarmuuskopiointiAutomaattisesti();
    EXPECT_EQ(nahty, (QStringList{"Korvio Tilaustenkäsittely | Teen automaattista varmuuskopiota. | Odota...",
                                  "-"}));
    EXPECT_EQ(sqlite(kohde + "/Yritys.kvx"), sqlite(kanta()));

    // Reopened it shows what was stored; unticked and OK switches the backup off.
    QFile::remove(kohde + "/Yritys.kvx");
    ui->onModal<frmMaaritaAutoVarmuusYhteinen>([&](frmMaaritaAutoVarmuusYhteinen& f) {
        EXPECT_EQ(f.txtHakemistoon.Text(), kansio);
        EXPECT_EQ(f.chkTeeAutomaattinenVarmuuskopio.Value(), forms::vbChecked);
        ui->click(f.chkTeeAutomaattinenVarmuuskopio);
        ui->click(f.cmdOK);
    });
    frmMaaritaAutoVarmuusYhteinen::avaa();
    EXPECT_FALSE(EuroBasYht2::fe_LueAutoVarmuus().paalla);
    nahty.clear();
    EuroBasYht2::VarmuuskopiointiAutomaattisesti();
    EXPECT_TRUE(nahty.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kohde + "/Yritys.kvx"));
}

TEST_F(Varmuusdialogit, HousingCompanyWording) {
    gTuotekoodi = "XF";
    ui->onModal<frmMaaritaAutoVarmuusYhteinen>([&](frmMaaritaAutoVarmuusYhteinen& f) {
        EXPECT_EQ(f.chkTeeAutomaattinenVarmuuskopio.Caption(),
                  "Tee automaattinen varmuuskopio aina taloyhtiöstä poistuttaessa");
        ui->click(f.cmdPeruuta);
    });
    frmMaaritaAutoVarmuusYhteinen::avaa();
}

class Siirtodialogit : public Varmuusdialogit {
  protected:
    void SetUp() override {
        Varmuusdialogit::SetUp();
        luoYritys(kanta(), {{1, "9", 1},
                            {2, "10", 2},
                            {3, "11", 3},
                            {4, "12", 1},
                            {5, "12/2", 2},
                            {6, "11K", 1},
                            {7, "13", 2}});
        toinenKansio = dataRoot + "/Toinen/";
        QDir().mkpath(toinenKansio);
        siirtotiedosto = scratch.path() + "/usb/siirto.qcx";
        QDir().mkpath(scratch.path() + "/usb");
    }
    // Headers of a company: Tilausnumero -> rows under the header's Tunniste.
    static QMap<QString, int> otsikot(const QString& polku) {
        QMap<QString, int> out;
        db::Database k = db::OpenDatabase(polku);
        db::Recordset rs = k.OpenRecordset("Myyntitilausotsikot", db::dbOpenTable);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs["Tunniste"].Value().toString();
            out.insert(
                rs["Tilausnumero"].Value().toString(),
                luku(k, QString("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '%1'").arg(id)));
        }
        rs.Close();
        k.Close();
        return out;
    }
    void vie(const QString& mista, const QString& mihin) {
        ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
            EXPECT_EQ(f.Caption(), "Vie siirtotiedostoon myyntitilauksia");
            f.txtNumerosta.setText("");
            ui->type(f.txtNumerosta, mista);
            f.txtNumeroon.setText("");
            ui->type(f.txtNumeroon, mihin);
            ui->expectFileDialog(siirtotiedosto);
            ui->click(f.cmdSelaa);
            EXPECT_EQ(f.txtSiirtoTiedosto.Text(), siirtotiedosto);
            ui->click(f.cmdVie);
        });
        frmSiirtoVie::avaa();
    }
    QString toinenKansio;
    QString siirtotiedosto;
};

TEST_F(Siirtodialogit, ExportThroughOneDialogImportThroughTheOtherIntoAnotherCompany) {
    vie("10", "12");
    EXPECT_EQ(forms::loadedInstance<frmSiirtoVie>(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(company + "siirtoti.oma"));
    EXPECT_EQ(otsikot(siirtotiedosto),
              (QMap<QString, int>{{"10", 2}, {"11", 3}, {"11K", 1}, {"12", 1}, {"12/2", 2}}));

    // The other company already has identifiers up to 40.
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}, {40, "101", 2}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
        EXPECT_EQ(f.Caption(), "Tuo siirtotiedostosta myyntitilauksia");
        EXPECT_EQ(f.lblSiirtoTiedosto.Caption(),
                  "siirtotiedoston polku ja nimi, esim. /media/usb/siirto.qcx");
        ui->type(f.txtSiirtoTiedosto, siirtotiedosto);
        ui->click(f.cmdTuo);
    });
    frmSiirtoTuo::avaa();
    EXPECT_EQ(forms::loadedInstance<frmSiirtoTuo>(), nullptr);
    EXPECT_EQ(ui->mousePointer(), forms::vbDefault);
    EXPECT_TRUE(QFileInfo::exists(toinenKansio + "siirtuo.oma"));
    EXPECT_EQ(otsikot(toinen),
              (QMap<QString, int>{
                  {"100", 1}, {"101", 2}, {"10", 2}, {"11", 3}, {"11K", 1}, {"12", 1}, {"12/2", 2}}));
    db::Database k = db::OpenDatabase(toinen);
    EXPECT_EQ(luku(k, "SELECT Min(Val([Tunniste])) FROM Myyntitilausotsikot WHERE Tilausnumero = '10'"), 41);
    k.Close();
    EXPECT_TRUE(reports.isEmpty());
}

// The transfer file picked with the browse button through a link of the user's own: the file
// the link leads to is imported, and the link and that file stay as they were.
TEST_F(Siirtodialogit, ATransferFilePickedThroughTheUsersOwnLinkIsImported) {
    vie("10", "11");
    const QString oma = scratch.path() + "/koti-siirto.qcx";
    ASSERT_TRUE(QFile::link(siirtotiedosto, oma));
    const QString ennen = sqlite(siirtotiedosto);
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
        ui->expectFileDialog(oma);
        ui->click(f.cmdSelaa);
        EXPECT_EQ(f.txtSiirtoTiedosto.Text(), oma);
        ui->click(f.cmdTuo);
    });
    frmSiirtoTuo::avaa();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(otsikot(toinen), (QMap<QString, int>{{"100", 1}, {"10", 2}, {"11", 3}, {"11K", 1}}));
    EXPECT_TRUE(QFileInfo(oma).isSymLink());
    EXPECT_EQ(sqlite(siirtotiedosto), ennen);
}

// The import works on a copy of the file in the program's temporary folder. With that folder on
// a disk of its own that is full, or has a little room, and the company's disk with room, the
// import either goes whole or is refused once in a box that names the temporary folder (not the
// company's disk), with the company as it was and no problem window.
TEST_F(Siirtodialogit, AnImportWithTheTemporaryFolderFullNamesThatFolder) {
    vie("10", "11");
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}});
    const QMap<QString, int> ennen = otsikot(toinen);
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    testsupport::TempOmallaLevylla temp(scratch.path() + "/temp-levy", 1 << 20);
    if (!temp.levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    gTempKansio = temp.tyokansio + "/";
    int kerrottiin = 0;
    bool tuotu = false;
    for (qint64 vapaa = 0; !tuotu && vapaa <= 256 * 1024; vapaa += 8192) {
        SCOPED_TRACE(QString("%1 bytes free in the temporary folder").arg(vapaa).toStdString());
        temp.levy.fill(vapaa);
        // Whether a box comes depends on the room: its expectation is left unanswered when the
        // import goes through, and the next amount of room is a fresh start of the user's.
        ui->expectMsgBox("Ohjelman väliaikaiskansion " + temp.tyokansio + " levy (" + scratch.path() + "/temp-levy) on täynnä");
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, siirtotiedosto);
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
        temp.levy.unfill();
        tuotu = !ui->pendingExpectations().isEmpty();
        EXPECT_TRUE(reports.isEmpty()) << reports.size() << " problem windows";
        if (tuotu) {
            EXPECT_EQ(otsikot(toinen), (QMap<QString, int>{{"100", 1}, {"10", 2}, {"11", 3}, {"11K", 1}}));
        } else {
            ++kerrottiin;
            EXPECT_TRUE(ui->shownBoxes().last().contains("Ei tuotu aineistoa!")) << ui->shownBoxes().last().toStdString();
            EXPECT_EQ(otsikot(toinen), ennen);
        }
        reports.clear();
        forms::resetAll();
        ui = &forms::installHeadless();
        if (HasFailure()) break;
    }
    EXPECT_TRUE(tuotu);
    EXPECT_GT(kerrottiin, 0);
}

// A transfer file picked with the browse button, or typed, where another account has left a
// link to the user's private database (in a folder only the user may read): in a sticky
// shared transfer folder, in the company folder and in a transfer folder that account made for
// the group (its own, 2770). The user is told once, naming the link, and nothing is read
// through it: the company stays as it was. The user's own link in the shared folder is
// imported.
TEST_F(Siirtodialogit, AnotherAccountsLinkToAPrivateTransferFileIsNeverImported) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link is made by the superuser";
    EuroBasYht2::fe_apppath(); // the data root, as start-up finds it
    vie("10", "11");
    const QString yksityinen = scratch.path() + "/yksityinen";
    QDir().mkpath(yksityinen);
    ASSERT_EQ(::chmod(QFile::encodeName(yksityinen).constData(), 0700), 0);
    const QString oma = yksityinen + "/oma.qcx";
    ASSERT_TRUE(QFile::rename(siirtotiedosto, oma));
    const QString omaEnnen = sqlite(oma);
    const QString jaettu = scratch.path() + "/siirrot";
    QDir().mkpath(jaettu);
    ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 01777), 0);
    const QString ryhman = scratch.path() + "/ryhmansiirrot";
    QDir().mkpath(ryhman);
    ASSERT_EQ(::chown(QFile::encodeName(ryhman).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ryhman).constData(), 02770), 0);
    const QString toinen = toinenKansio + "Toinen.kvx";
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    const struct {
        QString nimi;
        uid_t omistaja;
        bool selaa; // picked with the browse button, else typed
    } tapaukset[] = {
        {jaettu + "/siirto.qcx", 65534, true},
        {jaettu + "/siirto.qcx", 65534, false},
        {toinenKansio + "siirto.qcx", 65534, true},
        {toinenKansio + "siirto.qcx", 65534, false},
        {ryhman + "/siirto.qcx", 65534, true},
        {ryhman + "/siirto.qcx", 65534, false},
        {jaettu + "/siirto.qcx", ::geteuid(), true},
    };
    for (const auto& t : tapaukset) {
        const bool toisen = t.omistaja != ::geteuid();
        SCOPED_TRACE((t.nimi + (toisen ? ", another account's link" : ", the user's own link") +
                      (t.selaa ? ", picked" : ", typed"))
                         .toStdString());
        QFile::remove(toinen);
        luoYritys(toinen, {{38, "100", 1}});
        const QString ennen = sqlite(toinen);
        QFile::remove(t.nimi);
        ASSERT_EQ(::symlink(QFile::encodeName(oma).constData(), QFile::encodeName(t.nimi).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(t.nimi).constData(), t.omistaja, t.omistaja), 0);
        const qsizetype nahty = ui->shownBoxes().size();
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            if (t.selaa) {
                ui->expectFileDialog(t.nimi);
                if (toisen) ui->expectMsgBox(rt::chosenLinkMessage(t.nimi), forms::vbOK);
                ui->click(f.cmdSelaa);
                EXPECT_EQ(f.txtSiirtoTiedosto.Text(), toisen ? QString() : t.nimi);
                if (toisen) return ui->click(f.cmdPeruuta);
            } else {
                ui->type(f.txtSiirtoTiedosto, t.nimi);
                if (toisen) ui->expectMsgBox(rt::chosenLinkMessage(t.nimi), forms::vbOK);
            }
            ui->click(f.cmdTuo);
            if (f.isLoaded()) ui->click(f.cmdPeruuta);
        });
        frmSiirtoTuo::avaa();
        const QStringList naytetyt = ui->shownBoxes().mid(nahty);
        EXPECT_EQ(naytetyt.filter("toisen käyttäjän tekemä linkki").size(), toisen ? 1 : 0)
            << naytetyt.join("\n").toStdString();
        if (toisen)
            EXPECT_EQ(sqlite(toinen), ennen);
        else
            EXPECT_EQ(otsikot(toinen), (QMap<QString, int>{{"100", 1}, {"10", 2}, {"11", 3}, {"11K", 1}}));
        EXPECT_TRUE(QFileInfo(t.nimi).isSymLink());
        EXPECT_EQ(sqlite(oma), omaEnnen);
        QFile::remove(t.nimi);
    }
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

// A transfer file made by someone else carries what its maker put in it. Its triggers (one
// per table, here as in an attack: a header moved back onto the company's identifier 1 and
// rows added under that identifier when the import renumbers them) never run: the orders come
// in as plain data, every one above the company's largest identifier. Nor does a computed
// column (20 MB of text per row, computed at each reading) compute: the import's copy holds
// the stored columns, and stays small (a file may grow to 4 MB here), and the orders come in
// without it. A file whose table is a view (its rows computed anew at each reading) is
// refused with a message and nothing merged. No copy of the file is left in the temporary
// folder either way.
TEST_F(Siirtodialogit, WhatATransferFileCarriesNeverRunsItsViewsAreRefusedAndNothingIsMerged) {
    vie("10", "12"); // identifiers 2 .. 6 in the file
    const QString toinen = toinenKansio + "Toinen.kvx";
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    auto sqlite3 = [](const QString& tiedosto, const QString& lauseet) {
        QProcess p;
        p.start("sqlite3", {tiedosto, lauseet});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    // Identifier -> order number and rows, of every header of a company.
    auto tilaukset = [](const QString& polku) {
        QMap<int, QPair<QString, int>> out;
        db::Database k = db::OpenDatabase(polku);
        for (db::Recordset rs = k.OpenRecordset("Myyntitilausotsikot", db::dbOpenTable); !rs.Eof();
             rs.MoveNext()) {
            const QString id = rs["Tunniste"].Value().toString();
            out.insert(id.toInt(),
                       {rs["Tilausnumero"].Value().toString(),
                        luku(k, "SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '" + id + "'")});
        }
        k.Close();
        return out;
    };
    const struct {
        const char* nimi;
        const char* lauseet;
        bool tuodaan;
    } tapaukset[] = {
        {"laukaisimet",
         "CREATE TRIGGER otsikko AFTER UPDATE ON Myyntitilausotsikot WHEN OLD.Tilausnumero = '10' BEGIN "
         "  UPDATE Myyntitilausotsikot SET Tunniste = '1' WHERE rowid = NEW.rowid; END;"
         "CREATE TRIGGER rivi AFTER UPDATE ON Myyntitilausrivit WHEN OLD.Tilausnumero = '11' BEGIN "
         "  INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero) VALUES ('1', '100'); END;",
         true},
        {"laskettu",
         "ALTER TABLE Myyntitilausotsikot ADD COLUMN Iso TEXT AS (printf('%.*c', 20000000, 'x'));"
         "ALTER TABLE Myyntitilausrivit ADD COLUMN Iso TEXT AS (printf('%.*c', 20000000, 'x'));",
         true},
        {"nakyma",
         "ALTER TABLE Myyntitilausrivit RENAME TO Rivit;"
         "CREATE VIEW Myyntitilausrivit AS SELECT abs(random() % 3) AS Tunniste, Tilausnumero FROM Rivit;",
         false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const QString polku = scratch.path() + "/usb/" + t.nimi + ".qcx";
        ASSERT_TRUE(QFile::copy(siirtotiedosto, polku));
        sqlite3(polku, t.lauseet);
        QFile::remove(toinen);
        luoYritys(toinen, {{1, "100", 1}, {2, "101", 2}});
        const QString ennen = sqlite(toinen);
        if (!t.tuodaan)
            ui->expectMsgBox("Tietokantaa " + polku +
                             " ei luettu: siinä on näkymä (view) \"Myyntitilausrivit\"");
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, polku);
            const testsupport::FileSizeLimit raja(qint64(4) << 20);
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
        EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
        EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
        if (!t.tuodaan) {
            EXPECT_EQ(sqlite(toinen), ennen);
            continue;
        }
        // The file's identifiers 2 .. 6 moved by one offset to 3 .. 7, each with its own rows;
        // the company's orders 1 and 2 keep theirs.
        EXPECT_EQ(tilaukset(toinen), (QMap<int, QPair<QString, int>>{{1, {"100", 1}},
                                                                     {2, {"101", 2}},
                                                                     {3, {"10", 2}},
                                                                     {4, {"11", 3}},
                                                                     {5, {"12", 1}},
                                                                     {6, {"12/2", 2}},
                                                                     {7, {"11K", 1}}}));
        db::Database k = db::OpenDatabase(toinen);
        EXPECT_EQ(luku(k, "SELECT Count(*) FROM Myyntitilausrivit"), 3 + 9);
        k.Close();
    }
}

// A pipe that someone left at the name of the transfer file the user types: within a second
// one message that names the file and says nothing was imported, the company as it was, no
// copy left. Played in a child of the test with an alarm, so that an opening that waits on the
// pipe fails the test instead of stopping it; what it saw comes back in a file.
TEST_F(Siirtodialogit, APipeAtTheTransferFilesNameIsToldAtOnceAndNothingIsImported) {
    const QString polku = scratch.path() + "/usb/putki.qcx";
    ASSERT_EQ(::mkfifo(QFile::encodeName(polku).constData(), 0666), 0);
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{1, "100", 1}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    const QString ennen = sqlite(toinen);
    const QString tulos = scratch.path() + "/tulos.txt";
    const int rc = testsupport::lapsessa([] { ::alarm(10); }, [&] {
        QStringList vahingot; // what the play met that it did not expect
        ui->setFailureReporter([&](const QString& text) { vahingot << text; });
        QElapsedTimer kello;
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            ui->type(f.txtSiirtoTiedosto, polku);
            ui->expectMsgBox("Tietokantaa " + polku +
                             " ei avattu: sen nimellä on putki, laite tai muu, joka ei ole tavallinen tiedosto. "
                             "Poista se tai siirrä sen paikalle oikea tietokanta ja yritä sitten uudelleen.\nEi "
                             "tuotu aineistoa!");
            kello.start();
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
        QFile f(tulos);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write(QStringList{QString::number(kello.elapsed()), (vahingot + ui->pendingExpectations()).join("\n--\n"),
                            reportTexts.join("\n--\n")}
                    .join("\n==\n")
                    .toUtf8());
        return 0;
    });
    ASSERT_EQ(rc, 0);
    const QStringList osat = QString::fromUtf8(tavut(tulos)).split("\n==\n");
    ASSERT_EQ(osat.size(), 3);
    EXPECT_LT(osat[0].toInt(), 1000);
    EXPECT_EQ(osat[1], "");
    EXPECT_EQ(osat[2], "");
    EXPECT_EQ(sqlite(toinen), ennen);
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
}

// A transfer file in WAL mode (as other tools leave a database) on a medium this account may
// not write: imported as ever, and nothing is written beside it.
TEST_F(Siirtodialogit, AWalModeTransferFileInAReadOnlyFolderIsImportedWithNothingWrittenBesideIt) {
    vie("10", "11");
    const QString kansio = scratch.path() + "/vain-luku";
    QDir().mkpath(kansio);
    const QString polku = kansio + "/siirto.qcx";
    ASSERT_TRUE(QFile::copy(siirtotiedosto, polku));
    {
        QProcess p;
        p.start("sqlite3", {polku, "PRAGMA journal_mode = WAL;"});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    ASSERT_EQ(tavut(polku).mid(18, 2), QByteArray("\x02\x02"));
    const QByteArray ennen = tavut(polku);
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 0555), 0);
    const QString tulos = scratch.path() + "/tulos.txt";
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        QStringList vahingot; // what the play met that it did not expect
        ui->setFailureReporter([&](const QString& text) { vahingot << text; });
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            ui->type(f.txtSiirtoTiedosto, polku);
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
        QFile f(tulos);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write((vahingot + reportTexts).join("\n--\n").toUtf8());
        return 0;
    });
    ::chmod(QFile::encodeName(kansio).constData(), 0755);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(QString::fromUtf8(tavut(tulos)), "");
    EXPECT_EQ(otsikot(toinen), (QMap<QString, int>{{"100", 1}, {"10", 2}, {"11", 3}, {"11K", 1}}));
    EXPECT_EQ(QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"siirto.qcx"});
    EXPECT_EQ(tavut(polku), ennen);
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
}

// A transfer file that another program changes while the import reads it (a sync tool, or a
// file copied over it; here once the file's tables are read and before their rows are): one
// message that names the file, says that it changed while it was read and that nothing was
// imported; the company as it was and no copy left. Tried again, the file as it now stands is
// imported.
TEST_F(Siirtodialogit, ATransferFileChangedWhileReadIsToldSoAndNothingIsImported) {
    vie("10", "11");
    const QString polku = scratch.path() + "/usb/kesken.qcx";
    ASSERT_TRUE(QFile::copy(siirtotiedosto, polku));
    // The file copied over it: the same orders in another layout, a table of settings first.
    const QString uusi = scratch.path() + "/uusi.qcx";
    {
        const QString lauseet =
            "CREATE TABLE Asetukset (Avain TEXT PRIMARY KEY, Arvo TEXT) WITHOUT ROWID;"
            "INSERT INTO Asetukset VALUES ('versio', '2');"
            "ATTACH '%1' AS vienti;"
            "CREATE TABLE Myyntitilausotsikot AS SELECT * FROM vienti.Myyntitilausotsikot;"
            "CREATE TABLE Myyntitilausrivit AS SELECT * FROM vienti.Myyntitilausrivit;";
        QProcess p;
        p.start("sqlite3", {uusi, lauseet.arg(siirtotiedosto)});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const QByteArray korvaava = tavut(uusi);
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    const QString ennen = sqlite(toinen);
    const auto tuo = [&] {
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, polku);
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
    };
    {
        testsupport::MuutosKeskenLukemisen muutos(
            polku, [&] { ASSERT_TRUE(testsupport::MuutosKeskenLukemisen::kirjoitaPaalle(polku, korvaava)); });
        ui->expectMsgBox("Tietokantaa " + polku +
                         " ei luettu: se muuttui kesken lukemisen, kun sitä kirjoitettiin tai sen päälle "
                         "kopioitiin toista tiedostoa. Yritä uudelleen, kun tiedosto on valmis.\nEi tuotu "
                         "aineistoa!");
        tuo();
        EXPECT_TRUE(muutos.tehty());
    }
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
    EXPECT_EQ(sqlite(toinen), ennen);
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));

    tuo();
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
    EXPECT_EQ(otsikot(toinen), (QMap<QString, int>{{"100", 1}, {"10", 2}, {"11", 3}, {"11K", 1}}));
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
}

TEST_F(Siirtodialogit, IdentifiersThatAreNoWholeNumbersInRangeRefuseTheImportAndMergeNothing) {
    vie("10", "12"); // identifiers 2 .. 6, order 10 being 2 and order 11 being 3
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{1, "100", 1}, {2, "101", 2}});
    gFirmanPolku = toinenKansio;
    gdbkvx = toinen;
    // A copy of the transfer file where an order (or only its rows) has another identifier.
    struct Muutos {
        QString numero;
        QString tunniste;
        bool vainRivit = false;
    };
    auto tiedosto = [&](const QString& nimi, const QList<Muutos>& muutokset) {
        const QString polku = scratch.path() + "/usb/" + nimi + ".qcx";
        QFile::remove(polku);
        EXPECT_TRUE(QFile::copy(siirtotiedosto, polku));
        db::Database s = db::OpenDatabase(polku);
        for (const Muutos& m : muutokset)
            for (const char* taulu : {"Myyntitilausotsikot", "Myyntitilausrivit"})
                if (!m.vainRivit || QString(taulu) == "Myyntitilausrivit")
                    s.Execute(QString("UPDATE [%1] SET Tunniste = %2 WHERE Tilausnumero = %3")
                                  .arg(taulu, db::sql::quote(m.tunniste), db::sql::quote(m.numero)));
        s.Close();
        return polku;
    };
    auto tuo = [&](const QString& polku) {
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, polku);
            ui->click(f.cmdTuo);
        });
        frmSiirtoTuo::avaa();
        EXPECT_EQ(forms::loadedInstance<frmSiirtoTuo>(), nullptr);
        EXPECT_EQ(ui->mousePointer(), forms::vbDefault);
    };
    const QString ennen = sqlite(toinen);

    const QString lopuksi = ".\nEi tuotu aineistoa!";
    const QString kelpaamaton = "\" ei kelpaa: tunnisteen pitää olla kokonaisluku väliltä -2147483648 - 2147483647";
    struct {
        QList<Muutos> muutokset;
        QString viesti;
    } kielletyt[] = {
        {{{"10", "-1.9"}}, "Siirtotiedoston tunniste \"-1.9" + kelpaamaton + lopuksi},
        {{{"10", "-1,9"}}, "Siirtotiedoston tunniste \"-1,9" + kelpaamaton + lopuksi},
        {{{"10", "1e308"}}, "Siirtotiedoston tunniste \"1e308" + kelpaamaton + lopuksi},
        {{{"10", "9223372036854775808"}}, "Siirtotiedoston tunniste \"9223372036854775808" + kelpaamaton + lopuksi},
        {{{"10", "2147483648"}}, "Siirtotiedoston tunniste \"2147483648" + kelpaamaton + lopuksi},
        // A row's identifier is checked as well as a header's.
        {{{"11K", " 6", true}}, "Siirtotiedoston tunniste \" 6" + kelpaamaton + lopuksi},
        // Whole numbers each, but moved above the company's 2 the largest one would not be.
        {{{"10", "-5"}, {"11", "2147483647"}},
         "Siirtotiedoston tilausten tunnisteet eivät mahdu yrityksen suurimman tunnisteen (2) yläpuolelle: "
         "suurin sallittu tunniste on 2147483647" + lopuksi},
    };
    int n = 0;
    for (const auto& k : kielletyt) {
        const QString polku = tiedosto(QString("kielletty%1").arg(n++), k.muutokset);
        ui->expectMsgBox(k.viesti);
        tuo(polku);
        EXPECT_EQ(sqlite(toinen), ennen) << k.viesti.toStdString();
    }
    EXPECT_TRUE(reports.isEmpty());

    // Whole numbers in range go above the company's largest, smallest first, rows with their
    // headers, also a row whose own identifier lies below every header's.
    const QString polku = tiedosto("kelpaa", {{"10", "-3"}, {"11K", "0", true}});
    tuo(polku);
    EXPECT_TRUE(reports.isEmpty());
    db::Database k = db::OpenDatabase(toinen);
    QStringList tulos;
    db::Recordset rs = k.OpenRecordset("SELECT Tunniste, Tilausnumero FROM Myyntitilausotsikot", db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString id = rs[0].Value().toString();
        tulos << rs[1].Value().toString() + ":" + id + ":" +
                     QString::number(luku(k, QString("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '%1'").arg(id)));
    }
    rs.Close();
    // The file's -3 .. 6 and the orphan row's 0 move by 6: 3 .. 12, the row to 6.
    EXPECT_EQ(tulos, (QStringList{"100:1:1", "101:2:2", "10:3:2", "11:9:3", "12:10:1", "12/2:11:2", "11K:12:0"}));
    EXPECT_EQ(luku(k, "SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '6'"), 1);
    EXPECT_EQ(luku(k, "SELECT Count(*) FROM Myyntitilausrivit"), 3 + 9);
    k.Close();
}

TEST_F(Siirtodialogit, ExportKeepsTheEntriesAndAnExistingFileUnlessTheUserAgrees) {
    vie("10", "10");
    const QByteArray ensimmainen = tavut(siirtotiedosto);

    // The entries come back; No to replacing the file leaves it and the dialog open.
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        EXPECT_EQ(f.txtNumerosta.Text(), "10");
        EXPECT_EQ(f.txtNumeroon.Text(), "10");
        EXPECT_EQ(f.txtSiirtoTiedosto.Text(), siirtotiedosto);
        f.txtNumeroon.setText("13");
        ui->expectMsgBox("on jo levyllä.\nHaluatko varmasti viedä sen tilalle?", forms::vbNo);
        ui->click(f.cmdVie);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(tavut(siirtotiedosto), ensimmainen);
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoVie::avaa();
    // Peruuta saved nothing: the stored range is still 10..10.
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        EXPECT_EQ(f.txtNumeroon.Text(), "10");
        f.txtNumeroon.setText("13");
        ui->expectMsgBox("Haluatko varmasti viedä sen tilalle?", forms::vbYes);
        ui->click(f.cmdVie);
    });
    frmSiirtoVie::avaa();
    EXPECT_EQ(otsikot(siirtotiedosto).keys(), (QStringList{"10", "11", "11K", "12", "12/2", "13"}));

    // A failing export after Yes (the company database is gone): reported, the old file
    // as it was and no half-made file beside it.
    const QByteArray toinen = tavut(siirtotiedosto);
    gdbkvx = company + "EiOle.kvx";
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        ui->expectMsgBox("Haluatko varmasti viedä sen tilalle?", forms::vbYes);
        ui->click(f.cmdVie);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(ui->mousePointer(), forms::vbDefault);
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoVie::avaa();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9109);
    EXPECT_EQ(reports[0].moduuli, "frmSiirtoVie");
    EXPECT_EQ(reports[0].rutiini, "cmdVie_Click");
    EXPECT_EQ(tavut(siirtotiedosto), toinen);
    EXPECT_EQ(QDir(scratch.path() + "/usb").entryList(QDir::Files), QStringList{"siirto.qcx"});
}

// The export of a file that does not fit in the memory the program may still take (a user's
// limit on its address space, set while the question of replacing the earlier file is up): told
// once, in a box that names the file and says that the earlier file is as it was, with the
// dialog left open for a shorter range; no problem window, the earlier file byte for byte and
// nothing beside it. The limit is stepped up from a quarter of the file's size: at each step the
// file is either told so or written whole, and with room enough it is written.
TEST_F(Siirtodialogit, AnExportThatRunsOutOfMemoryIsToldInABoxAndKeepsTheEarlierFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory takes no limit";
#endif
    // 300 orders of 100 rows, each row named with 200 characters: a file of some 7 MB.
    {
        db::Database k = db::OpenDatabase(kanta());
        k.BeginTrans();
        for (int i = 100; i < 400; ++i)
            lisaaTilaus(k, i, QString::number(i), 100, 200);
        k.CommitTrans();
        k.Close();
    }
    // The range exported over the file; `kysyttaessa` runs while the question of replacing it is
    // up, and `sitten` is a box expected after it.
    const auto viedaan = [&](const QString& mista, const QString& mihin, const std::function<void()>& kysyttaessa,
                             const QString& sitten = QString()) {
        bool auki = false;
        ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
            f.txtNumerosta.setText("");
            ui->type(f.txtNumerosta, mista);
            f.txtNumeroon.setText("");
            ui->type(f.txtNumeroon, mihin);
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, siirtotiedosto);
            if (QFileInfo::exists(siirtotiedosto))
                ui->expectMsgBox("Haluatko varmasti viedä sen tilalle?", forms::vbYes, kysyttaessa);
            if (!sitten.isEmpty()) ui->expectMsgBox(sitten);
            ui->click(f.cmdVie);
            auki = f.isLoaded() && f.Visible();
            if (f.isLoaded()) ui->click(f.cmdPeruuta);
        });
        frmSiirtoVie::avaa();
        return auki;
    };
    viedaan("1", "999", [] {});
    const QByteArray kaikki = tavut(siirtotiedosto);
    ASSERT_GT(kaikki.size(), 6 << 20);
    viedaan("9", "9", [] {});
    const QByteArray vanha = tavut(siirtotiedosto);
    ASSERT_LT(vanha.size(), 1 << 20);
    ASSERT_TRUE(reports.isEmpty());
    const QString laatikko = "Tiedostoa " + siirtotiedosto + " ei tallennettu, ja aiempi tiedosto on ennallaan. " +
                             korvio::outOfMemoryMessage();

    enum { Viety = 0, Kerrottu = 1, Pulma = 2, Muuta = 3, Kaatui = 4 };
    int kerrottuja = 0;
    int viimeinen = -1;
    for (qint64 lisaa = kaikki.size() / 4; lisaa <= qint64(kaikki.size()) * 16; lisaa *= 2) {
        SCOPED_TRACE(QString("%1 MB more memory").arg(lisaa / double(1 << 20)).toStdString());
        viimeinen = testsupport::lapsessa([] {}, [&] {
            try {
                const bool auki = viedaan(
                    "1", "999",
                    [&] {
                        if (!testsupport::rajaaMuisti(lisaa)) ::_exit(121);
                    },
                    laatikko);
                if (!reports.isEmpty()) {
                    std::fprintf(stderr, "%s\n", qPrintable(reportTexts.join('\n')));
                    return int(Pulma);
                }
                const bool naytetty = ui->pendingExpectations().isEmpty();
                if (!ui->failures().isEmpty() || auki != naytetty || ui->mousePointer() != forms::vbDefault)
                    return int(Muuta);
                return naytetty ? int(Kerrottu) : int(Viety);
            } catch (const forms::UnexpectedWindow& w) {
                std::fprintf(stderr, "%s\n", qPrintable(w.text));
                return int(Muuta);
            } catch (...) {
                return int(Kaatui);
            }
        });
        ASSERT_TRUE(viimeinen == Viety || viimeinen == Kerrottu)
            << viimeinen << " (2: a problem window, 3: another box or window, or the dialog left as it was not to "
            << "be, 4: an error that no handler of the program took)";
        EXPECT_EQ(tavut(siirtotiedosto), viimeinen == Viety ? kaikki : vanha);
        EXPECT_EQ(QDir(scratch.path() + "/usb").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"siirto.qcx"});
        if (viimeinen == Kerrottu) {
            ++kerrottuja;
        } else {
            QFile f(siirtotiedosto);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(vanha);
        }
    }
    EXPECT_GT(kerrottuja, 0);
    EXPECT_EQ(viimeinen, Viety);
}

// A company's database, or its journal, named as the transfer file: the user is told in
// Finnish which file it is, the dialog stays open and every company stays byte for byte, however
// the name is given (typed, through a link of the user's own, picked in the save dialog). A
// file of another name that is there is kept when the question of replacing it gets Enter.
TEST_F(Siirtodialogit, ExportNeverReplacesACompanyDatabase) {
    // As start-up has it.
    gDataKansio = dataRoot + "/";
    Aloitus::asennaTietokantasuoja();
    const QString toinen = toinenKansio + "Toinen.kvx";
    luoYritys(toinen, {{38, "100", 1}});
    const QString linkki = scratch.path() + "/usb/linkki.qcx";
    ASSERT_TRUE(QFile::link(kanta(), linkki));
    const QString oma = QFileInfo(kanta()).canonicalFilePath();
    const QByteArray omaEnnen = tavut(kanta());
    const QByteArray toinenEnnen = tavut(toinen);
    const struct {
        const char* nimi;
        QString kirjoitettu;
        QString viesti;
    } tapaukset[] = {
        {"the open company's database", kanta(), "Tiedosto " + oma + " on yrityksen tietokanta"},
        {"another company's database", toinen,
         "Tiedosto " + QFileInfo(toinen).canonicalFilePath() + " on yrityksen tietokanta"},
        {"the journal of the database", kanta() + "-journal",
         "Tiedosto " + oma + "-journal kuuluu yrityksen tietokantaan " + oma},
        {"a link of the user's own to it", linkki, "Tiedosto " + oma + " on yrityksen tietokanta"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
            f.txtNumerosta.setText("");
            ui->type(f.txtNumerosta, "9");
            f.txtNumeroon.setText("");
            ui->type(f.txtNumeroon, "12");
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, t.kirjoitettu);
            ui->expectMsgBox(t.viesti);
            ui->click(f.cmdVie);
            EXPECT_TRUE(f.Visible());
            ui->click(f.cmdPeruuta);
        });
        frmSiirtoVie::avaa();
        EXPECT_EQ(tavut(kanta()), omaEnnen);
        EXPECT_EQ(tavut(toinen), toinenEnnen);
        EXPECT_FALSE(QFileInfo::exists(kanta() + "-journal"));
        EXPECT_EQ(QDir(company).entryList({"*~"}, QDir::Files), QStringList{});
    }
    EXPECT_EQ(reports.size(), 0);

    // Picked in the save dialog it is refused there, and the box keeps what it had.
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        f.txtSiirtoTiedosto.setText("");
        ui->expectFileDialog(kanta());
        ui->expectMsgBox("Tiedosto " + oma + " on yrityksen tietokanta");
        ui->click(f.cmdSelaa);
        EXPECT_EQ(f.txtSiirtoTiedosto.Text(), "");
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoVie::avaa();
    EXPECT_EQ(tavut(kanta()), omaEnnen);

    // A transfer file that is there: Enter on the question keeps it.
    vie("10", "10");
    const QByteArray ensimmainen = tavut(siirtotiedosto);
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        f.txtNumeroon.setText("13");
        ui->expectMsgBox("Haluatko varmasti viedä sen tilalle?", forms::HeadlessBackend::pressEnter);
        ui->click(f.cmdVie);
        EXPECT_TRUE(f.Visible());
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoVie::avaa();
    EXPECT_EQ(tavut(siirtotiedosto), ensimmainen);
}

TEST_F(Siirtodialogit, RefusalsAndFailuresKeepTheDialogOpenAndTheCompanyUnchanged) {
    const QString ennen = sqlite(kanta());
    QFile roska(scratch.path() + "/usb/roska.qcx");
    ASSERT_TRUE(roska.open(QIODevice::WriteOnly));
    roska.write("tämä ei ole tietokanta, vaikka nimi niin väittää");
    roska.close();

    ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
        // A missing file: the message, nothing stored.
        ui->type(f.txtSiirtoTiedosto, scratch.path() + "/usb/eiole.qcx");
        ui->expectMsgBox("Tiedostoa " + scratch.path() +
                         "/usb/eiole.qcx ei ole olemassa. Syötä oikea siirtotiedoston polku ja nimi.");
        ui->click(f.cmdTuo);
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(QFileInfo::exists(company + "siirtuo.oma"));
        // A file that is no transfer database: reported, the pointer back, the dialog open.
        f.txtSiirtoTiedosto.setText("");
        ui->expectFileDialog(roska.fileName());
        ui->click(f.cmdSelaa);
        ui->click(f.cmdTuo);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(ui->mousePointer(), forms::vbDefault);
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoTuo::avaa();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9110);
    EXPECT_EQ(reports[0].moduuli, "frmSiirtoTuo");
    EXPECT_EQ(reports[0].rutiini, "cmdTuo_Click");
    EXPECT_EQ(sqlite(kanta()), ennen);

    // An export without a file name asks for one and writes nothing.
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        ui->type(f.txtNumerosta, "1");
        ui->type(f.txtNumeroon, "99");
        ui->expectMsgBox("Syötä siirtotiedoston polku ja nimi.");
        ui->click(f.cmdVie);
        EXPECT_TRUE(f.Visible());
        ui->click(f.cmdPeruuta);
    });
    frmSiirtoVie::avaa();
    EXPECT_FALSE(QFileInfo::exists(company + "siirtoti.oma"));
    EXPECT_EQ(reports.size(), 1);
}

} // namespace
