// The backup window played on the headless backend: target folders, the refusals, the
// copy of one company, of its database only and of every company, and the stored choices.
#include "shell/frmVarmuusYhteinen.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/shell/ShellFixture.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "shell/Tietokantasuoja.h"
#include "shell/Varmuuskopio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The window loaded and shown modeless, so that the user can put the focus in it.
template <class T> T& naytaIkkuna() {
    T& f = forms::instance<T>();
    f.Show();
    return f;
}

using Varmuusikkuna::Alikansio;
using Varmuusikkuna::fe_Kohde;

class Varmuusikkuna_ : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        gTuotekoodi = "XA";
        gdbkvx = company + "Yritys.kvx";
        db::Database d = db::CreateDatabase(gdbkvx);
        d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(50))");
        d.Execute("INSERT INTO Asiakkaat (Nimi) VALUES ('Äijälä')");
        d.Close();
        db::Database vanha = db::CreateDatabase(company + "vanha.kvx");
        vanha.Close();
        rt::writeLines(company + "perus.oma", {"NIMI = Yritys"});
        QDir(dataRoot).mkpath("Toinen");
        rt::writeLines(dataRoot + "/Toinen/perus.oma", {"NIMI = Toinen"});
        kohdePohja = scratch.path() + "/usb";
        QDir().mkpath(kohdePohja);
    }
    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        ShellTest::TearDown();
    }
    static QString tanaan() { return QDate::currentDate().toString("yyyyMMdd"); }
    forms::HeadlessBackend* h = nullptr;
    QString kohdePohja;
};

TEST_F(Varmuusikkuna_, TargetFolders) {
    const QDate paiva(2026, 3, 5);
    const QString juuri = "/srv/korvio";
    const QString firma = "/srv/korvio/firma/";
    struct {
        Alikansio valinta;
        const char* yritys;
        const char* kohde;
    } const tapaukset[] = {
        {Alikansio::Suoraan, "/srv/korvio/firma/", "/mnt/usb/korvio/firma"},
        {Alikansio::PP, "/srv/korvio/firma/", "/mnt/usb/05/korvio/firma"},
        {Alikansio::KK, "/srv/korvio/firma/", "/mnt/usb/03/korvio/firma"},
        {Alikansio::VVVVKKPP, "/srv/korvio/firma/", "/mnt/usb/20260305/korvio/firma"},
        {Alikansio::KKPP, "/srv/korvio/firma/", "/mnt/usb/0305/korvio/firma"},
        {Alikansio::KK, "", "/mnt/usb/03/korvio"}, // every company: no company part
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_Kohde(" /mnt/usb/ ", t.valinta, juuri, QString::fromUtf8(t.yritys), paiva),
                  QString::fromUtf8(t.kohde));
    // A data root at the top of the file system is named by the product code.
    gTuotekoodi = "XA";
    EXPECT_EQ(fe_Kohde("/mnt/usb", Alikansio::Suoraan, "/", "/firma", paiva), "/mnt/usb/XA/firma");
    EXPECT_EQ(fe_Kohde("/", Alikansio::PP, juuri, firma, paiva), "/05/korvio/firma");
}

TEST_F(Varmuusikkuna_, RefusalsCopyNothing) {
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    EXPECT_TRUE(f.optKopioimallaHakemistoon.Value());
    EXPECT_TRUE(f.optTamaYritys.Value());
    EXPECT_TRUE(f.optHakeVVVVKKPP.Value());
    EXPECT_FALSE(f.optLevykkeelle.Visible());
    EXPECT_FALSE(f.txtVarmuuspuunPolku.Text().isEmpty()); // a default path

    f.txtVarmuuspuunPolku.setText("  ");
    h->expectMsgBox("Syötä hakemisto, jonka alle varmuuskopio tehdään.");
    h->click(f.cmdTeeVarmuuskopio);
    EXPECT_TRUE(f.txtVarmuuspuunPolku.hasFocus());

    f.txtVarmuuspuunPolku.setText("A:\\varmuus");
    h->expectMsgBox("valitse kohta 'Tämä tilikausi pakattuna USB-muistiin tai kansioon'");
    h->click(f.cmdTestaa);

    // Straight under the data root's parent is the company folder itself.
    f.txtVarmuuspuunPolku.setText(scratch.path());
    h->click(f.optHakeSuoraan);
    EXPECT_EQ(f.pnlHakeSuoraan.Caption(), company.chopped(1));
    h->expectMsgBox("En voi tehdä varmuuskopiota niihin kansioihin");
    h->click(f.cmdTeeVarmuuskopio);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(QFile::exists(dataRoot + "/varmuusi.oma"));
    EXPECT_TRUE(reports.isEmpty());
}

// A typed folder that goes through a file is told in Finnish, naming it and what to do.
TEST_F(Varmuusikkuna_, AFileOnTheTypedWayIsNamed) {
    rt::writeLines(scratch.path() + "/muistio.txt", {"ei kansio"});
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    f.txtVarmuuspuunPolku.setText(scratch.path() + "/muistio.txt/varmuus");
    h->click(f.optHakeSuoraan);
    h->expectMsgBox("Tehdäänkö kansio nyt ja varmuuskopio sinne?", forms::vbYes);
    h->click(f.cmdTeeVarmuuskopio);
    ASSERT_EQ(reportTexts.size(), 1);
    EXPECT_TRUE(
        reportTexts[0].startsWith("Tiedostoa tai kansiota " + scratch.path() +
                                  "/muistio.txt ei voitu käyttää: polun osa ei ole kansio. Tarkista nimi"))
        << reportTexts[0].toStdString();
    EXPECT_TRUE(QFileInfo(scratch.path() + "/muistio.txt").isFile());
}

// Straight under a folder typed through a link of the user's own that leads above the data
// root, the backup's folder is the company folder itself, which the typed path does not show:
// the window follows the link and refuses the backup with the reason, and the database stays
// the very file it was, byte for byte.
TEST_F(Varmuusikkuna_, ABackupNeverGoesOverTheCompanyDatabase) {
    // As start-up has it.
    gDataKansio = dataRoot + "/";
    Aloitus::asennaTietokantasuoja();
    const QString linkki = kohdePohja + "-linkki";
    ASSERT_TRUE(QFile::link(scratch.path(), linkki));
    const auto tunniste = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(gdbkvx).constData(), &st) == 0 ? qulonglong(st.st_ino) : 0;
    };
    const auto tavut = [&] {
        QFile f(gdbkvx);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto ennen = tunniste();
    const QByteArray sisalto = tavut();
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    f.txtVarmuuspuunPolku.setText(linkki);
    h->click(f.optHakeSuoraan);
    EXPECT_EQ(f.pnlHakeSuoraan.Caption(), linkki + "/data/Yritys");
    h->expectMsgBox("Varmuuskopiota ei voi tehdä kansioon " + linkki +
                    "/data/Yritys: se on kopioitavan yrityksen "
                    "kansiossa ");
    h->click(f.cmdTeeVarmuuskopio);
    EXPECT_EQ(tunniste(), ennen);
    EXPECT_EQ(tavut(), sisalto);
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
}

TEST_F(Varmuusikkuna_, CompanyCopyIntoTheDatedFolderRestoresTheSameRows) {
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    // The company database is open in a window while it is copied.
    db::Database auki = db::OpenDatabase(gdbkvx);
    db::Recordset rs = auki.OpenRecordset("Asiakkaat", db::dbOpenDynaset);

    f.txtVarmuuspuunPolku.setText(kohdePohja);
    const QString kohde = kohdePohja + "/" + tanaan() + "/data/Yritys";
    EXPECT_EQ(f.pnlHakeVVVVKKPP.Caption(), kohde);
    h->click(f.cmdTeeVarmuuskopio);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(reports.isEmpty());

    db::Database kopio = db::OpenDatabase(kohde + "/Yritys.kvx");
    db::Recordset k = kopio.OpenRecordset("Asiakkaat");
    ASSERT_FALSE(k.Eof());
    EXPECT_EQ(k["Nimi"].Value().toString(), "Äijälä");
    kopio.Close();
    EXPECT_TRUE(QFile::exists(kohde + "/vanha.kvx"));
    EXPECT_TRUE(QFile::exists(kohde + "/perus.oma"));
    EXPECT_FALSE(QFile::exists(kohdePohja + "/" + tanaan() + "/data/Toinen"));
    auki.Close();

    // The choices come back at the next opening.
    const QStringList valinnat = rt::readLines(dataRoot + "/varmuusi.oma");
    EXPECT_TRUE(valinnat.contains("txtVarmuuspuunPolku = " + kohdePohja));
    auto& g = forms::instance<frmVarmuusYhteinen>();
    EXPECT_EQ(g.txtVarmuuspuunPolku.Text(), kohdePohja);
    EXPECT_TRUE(g.optHakeVVVVKKPP.Value());
}

TEST_F(Varmuusikkuna_, DatabaseOnlyLeavesOtherDatabasesOutAndTestRunsKeepTheWindow) {
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    f.txtVarmuuspuunPolku.setText(kohdePohja);
    h->click(f.optTamaTilikausi);
    h->click(f.optHakeKK);
    const QString kohde = kohdePohja + "/" + QDate::currentDate().toString("MM") + "/data/Yritys";
    EXPECT_EQ(f.pnlHakeKK.Caption(), kohde);

    h->click(f.cmdTestaa);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(rt::readLines(dataRoot + "/varmuusi.oma").contains("optTamaTilikausi = True"));
    EXPECT_TRUE(QFile::exists(kohde + "/Yritys.kvx"));
    EXPECT_TRUE(QFile::exists(kohde + "/perus.oma"));
    EXPECT_FALSE(QFile::exists(kohde + "/vanha.kvx"));

    // A second test run copies into the same folder again.
    rt::writeLines(company + "perus.oma", {"NIMI = Muutettu"});
    h->click(f.cmdTestaa);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(rt::readLines(kohde + "/perus.oma"), QStringList{"NIMI = Muutettu"});

    // Every company: the whole data root, without a company part in the target.
    h->click(f.optKaikkiYritykset);
    const QString kaikki = kohdePohja + "/" + QDate::currentDate().toString("MM") + "/data";
    EXPECT_EQ(f.pnlHakeKK.Caption(), kaikki);
    h->click(f.cmdTeeVarmuuskopio);
    EXPECT_TRUE(QFile::exists(kaikki + "/Toinen/perus.oma"));
    EXPECT_TRUE(QFile::exists(kaikki + "/Yritys/vanha.kvx"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Varmuusikkuna_, MethodChoiceShowsItsOwnControlsAndTheStampRowIsFoundAgain) {
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    EXPECT_TRUE(f.fraMihin.Visible());
    EXPECT_FALSE(f.txtOhjelma.Visible());
    h->click(f.optSuorittamalla);
    EXPECT_FALSE(f.fraMihin.Visible());
    EXPECT_FALSE(f.txtVarmuuspuunPolku.Visible());
    EXPECT_TRUE(f.txtOhjelma.Visible());
    EXPECT_TRUE(f.lblEsimerkki1.Visible());
    h->click(f.optKopioimallaHakemistoon);
    EXPECT_TRUE(f.txtVarmuuspuunPolku.Visible());

    // A running work-time stamp is closed around the copy and its row opened again.
    EuroBasYht2::se_Aikaleima("Yritys", company, "alkoi");
    ASSERT_TRUE(EuroBasYht2::gAikaleimaDb.isOpen());
    const QVariant alkoi = EuroBasYht2::gAikaleimaRs["Alkoi"].Value();
    f.txtVarmuuspuunPolku.setText(kohdePohja);
    h->click(f.cmdTestaa);
    ASSERT_TRUE(EuroBasYht2::gAikaleimaDb.isOpen());
    ASSERT_FALSE(EuroBasYht2::gAikaleimaRs.Eof());
    EXPECT_EQ(EuroBasYht2::gAikaleimaRs["Alkoi"].Value(), alkoi);
    EXPECT_TRUE(QFile::exists(kohdePohja + "/" + tanaan() + "/data/Yritys/aikleima.oma"));
    EuroBasYht2::gAikaleimaRs.Close();
    EuroBasYht2::gAikaleimaDb.Close();
    EuroBasYht2::gAikaleimaRs = {};
    EuroBasYht2::gAikaleimaDb = {};
    h->click(f.cmdPoistu);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Varmuusikkuna_, BrowsedFolderBecomesTheBasePath) {
    auto& f = naytaIkkuna<frmVarmuusYhteinen>();
    f.gdbKysely = gdbkvx;
    h->expectFileDialog("/media/Tikku/varmuus.kop");
    h->click(f.cmdSelaaVarmuuspuunPolku);
    EXPECT_EQ(f.txtVarmuuspuunPolku.Text(), "/media/Tikku"); // letter case kept
    EXPECT_EQ(f.pnlHakeSuoraan.Caption(), "/media/Tikku/data/Yritys");
    h->expectFileDialog("");
    h->click(f.cmdSelaaVarmuuspuunPolku);
    EXPECT_EQ(f.txtVarmuuspuunPolku.Text(), "/media/Tikku");
    h->click(f.cmdPoistu);
}

TEST_F(Varmuusikkuna_, InstalledForTheExitOffer) {
    frmVarmuusYhteinen::asennaVarmuusikkuna();
    bool nahty = false;
    h->onModal<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& f) {
        nahty = true;
        EXPECT_EQ(f.Caption(), "Varmuuskopiointi");
        EXPECT_EQ(f.gdbKysely, gdbkvx);
        h->click(f.cmdPoistu);
    });
    Aloitus::varmuusIkkunat().varmuusikkuna(gdbkvx);
    EXPECT_TRUE(nahty);
    Aloitus::varmuusIkkunat() = {};
}

} // namespace
