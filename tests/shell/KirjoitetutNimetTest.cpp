// Names the user types or pastes into the shell's boxes, typed as a user types them on the
// headless backend: the backup window's folder and program, the automatic backup's folder, the
// sales-order transfer file to export or import and a new company's folder. "~" is the home
// folder, outer blanks go, a bare name lies in the company folder, a pasted name (in quotes, a
// file address, "$HOME") is the path it names, a relative name with folders or a network
// share's name is refused in Finnish, the user's own link leads on and stays a link; no backup
// lands in the company or the data root, nor at the top of the disk.
#include "tests/shell/AloitusNollaus.h"
#include "tests/shell/VarmuusOhjelma.h"
#include "tests/shell/VarmuusTestApu.h"

#include "foundation/EuroBasYht2.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/TextFile.h"
#include "shell/Aloitus.h"
#include "shell/Salasanat.h"
#include "shell/frmMDI.h"
#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "shell/frmSiirtoTuo.h"
#include "shell/frmSiirtoVie.h"
#include "shell/frmVarmuusYhteinen.h"
#include "shell/frmYritykset.h"

#include <QDate>
#include <QDirIterator>
#include <QUrl>

#include <pwd.h>

#include <memory>

// A named namespace: the unity build puts these tests beside others with helpers of the same
// names.
namespace kirjoitetut {

using namespace varmuustest;
using varmuusohjelma::VarmuusOhjelma;

// Every entry below a folder (links not followed), by its path there.
QStringList sisalto(const QString& kansio) {
    QStringList l;
    QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(kansio).relativeFilePath(it.next());
    l.sort();
    return l;
}

// The bytes of the plain files below a folder.
qint64 koko(const QString& kansio) {
    qint64 n = 0;
    QDirIterator it(kansio, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The sales headers of a transfer file or a company database.
int otsikoita(const QString& tiedosto) {
    db::Database k = db::OpenDatabase(tiedosto);
    const int n = luku(k, "SELECT Count(*) FROM Myyntitilausotsikot");
    k.Close();
    return n;
}

// The program in a data root of one company "Yritys" (no password, the worker known), with a
// home folder of the test's own; no automatic backup is set, so nothing is asked at exit but
// what the test expects.
class Kirjoitetut : public VarmuusOhjelma {
  protected:
    void SetUp() override {
        VarmuusOhjelma::SetUp();
        ASSERT_TRUE(QFile::remove(dataRoot + "/varmauto.oma"));
        QDir().mkpath(scratch.path() + "/usb");
        QDir().mkpath(scratch.path() + "/tikku");
        linkki = scratch.path() + "/linkki";
        ASSERT_TRUE(QFile::link(scratch.path() + "/tikku", linkki));
    }

    // The company list's Tiedosto menu item `valikko`, its modal window played by `pelaa`.
    template <class F>
    void valikosta(forms::Menu frmYritykset::*valikko, const std::function<void(F&)>& pelaa) {
        Aloitus::asennaYritysluettelonIkkunat();
        ASSERT_TRUE(Aloitus::Main());
        bool nahty = false;
        ui->onModal<F>([&](F& f) {
            nahty = true;
            pelaa(f);
        });
        ui->pick(forms::loadedInstance<frmYritykset>()->*valikko);
        EXPECT_TRUE(nahty);
        shelltest::nollaaAloitus();
    }
    // What the data root holds but the stored choices of the windows.
    QStringList juurenSisalto() const {
        QStringList l = sisalto(dataRoot);
        l.removeAll("varmuusi.oma");
        l.removeAll("varmauto.oma");
        l.removeAll("yrlu0000.tmp"); // the company list's own
        return l;
    }

    QString linkki; // the user's own link to the folder "tikku"
};

// The backup window of the company list (Tiedosto | Varmuuskopioi yritys...), a test backup
// into the dated folder under each typed folder.
TEST_F(Kirjoitetut, TheBackupWindowsFolder) {
    const QString paiva = "/" + QDate::currentDate().toString("yyyyMMdd") + "/data/Yritys";
    const struct {
        QString kirjoitettu;
        QString laatikko; // the box the user sees first, "" for none
        int vastaus;
        QString kohde; // where the backup is, "" when none is made
    } tapaukset[] = {
        {"~/x", "Kansiota " + koti + "/x ei ole.", forms::vbYes, koti + "/x" + paiva},
        {"~/y", "Kansiota " + koti + "/y ei ole.", forms::vbNo, {}},
        {"~", {}, 0, koti + paiva},
        {"x/y", u8("Nimeä x/y ei voi käyttää: se ei ole koko polku"), forms::vbOK, {}},
        // A name without a folder: the example is built from it.
        {u8("Ä"),
         u8("Nimeä Ä ei voi käyttää: se ei ole koko polku, eikä ohjelma arvaa, mistä kansiosta se alkaa. "
            "Kirjoita koko polku kauttaviivasta alkaen (esim. /media/usb/Ä) tai kotikansiosta alkaen (esim. ~/Ä)."),
         forms::vbOK,
         {}},
        {company + "varmuus",
         "Varmuuskopiota ei voi tehdä kansioon " + company + "varmuus" + paiva +
             ": se on kopioitavan yrityksen kansiossa " + company.chopped(1),
         forms::vbOK,
         {}},
        // Elsewhere in the data root the backup is made, and its folder is no company.
        {dataRoot + "/varmuus", "Kansiota " + dataRoot + "/varmuus ei ole.", forms::vbYes,
         dataRoot + "/varmuus" + paiva},
        {scratch.path() + "/usb ", {}, 0, scratch.path() + "/usb" + paiva},
        {linkki, {}, 0, scratch.path() + "/tikku" + paiva},
        {"\"" + scratch.path() + "/usb\"", {}, 0, scratch.path() + "/usb" + paiva},
        {"\\\\palvelin\\jako\\x", u8("Nimeä \\\\palvelin\\jako\\x ei voi käyttää: se on verkkojaon nimi"),
         forms::vbOK, {}},
    };
    const QStringList yritysEnnen = sisalto(company);
    const QStringList juuriEnnen = juurenSisalto();
    valikosta<frmVarmuusYhteinen>(&frmYritykset::mnuTiedostoVarmuuskopioi, [&](frmVarmuusYhteinen& f) {
        for (const auto& t : tapaukset) {
            SCOPED_TRACE(t.kirjoitettu.toStdString());
            f.txtVarmuuspuunPolku.setText("");
            ui->type(f.txtVarmuuspuunPolku, t.kirjoitettu);
            if (!t.laatikko.isEmpty()) ui->expectMsgBox(t.laatikko, t.vastaus);
            ui->click(f.cmdTestaa);
            EXPECT_TRUE(f.isLoaded());
            if (!t.kohde.isEmpty())
                EXPECT_EQ(rt::readLines(t.kohde + "/perus.oma"), QStringList{"NIMI = Yritys Oy"});
        }
        ui->click(f.cmdPoistu);
    });
    EXPECT_TRUE(reports.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(koti + "/y"));
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/usb "));
    EXPECT_FALSE(QFileInfo::exists("/palvelin"));
    EXPECT_TRUE(QFileInfo(linkki).isSymLink());
    // Nothing went into the company folder, and into the data root only the folder typed for the
    // backup, marked as one and left out of the company list: no folder "~", "x" or "Ä".
    EXPECT_EQ(sisalto(company), yritysEnnen);
    QStringList juuri = juurenSisalto();
    juuri.removeIf([](const QString& p) { return p == "varmuus" || p.startsWith("varmuus/"); });
    EXPECT_EQ(juuri, juuriEnnen);
    EXPECT_TRUE(QFileInfo(dataRoot + "/varmuus/.korvio-varmuuskopiot").isFile());
    const QVector<Aloitus::Yritysrivi> luettelo = Aloitus::fe_Yritykset(dataRoot);
    ASSERT_EQ(luettelo.size(), 1);
    EXPECT_EQ(luettelo[0].kansio, dataRoot + "/Yritys");
}

// The automatic backup's folder (Tiedosto | Määritä automaattinen varmuuskopiointi...) typed
// "~/x": kept as typed, told that the folder is made at exit; two exits back the company up
// into the home folder and leave the company folder as large as it was.
TEST_F(Kirjoitetut, TheAutomaticBackupsFolderAndTwoExits) {
    const QString paiva = QDate::currentDate().toString("yyyyMM");
    valikosta<frmMaaritaAutoVarmuusYhteinen>(
        &frmYritykset::mnuTiedostoMaaritaAutoVarmuus, [&](frmMaaritaAutoVarmuusYhteinen& f) {
            const std::pair<QString, QString> kiellot[] = {
                {"x/y", u8("Nimeä x/y ei voi käyttää: se ei ole koko polku")},
                {u8("korviovarmuus"),
                 u8("Nimeä korviovarmuus ei voi käyttää: se ei ole koko polku, eikä ohjelma arvaa, mistä "
                    "kansiosta se alkaa. Kirjoita koko polku kauttaviivasta alkaen (esim. "
                    "/media/usb/korviovarmuus) tai kotikansiosta alkaen (esim. ~/korviovarmuus).")},
                {company + "varmuus", "Varmuuskopiota ei voi tehdä kansioon " + company +
                                          "varmuus: se on kopioitavan yrityksen kansiossa " + company.chopped(1)},
                {"\\\\palvelin\\jako\\x", u8("Nimeä \\\\palvelin\\jako\\x ei voi käyttää: se on verkkojaon nimi")},
            };
            for (const auto& [kirjoitettu, viesti] : kiellot) {
                f.txtHakemistoon.setText("");
                ui->type(f.txtHakemistoon, kirjoitettu);
                ui->expectMsgBox(viesti);
                ui->click(f.cmdOK);
                EXPECT_TRUE(f.isLoaded()) << kirjoitettu.toStdString();
            }
            // "~" alone is the home folder, which is there: nothing to tell.
            f.txtHakemistoon.setText("");
            ui->type(f.txtHakemistoon, "~");
            ui->click(f.cmdOK);
            EXPECT_FALSE(f.isLoaded());
        });
    EXPECT_TRUE(rt::readLines(dataRoot + "/varmauto.oma").contains("txtHakemistoon = ~"));
    valikosta<frmMaaritaAutoVarmuusYhteinen>(
        &frmYritykset::mnuTiedostoMaaritaAutoVarmuus, [&](frmMaaritaAutoVarmuusYhteinen& f) {
            f.txtHakemistoon.setText("");
            ui->type(f.txtHakemistoon, "  ~/x ");
            ui->expectMsgBox("Kansiota " + koti +
                             "/x ei vielä ole. Automaattinen varmuuskopio tekee sen, kun poistut "
                             "yrityksestä.");
            ui->click(f.cmdOK);
        });
    EXPECT_TRUE(rt::readLines(dataRoot + "/varmauto.oma").contains("txtHakemistoon = ~/x"));
    EXPECT_FALSE(QFileInfo::exists(koti + "/x"));

    avaaJaLopeta();
    const qint64 ensin = koko(company);
    const QStringList yritys = sisalto(company);
    avaaJaLopeta();
    EXPECT_EQ(koko(company), ensin);
    EXPECT_EQ(sisalto(company), yritys);
    EXPECT_FALSE(yritys.contains("~")) << yritys.join(", ").toStdString();
    EXPECT_EQ(rt::readLines(koti + "/x/" + paiva + "/data/Yritys/perus.oma"),
              QStringList{"NIMI = Yritys Oy"});
    EXPECT_EQ(rt::readLines(koti + "/x/" + QDate::currentDate().toString("dd") + "/data/Yritys/perus.oma"),
              QStringList{"NIMI = Yritys Oy"});
    EXPECT_TRUE(reports.isEmpty()) << raportit.join("\n").toStdString();

    // The user's own link, typed: the backup goes where it leads, and it stays a link.
    valikosta<frmMaaritaAutoVarmuusYhteinen>(&frmYritykset::mnuTiedostoMaaritaAutoVarmuus,
                                             [&](frmMaaritaAutoVarmuusYhteinen& f) {
                                                 f.txtHakemistoon.setText("");
                                                 ui->type(f.txtHakemistoon, linkki);
                                                 ui->click(f.cmdOK);
                                             });
    avaaJaLopeta();
    EXPECT_EQ(rt::readLines(scratch.path() + "/tikku/" + paiva + "/data/Yritys/perus.oma"),
              QStringList{"NIMI = Yritys Oy"});
    EXPECT_TRUE(QFileInfo(linkki).isSymLink());
    EXPECT_EQ(sisalto(company), yritys);
}

// A folder an earlier version stored as typed, relative to wherever the program stood: the
// automatic backup at exit is refused with the reason, and nothing goes into the company.
TEST_F(Kirjoitetut, AnOlderRelativeAutomaticBackupFolderIsRefusedAtExit) {
    rt::writeLines(dataRoot + "/varmauto.oma",
                   {"chkTeeAutomaattinenVarmuuskopio = 1", "txtHakemistoon = Documents/usb"});
    avaaJaLopeta();
    const QStringList yritys = sisalto(company);
    EXPECT_FALSE(yritys.contains("Documents")) << yritys.join(", ").toStdString();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(raportit[0].startsWith(u8("Nimeä Documents/usb ei voi käyttää: se ei ole koko polku")))
        << raportit[0].toStdString();
}

// A varmauto.oma carried over from Windows that names a network share: the automatic backup at
// exit is refused, saying how a share is reached, and nothing is made at the top of the disk.
TEST_F(Kirjoitetut, AStoredNetworkShareIsRefusedAtExit) {
    rt::writeLines(dataRoot + "/varmauto.oma",
                   {"chkTeeAutomaattinenVarmuuskopio = 1", "txtHakemistoon = \\\\palvelin\\jako\\varmuus"});
    avaaJaLopeta();
    EXPECT_FALSE(QFileInfo::exists("/palvelin"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(raportit[0].startsWith(u8("Nimeä \\\\palvelin\\jako\\varmuus ei voi käyttää: se on verkkojaon "
                                          "nimi, eikä ohjelma avaa verkkojakoa itse. Verkkojakoon päästään "
                                          "kansiosta, johon se on liitetty tähän koneeseen")))
        << raportit[0].toStdString();
    // The settings dialog shows it as stored and refuses it the same way.
    valikosta<frmMaaritaAutoVarmuusYhteinen>(&frmYritykset::mnuTiedostoMaaritaAutoVarmuus,
                                             [&](frmMaaritaAutoVarmuusYhteinen& f) {
                                                 EXPECT_EQ(f.txtHakemistoon.Text(), "\\\\palvelin\\jako\\varmuus");
                                                 ui->expectMsgBox(u8("se on verkkojaon nimi"));
                                                 ui->click(f.cmdOK);
                                                 EXPECT_TRUE(f.isLoaded());
                                                 ui->click(f.cmdPeruuta);
                                             });
    EXPECT_FALSE(QFileInfo::exists("/palvelin"));
}

// The backup window's program to run ("Suorittamalla"), typed: "~" is the home folder, a bare
// name is a command, a pasted name is the path it names; a relative name with folders and a
// network share's name are refused with the focus back in the box, and nothing is started.
TEST_F(Kirjoitetut, TheBackupWindowsProgram) {
    const struct {
        QString kirjoitettu;
        QString laatikko;   // the refusal, "" when the program is started
        QString ohjelma;    // what is started
    } tapaukset[] = {
        {"~/bin/varmuus.sh", {}, koti + "/bin/varmuus.sh"},
        {"  cmd ", {}, "cmd"},
        {"\"~/omat ohjelmat/varmuus.sh\"", {}, koti + "/omat ohjelmat/varmuus.sh"},
        {"$HOME/varmuus.sh", {}, koti + "/varmuus.sh"},
        {"bin/varmuus.sh", u8("Nimeä bin/varmuus.sh ei voi käyttää: se ei ole koko polku"), {}},
        {"\\\\palvelin\\jako\\varmuus.exe",
         u8("Nimeä \\\\palvelin\\jako\\varmuus.exe ei voi käyttää: se on verkkojaon nimi"), {}},
    };
    valikosta<frmVarmuusYhteinen>(&frmYritykset::mnuTiedostoVarmuuskopioi, [&](frmVarmuusYhteinen& f) {
        ui->click(f.optSuorittamalla);
        for (const auto& t : tapaukset) {
            SCOPED_TRACE(t.kirjoitettu.toStdString());
            fakeOs->clearEffects();
            f.txtOhjelma.setText("");
            ui->type(f.txtOhjelma, t.kirjoitettu);
            if (!t.laatikko.isEmpty()) ui->expectMsgBox(t.laatikko);
            ui->click(f.cmdTestaa);
            EXPECT_TRUE(f.isLoaded());
            const QList<os::Effect> alut = fakeOs->effects(os::EffectKind::ProgramStarted);
            if (t.ohjelma.isEmpty()) {
                EXPECT_TRUE(alut.isEmpty());
                EXPECT_EQ(f.ActiveControl(), &f.txtOhjelma);
            } else {
                ASSERT_EQ(alut.size(), 1);
                EXPECT_EQ(alut[0].target, t.ohjelma);
            }
        }
        ui->click(f.cmdPoistu);
    });
    EXPECT_TRUE(reports.isEmpty()) << raportit.join("\n").toStdString();
}

// The sales-order transfer file typed for the export: "~" and a bare name, a relative name,
// a name with a trailing blank, the user's own link, and a folder that is not there.
TEST_F(Kirjoitetut, TheTransferExportsFile) {
    QDir().mkpath(koti + "/x y");
    const passwd* root = ::getpwnam("root");
    ASSERT_TRUE(root && root->pw_dir);
    const QString rootinKoti = QString::fromLocal8Bit(root->pw_dir);
    const QString vanha = scratch.path() + "/tikku/vanha.qcx";
    rt::writeLines(vanha, {"vanha"});
    const QString omaLinkki = scratch.path() + "/oma.qcx";
    ASSERT_TRUE(QFile::link(vanha, omaLinkki));
    const struct {
        QString kirjoitettu;
        QStringList laatikot; // the boxes, each answered Yes or OK
        QString tiedosto;     // the transfer file made, "" for none
    } tapaukset[] = {
        {"~/x.qcx", {}, koti + "/x.qcx"},
        {"~", {"Kansio " + koti + " ei kelpaa siirtotiedoston nimeksi."}, {}},
        {"x/y.qcx", {u8("Nimeä x/y.qcx ei voi käyttää: se ei ole koko polku")}, {}},
        {u8("Ä.qcx"), {}, company + u8("Ä.qcx")},
        {"siirto.qcx ", {}, company + "siirto.qcx"},
        {omaLinkki, {"Tiedosto " + vanha + u8(" on jo levyllä.")}, vanha},
        {scratch.path() + "/puuttuu/siirto.qcx",
         {"Siirtotiedostoa " + scratch.path() + "/puuttuu/siirto.qcx ei tallennettu, koska kansiota " +
          scratch.path() + "/puuttuu ei ole."},
         {}},
        // Pasted: in quotes as a file manager copies a path, as a file address, with "$HOME".
        {"\"" + koti + "/x y/siirto.qcx\"", {}, koti + "/x y/siirto.qcx"},
        {"'~/x y/yksi.qcx'", {}, koti + "/x y/yksi.qcx"},
        {QUrl::fromLocalFile(koti + "/x y/kaksi.qcx").toString(QUrl::FullyEncoded), {}, koti + "/x y/kaksi.qcx"},
        {"$HOME/kolme.qcx", {}, koti + "/kolme.qcx"},
        {"~root", {"Kansio " + rootinKoti + " ei kelpaa siirtotiedoston nimeksi."}, {}},
        {"\\\\palvelin\\jako\\siirto.qcx", {u8("Nimeä \\\\palvelin\\jako\\siirto.qcx ei voi käyttää: se on verkkojaon nimi")}, {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
            for (forms::TextBox* b : {&f.txtNumerosta, &f.txtNumeroon, &f.txtSiirtoTiedosto})
                b->setText("");
            ui->type(f.txtNumerosta, "10");
            ui->type(f.txtNumeroon, "11");
            ui->type(f.txtSiirtoTiedosto, t.kirjoitettu);
            for (const QString& l : t.laatikot)
                ui->expectMsgBox(l, l.contains(u8("on jo levyllä")) ? forms::vbYes : forms::vbOK);
            ui->click(f.cmdVie);
            if (f.isLoaded()) ui->click(f.cmdPeruuta);
        });
        frmSiirtoVie::avaa();
        if (!t.tiedosto.isEmpty()) EXPECT_EQ(otsikoita(t.tiedosto), 2);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(omaLinkki).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(company + "~"));
    EXPECT_FALSE(QFileInfo::exists(company + "siirto.qcx "));
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/puuttuu"));
    EXPECT_FALSE(QFileInfo::exists("/palvelin"));
}

// The transfer file typed for the import: "~/…", a bare name with blanks round it, the user's
// own link, a relative name, and a file that is not there, named whole.
TEST_F(Kirjoitetut, TheTransferImportsFile) {
    const QString lahde = scratch.path() + "/usb/siirto.qcx";
    ui->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
        ui->type(f.txtNumerosta, "10");
        ui->type(f.txtNumeroon, "10");
        ui->type(f.txtSiirtoTiedosto, lahde);
        ui->click(f.cmdVie);
    });
    frmSiirtoVie::avaa();
    ASSERT_TRUE(QFile::copy(lahde, koti + "/x.qcx"));
    ASSERT_TRUE(QFile::copy(lahde, company + u8("Ä.qcx")));
    ASSERT_TRUE(QFile::link(lahde, scratch.path() + "/oma.qcx"));
    const struct {
        QString kirjoitettu;
        QString laatikko; // "" when the file is imported
    } tapaukset[] = {
        {"~/x.qcx", {}},
        {u8(" Ä.qcx "), {}},
        {scratch.path() + "/oma.qcx", {}},
        {"x/y.qcx", u8("Nimeä x/y.qcx ei voi käyttää: se ei ole koko polku")},
        {"~/puuttuu.qcx", "Tiedostoa " + koti + "/puuttuu.qcx ei ole olemassa."},
    };
    int odotettu = otsikoita(kanta());
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        ui->onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
            f.txtSiirtoTiedosto.setText("");
            ui->type(f.txtSiirtoTiedosto, t.kirjoitettu);
            if (!t.laatikko.isEmpty())
                ui->expectMsgBox(t.laatikko, forms::vbOK);
            else
                ui->expectMsgBox("Tuodaanko koko aineisto silti?", forms::vbYes);
            ui->click(f.cmdTuo);
            if (f.isLoaded()) ui->click(f.cmdPeruuta);
        });
        frmSiirtoTuo::avaa();
        if (t.laatikko.isEmpty()) ++odotettu;
        EXPECT_EQ(otsikoita(kanta()), odotettu);
    }
    EXPECT_TRUE(QFileInfo(scratch.path() + "/oma.qcx").isSymLink());
    EXPECT_TRUE(reports.isEmpty()) << raportit.join("\n").toStdString();
}

// A new company's folder is a name in the data root, never a path: "~" and names with
// folders are refused in Finnish, a letter outside a-z as before; outer blanks go, so eight
// letters and a blank make a folder of eight letters.
TEST_F(Kirjoitetut, ANewCompanysFolder) {
    const QString polku =
        u8("Anna hakemistolle pelkkä nimi ilman polkua (a-z, A-Z, 0-9). Yrityksen hakemisto tehdään "
           "aina tietokansioon ") +
        dataRoot + "/";
    const std::pair<QString, QString> kiellot[] = {
        {"~", polku},
        {"~/x", polku},
        {"x/y", polku},
        {"/tmp/x", polku},
        {u8("Ä"), u8("Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)")},
    };
    Aloitus::asennaYritysluettelonIkkunat();
    ASSERT_TRUE(Aloitus::Main());
    const QStringList ennen = sisalto(dataRoot);
    bool nahty = false;
    ui->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        nahty = true;
        ui->type(d.txtYrityksenNimi, "Uusi Oy");
        for (const auto& [kirjoitettu, viesti] : kiellot) {
            d.txtHakemisto.setText("");
            ui->type(d.txtHakemisto, kirjoitettu);
            ui->expectMsgBox(viesti);
            ui->click(d.cmdOK);
            EXPECT_TRUE(d.isLoaded()) << kirjoitettu.toStdString();
        }
        EXPECT_EQ(sisalto(dataRoot), ennen);
        d.txtHakemisto.setText("");
        ui->type(d.txtHakemisto, "abcdefgh ");
        ui->click(d.cmdOK);
    });
    ui->click(forms::loadedInstance<frmYritykset>()->cmdLuoUusiYritys);
    EXPECT_TRUE(nahty);
    EXPECT_TRUE(QFileInfo(dataRoot + "/abcdefgh").isDir());
    EXPECT_EQ(gdbkvx, dataRoot + "/abcdefgh/abcdefgh.kvx");
    EXPECT_FALSE(QFileInfo::exists(koti + "/x"));
}

} // namespace kirjoitetut
