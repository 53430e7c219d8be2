// Start-up, the company list, a new company, opening a company, the main window's menus by
// role and the ways out, played as the user on the headless backend.
#include "tests/shell/OhjelmaFixture.h"

#include "foundation/EuroBasYhteinen.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/WorkFolder.h"
#include "shell/Ajolukko.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Levykevarmuus.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "shell/Tyovaihe.h"
#include "shell/UusiYritys.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmMDI.h"
#include "shell/frmSalasana.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include "tests/support/Lapsiprosessi.h"
#include "tests/support/OmaLevy.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <sys/time.h>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ElementsAre;

namespace {

// Whether the last work-time stamp of the company folder has its end time.
bool paattynyt(const QString& kansio) {
    db::Database d = db::OpenDatabase(kansio + "/aikleima.oma");
    db::Recordset rs = d.OpenRecordset("SELECT [Päättyi] FROM Aikaleima");
    bool tulos = false;
    while (!rs.Eof()) {
        tulos = !rs.Fields(0).Value().isNull();
        rs.MoveNext();
    }
    rs.Close();
    d.Close();
    return tulos;
}

QString lue(const QString& polku) {
    QFile f(polku);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void kirjoita(const QString& polku, const QString& teksti) {
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(teksti.toUtf8());
}

// The visible items of a menu, by name.
QStringList nakyvat(forms::Menu& valikko) {
    QStringList l;
    if (!valikko.Visible()) return l;
    for (forms::Menu* m : valikko.items())
        if (m->Visible()) l << m->Name();
    return l;
}

class KaynnistysTest : public OhjelmaTest {
  protected:
    void SetUp() override {
        OhjelmaTest::SetUp();
        Aloitus::liitokset().lopetaOhjelma = [this] { ++lopetukset; };
    }

    // A company folder with its perus.oma and database, in a data root whose first run has
    // written the no-password file (a data root with a company and no password file does
    // not start).
    QString teeYritys(const QString& kansio, const QString& nimi, bool tietokanta = true) {
        if (!QFile::exists(dataRoot + "/konavok.oma")) Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok.oma", {});
        const QString polku = dataRoot + "/" + kansio;
        QDir().mkpath(polku);
        if (!nimi.isNull()) kirjoita(polku + "/perus.oma", "NIMI = " + nimi + "\r\n");
        if (tietokanta) KoAstuote::LuoUusiTietokanta(polku + "/" + kansio + ".kvx");
        return polku;
    }

    // Every stage launcher installed, each recording its call.
    void asennaVaiheet() {
        auto& k = Tyovaihe::kaynnistimet();
        k.myynti = [this](const QString& db) {
            kutsut << "my " + db;
            gTyovaihe = "my";
            forms::instance<frmMDI>().Show();
        };
        k.osto = [this](const QString& db) {
            kutsut << "os " + db;
            gTyovaihe = "os";
            forms::instance<frmMDI>().Show();
        };
        k.otaKortistoKayttoon = [this](bool velho) {
            kutsut << QString("kortisto %1 %2").arg(Tyovaihe::gKortistoTaulu).arg(velho);
        };
        k.pikakortistoTasta = [this] { kutsut << "pika"; };
        k.pikakortistoValitusta = [this] { kutsut << "pika valitusta"; };
    }

    void asetaSalasanat() {
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok.oma", "Paasala1");
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok2.oma", "varasto");
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok3.oma", "myyja");
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok4.oma", "katsoja");
    }

    frmYritykset& lista() { return *forms::loadedInstance<frmYritykset>(); }

    // Moves the company list's current row to the company of the folder.
    void valitse(const QString& kansio) {
        forms::DataRecordset rs = lista().dataNaytaYritykset.Recordset();
        rs.MoveFirst();
        while (!rs.Eof() && rs.Fields("Hakemisto").Value().toString() != dataRoot + "/" + kansio)
            rs.MoveNext();
        ASSERT_FALSE(rs.Eof()) << kansio.toStdString();
        forms::DataControl::recordsetMoved(rs);
    }

    QStringList kutsut;
    int lopetukset = 0;
};

TEST_F(KaynnistysTest, StartUpShowsTheCompanyListSortedWithConvertedCompaniesLast) {
    teeYritys("beta", "Beta Oy", false);
    teeYritys("alfa", "alfa oy", false);
    teeYritys("Vanha", "Aaa Oy", false);
    kirjoita(dataRoot + "/Vanha/muunnett.oma", "TILA = 1\r\n");
    teeYritys("nimeton", QString(), false);

    ASSERT_TRUE(Aloitus::Main());
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_TRUE(lista().Visible());
    EXPECT_EQ(lista().Caption(), "KORVIO TILAUSTENKÄSITTELY - Yritykset");
    EXPECT_EQ(forms::loadedInstance<frmAloitus>(), nullptr); // the splash window is gone
    // The data root keeps its case and ends in "/".
    EXPECT_EQ(gDataKansio, dataRoot + "/");
    EXPECT_EQ(gVersioPvm, "26.10.2018");
    EXPECT_EQ(gRahayksikko, "EURO");

    QStringList rivit;
    for (const auto& r : lista().yritykset())
        rivit << r.nimi + "|" + QFileInfo(r.kansio).fileName();
    EXPECT_THAT(rivit, ElementsAre("|nimeton", "alfa oy|alfa", "Beta Oy|beta", "Aaa Oy|Vanha"));
    // The grid shows the rows of the list database.
    EXPECT_EQ(lista().luettelotiedosto(), dataRoot + "/yrlu0000.tmp");
    EXPECT_EQ(lista().grdYritykset.ApproxCount(), 4);
    // The new file, its table, then the four companies in one transaction.
    EXPECT_EQ(db::commitCount(lista().luettelotiedosto()), 3);
    EXPECT_EQ(lista().grdYritykset.Columns(0).Caption(), "Yrityksen nimi");
    EXPECT_TRUE(lista().cmdSiirryYritykseen.Visible());
    // Items whose windows are not in the program are not offered; the main user sees the
    // password menu only when the password dialog is installed.
    EXPECT_FALSE(lista().mnuTiedostoVarmuuskopioi.Visible());
    EXPECT_FALSE(lista().mnuSalasana.Visible());
    EXPECT_TRUE(lista().mnuTiedostoTiivista.Visible());
}

TEST_F(KaynnistysTest, EmptyDataRootOffersOnlyANewCompany) {
    ASSERT_TRUE(Aloitus::Main());
    EXPECT_FALSE(lista().cmdSiirryYritykseen.Visible());
    EXPECT_TRUE(lista().cmdLuoUusiYritys.Default());
    // Enter on the empty list starts a new company.
    bool aloitettu = false;
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        aloitettu = true;
        h->click(d.cmdPeruuta);
    });
    EXPECT_EQ(forms::ActiveControl(), &lista().grdYritykset);
    h->press(forms::vbKeyReturn);
    EXPECT_TRUE(aloitettu);
}

// A data root far down a long path reads whole before the folder box: nothing of the dialog
// lies over another control or beyond its edge.
TEST_F(KaynnistysTest, NewCompanyDialogShowsALongDataRootWhole) {
    ASSERT_TRUE(Aloitus::Main());
    gDataKansio = "/home/kayttaja/Yhteiset tiedostot/Korvio Tilaustenkäsittely/yritysten tiedot/";
    bool nahty = false;
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        nahty = true;
        const forms::Label& polku = d.lblAppPath;
        EXPECT_EQ(polku.Caption(), gDataKansio);
        EXPECT_GE(polku.Width(), d.TextWidth(gDataKansio));
        EXPECT_LE(polku.Left() + polku.Width(), d.txtHakemisto.Left());
        EXPECT_GE(polku.Left(), d.lblHakemisto.Left() + d.TextWidth(d.lblHakemisto.Caption()));
        for (const forms::Control* c : d.Controls())
            EXPECT_LE(c->Left() + c->Width(), d.ScaleWidth()) << c->Name().toStdString();
        h->click(d.cmdPeruuta);
    });
    h->click(lista().cmdLuoUusiYritys);
    EXPECT_TRUE(nahty);
}

TEST_F(KaynnistysTest, NewCompanyChecksTheFolderAndCreatesFolderSettingsAndDatabase) {
    teeYritys("olemas", "Olemassa Oy", false);
    ASSERT_TRUE(Aloitus::Main());
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        EXPECT_EQ(d.lblAppPath.Caption(), dataRoot + "/");
        h->type(d.txtYrityksenNimi, "Äijä & Co 2 Oy");
        EXPECT_EQ(d.txtHakemisto.Text(), "ijcoo"); // letters A-Z, a-z only, lower case, five
        const std::pair<QString, QString> virheet[] = {
            {"", "Anna hakemistolle 1-8 merkkiä pitkä nimi"},
            {"abcdefghi", "Anna hakemistolle 1-8 merkkiä pitkä nimi"},
            {"ab_c", "Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)"},
            {"Äijä", "Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)"},
            {"olemas", "on jo olemassa. Syötä jokin muu hakemistonimi."},
        };
        for (const auto& [teksti, viesti] : virheet) {
            d.txtHakemisto.setText(teksti);
            h->expectMsgBox(viesti);
            h->click(d.cmdOK);
            EXPECT_TRUE(d.isLoaded()) << teksti.toStdString();
        }
        d.txtHakemisto.setText("Uusi2");
        h->click(d.cmdOK);
    });
    h->click(lista().cmdLuoUusiYritys);

    const QString kansio = dataRoot + "/Uusi2";
    EXPECT_TRUE(QFileInfo(kansio).isDir());
    EXPECT_EQ(EuroBasYht2::fe_IniLue(kansio + "/perus.oma", {}, "NIMI"), "Äijä & Co 2 Oy");
    EXPECT_EQ(gdbkvx, kansio + "/Uusi2.kvx"); // the folder's case is kept
    db::Database kanta = db::OpenDatabase(gdbkvx);
    QStringList odotetut;
    for (const auto& t : KoAstuote::yritystietokannanTaulut())
        odotetut << t.nimi;
    EXPECT_EQ(odotetut.size(), 20);
    EXPECT_EQ(kanta.getTableDefs().names(), odotetut);
    kanta.Close();
    // Without the register windows the guide ends at once: the company is open in the
    // main window and the list is gone.
    EXPECT_EQ(forms::loadedInstance<frmYritykset>(), nullptr);
    frmMDI* mdi = forms::loadedInstance<frmMDI>();
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(mdi->Caption(), "KORVIO TILAUSTENKÄSITTELY - Äijä & Co 2 Oy");
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(KaynnistysTest, NewCompanyTakesTheLayoutTemplatesOfTheDataRoot) {
    QStringList lahteet;
    Aloitus::yritysluettelonIkkunat().kopioiLomakesovitukset = [&](const QString& lahde,
                                                                   const QString& kohde) {
        lahteet << lahde;
        QFile::copy(lahde + "mytilaus.lom", kohde + "mytilaus.lom");
    };
    kirjoita(dataRoot + "/mytilaus.lom", "@NIMI\r\n");
    ASSERT_TRUE(Aloitus::Main());
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Lomake Oy");
        d.txtHakemisto.setText("lomake");
        h->click(d.cmdOK);
    });
    h->click(lista().cmdLuoUusiYritys);
    EXPECT_EQ(lahteet, QStringList{dataRoot + "/"});
    EXPECT_EQ(lue(dataRoot + "/lomake/mytilaus.lom"), "@NIMI\r\n");
    // The settings name the templates in the company's own folder.
    EXPECT_EQ(EuroBasYht2::fe_IniLue(dataRoot + "/lomake/perus.oma", {}, "MYYNTITILAUSSOVITUS"),
              dataRoot + "/lomake/mytilaus.lom");
}

TEST_F(KaynnistysTest, NewCompanyWithRegistersStartsTheGuideInTheProductRegister) {
    asennaVaiheet();
    ASSERT_TRUE(Aloitus::Main());
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Kauppa");
        h->click(d.cmdOK);
    });
    h->click(lista().cmdLuoUusiYritys);
    EXPECT_THAT(kutsut, ElementsAre("kortisto Tuotteet 1"));
    EXPECT_EQ(gTyovaihe, "tk");
    frmMDI& mdi = *forms::loadedInstance<frmMDI>();
    EXPECT_TRUE(mdi.pnlJatka.Visible());
    // No stage can be chosen while the guide runs.
    EXPECT_FALSE(mdi.mnuTyovaihe.Visible());
    EXPECT_FALSE(mdi.mnuYritys.Visible());
    EXPECT_EQ(mdi.Caption(), "KORVIO TILAUSTENKÄSITTELY - Tuotekortisto - Kauppa");
    EXPECT_TRUE(QFileInfo::exists(dataRoot + "/kaupp/kaupp.kvx"));

    // The guide's next steps: customers, suppliers, then the company opens for sales.
    Tyovaihe::kaynnistimet().jatkaPerustamista = [] {
        forms::loadedInstance<frmMDI>()->Unload();
        if (gTyovaihe == "tk")
            Tyovaihe::KaynnistaAsiakaskortistoVelhosta();
        else if (gTyovaihe == "ak")
            Tyovaihe::KaynnistaToimittajakortistoVelhosta();
        else
            Tyovaihe::VelhoValmis();
    };
    for (int i = 0; i < 3; ++i)
        h->click(forms::loadedInstance<frmMDI>()->cmdJatka);
    EXPECT_THAT(kutsut, ElementsAre("kortisto Tuotteet 1", "kortisto Asiakkaat 1", "kortisto Myyjät 1",
                                    "my " + dataRoot + "/kaupp/kaupp.kvx"));
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    frmMDI& myynti = *forms::loadedInstance<frmMDI>();
    EXPECT_FALSE(myynti.pnlJatka.Visible());
    EXPECT_TRUE(myynti.mnuTyovaihe.Visible());
}

// A new company is in the list whole or not at all: its folder with the database of every table
// and its settings, as "Luo uusi yritys" makes them before the guide opens.
QString puuttuu(const QString& kansio, const QString& nimi) {
    if (EuroBasYht2::fe_IniLue(kansio + "/perus.oma", {}, "NIMI") != nimi) return "perus.oma";
    const QString kvx = kansio + "/" + QFileInfo(kansio).fileName() + ".kvx";
    if (!QFileInfo(kvx).isFile()) return "tietokanta";
    QStringList odotetut;
    for (const auto& t : KoAstuote::yritystietokannanTaulut())
        odotetut << t.nimi;
    db::Database kanta = db::OpenDatabase(kvx);
    const QStringList taulut = kanta.getTableDefs().names();
    kanta.Close();
    return taulut == odotetut ? QString() : "taulut";
}

QStringList tyot(const QString& juuri, const char* loppu) {
    return QDir(juuri).entryList({QString(".~*") + loppu},
                                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The program started and a new company made in it, killed at any moment, over and over: the
// company list shows the company whole or not at all. What the killed runs left is hidden from
// the list, and the next start of the program removes it; the user's own hidden folder named
// like that work, idle for an hour, stays.
TEST_F(KaynnistysTest, ANewCompanyKilledAtAnyMomentIsListedWholeOrNotAtAll) {
    const QString kansio = dataRoot + "/kaupp";
    // The user starts the program and makes the company (the guide then opens at once).
    const auto luo = [this] {
        if (!Aloitus::Main()) return 1;
        h->onModal<frmUusiYritys>([this](frmUusiYritys& d) {
            h->type(d.txtYrityksenNimi, "Kauppa Oy");
            h->click(d.cmdOK);
        });
        h->click(lista().cmdLuoUusiYritys);
        return Aloitus::gYritysAvattu ? 0 : 2;
    };
    QElapsedTimer kello;
    kello.start();
    ASSERT_EQ(testsupport::lapsessa([] {}, luo), 0);
    const qint64 kesto = kello.nsecsElapsed() / 1000;
    ASSERT_EQ(puuttuu(kansio, "Kauppa Oy"), QString());
    ASSERT_TRUE(QDir(kansio).removeRecursively());
    const QString oma = dataRoot + "/.~vanhat.uusi";
    QDir().mkpath(oma + "/2019");
    kirjoita(oma + "/2019/tilaukset.txt", "oma");
    ASSERT_EQ(::chmod(QFile::encodeName(oma).constData(), 0700), 0);
    const timeval tunti[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(oma).constData(), tunti), 0);

    int kesken = 0;
    bool jaiViimeksi = false;
    // Twenty rounds, and more until the last one leaves the work of a killed run.
    for (int kierros = 0; kierros < 20 || (!jaiViimeksi && kierros < 100); ++kierros) {
        SCOPED_TRACE(kierros);
        const QStringList jaanteet = tyot(dataRoot, ".uusi");
        std::fflush(nullptr);
        const pid_t lapsi = ::fork();
        if (lapsi == 0) ::_exit(luo());
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(int(kesto * 12 / 10) + 1)));
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, nullptr, 0);
        for (const Aloitus::Yritysrivi& r : Aloitus::fe_Yritykset(dataRoot)) {
            EXPECT_EQ(r.kansio, kansio);
            EXPECT_EQ(puuttuu(r.kansio, "Kauppa Oy"), QString()) << r.kansio.toStdString();
        }
        QStringList uudet = tyot(dataRoot, ".uusi");
        for (const QString& n : jaanteet)
            uudet.removeAll(n);
        jaiViimeksi = !uudet.isEmpty();
        kesken += jaiViimeksi;
        QDir(kansio).removeRecursively();
    }
    EXPECT_GT(kesken, 0) << "no run was killed while it made the company";
    // The last killed run's work is there; the next start takes it, and nothing else.
    ASSERT_TRUE(jaiViimeksi);
    ASSERT_EQ(testsupport::lapsessa([] {}, [] { return Aloitus::Main() ? 0 : 1; }), 0);
    EXPECT_EQ(tyot(dataRoot, ".uusi"), QStringList{".~vanhat.uusi"});
    EXPECT_EQ(lue(oma + "/2019/tilaukset.txt"), "oma");
    EXPECT_EQ(Aloitus::fe_Yritykset(dataRoot).size(), 0);
}

namespace {

const char* g_tappoAskel = "";

void tapaAskeleella(const char* askel) {
    if (std::strcmp(askel, g_tappoAskel) == 0) ::raise(SIGKILL);
}

// A run of the program killed at the step `askel` of its whole-file write of `polku`
// (rt::setWorkStepHook): what it left there, besides what was there before.
QStringList kuoliKirjoittaessa(const QString& polku, const char* askel) {
    const QString kansio = QFileInfo(polku).absolutePath();
    const auto piilot = [&] { return QDir(kansio).entryList({".~*"}, QDir::AllEntries | QDir::Hidden | QDir::System); };
    const QStringList ennen = piilot();
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        g_tappoAskel = askel;
        rt::setWorkStepHook(tapaAskeleella);
        try {
            rt::writeLines(polku, {"UUSI"});
        } catch (...) {
        }
        ::_exit(0);
    }
    ::waitpid(lapsi, nullptr, 0);
    QStringList jai = piilot();
    for (const QString& n : ennen) jai.removeAll(n);
    return jai;
}

} // namespace

// Runs of the program killed while they wrote a layout template into the data root and a
// settings file into a company folder (at the moment the work folder's mark was gone, and just
// before the last sync) left their work there. The next start removes what is in the data root,
// and opening the company what is in its folder, even when neither writes a file whole there;
// the user's own hidden folders of that shape stay.
TEST_F(KaynnistysTest, WhatKilledWritesLeftGoesWithTheNextStartAndTheCompanysOpening) {
    const QString yritys = teeYritys("alfa", "Alfa Oy");
    for (const QString& oma : {dataRoot + "/.~osoite.lom.vanha", yritys + "/.~sarat.oma.vanha"}) {
        ASSERT_TRUE(QDir().mkpath(oma));
        ASSERT_EQ(::chmod(QFile::encodeName(oma).constData(), 0700), 0);
        kirjoita(oma + "/muistiin", "oma");
    }
    const auto piilot = [](const QString& kansio) {
        return QDir(kansio).entryList({".~*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    // The steps of a write whose work stays when the process dies there: the one after the mark
    // went, and the one before the folder of the name is synced.
    for (const char* askel : {"work-mark-removed", "file-placed"}) {
        SCOPED_TRACE(askel);
        ASSERT_EQ(kuoliKirjoittaessa(dataRoot + "/osoite.lom", askel).size(), 1);
        ASSERT_EQ(kuoliKirjoittaessa(yritys + "/sarat.oma", askel).size(), 1);

        // The next start, and the user opens the company.
        const int tulos = testsupport::lapsessa([] {}, [&] {
            if (!Aloitus::Main()) return 1;
            int viat = 0;
            if (piilot(dataRoot) != QStringList{".~osoite.lom.vanha"}) viat |= 2;
            valitse("alfa");
            h->click(lista().cmdSiirryYritykseen);
            if (!Aloitus::gYritysAvattu) return 1;
            if (piilot(yritys) != QStringList{".~sarat.oma.vanha"}) viat |= 4;
            return viat;
        });
        EXPECT_EQ(tulos & 1, 0) << "the company did not open";
        EXPECT_EQ(tulos & 2, 0) << "the start left in the data root: " << piilot(dataRoot).join(' ').toStdString();
        EXPECT_EQ(tulos & 4, 0) << "the opening left in the company folder: " << piilot(yritys).join(' ').toStdString();
        EXPECT_EQ(lue(dataRoot + "/.~osoite.lom.vanha/muistiin"), "oma");
        EXPECT_EQ(lue(yritys + "/.~sarat.oma.vanha/muistiin"), "oma");
    }
}

// Two workstations make the same new company at once: the one that finishes first has it, the
// other is told that the folder exists and may give another name; nothing half made is left.
TEST_F(KaynnistysTest, TwoWorkstationsMakingOneNewCompanyGetOneWholeCompany) {
    ASSERT_TRUE(Aloitus::Main());
    const QString kansio = dataRoot + "/kaupp";
    // The other workstation makes it while this one is building its own.
    Aloitus::yritysluettelonIkkunat().kopioiLomakesovitukset = [kansio](const QString&, const QString&) {
        const int rc = testsupport::lapsessa(
            [] { Aloitus::yritysluettelonIkkunat().kopioiLomakesovitukset = {}; },
            [kansio] { return Aloitus::LuoYrityksenKansio("Toinen Oy", kansio) ? 0 : 1; });
        EXPECT_EQ(rc, 0);
    };
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Kauppa Oy");
        h->expectMsgBox("Hakemisto '" + kansio + "' on jo olemassa. Syötä jokin muu hakemistonimi.");
        h->click(d.cmdOK);
        EXPECT_TRUE(d.isLoaded());
        h->click(d.cmdPeruuta);
    });
    h->click(lista().cmdLuoUusiYritys);
    EXPECT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
    const QVector<Aloitus::Yritysrivi> rivit = Aloitus::fe_Yritykset(dataRoot);
    ASSERT_EQ(rivit.size(), 1);
    EXPECT_EQ(puuttuu(rivit[0].kansio, "Toinen Oy"), QString());
    EXPECT_EQ(tyot(dataRoot, ".uusi"), QStringList{});
    EXPECT_TRUE(reports.isEmpty());
}

// A disk that fills while the company is made: nothing of it is listed or left, and the user is
// told why.
TEST_F(KaynnistysTest, ANewCompanyThatCannotBeMadeWholeLeavesNothing) {
    ASSERT_TRUE(Aloitus::Main());
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Kauppa Oy");
        h->expectMsgBox("Pulma hakemistoa luotaessa.\n\n");
        {
            // Room for the settings, none for the database.
            testsupport::FileSizeLimit raja(16 << 10);
            h->click(d.cmdOK);
        }
        EXPECT_TRUE(d.isLoaded());
        h->click(d.cmdPeruuta);
    });
    h->click(lista().cmdLuoUusiYritys);
    EXPECT_EQ(Aloitus::fe_Yritykset(dataRoot).size(), 0);
    EXPECT_EQ(tyot(dataRoot, ".uusi"), QStringList{});
    EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
}

// The data root on a small disk of its own, which a test can fill.
class KaynnistysTaysiLevy : public KaynnistysTest {
  protected:
    void SetUp() override {
        levy = std::make_unique<testsupport::OwnFileSystem>(scratch.path() + "/data", 4 << 20);
        if (!levy->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        KaynnistysTest::SetUp();
    }
    void TearDown() override {
        if (levy->ok()) KaynnistysTest::TearDown();
        levy.reset();
    }
    std::unique_ptr<testsupport::OwnFileSystem> levy;
};

// A company named on the command line on a disk with no room: the first file its opening writes
// (the work-time stamps) is told once, naming it and its disk; nothing is opened, no empty file
// is left, and the company list follows so that a company can be deleted there.
TEST_F(KaynnistysTaysiLevy, ACommandLineCompanyOnAFullDiskIsToldOnceAndTheListFollows) {
    asennaVaiheet();
    teeYritys("kaupp", "Kauppa Oy");
    levy->fill();
    h->expectMsgBox("Yritystä Kauppa Oy ei avattu. Tiedostoa " + dataRoot + "/kaupp/aikleima.oma ei voitu "
                    "tallentaa, koska sen levy (" + dataRoot + ") on täynnä. Vapauta levyltä tilaa ja yritä "
                    "sitten uudelleen.");
    ASSERT_TRUE(Aloitus::Main("kaupp/kaupp.kvx"));
    EXPECT_EQ(kutsut, QStringList{});
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    ASSERT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_EQ(QDir(dataRoot + "/kaupp").entryList({"aikleima.oma", ".~*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{});
    EXPECT_TRUE(reports.isEmpty());
    levy->unfill();
}

// A new company on a data root with no room at all: the user is told of the company folder
// asked for, never of the hidden work folder it is built in, and nothing is left.
TEST_F(KaynnistysTaysiLevy, ANewCompanyOnAFullDataRootNamesTheCompanyFolder) {
    ASSERT_TRUE(Aloitus::Main());
    const QString kansio = dataRoot + "/kaupp";
    levy->fill();
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Kauppa Oy");
        h->expectMsgBox("Pulma hakemistoa luotaessa.\n\nYrityksen kansiota " + kansio + " ei voitu tehdä. " +
                        korvio::diskFullMessage());
        h->click(d.cmdOK);
        EXPECT_TRUE(d.isLoaded());
        h->click(d.cmdPeruuta);
    });
    h->click(lista().cmdLuoUusiYritys);
    levy->unfill();
    EXPECT_EQ(h->shownBoxes().filter("/.~"), QStringList{});
    EXPECT_EQ(Aloitus::fe_Yritykset(dataRoot).size(), 0);
    EXPECT_EQ(tyot(dataRoot, ".uusi"), QStringList{});
    EXPECT_TRUE(reports.isEmpty());
}

// Started on a data root with no room left, the company list still lists the companies (its
// own database goes to this user's work folder), so a company can be picked to open or to
// delete for room; nothing is told as a problem.
TEST_F(KaynnistysTaysiLevy, AFullDataRootStillListsItsCompanies) {
    teeYritys("kaupp", "Kauppa Oy");
    teeYritys("paja", "Paja Oy");
    levy->fill();
    ASSERT_TRUE(Aloitus::Main());
    forms::DataRecordset rs = lista().dataNaytaYritykset.Recordset();
    QStringList nimet;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) nimet << rs.Fields("Yrityksen nimi").Value().toString();
    EXPECT_EQ(nimet, (QStringList{"Kauppa Oy", "Paja Oy"}));
    EXPECT_TRUE(lista().cmdSiirryYritykseen.Visible());
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/yrlu0000.tmp"));
    levy->unfill();
}

// The boxes of Tiedosto | Poista yritys on the company of the folder, answered as the user does:
// Yes to both warnings, then Enter on the box that says it is gone.
void odotaPoistoa(forms::HeadlessBackend& h, const QString& kansio, const QString& nimi, const QString& dataRoot) {
    h.expectMsgBox("Poistetaan yrityksen \n" + nimi + "\naineisto hakemistosta " + dataRoot + "/" + kansio,
                   forms::vbYes);
    h.expectMsgBox("VAROITUS:\nPOISTAMINEN ON LOPULLINEN", forms::vbYes);
    h.expectMsgBox("Yrityksen " + nimi + " hakemisto " + dataRoot + "/" + kansio + " poistettu !",
                   forms::HeadlessBackend::pressEnter);
}

// The companies the list shows, by their names, in list order.
QStringList listatut(frmYritykset& lista) {
    QStringList nimet;
    forms::DataRecordset rs = lista.dataNaytaYritykset.Recordset();
    if (rs.isNothing()) return nimet;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) nimet << rs.Fields("Yrityksen nimi").Value().toString();
    return nimet;
}

// A company that another workstation deleted after this workstation's list was made: picking it
// tells that another program removed it, naming its folder, and the list is made anew without it.
TEST_F(KaynnistysTest, ACompanyDeletedElsewhereAfterTheListWasMadeIsToldAsRemovedAndLeavesTheList) {
    asennaVaiheet();
    teeYritys("kaupp", "Kauppa Oy");
    teeYritys("paja", "Paja Oy");
    ASSERT_TRUE(Aloitus::Main());
    ASSERT_EQ(listatut(lista()), (QStringList{"Kauppa Oy", "Paja Oy"}));
    // The other workstation: its own program deletes the company from its list.
    ASSERT_EQ(testsupport::lapsessa([] {},
                                    [&] {
                                        odotaPoistoa(*h, "kaupp", "Kauppa Oy", dataRoot);
                                        EuroBasYhteinen::se_PoistaYritys("Kauppa Oy", dataRoot + "/kaupp");
                                        return h->pendingExpectations().isEmpty() && h->failures().isEmpty() ? 0 : 1;
                                    }),
              0);
    ASSERT_FALSE(QFileInfo::exists(dataRoot + "/kaupp"));
    valitse("kaupp");
    h->expectMsgBox("Yritystä Kauppa Oy ei avattu.\n\nToinen ohjelma on poistanut yrityksen: sen kansiota " +
                    dataRoot + "/kaupp ei enää ole. Yritys poistettiin luettelosta.");
    h->click(lista().cmdSiirryYritykseen);
    EXPECT_EQ(listatut(lista()), QStringList{"Paja Oy"});
    EXPECT_EQ(kutsut, QStringList{});
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    EXPECT_TRUE(reports.isEmpty());
}

// A first start on a disk with no room, or little, whose temporary folder lies on the same disk
// (as /tmp on the system disk), with no company list from an earlier start: at every free amount
// the companies are listed with no problem window, and one of them is deleted from the list to
// make room.
TEST_F(KaynnistysTaysiLevy, AFirstStartWithTheTemporaryFolderOnTheSameFullDiskListsAndDeletes) {
    const QString temp = dataRoot + "/.tmp";
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    for (qint64 vapaa = 0; vapaa <= 64 * 1024; vapaa += 8192) {
        SCOPED_TRACE(QString("%1 bytes free").arg(vapaa).toStdString());
        teeYritys("kaupp", "Kauppa Oy");
        teeYritys("paja", "Paja Oy");
        for (const QString& vanha : QDir(dataRoot).entryList({"yrlu*.tmp"}, QDir::Files))
            QFile::remove(dataRoot + "/" + vanha);
        levy->fill(vapaa);
        ASSERT_TRUE(Aloitus::Main());
        ASSERT_EQ(listatut(lista()), (QStringList{"Kauppa Oy", "Paja Oy"})) << reportTexts.join("\n").toStdString();
        EXPECT_TRUE(lista().cmdSiirryYritykseen.Visible());
        valitse("kaupp");
        odotaPoistoa(*h, "kaupp", "Kauppa Oy", dataRoot);
        h->pick(lista().mnuTiedostoPoistaYritys);
        EXPECT_EQ(listatut(lista()), QStringList{"Paja Oy"});
        EXPECT_FALSE(QFileInfo::exists(dataRoot + "/kaupp"));
        EXPECT_EQ(reportTexts, QStringList{});
        levy->unfill();
        shelltest::nollaaAloitus();
        QDir(dataRoot + "/paja").removeRecursively();
        if (HasFailure()) break;
    }
}

// The data root and the temporary folder on one ext4 disk (as /tmp on Debian's system disk), full
// to its last block, so that not even a folder can be made there.
using KaynnistysTaydellaExt4Levylla = testsupport::OmallaExt4Levylla<KaynnistysTest, qint64(16) << 20>;

// A first start there, when the program's temporary folder is not there yet: the program starts
// and lists the companies all the same. Opening one tells that the temporary folder cannot be
// made, naming the folder it was to be made in, and opens nothing; deleting one makes the room,
// and then the other opens.
TEST_F(KaynnistysTaydellaExt4Levylla, AFirstStartWithNoRoomForTheTemporaryFolderListsDeletesAndThenOpens) {
    asennaVaiheet();
    const QString temp = dataRoot + "/.tmp";
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    teeYritys("kaupp", "Kauppa Oy");
    teeYritys("paja", "Paja Oy");
    levy->fill();
    ASSERT_NE(::mkdir(QFile::encodeName(temp + "/koe").constData(), 0700), 0);
    ASSERT_TRUE(Aloitus::Main());
    EXPECT_EQ(listatut(lista()), (QStringList{"Kauppa Oy", "Paja Oy"}));
    EXPECT_EQ(reportTexts, QStringList{});

    valitse("paja");
    h->expectMsgBox("Ohjelman väliaikaiskansiota ei voitu tehdä kansioon " + temp + ". " + korvio::diskFullMessage());
    h->click(lista().cmdSiirryYritykseen);
    EXPECT_EQ(kutsut, QStringList{});
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    ASSERT_NE(forms::loadedInstance<frmYritykset>(), nullptr);

    valitse("kaupp");
    odotaPoistoa(*h, "kaupp", "Kauppa Oy", dataRoot);
    h->pick(lista().mnuTiedostoPoistaYritys);
    EXPECT_EQ(listatut(lista()), QStringList{"Paja Oy"});

    valitse("paja");
    h->click(lista().cmdSiirryYritykseen);
    EXPECT_EQ(kutsut, QStringList{"my " + dataRoot + "/paja/paja.kvx"});
    EXPECT_TRUE(gTempKansio.startsWith(temp + "/korvio-")) << gTempKansio.toStdString();
    EXPECT_TRUE(QFileInfo(gTempKansio).isDir());
    EXPECT_EQ(reportTexts, QStringList{});
}

TEST_F(KaynnistysTest, OpeningACompanyUpgradesItDeletesRowDatabasesAndLeavesATrace) {
    teeYritys("alfa", "Alfa Oy");
    const QString polku = teeYritys("Beta", "Beta Oy");
    // An older database: the product register of the 39-field layout, with a row.
    const KoAstuote::Taulu tuotteet = KoAstuote::yritystietokannanTaulu("Tuotteet");
    {
        db::Database kanta = db::OpenDatabase(polku + "/Beta.kvx");
        kanta.Execute("DROP TABLE Tuotteet");
        KoAstuote::Taulu vanha = tuotteet;
        vanha.kentat.resize(39);
        kanta.Execute(KoAstuote::luontilause(vanha));
        kanta.Execute("INSERT INTO Tuotteet (Tuotenumero) VALUES ('T1')");
        kanta.Close();
    }
    ASSERT_TRUE(Aloitus::Main());
    kirjoita(gTempKansio + "myrividb.tmp", "x");
    kirjoita(gTempKansio + "osrividb2.tmp", "x");
    valitse("Beta");
    h->click(lista().cmdSiirryYritykseen);

    EXPECT_EQ(gFirmanPolku, polku + "/");
    EXPECT_EQ(gYrityksenNimi, "Beta Oy");
    EXPECT_EQ(gdbkvx, polku + "/Beta.kvx");
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_FALSE(QFileInfo::exists(gTempKansio + "myrividb.tmp"));
    EXPECT_FALSE(QFileInfo::exists(gTempKansio + "osrividb2.tmp"));
    const QStringList jalki = lue(dataRoot + "/siiryrit.txt").split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(jalki.size(), 14);
    EXPECT_EQ(jalki.at(3), "4 / gdbkvx = " + polku + "/Beta.kvx");
    EXPECT_THAT(jalki.mid(5, 4), ElementsAre("6  / -1", "7 / 0", "8 / 0", "9 / -1"));
    EXPECT_EQ(jalki.last(), "14");
    db::Database kanta = db::OpenDatabase(gdbkvx);
    EXPECT_EQ(kanta.getTableDefs()["Tuotteet"].Fields().Count(), tuotteet.kentat.size());
    db::Recordset rs = kanta.OpenRecordset("SELECT Tuotenumero FROM Tuotteet");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value().toString(), "T1");
    rs.Close();
    kanta.Close();
    EXPECT_EQ(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmMDI>()->Caption(), "KORVIO TILAUSTENKÄSITTELY - Beta Oy");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(KaynnistysTest, CommandLineOpensTheCompanyInTheStageOfItsMode) {
    const QString polku = teeYritys("alfa", "Alfa Oy");
    asennaVaiheet();
    const std::pair<const char*, const char*> tapaukset[] = {
        {"alfa\\alfa.kvx*ostotilaus", "os"},
        {"alfa\\alfa.kvx*OSTOTILAUS", "my"},
        {"alfa/alfa.kvx", "my"},
    };
    for (const auto& [rivi, vaihe] : tapaukset) {
        kutsut.clear();
        forms::resetAll();
        Aloitus::se_VapautaAjolukko();
        ASSERT_TRUE(Aloitus::Main(QString::fromUtf8(rivi))) << rivi;
        EXPECT_THAT(kutsut, ElementsAre(QString(vaihe) + " " + polku + "/alfa.kvx")) << rivi;
        EXPECT_EQ(gFirmanPolku, polku + "/");
        EXPECT_EQ(gYrityksenNimi, "Alfa Oy");
        EXPECT_TRUE(Aloitus::gYritysAvattu);
        EXPECT_EQ(forms::loadedInstance<frmYritykset>(), nullptr);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(KaynnistysTest, CommandLineWithoutSalesWindowsShowsTheMainWindow) {
    teeYritys("ilman", QString()); // no perus.oma: the name stays empty
    ASSERT_TRUE(Aloitus::Main("ilman\\ilman.kvx*ostotilaus"));
    EXPECT_EQ(gYrityksenNimi, "");
    ASSERT_NE(forms::loadedInstance<frmMDI>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmMDI>()->Caption(), "KORVIO TILAUSTENKÄSITTELY - ");
    EXPECT_FALSE(forms::loadedInstance<frmMDI>()->mnuTyovaihe.Visible()); // no stage to offer
}

// A company named on the command line whose database is missing is told once, and the company
// list follows, as at a start without a company, so that the program is never left running
// without a window.
TEST_F(KaynnistysTest, CommandLineCompanyThatCannotBeOpenedIsToldAndTheCompanyListFollows) {
    const QString polku = teeYritys("alfa", "Alfa Oy");
    asennaVaiheet();
    ASSERT_TRUE(QFile::remove(polku + "/alfa.kvx"));
    h->expectMsgBox("Yrityksen tietokantaa " + polku + "/alfa.kvx ei löydy.");
    ASSERT_TRUE(Aloitus::Main("alfa/alfa.kvx*ostotilaus"));
    EXPECT_THAT(kutsut, ElementsAre());
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->Visible());
    EXPECT_TRUE(reports.isEmpty());
}

// Each role passes the lock with its own password and sees exactly its stages in the main
// window's own menu; a launcher refuses a stage the role may not open.
TEST_F(KaynnistysTest, EachRoleSeesItsStagesInTheMainWindow) {
    teeYritys("alfa", "Alfa Oy");
    asetaSalasanat();
    asennaVaiheet();
    const QStringList kaikki = {
        "mnuTyovaiheAsiakaskortisto", "mnuTyovaiheTuotekortisto", "mnuTyovaiheToimittajakortisto",
        "mnuTyovaiheMyynti",          "mnuTyovaiheOsto",          "mnuTyovaihePikakortisto"};
    struct Tapaus {
        const char* salasana;
        QStringList vaiheet;
        bool salasanavalikko;
    };
    const Tapaus tapaukset[] = {
        {"Paasala1", kaikki, true},
        {"varasto", {"mnuTyovaiheMyynti", "mnuTyovaiheOsto"}, false},
        {"myyja", {"mnuTyovaiheMyynti"}, false},
        {"katsoja", {"mnuTyovaiheMyynti", "mnuTyovaiheOsto"}, false},
    };
    Aloitus::asennaYritysluettelonIkkunat();
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.salasana);
        forms::resetAll();
        Aloitus::se_VapautaAjolukko();
        // The start-up prompt itself, typed into as the user does.
        h->onModal<frmSalasana>([&](frmSalasana& f) {
            h->type(f.txtSalasana, QString::fromUtf8(t.salasana));
            h->click(f.cmdOK);
        });
        kutsut.clear();
        ASSERT_TRUE(Aloitus::Main());
        EXPECT_EQ(lista().mnuSalasana.Visible(), t.salasanavalikko);
        EXPECT_TRUE(lista().mnuTiedostoVarmuuskopioi.Visible());
        valitse("alfa");
        h->click(lista().cmdSiirryYritykseen);
        frmMDI& mdi = *forms::loadedInstance<frmMDI>();
        EXPECT_EQ(nakyvat(mdi.mnuTyovaihe), t.vaiheet);
        if (!t.vaiheet.contains("mnuTyovaiheTuotekortisto")) {
            // Even called directly, the launcher refuses and the stage stays as it was.
            h->expectMsgBox("ei ole käytettävissä tällä salasanalla");
            EXPECT_FALSE(Tyovaihe::VaihdaTyovaihe("tk"));
            EXPECT_EQ(gTyovaihe, "my");
        } else {
            h->pick(mdi.mnuTyovaiheTuotekortisto);
            EXPECT_EQ(gTyovaihe, "tk");
            EXPECT_EQ(kutsut.last(), "kortisto Tuotteet 0");
        }
    }
}

TEST_F(KaynnistysTest, SellerWithTheOptionSeesEveryStage) {
    teeYritys("alfa", "Alfa Oy");
    asetaSalasanat();
    asennaVaiheet();
    Aloitus::se_AsetaSalausavain();
    Aloitus::se_TallennaNakyma({{"chkMyyjaNaytaJokainenTyovaihe", "1"}});
    Aloitus::salasanaKysely() = [] { return QStringLiteral("myyja"); };
    ASSERT_TRUE(Aloitus::Main());
    valitse("alfa");
    h->click(lista().cmdSiirryYritykseen);
    EXPECT_EQ(nakyvat(forms::loadedInstance<frmMDI>()->mnuTyovaihe).size(), 6);
}

TEST_F(KaynnistysTest, WrongPasswordEndsTheProgramWithoutAWindow) {
    asetaSalasanat();
    Aloitus::salasanaKysely() = [] { return QStringLiteral("paasala1"); }; // case matters
    h->expectMsgBox("Väärä salasana. En voi käynnistää ohjelmaa.");
    EXPECT_FALSE(Aloitus::Main());
    EXPECT_EQ(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
}

TEST_F(KaynnistysTest, DeletedPasswordFilesRefuseTheStartWhereACompanyIs) {
    teeYritys("alfa", "Alfa Oy");
    asetaSalasanat();
    for (const char* nimi : {"konavok.oma", "konavok2.oma", "konavok3.oma", "konavok4.oma"})
        ASSERT_TRUE(QFile::remove(dataRoot + "/" + nimi));
    h->expectMsgBox("En löydä tiedostoa 'konavok.oma'. En voi käynnistää ohjelmaa.");
    EXPECT_FALSE(Aloitus::Main());
    EXPECT_EQ(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_FALSE(QFile::exists(dataRoot + "/konavok.oma"));
}

// The mode bits of a file or folder.
int tila(const QString& polku) {
    struct stat st {};
    if (::stat(QFile::encodeName(polku).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

TEST_F(KaynnistysTest, WhatTheProgramCreatesGivesOtherUsersNoRights) {
    // The usual mask of a desktop session; the test's own is put back at the end.
    struct Maski {
        mode_t vanha = ::umask(022);
        QByteArray xdg = qgetenv("XDG_DATA_HOME");
        ~Maski() {
            ::umask(vanha);
            qputenv("XDG_DATA_HOME", xdg);
        }
    } maski;
    // A data root that the first run makes: the user's data folder, no redirect.
    ASSERT_TRUE(QFile::remove(scratch.path() + "/prog/ainehake.oma"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path() + "/xdg"));
    Globaalit::resetSharedState();
    const QString juuri = scratch.path() + "/xdg/korvio";
    ASSERT_FALSE(QFileInfo::exists(juuri));

    ASSERT_TRUE(Aloitus::Main());
    h->onModal<frmUusiYritys>([&](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Oikeus Oy");
        d.txtHakemisto.setText("oikeus");
        h->click(d.cmdOK);
    });
    h->click(lista().cmdLuoUusiYritys);
    const QString yritys = juuri + "/oikeus";
    ASSERT_TRUE(QFile::exists(yritys + "/oikeus.kvx"));
    EuroBasYht2::se_LisaaVirhelokiin("koe");

    // A folder backup and a backup into pieces of the new company.
    const QString varmuus = scratch.path() + "/varmuus";
    EuroBasYht2::se_LuoHaketKopTstot(yritys, varmuus + "/kansio");
    Globaalit::gFirmanPolku = yritys + "/";
    h->expectMsgBox("Varmuuskopiointi suoritettu.");
    ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(varmuus + "/palat", 1 << 20, "ainapäälle"));

    struct Odotus {
        QString polku;
        int tila;
    };
    const Odotus odotukset[] = {
        {juuri, 0770},
        {juuri + "/konavok.oma", 0660},
        {juuri + "/virhelog.txt", 0660},
        {yritys, 0770},
        {yritys + "/perus.oma", 0660},
        {yritys + "/oikeus.kvx", 0660},
        {varmuus + "/kansio", 0770},
        {varmuus + "/kansio/perus.oma", 0660},
        {varmuus + "/kansio/oikeus.kvx", 0660},
        {varmuus + "/palat/oikeus.kvx.001", 0660},
        {varmuus + "/palat/tietoja.txt", 0660},
        {varmuus + "/palat/sisalto.txt", 0660},
    };
    for (const Odotus& o : odotukset)
        EXPECT_EQ(tila(o.polku), o.tila) << o.polku.toStdString() << " " << QString::number(tila(o.polku), 8).toStdString();
    // Nothing in the data root is open to others.
    QDirIterator kaikki(juuri, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (kaikki.hasNext()) {
        const QString p = kaikki.next();
        EXPECT_EQ(tila(p) & 07, 0) << p.toStdString();
    }
}

TEST_F(KaynnistysTest, QuitAsksAndClosingTheMainWindowOtherwiseIsRefused) {
    teeYritys("alfa", "Alfa Oy");
    ASSERT_TRUE(Aloitus::Main("alfa/alfa.kvx"));
    frmMDI& mdi = *forms::loadedInstance<frmMDI>();
    h->expectMsgBox("Sulje ohjelma valitsemalla Tiedosto|Lopeta");
    EXPECT_FALSE(h->close(mdi));
    EXPECT_TRUE(mdi.isLoaded());

    h->expectMsgBox("Lopetetaanko Korvio Tilaustenkäsittely?", forms::vbNo);
    h->pick(mdi.mnuTiedostoLopeta);
    EXPECT_TRUE(mdi.isLoaded());
    EXPECT_EQ(lopetukset, 0);
    EXPECT_FALSE(Aloitus::gLopetetaan);

    // Yes: the end of work is stamped, the backup is offered, every window goes.
    QFile::remove(dataRoot + "/varmuus.oma");
    h->expectMsgBox("Lopetetaanko Korvio Tilaustenkäsittely?", forms::vbYes);
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->pick(mdi.mnuTiedostoLopeta);
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(lopetukset, 1);
    EXPECT_FALSE(Aloitus::gLopetetaan);
    EXPECT_TRUE(paattynyt(dataRoot + "/alfa"));
    EXPECT_EQ(lue(dataRoot + "/numlock.oma"), "Caps = OFF\r\nNum = OFF\r\nIns = OFF\r\nScroll = OFF\r\n");
    EXPECT_TRUE(reports.isEmpty());
}

// Someone who can write the data root and the company folder has left links, symbolic or
// hard, under the names the program writes as it ends: numlock.oma in the data root and the
// window places of the sales stage in the company folder. The files they point to stay as
// they were; the program's own files take the names.
TEST_F(KaynnistysTest, QuitWritesNoFileThroughALinkPlantedInTheDataRootOrTheCompanyFolder) {
    const QString yritys = teeYritys("alfa", "Alfa Oy");
    asennaVaiheet();
    QDir(scratch.path()).mkpath("toisen");
    const QString ulkona1 = scratch.path() + "/toisen/asetukset.txt";
    const QString ulkona2 = scratch.path() + "/toisen/muistio.txt";
    for (const bool kova : {false, true}) {
        SCOPED_TRACE(kova ? "hard links" : "symbolic links");
        kirjoita(ulkona1, "TOISEN 1\r\n");
        kirjoita(ulkona2, "TOISEN 2\r\n");
        const auto istuta = [&](const QString& ulkona, const QString& nimi) {
            QFile::remove(nimi);
            ASSERT_TRUE(testsupport::istutaLinkki(ulkona, nimi, kova)) << nimi.toStdString();
        };
        istuta(ulkona1, dataRoot + "/numlock.oma");
        istuta(ulkona2, yritys + "/mymdikk.oma");

        Aloitus::se_VapautaAjolukko();
        ASSERT_TRUE(Aloitus::Main("alfa/alfa.kvx"));
        ASSERT_EQ(gTyovaihe, "my");
        h->expectMsgBox("Lopetetaanko Korvio Tilaustenkäsittely?", forms::vbYes);
        h->pick(forms::loadedInstance<frmMDI>()->mnuTiedostoLopeta);
        ASSERT_TRUE(forms::Forms().empty());

        EXPECT_EQ(lue(ulkona1), "TOISEN 1\r\n");
        EXPECT_EQ(lue(ulkona2), "TOISEN 2\r\n");
        EXPECT_EQ(lue(dataRoot + "/numlock.oma"), "Caps = OFF\r\nNum = OFF\r\nIns = OFF\r\nScroll = OFF\r\n");
        for (const QString& nimi : {dataRoot + "/numlock.oma", yritys + "/mymdikk.oma"}) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(nimi).constData(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << nimi.toStdString();
            EXPECT_EQ(st.st_nlink, 1u) << nimi.toStdString();
        }
    }
    EXPECT_TRUE(reports.isEmpty());
}

// Someone who can write the company folder has left a link, symbolic or hard, under the name
// of the company database or of the work-time stamp file, leading to a database of another
// account. Opening the company from the list writes nothing into that database; the user is
// told once, in Finnish, which file it is. A link at the company database's name leaves the
// company unopened; without its stamp the company opens as usual.
TEST_F(KaynnistysTest, OpeningACompanyWritesNoDatabaseThroughALinkPlantedAtItsName) {
    const QString yritys = teeYritys("alfa", "Alfa Oy");
    asennaVaiheet();
    QDir(scratch.path()).mkpath("toisen");
    const QString ulkona = scratch.path() + "/toisen/oma.kvx";
    const auto sisalto = [&] {
        QFile f(ulkona);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* nimi;
        bool kanta; // the company database, else the stamp file
        bool kova;
    } tapaukset[] = {{"alfa.kvx", true, false},
                     {"alfa.kvx", true, true},
                     {"aikleima.oma", false, false},
                     {"aikleima.oma", false, true}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.nimi) + (t.kova ? ", hard link" : ", symbolic link"));
        // The other account's database, with the tables the program would write into: a
        // stamp table, and a product register of an older layout that opening would upgrade.
        QFile::remove(ulkona);
        KoAstuote::LuoUusiTietokanta(ulkona);
        {
            db::Database d = db::OpenDatabase(ulkona);
            d.Execute("CREATE TABLE [Aikaleima] (Ohjelma TEXT(255), Yritys TEXT(255), Hakemisto TEXT(255), "
                      "Tekijä TEXT(255), Alkoi DATETIME, Päättyi DATETIME)");
            KoAstuote::Taulu vanha = KoAstuote::yritystietokannanTaulu("Tuotteet");
            vanha.kentat.resize(39);
            d.Execute("DROP TABLE Tuotteet");
            d.Execute(KoAstuote::luontilause(vanha));
            d.Close();
        }
        const QByteArray ennen = sisalto();
        const QString nimi = yritys + "/" + t.nimi;
        const QString oma = yritys + "/oma.tmp";
        QFile::remove(yritys + "/aikleima.oma");
        if (t.kanta) ASSERT_TRUE(QFile::rename(nimi, oma));
        ASSERT_TRUE(testsupport::istutaLinkki(ulkona, nimi, t.kova));
        reportTexts.clear();
        forms::resetAll();
        Aloitus::se_VapautaAjolukko();

        ASSERT_TRUE(Aloitus::Main());
        valitse("alfa");
        h->expectMsgBox("Tiedostoa " + nimi + " ei avattu");
        h->click(lista().cmdSiirryYritykseen);

        EXPECT_TRUE(sisalto() == ennen) << "the other account's database changed";
        if (t.kanta) {
            // Told once, before anything of the company opened: the list stays.
            EXPECT_EQ(reportTexts, QStringList{});
            EXPECT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
            EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
        } else {
            EXPECT_EQ(reportTexts, QStringList{});
            EXPECT_EQ(gTyovaihe, "my");
        }
        QFile::remove(nimi);
        if (t.kanta) ASSERT_TRUE(QFile::rename(oma, nimi));
    }
}

// A pipe that another account leaves at the name of a company's database, or of its journal
// (which every opening of the company looks at), stops nothing: within a second one message
// that names it, the company list stays, and the same click opens the company once the pipe
// is gone. Played in a child of the test with an alarm, so that an opening that waits on the
// pipe fails the test instead of stopping it; what it saw comes back in a file.
TEST_F(KaynnistysTest, APipeAtACompanysDatabaseOrItsJournalIsToldAtOnceAndTheListGoesOn) {
    const QString yritys = teeYritys("alfa", "Alfa Oy");
    asennaVaiheet();
    const QString kanta = yritys + "/alfa.kvx";
    const QString alku = "Yritystä Alfa Oy ei avattu.\n\nTietokantaa " + kanta + " ei avattu: ";
    const struct {
        const char* nimi;
        QString putki;
        QString viesti;
    } tapaukset[] = {
        {"the database", kanta, alku + "sen nimellä on putki, laite tai muu, joka ei ole tavallinen tiedosto."},
        {"its journal", kanta + "-journal",
         alku + "sen muutoslokin nimellä " + kanta + "-journal on putki, laite tai muu, joka ei ole tavallinen "
                "tiedosto. Tietokanta on ennallaan."},
    };
    const QString tulos = scratch.path() + "/tulos.txt";
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const QString sivussa = yritys + "/oma.tmp";
        if (t.putki == kanta) ASSERT_TRUE(QFile::rename(kanta, sivussa));
        ASSERT_EQ(::mkfifo(QFile::encodeName(t.putki).constData(), 0666), 0);
        QFile::remove(tulos);
        const int rc = testsupport::lapsessa([] { ::alarm(10); }, [&] {
            QStringList vahingot; // what the play met that it did not expect
            h->setFailureReporter([&](const QString& text) { vahingot << text; });
            forms::resetAll();
            Aloitus::se_VapautaAjolukko();
            if (!Aloitus::Main()) return 102;
            valitse("alfa");
            h->expectMsgBox(t.viesti);
            QElapsedTimer kello;
            kello.start();
            h->click(lista().cmdSiirryYritykseen);
            const qint64 kesti = kello.elapsed();
            const bool listaJai =
                forms::loadedInstance<frmYritykset>() && !forms::loadedInstance<frmMDI>() && kutsut.isEmpty();
            QFile::remove(t.putki);
            if (t.putki == kanta) QFile::rename(sivussa, kanta);
            h->click(lista().cmdSiirryYritykseen);
            QFile f(tulos);
            if (!f.open(QIODevice::WriteOnly)) return 101;
            f.write(QStringList{QString::number(kesti), listaJai ? "lista" : "ei listaa", kutsut.join('|'),
                                (vahingot + h->pendingExpectations() + reportTexts).join("\n--\n")}
                        .join("\n==\n")
                        .toUtf8());
            return 0;
        });
        // What the child left undone.
        if (QFileInfo(t.putki).exists() && !QFileInfo(t.putki).isFile()) QFile::remove(t.putki);
        if (t.putki == kanta && !QFile::exists(kanta)) QFile::rename(sivussa, kanta);
        ASSERT_EQ(rc, 0);
        QFile f(tulos);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList osat = QString::fromUtf8(f.readAll()).split("\n==\n");
        ASSERT_EQ(osat.size(), 4);
        EXPECT_GE(osat[0].toInt(), 0);
        EXPECT_LT(osat[0].toInt(), 1000);
        EXPECT_EQ(osat[1], "lista");
        EXPECT_EQ(osat[2], "my " + kanta);
        EXPECT_EQ(osat[3], "");
    }
}

TEST_F(KaynnistysTest, QuitFromTheCompanyListEndsWithoutStamp) {
    teeYritys("alfa", "Alfa Oy");
    ASSERT_TRUE(Aloitus::Main());
    h->expectMsgBox("Lopetetaanko", forms::vbNo);
    h->pick(lista().mnuTiedostoLopeta);
    EXPECT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    h->expectMsgBox("Lopetetaanko", forms::vbYes);
    h->pick(lista().mnuTiedostoLopeta);
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(lopetukset, 1);
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/alfa/aikleima.oma"));
}

TEST_F(KaynnistysTest, ChangeOfCompanyReturnsToTheList) {
    teeYritys("alfa", "Alfa Oy");
    ASSERT_TRUE(Aloitus::Main("alfa/alfa.kvx"));
    h->pick(forms::loadedInstance<frmMDI>()->mnuYritysVaihdaYritys);
    EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
    ASSERT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    EXPECT_TRUE(lista().Visible());
    EXPECT_TRUE(paattynyt(dataRoot + "/alfa"));
}

// Tiedosto › "Resurssienhallinta ..." opens the data root in the file manager; on a desktop
// that cannot open a folder the user is told which folder it is, so it can be opened another way.
TEST_F(KaynnistysTest, TheFileManagerItemNamesTheDataRootWhenNothingOpensIt) {
    teeYritys("alfa", "Alfa Oy");
    ASSERT_TRUE(Aloitus::Main());
    h->pick(lista().mnuTiedostoResurssienhallinta);
    ASSERT_EQ(fakeOs->effects(os::EffectKind::FolderOpened).size(), 1);
    EXPECT_EQ(fakeOs->effects(os::EffectKind::FolderOpened)[0].target, dataRoot);
    EXPECT_TRUE(h->shownBoxes().isEmpty()) << h->shownBoxes().join("; ").toStdString();

    fakeOs->openSucceeds = false;
    h->expectMsgBox("Kansiota " + dataRoot + " ei voitu avata");
    h->pick(lista().mnuTiedostoResurssienhallinta);
    EXPECT_TRUE(h->pendingExpectations().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

// The user picks the company database in the dialog through a link of their own, kept in
// their home: the database the link leads to is compacted in its own folder, and the link
// stays a link.
TEST_F(KaynnistysTest, CompactOfADatabasePickedThroughTheUsersOwnLinkWorksOnWhatItLeadsTo) {
    const QString kanta = teeYritys("alfa", "Alfa Oy") + "/alfa.kvx";
    {
        db::Database d = db::OpenDatabase(kanta);
        d.Execute("INSERT INTO Tuotteet (Tuotenumero) VALUES ('T1')");
        d.Close();
    }
    const QString oma = scratch.path() + "/koti/alfa.kvx";
    ASSERT_TRUE(QFile::link(kanta, oma));
    ASSERT_TRUE(Aloitus::Main());
    h->expectFileDialog(oma);
    h->pick(lista().mnuTiedostoTiivista);
    EXPECT_TRUE(reports.isEmpty()) << reportTexts.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(oma).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/koti/~korjapu.tmp"));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/alfa/~korjapu.tmp"));
    db::Database d = db::OpenDatabase(kanta);
    db::Recordset rs = d.OpenRecordset("SELECT Tuotenumero FROM Tuotteet");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value().toString(), "T1");
    rs.Close();
    d.Close();
}

TEST_F(KaynnistysTest, CompactReplacesTheDatabaseWholeAndRefusesWhileInUse) {
    const QString kanta = teeYritys("alfa", "Alfa Oy") + "/alfa.kvx";
    {
        db::Database d = db::OpenDatabase(kanta);
        d.Execute("INSERT INTO Tuotteet (Tuotenumero) VALUES ('T1')");
        d.Close();
    }
    ASSERT_TRUE(Aloitus::Main());
    h->expectFileDialog(kanta);
    h->pick(lista().mnuTiedostoTiivista);
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/alfa/~korjapu.tmp"));
    {
        db::Database d = db::OpenDatabase(kanta);
        db::Recordset rs = d.OpenRecordset("SELECT Tuotenumero FROM Tuotteet");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields(0).Value().toString(), "T1");
        rs.Close();
        d.Close();
    }
    // Another program's lock on the file (an open file description of its own).
    const int fd = ::open(QFile::encodeName(kanta).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl = {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000000 + 1024;
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const QByteArray ennen = [&] {
        QFile f(kanta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    h->expectFileDialog(kanta);
    h->expectMsgBox("on toisen ohjelman käytössä");
    h->pick(lista().mnuTiedostoTiivista);
    ::close(fd);
    QFile f(kanta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ennen);
    // Cancelling the file dialog does nothing.
    h->expectFileDialog("");
    h->pick(lista().mnuTiedostoTiivista);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(KaynnistysTest, QuickRegisterListsTablesSkipsSystemOnesAndDropsTheSubsetTable) {
    const QString polku = dataRoot + "/pika.kvx";
    db::Database kanta = db::CreateDatabase(polku);
    for (const char* t : {"zzVanha", "Tuotteet", "zzRajattu", "MSysX", "Myyntitilausotsikot", "Asiakkaat"})
        kanta.Execute(QString("CREATE TABLE [%1] (A TEXT(10))").arg(t));
    const Tyovaihe::PikakortistonTaulut t = Tyovaihe::fe_PikakortistonTaulut(kanta, "Myyntitilausotsikot");
    EXPECT_THAT(t.taulut, ElementsAre("Tuotteet", "Myyntitilausotsikot", "Asiakkaat"));
    EXPECT_EQ(t.valittu, 1);
    EXPECT_FALSE(kanta.hasTable("zzRajattu"));
    EXPECT_TRUE(kanta.hasTable("zzVanha"));
    EXPECT_EQ(Tyovaihe::fe_PikakortistonTaulut(kanta, "Puuttuu").valittu, 0);
    kanta.Close();

    const auto resepti = Tyovaihe::fe_Apukortistot("Reseptituotteet");
    ASSERT_EQ(resepti.size(), 2);
    EXPECT_EQ(resepti[1].sarake, "Osa");
    EXPECT_EQ(resepti[1].kentta, "Tuotenumero");
    EXPECT_DOUBLE_EQ(resepti[1].yla, 0.5);
    EXPECT_EQ(Tyovaihe::fe_Apukortistot("Asiakaskohtainen hinnasto").size(), 3);
    EXPECT_TRUE(Tyovaihe::fe_Apukortistot("Tuotteet").isEmpty());
}

TEST_F(KaynnistysTest, PathWarningListsTheTroublesomeCharactersInOrder) {
    const QString v = EuroBasYht2::fe_AsennuspolunVaroitus("/home/x/Korvio [vanha]/data");
    EXPECT_TRUE(
        v.startsWith("Ohjelma on asennettu polkuun, jossa on seuraavia merkkejä:\n"
                     "   välilyönti\n   [\n   ]\nNe voivat aiheuttaa pulmaa ohjelman toiminnassa.\n"));
    EXPECT_TRUE(EuroBasYht2::fe_AsennuspolunVaroitus("/home/x/korvio").isEmpty());
    EXPECT_TRUE(EuroBasYht2::fe_AsennuspolunVaroitus("/a/o'b").contains("   heittomerkki '\n"));
}

// Every entry below `kansio` that is neither a plain file nor a folder, as "name: link of uid"
// (or pipe, socket, device), sorted.
QStringList erikoistiedostot(const QString& kansio) {
    QStringList t;
    for (QDirIterator it(kansio, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString nimi = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(nimi).constData(), &st) != 0 || S_ISREG(st.st_mode) ||
            S_ISDIR(st.st_mode))
            continue;
        const char* laji = S_ISLNK(st.st_mode)    ? "link"
                           : S_ISFIFO(st.st_mode) ? "pipe"
                           : S_ISSOCK(st.st_mode) ? "socket"
                                                  : "device";
        t << QFileInfo(nimi).fileName() + QStringLiteral(": %1 of %2").arg(laji).arg(st.st_uid);
    }
    t.sort();
    return t;
}

// Runs a script of shell commands (sh -e), as the account running the test; "ok", or how it
// failed and what it printed.
QString ajaSkripti(const QString& skripti) {
    FILE* sh = ::popen(QFile::encodeName("/bin/sh -ec '" + skripti + "' 2>&1").constData(), "r");
    QByteArray ulos;
    char rivi[512];
    while (sh && std::fgets(rivi, sizeof rivi, sh))
        ulos += rivi;
    const int tila = sh ? ::pclose(sh) : -1;
    return tila == 0 ? QString("ok") : "sh " + QString::number(tila) + ": " + ulos;
}

// The commands of the README's restore of a folder backup, as the README gives them: the
// block that moves `yritys` (the company folder in the data root, "/srv/korvio/yritys" for a
// data root shared through a group) aside, from the line that finds the newest backup on.
QStringList readmenPalautus(const QString& yritys = "/srv/korvio/yritys") {
    QFile f(QStringLiteral(KORVIO_TEST_DATA) + "/../../README.md");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList rivit = QString::fromUtf8(f.readAll()).split('\n');
    qsizetype alku = rivit.indexOf(QRegularExpression("^ +mv " + QRegularExpression::escape(yritys) + " .*"));
    while (alku > 0 && rivit.at(alku - 1).startsWith("       "))
        --alku;
    QStringList komennot;
    for (qsizetype i = alku; alku >= 0 && i < rivit.size() && rivit.at(i).startsWith("       "); ++i)
        komennot << rivit.at(i).trimmed();
    return komennot;
}

// Two accounts share a data root set up as the README says (owned by root, its group shared,
// 2770). One of them backed the company up into its home and restores it by the README: the
// other then opens the company from the list and works in it, and so does the first. The copy
// that `cp -a` alone makes keeps the first account's own group: the other is told in Finnish
// that it has no right to the company's folder, naming it, and the company is not opened.
// The backup holds a link that the other account left there, leading to a file of the first,
// and a pipe it left as the database's journal (the program's backups hold only plain files and
// folders): the README's restore leaves neither in the company, where `cp -a` alone makes them
// the first account's own link, which the program follows, and pipe.
TEST_F(KaynnistysTest, TheReadmesRestoreIntoASharedDataRootOpensForTheOtherAccount) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    const QStringList readme = readmenPalautus();
    ASSERT_EQ(readme.size(), 7) << readme.join('\n').toStdString();
    const uid_t anna = 61001, bertta = 61002;
    const gid_t ryhma = 61000;
    const QString juuri = scratch.path() + "/srv/korvio";
    const QString yritys = juuri + "/yritys";
    QDir().mkpath(juuri);
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path() + "/srv").constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(juuri).constData(), 0, ryhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(juuri).constData(), 02770), 0);
    for (const QString& p : {scratch.path() + "/prog", scratch.path() + "/prog/ainehake.oma"})
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0755 : 0644), 0);
    kirjoita(scratch.path() + "/prog/ainehake.oma", juuri + "\r\n");
    const auto koti = [&](uid_t uid) {
        const QString k = scratch.path() + "/koti" + QString::number(uid);
        QDir().mkpath(k + "/tmp");
        for (const QString& p : {k, k + "/tmp"}) {
            EXPECT_EQ(::chown(QFile::encodeName(p).constData(), uid, uid), 0);
            EXPECT_EQ(::chmod(QFile::encodeName(p).constData(), 0700), 0);
        }
        return k;
    };
    const QString kotiA = koti(anna), kotiB = koti(bertta);
    const QString varmuus = kotiA + "/korviovarmuus/202612/korvio/yritys";
    // The company list of the account, opened as the user does: what boxes and reports came,
    // and what the opening started; then a row written into the company.
    const auto avaa = [&](const QString& kuka, const QString& viesti = QString()) {
        return [&, kuka, viesti]() -> QString {
            forms::resetAll();
            forms::HeadlessBackend& ui = forms::installHeadless();
            Aloitus::se_VapautaAjolukko();
            Globaalit::resetSharedState();
            Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
            reportTexts.clear();
            kutsut.clear();
            asennaVaiheet();
            const QString nimi = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
            QDir().mkpath(QFileInfo(nimi).absolutePath());
            kirjoita(nimi, "TT\r\n");
            if (!Aloitus::Main()) return "no start";
            // The one company of the list (the older copy, hidden, is not listed) is the current row.
            if (!viesti.isEmpty()) ui.expectMsgBox(viesti);
            ui.click(lista().cmdSiirryYritykseen);
            QString tulos = "boxes: " + ui.shownBoxes().join(" / ") +
                            "\nreports: " + reportTexts.join(" / ") + "\ncalls: " + kutsut.join(" / ");
            if (!kutsut.isEmpty()) {
                db::Database kanta = db::OpenDatabase(gdbkvx);
                kanta.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('" + kuka + "')");
                db::Recordset rs = kanta.OpenRecordset("SELECT Numero FROM Asiakkaat");
                tulos += "\nrows:";
                for (; !rs.Eof(); rs.MoveNext())
                    tulos += " " + rs.Fields(0).Value().toString();
                rs.Close();
                kanta.Close();
            }
            forms::resetAll();
            Aloitus::se_VapautaAjolukko();
            return tulos;
        };
    };
    const QString avattu = "boxes: \nreports: \ncalls: my " + yritys + "/yritys.kvx";

    const struct {
        const char* nimi;
        QStringList komennot;
    } palautukset[] = {
        {"the README's restore", readme},
        {"cp -a alone", readme.mid(0, readme.indexOf(QRegularExpression("^cp -a .*")) + 1)},
    };
    for (const auto& p : palautukset) {
        SCOPED_TRACE(p.nimi);
        // The shared company as the second account made it, with the data root's password file.
        QDir(yritys).removeRecursively();
        QDir(juuri + "/.yritys-vanha").removeRecursively();
        QDir(kotiA + "/korviovarmuus").removeRecursively();
        ASSERT_EQ(testsupport::tililla(bertta, ryhma, kotiB,
                          [&] {
                              Aloitus::se_AsetaLuontioikeudet();
                              if (!QFile::exists(juuri + "/konavok.oma"))
                                  Aloitus::se_KirjoitaSalasana(juuri + "/konavok.oma", {});
                              QDir().mkdir(yritys);
                              kirjoita(yritys + "/perus.oma", "NIMI = Yhteinen Oy\r\n");
                              KoAstuote::LuoUusiTietokanta(yritys + "/yritys.kvx");
                              db::Database kanta = db::OpenDatabase(yritys + "/yritys.kvx");
                              kanta.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('ENNEN')");
                              kanta.Close();
                              return QString("ok");
                          }),
                  "ok");
        // The first account's folder backup into its home, as the program makes it.
        ASSERT_EQ(testsupport::tililla(anna, ryhma, kotiA,
                          [&] {
                              Aloitus::se_AsetaLuontioikeudet();
                              QDir().mkpath(QFileInfo(varmuus).absolutePath());
                              EuroBasYht2::se_LuoHaketKopTstot(yritys, varmuus);
                              return QFileInfo::exists(varmuus + "/yritys.kvx") ? QString("ok") : "no backup";
                          }),
                  "ok");
        // The other account's link in the backup, to a file of the first.
        const QString oma = kotiA + "/oma.txt";
        kirjoita(oma, "NIMI = Annan oma\r\n");
        ASSERT_EQ(::chown(QFile::encodeName(oma).constData(), anna, anna), 0);
        ASSERT_TRUE(testsupport::istutaLinkki(oma, varmuus + "/logot.oma", false));
        ASSERT_EQ(::lchown(QFile::encodeName(varmuus + "/logot.oma").constData(), bertta, bertta), 0);
        const QString putki = varmuus + "/yritys.kvx-journal";
        ASSERT_EQ(::mkfifo(QFile::encodeName(putki).constData(), 0666), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(putki).constData(), bertta, bertta), 0);
        // Later the company is damaged, and the first account restores the backup.
        kirjoita(yritys + "/yritys.kvx", "rikki");
        const QString skripti = p.komennot.join('\n')
                                    .replace("/srv/korvio", juuri)
                                    .replace("chgrp -R korvio ", "chgrp -R " + QString::number(ryhma) + " ");
        ASSERT_EQ(testsupport::tililla(anna, ryhma, kotiA, [&] { return ajaSkripti(skripti); }), "ok")
            << skripti.toStdString();

        const QStringList erikoiset = erikoistiedostot(yritys);
        if (p.komennot.size() == readme.size()) {
            EXPECT_EQ(erikoiset, QStringList());
            EXPECT_EQ(testsupport::tililla(bertta, ryhma, kotiB, avaa("BERTTA")), avattu + "\nrows: ENNEN BERTTA");
            EXPECT_EQ(testsupport::tililla(anna, ryhma, kotiA, avaa("ANNA")), avattu + "\nrows: ENNEN BERTTA ANNA");
        } else {
            EXPECT_EQ(erikoiset, (QStringList{QStringLiteral("logot.oma: link of %1").arg(anna),
                                              QStringLiteral("yritys.kvx-journal: pipe of %1").arg(anna)}));
            // The other account cannot even read the company's name for the list.
            EXPECT_EQ(testsupport::tililla(bertta, ryhma, kotiB, avaa("BERTTA", "ei avattu")),
                      "boxes: KORVIO TILAUSTENKÄSITTELY | Yritystä ei avattu.\n\nTiedostoa " + yritys +
                          "/yritys.kvx ei voitu avata: sinulla ei ole oikeutta kansioon " + yritys +
                          ". Pyydä kansion omistajaa tai ylläpitäjää antamaan kansiolle yhteisen ryhmän "
                          "oikeudet ja yritä sitten uudelleen.\nreports: \ncalls: ");
        }
    }
}

// The README's restore of a folder backup into the user's own data root, its very commands, from
// a backup in which another account left a pipe as the database's journal and a link: neither
// is restored, and the company opens from the list with its rows.
TEST_F(KaynnistysTest, TheReadmesRestoreIntoTheUsersOwnDataRootKeepsOnlyPlainFilesAndFolders) {
    const QStringList readme = readmenPalautus("~/.local/share/korvio/yritys");
    ASSERT_EQ(readme.size(), 4) << readme.join('\n').toStdString();
    const QString yritys = teeYritys("yritys", "Oma Oy");
    {
        db::Database kanta = db::OpenDatabase(yritys + "/yritys.kvx");
        kanta.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('ENNEN')");
        kanta.Close();
    }
    // The month's first backup, and the newest (the day's) after more work: the README's restore
    // brings back the newest.
    const QString kotona = QString::fromLocal8Bit(qgetenv("HOME")) + "/korviovarmuus/";
    const QString kuun = kotona + "202612/korvio/yritys";
    QDir().mkpath(QFileInfo(kuun).absolutePath());
    EuroBasYht2::se_LuoHaketKopTstot(yritys, kuun);
    const timeval aiemmin[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(kuun).constData(), aiemmin), 0);
    {
        db::Database kanta = db::OpenDatabase(yritys + "/yritys.kvx");
        kanta.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('UUSIN')");
        kanta.Close();
    }
    const QString varmuus = kotona + "17/korvio/yritys";
    QDir().mkpath(QFileInfo(varmuus).absolutePath());
    EuroBasYht2::se_LuoHaketKopTstot(yritys, varmuus);
    ASSERT_TRUE(QFileInfo::exists(varmuus + "/yritys.kvx"));
    const QString putki = varmuus + "/yritys.kvx-journal";
    ASSERT_EQ(::mkfifo(QFile::encodeName(putki).constData(), 0666), 0);
    ASSERT_TRUE(testsupport::istutaLinkki(varmuus + "/perus.oma", varmuus + "/logot.oma", false));
    if (::geteuid() == 0) {
        for (const QString& vieras : {putki, varmuus + "/logot.oma"})
            ASSERT_EQ(::lchown(QFile::encodeName(vieras).constData(), 65534, 65534), 0);
    }
    kirjoita(yritys + "/yritys.kvx", "rikki");

    ASSERT_EQ(ajaSkripti(readme.join('\n').replace("~/.local/share/korvio", dataRoot)), "ok")
        << readme.join('\n').toStdString();
    EXPECT_EQ(erikoistiedostot(yritys), QStringList());

    asennaVaiheet();
    ASSERT_TRUE(Aloitus::Main());
    valitse("yritys");
    h->click(lista().cmdSiirryYritykseen);
    EXPECT_EQ(kutsut, QStringList{"my " + yritys + "/yritys.kvx"});
    EXPECT_TRUE(reportTexts.isEmpty()) << reportTexts.join('\n').toStdString();
    db::Database kanta = db::OpenDatabase(yritys + "/yritys.kvx");
    db::Recordset rs = kanta.OpenRecordset("SELECT Numero FROM Asiakkaat ORDER BY Numero");
    QStringList rivit;
    for (; !rs.Eof(); rs.MoveNext())
        rivit << rs.Fields(0).Value().toString();
    EXPECT_EQ(rivit, (QStringList{"ENNEN", "UUSIN"}));
    rs.Close();
    kanta.Close();
}

} // namespace
