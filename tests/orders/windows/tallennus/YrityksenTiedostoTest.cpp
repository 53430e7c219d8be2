// The order windows on a company file as it may stand at a workstation: made before the
// document headers had their change mark (or left without it when another workstation held
// the file at the opening that should have added it), and in a company folder that this
// user may not write to.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Ajolukko.h"
#include "shell/Kaynnistys.h"
#include "shell/Salasanat.h"
#include "shell/frmMDI.h"
#include "shell/frmTilastointitapa.h"
#include "shell/frmYritykset.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/support/Lapsiprosessi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Globaalit;
using namespace LsGlobaalit;

namespace {

const char* const kOtsikot[] = {"Myyntitilausotsikot", "Ostotilausotsikot", "Läheteotsikot"};

class YrityksenTiedostoTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        tuote("A", 100, 4, 10, 6);
        tuote("P", 10, 4, 10, 6);
    }

    // A statement of another program on the company file (the sqlite3 shell), as another
    // workstation or an older release would run it.
    static void toinenOhjelma(const QString& lause) {
        QProcess p;
        p.start("sqlite3", {gdbkvx, lause});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // The company file as an older release made it: the headers without the change mark.
    static void ilmanMerkkia() {
        for (const char* t : kOtsikot)
            toinenOhjelma(QString("ALTER TABLE [%1] DROP COLUMN Muutosmerkki;").arg(QString::fromUtf8(t)));
    }
    // The header tables that have the change mark, as another program reads the file.
    static QStringList merkilliset() {
        QStringList l;
        for (const char* t : kOtsikot) {
            QProcess p;
            p.start("sqlite3",
                    {"-readonly", gdbkvx,
                     QString("SELECT name FROM pragma_table_info('%1') WHERE name = 'Muutosmerkki';")
                         .arg(QString::fromUtf8(t))});
            if (!p.waitForFinished(30000)) return {"sqlite3 did not finish"};
            if (!p.readAllStandardOutput().trimmed().isEmpty()) l << QString::fromUtf8(t);
        }
        return l;
    }
    static QString varasto(const QString& tuote) {
        return kyselynRivit("SELECT [Varastossa kpl] FROM Tuotteet WHERE Tuotenumero = '" + tuote + "'")
            .value(0);
    }
};

// A company file without the change mark: a save, a save again, a dispatch, an arrival and
// deletes all store what they should, and a document changed elsewhere is still caught by
// its state.
TEST_F(YrityksenTiedostoTest, EveryWriteWorksOnAFileWithoutTheChangeMark) {
    ilmanMerkkia();
    ASSERT_EQ(merkilliset(), QStringList{});
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}});
    ASSERT_EQ(raportit, QStringList{});
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Tila FROM Myyntitilausotsikot"),
              QStringList{n + "|myyntitilaus"});

    // Opened, changed, saved again in place.
    avaa(w, n);
    rivinSolu(w, 0, "Määrä", "6");
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    EXPECT_EQ(kyselynRivit("SELECT o.Tunniste, r.Määrä FROM Myyntitilausotsikot o, Myyntitilausrivit r "
                           "WHERE r.Tunniste = o.Tunniste"),
              QStringList{"1|6"});

    // Dispatched in part from the same window: the note, the back order and the stock.
    rivinSolu(w, 0, "Toimitettu kpl", "4");
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(raportit, QStringList{});
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Tila FROM Myyntitilausotsikot ORDER BY Tilausnumero"),
              (QStringList{n + "|lähetetty myyntitilaus", n + "/2|myyntitilaus"}));
    EXPECT_EQ(
        kyselynRivit("SELECT h.Laskunnumero, r.Tuotenumero, r.Määrä FROM Läheteotsikot h, Läheterivit r "
                     "WHERE r.Laskuntunniste = h.Laskuntunniste AND r.Tuotenumero = 'A'"),
        QStringList{n + "|A|4"});
    EXPECT_EQ(varasto("A"), "96");

    // The back order: opened here, dispatched elsewhere meanwhile (its state changes, no
    // mark is there to change): the save writes nothing and says so.
    avaa(w, n + "/2");
    toinenOhjelma("UPDATE Myyntitilausotsikot SET Tila = 'lähetetty myyntitilaus' WHERE Tilausnumero = '" +
                  n + "/2';");
    const QStringList ennen =
        kyselynRivit("SELECT Tunniste, Tila FROM Myyntitilausotsikot ORDER BY Tunniste") +
        kyselynRivit("SELECT Tunniste, Määrä FROM Myyntitilausrivit ORDER BY Tunniste");
    h->expectMsgBox("Toinen työasema on muuttanut tämän asiakirjan tilaan \"lähetetty myyntitilaus\"");
    h->click(w.cmdTallenna);
    EXPECT_EQ(kyselynRivit("SELECT Tunniste, Tila FROM Myyntitilausotsikot ORDER BY Tunniste") +
                  kyselynRivit("SELECT Tunniste, Määrä FROM Myyntitilausrivit ORDER BY Tunniste"),
              ennen);
    // The list showed it as sent; back as an order elsewhere, the delete writes nothing either.
    h->onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) {
        d.datMyyntitilaukset.Recordset().FindFirst("Tilausnumero = '" + n + "/2'");
        toinenOhjelma("UPDATE Myyntitilausotsikot SET Tila = 'myyntitilaus' WHERE Tilausnumero = '" + n +
                      "/2';");
        h->click(d.cmdPoistaMyyntitilaus);
    });
    h->expectMsgBox("Toinen työasema on muuttanut tämän asiakirjan tilaan \"myyntitilaus\"");
    h->pick(w.mnuTiedostoPoista);
    EXPECT_EQ(kyselynRivit("SELECT Count(*) FROM Myyntitilausotsikot"), QStringList{"2"});
    // As the list shows it now, it goes.
    h->onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) {
        d.datMyyntitilaukset.Recordset().FindFirst("Tilausnumero = '" + n + "/2'");
        h->click(d.cmdPoistaMyyntitilaus);
    });
    h->pick(w.mnuTiedostoPoista);
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero FROM Myyntitilausotsikot"), QStringList{n});

    // The note deleted from its list gives its stock back.
    h->onModal<frmPoistaLahete>([&](frmPoistaLahete& d) { h->click(d.cmdPoistaLahete); });
    h->expectMsgBox("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?", forms::vbYes);
    h->pick(w.mnuTiedostoPoistaLahete);
    EXPECT_EQ(kyselynRivit("SELECT Count(*) FROM Läheteotsikot"), QStringList{"0"});
    EXPECT_EQ(varasto("A"), "100");

    // A purchase order saved, opened and arrived.
    frmOstotilaus& o = osto();
    const QString m = kirjoitaJaTallenna(o, {{"P", "20"}});
    avaa(o, m);
    rivinSolu(o, 0, "Toimitettu kpl", "20");
    h->click(o.cmdKirjaaSaapuneeksi);
    EXPECT_EQ(o.pnlVaihe.Caption(), "Saapunut ostotilaus");
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Tila FROM Ostotilausotsikot"),
              QStringList{m + "|saapunut ostotilaus"});
    EXPECT_EQ(varasto("P"), "30");
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Muutos FROM Varastonmuutokset IN '" + gFirmanPolku +
                           "vamuutos.log' ORDER BY ID"),
              (QStringList{"A|-4", "A|4", "P|20"}));

    EXPECT_EQ(raportit, QStringList{});
    EXPECT_EQ(merkilliset(), QStringList{});
}

// The opening that should add the change mark finds the file held by another workstation:
// the failure is told, the windows save without the mark, and the next opening that finds
// the file free adds it.
TEST_F(YrityksenTiedostoTest, AFileHeldAtOpeningGainsTheChangeMarkAtTheNextOpening) {
    ilmanMerkkia();
    gDataKansio = scratch.path() + "/data/";
    const QString kansio = QFileInfo(gdbkvx).absolutePath();
    QProcess toinen;
    toinen.start("sqlite3", {gdbkvx});
    ASSERT_TRUE(toinen.waitForStarted());
    toinen.write("BEGIN IMMEDIATE; SELECT 'kesken';\n");
    QByteArray tuloste;
    while (!tuloste.contains("kesken") && toinen.waitForReadyRead(30000))
        tuloste += toinen.readAllStandardOutput();
    ASSERT_TRUE(tuloste.contains("kesken")) << toinen.readAllStandardError().toStdString();
    const int odotus = db::busyTimeout();
    db::setBusyTimeout(300);
    Aloitus::AvaaYritys(kansio, "Testi Oy");
    db::setBusyTimeout(odotus);
    toinen.write("ROLLBACK;\n");
    toinen.closeWriteChannel();
    ASSERT_TRUE(toinen.waitForFinished(30000));
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("LisaaKentatTietokantaan")) << raportit[0].toStdString();
    EXPECT_EQ(merkilliset(), QStringList{});
    raportit.clear();

    // The sales window the opening showed saves, and saves again.
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    ASSERT_NE(w, nullptr);
    const QString n = kirjoitaJaTallenna(*w, {{"A", "2"}});
    avaa(*w, n);
    rivinSolu(*w, 0, "Määrä", "3");
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w->cmdTallenna);
    EXPECT_EQ(raportit, QStringList{});
    EXPECT_EQ(kyselynRivit("SELECT o.Tilausnumero, r.Määrä FROM Myyntitilausotsikot o, Myyntitilausrivit r "
                           "WHERE r.Tunniste = o.Tunniste"),
              QStringList{n + "|3"});

    // The next opening, with the file free, adds the mark, and a save writes it.
    forms::resetAll();
    h = &forms::installHeadless();
    h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    Aloitus::AvaaYritys(kansio, "Testi Oy");
    EXPECT_EQ(raportit, QStringList{});
    EXPECT_EQ(merkilliset(), (QStringList{"Myyntitilausotsikot", "Ostotilausotsikot", "Läheteotsikot"}));
    w = forms::loadedInstance<frmMyyntitilaus>();
    ASSERT_NE(w, nullptr);
    avaa(*w, n);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w->cmdTallenna);
    EXPECT_EQ(raportit, QStringList{});
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Muutosmerkki <> '' FROM Myyntitilausotsikot"),
              QStringList{n + "|True"});
}

} // namespace

namespace {

// A company folder this user may not write to: a save and a dispatch are each told once, in
// Finnish, naming the folder and what to do; nothing in the company's files changes and the
// window keeps the document. Once the folder can be written again, the same click goes
// through.
TEST_F(YrityksenTiedostoTest, AReadOnlyCompanyFolderIsToldOnceInFinnishAndNothingChanges) {
    // The working rows in the private temporary folder, as the program keeps them.
    QDir(scratch.path()).mkpath("tyo");
    gTempKansio = scratch.path() + "/tyo/";
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}});
    avaa(w, n);
    rivinSolu(w, 0, "Toimitettu kpl", "2");
    const auto tiedostot = [] {
        QStringList l;
        for (const QFileInfo& f : QDir(gFirmanPolku).entryInfoList(QDir::Files, QDir::Name)) {
            QFile t(f.filePath());
            l << f.fileName() + " " +
                     (t.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(t.readAll(), QCryptographicHash::Sha1).toHex()
                          : QByteArray("?"));
        }
        return l;
    };
    const QString kansio = QDir(gFirmanPolku).absolutePath();
    const QString viesti = korvio::noWriteAccessMessage(QDir::toNativeSeparators(kansio));
    const struct {
        const char* nimi;
        forms::CommandButton& painike;
        bool loki; // the stock-change log made first (else the dispatch would make it)
    } tapaukset[] = {{"save", w.cmdTallenna, false},
                     {"dispatch, no stock-change log yet", w.cmdKirjaaLahetetyksi, false},
                     {"dispatch", w.cmdKirjaaLahetetyksi, true}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        if (t.loki) Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        const QStringList ennen = tiedostot();
        // The click in a child that the folder's mode binds; what it told comes back in a
        // file outside the folder: the reports, the boxes, the window's kind and rows.
        const QString tulos = scratch.path() + "/tulos.txt";
        ASSERT_TRUE(QFile::setPermissions(kansio, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
            if (QFile koe(gFirmanPolku + "koe.tmp"); koe.open(QIODevice::WriteOnly)) return 100;
            const int laatikoita = int(h->shownBoxes().size());
            h->click(t.painike);
            QFile f(tulos);
            if (!f.open(QIODevice::WriteOnly)) return 101;
            db::Recordset rs = w.datTuoterivit.Recordset().Clone();
            rs.MoveFirst();
            f.write(QStringList{raportit.join("\n--\n"), h->shownBoxes().mid(laatikoita).join("\n--\n"),
                                w.pnlVaihe.Caption(), rs["Määrä"].text() + "|" + rs["Toimitettu kpl"].text()}
                        .join("\n==\n")
                        .toUtf8());
            return 0;
        });
        QFile::setPermissions(kansio,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_NE(rc, 100) << "the folder could be written to in the child";
        ASSERT_EQ(rc, 0);
        QFile f(tulos);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList osat = QString::fromUtf8(f.readAll()).split("\n==\n");
        ASSERT_EQ(osat.size(), 4);
        EXPECT_EQ(osat[0].section("\r\n", 0, 0), viesti) << osat[0].toStdString();
        EXPECT_FALSE(osat[0].contains("\n--\n")) << osat[0].toStdString();
        EXPECT_EQ(osat[1], "");
        EXPECT_EQ(osat[2], "Myyntitilaus");
        EXPECT_EQ(osat[3], "5|2");
        EXPECT_EQ(tiedostot(), ennen);
    }

    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(varasto("A"), "98");
    EXPECT_EQ(raportit, QStringList{});
}

// Someone who can write the company folder has left a link, symbolic or hard, under the name
// of the stock-change log, leading to a log database of another account. Opening the company
// tells the user in Finnish which file it is; a dispatch, which logs its stock changes in its
// own transaction, is refused as a whole and says so too. Neither the stock nor the other
// account's database changes.
TEST_F(YrityksenTiedostoTest, NoStockChangeIsLoggedThroughALinkPlantedAtTheLogsName) {
    gDataKansio = scratch.path() + "/data/";
    const QString kansio = QFileInfo(gdbkvx).absolutePath();
    const QString loki = gFirmanPolku + "vamuutos.log";
    QDir(scratch.path()).mkpath("toisen");
    const QString ulkona = scratch.path() + "/toisen/oma.log";
    const auto sisalto = [&] {
        QFile f(ulkona);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool kova : {false, true}) {
        SCOPED_TRACE(kova ? "hard link" : "symbolic link");
        QFile::remove(ulkona);
        {
            db::Database d = db::CreateDatabase(ulkona);
            d.Execute("CREATE TABLE [Varastonmuutokset] (ID LONG, Tuotenumero TEXT(255), Nimike TEXT(255), "
                      "Ennen DOUBLE, Muutos DOUBLE, [Jälkeen] DOUBLE, Ohjelma TEXT(255), Numero TEXT(255), "
                      "[Päiväys] TEXT(255), [Leimapäiväys] TEXT(255), Leimakellonaika TEXT(255), "
                      "[Työvaihe] TEXT(255), Aliohjelma TEXT(255))");
            d.Close();
        }
        const QByteArray ennen = sisalto();
        Varastonmuutosloki::vml_Sulje();
        QFile::remove(loki);
        ASSERT_TRUE(testsupport::istutaLinkki(ulkona, loki, kova));
        const QString viesti = "Tiedostoa " + loki + " ei avattu";
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        raportit.clear();

        Aloitus::AvaaYritys(kansio, "Testi Oy");
        EXPECT_EQ(raportit.size(), 1);
        EXPECT_TRUE(raportit.value(0).startsWith(viesti)) << raportit.join("\n").toStdString();
        raportit.clear();

        frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
        ASSERT_NE(w, nullptr);
        const QString n = kirjoitaJaTallenna(*w, {{"A", "5"}});
        avaa(*w, n);
        rivinSolu(*w, 0, "Toimitettu kpl", "5");
        h->click(w->cmdKirjaaLahetetyksi);
        EXPECT_EQ(raportit.size(), 1);
        EXPECT_TRUE(raportit.value(0).startsWith(viesti)) << raportit.join("\n").toStdString();
        EXPECT_EQ(w->pnlVaihe.Caption(), "Myyntitilaus");
        EXPECT_EQ(varasto("A"), "100");
        EXPECT_EQ(kyselynRivit("SELECT Count(*) FROM Läheteotsikot"), QStringList{"0"});
        EXPECT_TRUE(sisalto() == ennen) << "the other account's log changed";
        // The window goes with its document unsaved.
        h->expectMsgBox("Tallennetaanko ennen poistumista?", forms::vbNo);
        forms::resetAll();
    }
}

} // namespace

namespace {

// Another program that holds the database for itself (as a compact or a restore does): a child
// of this test that opens it exclusively, says so through `valmis` and keeps it until `loppu`
// closes.
pid_t pitaaItsellaan(const QString& polku, int (&valmis)[2], int (&loppu)[2]) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(valmis[0]);
    ::close(loppu[1]);
    try {
        db::Database kanta = db::OpenDatabase(polku, true);
        (void)!::write(valmis[1], "x", 1);
        char c;
        while (::read(loppu[0], &c, 1) > 0) {
        }
    } catch (...) {
    }
    ::_exit(0);
}

// A company whose database cannot be opened (missing, a link or a folder at its name, held by
// another program for itself) is opened from the company list as the user does: one message,
// in Finnish, naming the file and what to do; the list stays, nothing of the company opens and
// no step of the opening runs on it. Put back, the same click opens it.
TEST_F(YrityksenTiedostoTest, ACompanyWhoseDatabaseCannotBeOpenedIsToldOnceAndNotOpened) {
    const QString kansio = QFileInfo(gdbkvx).absolutePath();
    const QString kanta = gdbkvx;
    const QString sivussa = kansio + "/sivussa.kvx";
    const QString dataRoot = scratch.path() + "/data";
    Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok.oma", {});
    const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
    QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
    {
        QFile f(nimitiedosto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TT\r\n");
    }
    const auto tavut = [](const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray ennen = tavut(kanta);
    int valmis[2] = {-1, -1}, loppu[2] = {-1, -1};
    pid_t toinen = -1;
    const struct {
        const char* nimi;
        std::function<void()> valmistele;
        std::function<void()> siivoa;
        QString viesti;
    } tapaukset[] = {
        {"missing", [&] { ASSERT_TRUE(QFile::rename(kanta, sivussa)); },
         [&] { ASSERT_TRUE(QFile::rename(sivussa, kanta)); },
         "Yrityksen tietokantaa " + kanta + " ei löydy. Jos tietokanta on siirretty"},
        {"a link at its name",
         [&] {
             ASSERT_TRUE(QFile::rename(kanta, sivussa));
             ASSERT_TRUE(QFile::link(sivussa, kanta));
         },
         [&] {
             ASSERT_TRUE(QFile::remove(kanta));
             ASSERT_TRUE(QFile::rename(sivussa, kanta));
         },
         "Tiedostoa " + kanta + " ei avattu: sen nimellä on linkki"},
        {"a folder at its name",
         [&] {
             ASSERT_TRUE(QFile::rename(kanta, sivussa));
             ASSERT_TRUE(QDir().mkdir(kanta));
         },
         [&] {
             ASSERT_TRUE(QDir().rmdir(kanta));
             ASSERT_TRUE(QFile::rename(sivussa, kanta));
         },
         "Tiedoston " + kanta + " paikalla on kansio"},
        {"held by another program for itself",
         [&] {
             ASSERT_EQ(::pipe2(valmis, O_CLOEXEC), 0);
             ASSERT_EQ(::pipe2(loppu, O_CLOEXEC), 0);
             toinen = pitaaItsellaan(kanta, valmis, loppu);
             ::close(valmis[1]);
             ::close(loppu[0]);
             char c = 0;
             ASSERT_EQ(::read(valmis[0], &c, 1), 1);
         },
         [&] {
             ::close(loppu[1]);
             ::close(valmis[0]);
             ASSERT_EQ(::waitpid(toinen, nullptr, 0), toinen);
         },
         "Yrityksen tietokanta " + kanta + " on toisen ohjelman yksinomaisessa käytössä"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        Aloitus::se_VapautaAjolukko();
        Aloitus::gYritysAvattu = false;
        raportit.clear();
        t.valmistele();
        ASSERT_TRUE(Aloitus::Main());
        frmYritykset* lista = forms::loadedInstance<frmYritykset>();
        ASSERT_NE(lista, nullptr);
        const int ennenAvausta = int(h->shownBoxes().size());
        h->expectMsgBox("Yritystä Testi Oy ei avattu.\n\n" + t.viesti);
        h->click(lista->cmdSiirryYritykseen);

        EXPECT_EQ(int(h->shownBoxes().size()), ennenAvausta + 1) << h->shownBoxes().join("\n").toStdString();
        EXPECT_EQ(raportit, QStringList{});
        EXPECT_EQ(forms::loadedInstance<frmYritykset>(), lista);
        EXPECT_EQ(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
        EXPECT_EQ(forms::loadedInstance<frmMDI>(), nullptr);
        EXPECT_FALSE(Aloitus::gYritysAvattu);
        EXPECT_FALSE(QFileInfo::exists(kansio + "/aikleima.oma"));
        t.siivoa();
        EXPECT_TRUE(tavut(kanta) == ennen);
    }

    // Put back, the same click opens the company into its sales window.
    forms::resetAll();
    h = &forms::installHeadless();
    h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    Aloitus::se_VapautaAjolukko();
    ASSERT_TRUE(Aloitus::Main());
    h->click(forms::loadedInstance<frmYritykset>()->cmdSiirryYritykseen);
    EXPECT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    EXPECT_EQ(raportit, QStringList{});
    // Start-up also put the companies' databases out of reach of every output.
    EXPECT_THROW(rt::writeLines(kanta, {"a;b"}), korvio::RuntimeError);
    Aloitus::se_VapautaAjolukko();
}

} // namespace

namespace {

// Every entry below a folder with its bytes, links not followed.
QStringList kuvaKansiosta(const QString& kansio) {
    QStringList l;
    for (const QFileInfo& f : QDir(kansio).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile t(f.filePath());
        l << f.fileName() + " " +
                 (f.isSymLink() ? "-> " + f.symLinkTarget()
                  : t.open(QIODevice::ReadOnly)
                      ? QString::fromLatin1(
                            QCryptographicHash::hash(t.readAll(), QCryptographicHash::Sha1).toHex())
                      : QString("?"));
    }
    return l;
}

} // namespace

// The data root is shared by a group: another account renames the company folder while the
// sales window is open and leaves its link in its place, to a private folder of the user that
// holds files of the names the program writes (and a database of the company's name). A
// settings save of the window and a save of the order write nothing there: each stops, and
// the user is told which link stopped it. Nothing of the user's folder changes, nor the
// company's database.
TEST_F(YrityksenTiedostoTest, ACompanyFolderSwappedForAnotherAccountsLinkIsNeverWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by the superuser";
    EuroBasYht2::fe_apppath(); // as start-up finds the data root
    frmMyyntitilaus& w = myynti();
    kirjoitaJaTallenna(w, {{"A", "5"}});
    rivi(w.grdTuoterivit, "A", "2");

    const QString kansio = QFileInfo(gdbkvx).absolutePath();
    const QString oma = scratch.path() + "/oma";
    QDir().mkpath(oma);
    for (const char* nimi : {"mytino.oma", "tilatapa.oma", "perus.oma", "kesken_mytitallennus_1.tmp"}) {
        QFile f(oma + "/" + nimi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OMA\r\n");
    }
    {
        db::Database d = db::CreateDatabase(oma + "/firma.kvx");
        d.Execute("CREATE TABLE T (A TEXT(10))");
    }
    const QStringList omaEnnen = kuvaKansiosta(oma);
    const QStringList tilauksetEnnen = kyselynRivit("SELECT Tilausnumero FROM Myyntitilausotsikot");
    ASSERT_TRUE(QDir().rename(kansio, kansio + ".oikea"));
    ASSERT_EQ(::symlink(QFile::encodeName(oma).constData(), QFile::encodeName(kansio).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(kansio).constData(), 65534, 65534), 0);
    const QString viesti = rt::foreignLinkMessage(kansio);

    // Määritä | Tilastointitapa...: the window reads its settings file as it opens and writes
    // it on OK; each is refused and told.
    h->onModal<frmTilastointitapa>([&](frmTilastointitapa& f) {
        h->click(f.optNetto);
        h->click(f.cmdOK);
    });
    h->expectMsgBox(viesti);
    h->expectMsgBox(viesti);
    h->pick(w.mnuMaaritaTilastointitapa);
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
    // The order saved: refused, and each report names the link.
    h->click(w.cmdTallenna);
    ASSERT_FALSE(raportit.isEmpty());
    for (const QString& r : raportit)
        EXPECT_TRUE(r.startsWith(viesti + "\r\n")) << r.toStdString();

    EXPECT_EQ(kuvaKansiosta(oma), omaEnnen);
    ASSERT_TRUE(QFile::remove(kansio));
    ASSERT_TRUE(QDir().rename(kansio + ".oikea", kansio));
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero FROM Myyntitilausotsikot"), tilauksetEnnen);
    h->expectMsgBox("Tallennetaanko ennen poistumista?", forms::vbNo);
    h->close(w);
}

// The company folder on another disk through a link the user made: the same settings save and
// order save go there.
TEST_F(YrityksenTiedostoTest, ACompanyFolderOnAnotherDiskThroughTheUsersOwnLinkWorks) {
    EuroBasYht2::fe_apppath();
    const QString kansio = QFileInfo(gdbkvx).absolutePath();
    const QString levy = scratch.path() + "/levy/firma";
    QDir().mkpath(scratch.path() + "/levy");
    ASSERT_TRUE(QDir().rename(kansio, levy));
    ASSERT_TRUE(QFile::link(levy, kansio));
    frmMyyntitilaus& w = myynti();
    h->onModal<frmTilastointitapa>([&](frmTilastointitapa& f) {
        h->click(f.optNetto);
        h->click(f.cmdOK);
    });
    h->pick(w.mnuMaaritaTilastointitapa);
    const QString numero = kirjoitaJaTallenna(w, {{"A", "5"}});
    EXPECT_EQ(raportit, QStringList{});
    EXPECT_TRUE(QFileInfo(levy + "/tilatapa.oma").isFile());
    EXPECT_EQ(rt::readLines(levy + "/mytino.oma").value(0), numero);
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero FROM Myyntitilausotsikot"), QStringList{numero});
}
