// Merging a table of another database into the open register.
#include "SiirtoFixture.h"

#include "registers/KoSiirto.h"
#include "registers/frmYhdistaTaulu.h"
#include "tests/support/OmaLevy.h"

#include <QFileInfo>
#include <QProcess>

using namespace siirtotesti;

namespace {

class YhdistaKortisto : public SiirtoTest {
  protected:
    // Another company's database with its customers and payment terms, a system table and
    // a table of its own.
    QString toinenKanta() {
        const QString polku = dataRoot + "/Toinen.kvx";
        KoAstuote::LuoUusiTietokanta(polku);
        db::Database d = db::OpenDatabase(polku);
        d.Execute("CREATE TABLE MSysJotain (X TEXT(10))");
        d.Execute("CREATE TABLE Muistiinpanot (Teksti TEXT(50))");
        d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('Vanha Oy', '1001', 5)");
        d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('Uusi Ab', '1002', 0)");
        d.Execute("INSERT INTO Maksuehdot (Koodi, Teksti) VALUES ('1', '14 pv netto')");
        d.Close();
        return polku;
    }
};

TEST_F(YhdistaKortisto, AppendsTheChosenTableAndOffersPaymentTerms) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Vanha Oy", "1001");
    siirtotesti::frmRivitila rivitila;
    rivitila.Load();
    rivitila.datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
    const db::Recordset vanha = KoGlobaalit::gKortistoRs;
    const QString polku = toinenKanta();
    h->expectFileDialog(polku);
    QStringList listattu;
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        listattu = d.lstTaulut.items();
        EXPECT_EQ(d.lstTaulut.Text(), "Asiakkaat");
        EXPECT_EQ(d.Caption(), "Yhdistä kortisto");
        h->click(d.cmdOK);
    });
    h->expectMsgBox("Tuodaanko myös Maksuehdot-taulukon tiedot?", forms::vbYes);
    KoTiedosto::YhdistaKortisto();

    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(listattu.contains("MSysJotain"));
    EXPECT_TRUE(listattu.contains("Muistiinpanot"));
    EXPECT_TRUE(listattu.contains("Asiakkaat"));
    EXPECT_EQ(KoTiedosto::gYhdistettavaTaulu, "Asiakkaat");
    // Nothing is matched: the same customer comes in again as a row of its own.
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Vanha Oy", "Vanha Oy", "Uusi Ab"}));
    EXPECT_EQ(sarake("Asiakkaat", "Alennus"), (QStringList{"0", "5", "0"}));
    EXPECT_EQ(sarake("Maksuehdot", "Teksti"), QStringList{"14 pv netto"});
    // The register recordset is opened again, sees the new rows and the row view shows it.
    EXPECT_FALSE(KoGlobaalit::gKortistoRs == vanha);
    EXPECT_TRUE(db::Recordset(rivitila.datKortisto.Recordset()) == KoGlobaalit::gKortistoRs);
    KoGlobaalit::gKortistoRs.MoveLast();
    EXPECT_EQ(KoGlobaalit::gKortistoRs.RecordCount(), 3);
}

// The merge copies the other database's table into the program's temporary folder first. With
// that folder on a disk of its own that is full, or has a little room, and the company's disk
// with room, the merge either goes whole or is refused once in a box naming the temporary
// folder, with the register as it was and no problem window.
TEST_F(YhdistaKortisto, AMergeWithTheTemporaryFolderFullNamesThatFolder) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Vanha Oy", "1001");
    // Payment terms of its own: the merge does not offer the other database's.
    kanta.Execute("INSERT INTO Maksuehdot (Koodi, Teksti) VALUES ('2', '7 pv netto')");
    const QString polku = toinenKanta();
    testsupport::TempOmallaLevylla temp(scratch.path() + "/temp-levy", 1 << 20);
    if (!temp.levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    Globaalit::gTempKansio = temp.tyokansio + "/";
    int kerrottiin = 0;
    bool yhdistetty = false;
    for (qint64 vapaa = 0; !yhdistetty && vapaa <= 512 * 1024; vapaa += 8192) {
        SCOPED_TRACE(QString("%1 bytes free in the temporary folder").arg(vapaa).toStdString());
        temp.levy.fill(vapaa);
        h->expectFileDialog(polku);
        h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) { h->click(d.cmdOK); });
        // Whether the box comes depends on the room: unanswered when the merge goes through.
        h->expectMsgBox("Ohjelman väliaikaiskansion " + temp.tyokansio + " levy (" + scratch.path() + "/temp-levy) on täynnä");
        const qsizetype alku = h->shownBoxes().size();
        KoTiedosto::YhdistaKortisto();
        temp.levy.unfill();
        yhdistetty = !h->pendingExpectations().isEmpty();
        EXPECT_TRUE(reports.isEmpty()) << reports.size() << " problem windows";
        if (yhdistetty) {
            EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Vanha Oy", "Vanha Oy", "Uusi Ab"}));
        } else {
            ++kerrottiin;
            EXPECT_EQ(h->shownBoxes().mid(alku).filter("on täynnä").size(), 1)
                << h->shownBoxes().join('\n').toStdString();
            EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList{"Vanha Oy"});
        }
        reports.clear();
        h->clearModalHandlers();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        if (HasFailure()) break;
    }
    EXPECT_TRUE(yhdistetty);
    EXPECT_GT(kerrottiin, 0);
}

TEST_F(YhdistaKortisto, PaymentTermsAreOfferedOnlyIntoAnEmptyTable) {
    kanta.Execute("INSERT INTO Maksuehdot (Koodi, Teksti) VALUES ('0', 'käteinen')");
    avaa("Asiakkaat", "ak");
    h->expectFileDialog(toinenKanta());
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) { h->click(d.cmdOK); });
    KoTiedosto::YhdistaKortisto();
    EXPECT_EQ(sarake("Maksuehdot", "Teksti"), QStringList{"käteinen"});
    EXPECT_EQ(sarake("Asiakkaat", "Nimi").size(), 2);
}

TEST_F(YhdistaKortisto, ColumnTheRegisterLacksAppendsNothing) {
    avaa("Asiakkaat", "ak");
    const QString polku = toinenKanta();
    h->expectFileDialog(polku);
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        d.lstTaulut.setText("Muistiinpanot");
        h->click(d.cmdOK);
    });
    KoTiedosto::YhdistaKortisto();
    EXPECT_TRUE(sarake("Asiakkaat", "Nimi").isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 20);
    EXPECT_EQ(reports[0].rutiini, "YhdistaKortisto");
}

// The customers and the payment terms of a merge go in together or not at all: a failure in
// the payment terms, after the user said Yes to them, is told and leaves the register with
// its own customer and no payment terms, as it was. The file's payment terms have a column
// the register lacks (told naming the file, the table and the column); or the register's
// payment terms refuse the rows (a write that fails).
TEST_F(YhdistaKortisto, APaymentTermsAppendThatFailsLeavesTheRegisterAsItWas) {
    const struct {
        const char* nimi;
        const char* toiseen;    // run on the other database
        const char* yritykseen; // run on the company database
        const char* kerrottu;   // in the report, after the file's path
    } tapaukset[] = {
        {"a column the register lacks", "ALTER TABLE Maksuehdot ADD COLUMN Vieras TEXT", "",
         " taulussa Maksuehdot on kenttä, jota kortiston taulussa Maksuehdot ei ole. Mitään ei "
         "yhdistetty; kortisto on ennallaan."},
        {"a failing write", "",
         "CREATE TRIGGER torju BEFORE INSERT ON Maksuehdot BEGIN SELECT RAISE(ABORT, 'ei'); END", ""},
    };
    QStringList tekstit;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& report, const QString&) {
        reports.append(testsupport::jasennaRaportti(report));
        tekstit << report;
        return true;
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        reports.clear();
        tekstit.clear();
        kanta.Execute("DELETE * FROM Asiakkaat");
        avaa("Asiakkaat", "ak");
        lisaaAsiakas("Oma Oy", "1");
        const QString polku = toinenKanta();
        const auto sqlite = [](const QString& tiedosto, const char* lause) {
            if (!*lause) return;
            QProcess p;
            p.start("sqlite3", {tiedosto, lause});
            ASSERT_TRUE(p.waitForFinished(30000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        };
        sqlite(polku, t.toiseen);
        sqlite(Globaalit::gdbkvx, t.yritykseen);
        h->expectFileDialog(polku);
        h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) { h->click(d.cmdOK); });
        h->expectMsgBox("Tuodaanko myös Maksuehdot-taulukon tiedot?", forms::vbYes);
        KoTiedosto::YhdistaKortisto();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 20);
        if (*t.kerrottu) EXPECT_TRUE(tekstit[0].contains(polku + t.kerrottu)) << tekstit[0].toStdString();
        EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList{"Oma Oy"});
        EXPECT_TRUE(sarake("Maksuehdot", "Teksti").isEmpty());
        sqlite(Globaalit::gdbkvx, "DROP TRIGGER IF EXISTS torju");
        QFile::remove(polku);
    }
}

// The other database comes from outside the company, and whoever can write where it lies
// may change it while the user picks the table: here the table is put aside for a view of
// the same name that makes up its rows. What goes in is read from the file as plain rows of
// a table, never through the view: the merge is refused with the reason and nothing appended.
TEST_F(YhdistaKortisto, ATableTurnedIntoAViewWhileTheUserPicksIsRefusedAndNothingAppended) {
    avaa("Asiakkaat", "ak");
    const QString polku = toinenKanta();
    h->expectFileDialog(polku);
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        QProcess p;
        p.start("sqlite3", {polku, "ALTER TABLE Asiakkaat RENAME TO Oikeat; CREATE VIEW Asiakkaat AS "
                                   "SELECT 'Näkymästä ' || Nimi AS Nimi, Numero FROM Oikeat;"});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        h->click(d.cmdOK);
    });
    KoTiedosto::YhdistaKortisto();
    EXPECT_TRUE(sarake("Asiakkaat", "Nimi").isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].virhe, korvio::err::DatabaseNotRecognized);
    EXPECT_EQ(reports[0].rutiini, "YhdistaKortisto");
}

// A computed column of the other database (20 MB of text per row, computed at each reading by
// its maker's expression) is no data of it: the merge copies the stored columns, the copy
// stays small (a file may grow to 4 MB here) and is not left behind, and the rows come in.
TEST_F(YhdistaKortisto, AComputedColumnOfTheOtherDatabaseIsLeftOutAndTheRowsAppended) {
    avaa("Asiakkaat", "ak");
    const QString polku = toinenKanta();
    {
        QProcess p;
        p.start("sqlite3", {polku, "ALTER TABLE Asiakkaat ADD COLUMN Iso TEXT AS (printf('%.*c', 20000000, 'x'));"});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    h->expectFileDialog(polku);
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        EXPECT_EQ(d.lstTaulut.Text(), "Asiakkaat");
        const testsupport::FileSizeLimit raja(qint64(4) << 20);
        h->click(d.cmdOK);
    });
    h->expectMsgBox("Tuodaanko myös Maksuehdot-taulukon tiedot?", forms::vbNo);
    KoTiedosto::YhdistaKortisto();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Vanha Oy", "Uusi Ab"}));
    EXPECT_FALSE(QFileInfo::exists(Globaalit::gTempKansio + "~yhdista.tmp"));
}

TEST_F(YhdistaKortisto, DatabaseOfSystemTablesOnlyOrACancelChangesNothing) {
    avaa("Tuotteet", "tk");
    const QString polku = dataRoot + "/Tyhja.kvx";
    {
        db::Database d = db::CreateDatabase(polku);
        d.Execute("CREATE TABLE MSysObjects (X TEXT(10))");
        d.Close();
    }
    h->expectFileDialog(polku);
    h->expectMsgBox("En voi avata. Tietokannassa ei tauluja.");
    KoTiedosto::YhdistaKortisto();

    // A cancelled table chooser appends nothing.
    h->expectFileDialog(toinenKanta());
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) {
        EXPECT_EQ(d.lstTaulut.Text(), "Tuotteet");
        h->click(d.cmdPeruuta);
    });
    KoTiedosto::YhdistaKortisto();
    EXPECT_TRUE(KoTiedosto::gYhdistettavaTaulu.isEmpty());
    EXPECT_TRUE(sarake("Tuotteet", "Tuotenumero").isEmpty());

    h->expectFileDialog(QString());
    KoTiedosto::YhdistaKortisto();
    EXPECT_TRUE(reports.isEmpty());
}

// A merge that a unique key of the register refuses (the user's own index on the customer
// number) is told in Finnish, naming the file, the table and the field, without the
// statement's text; nothing is appended.
TEST_F(YhdistaKortisto, AUniqueKeyThatRefusesTheRowsIsToldInFinnish) {
    kanta.Execute("CREATE UNIQUE INDEX Asiakasnumero ON Asiakkaat (Numero)");
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Oma Oy", "1001");
    const QString polku = toinenKanta();
    QStringList tekstit;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& report, const QString&) {
        reports.append(testsupport::jasennaRaportti(report));
        tekstit << report;
        return true;
    };
    h->expectFileDialog(polku);
    h->onModal<frmYhdistaTaulu>([&](frmYhdistaTaulu& d) { h->click(d.cmdOK); });
    h->expectMsgBox("Tuodaanko myös Maksuehdot-taulukon tiedot?", forms::vbNo);
    KoTiedosto::YhdistaKortisto();
    ASSERT_EQ(tekstit.size(), 1);
    EXPECT_EQ(reports[0].koodi, 20);
    EXPECT_TRUE(tekstit[0].startsWith(
        "Kortistoa ei yhdistetty: tiedoston " + polku +
        QString::fromUtf8(" taulussa Asiakkaat on arvo, joka on jo kortistossa kentässä, "
                          "jossa saa olla vain erilaisia arvoja (kenttä Numero). Mitään ei "
                          "yhdistetty; kortisto on ennallaan.")))
        << tekstit[0].toStdString();
    EXPECT_FALSE(tekstit[0].contains("INSERT")) << tekstit[0].toStdString();
    EXPECT_FALSE(tekstit[0].contains("constraint")) << tekstit[0].toStdString();
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList{"Oma Oy"});
}

} // namespace
