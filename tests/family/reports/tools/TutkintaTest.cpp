// The company list's purchase-ledger compaction under "XE" and the live one under "XA", the
// posting-row repair and the stock reconciliation, reached through the company list.
#include "family/reports/tools/Tutkinta.h"

#include "platform/db/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "shell/frmYritykset.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Runs the compaction, the posting-row repair and the stock reconciliation through the company
// list window, then reads the resulting files back with SQL. The compaction gets its paths from
// file dialogs, whose answers are queued on h beforehand; the other two routines take theirs from
// asennus.oma, so asetus must write the settings before the call. Failures that reach the logger
// gather in reports, and printing goes to a recording device instead of paper.
class TutkintaTest : public testsupport::YritysTesti {
  protected:
    // The base set-up comes first. The device provider and the developer tools are global hooks,
    // so they are put in place for each test and taken away again in TearDown.
    void SetUp() override {
        YritysTesti::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("Laser", 600, true);
        print::setDeviceProvider(devices);
        Tutkinta::asennaKehitystyokalut();
    }
    // The forms go first, while the tools and devices they may use are still in place. The hooks
    // are then emptied so that the next test does not inherit them, and the base class cleans up
    // last.
    void TearDown() override {
        forms::resetAll();
        Aloitus::kehitystyokalut() = {};
        print::setDeviceProvider(nullptr);
        YritysTesti::TearDown();
    }
    // Adds a line and leaves earlier ones alone, so a test that needs another value for the same
    // key has to remove the file first. The key must be Latin-1.
    void asetus(const char* avain, const QString& arvo) {
        rt::appendLines(dataRoot + "/asennus.oma", {QString::fromLatin1(avain) + " = " + arvo});
    }
    // Gives one text per record with the fields joined by "|". A null becomes "-", which keeps it
    // apart from an empty text, and numbers come with a decimal comma: the record (1, 12.5) reads
    // "1|12,5". The database is opened for this call alone.
    static QStringList kysely(const QString& polku, const QString& sql) {
        QStringList out;
        db::Database d = db::OpenDatabase(polku);
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << (rs.Fields(i).isNull() ? QString("-") : rs.Fields(i).text());
            out << r.join('|');
        }
        return out;
    }
    frmYritykset& luettelo() {
        frmYritykset& w = forms::instance<frmYritykset>();
        w.Show();
        return w;
    }
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

TEST_F(TutkintaTest, UnderXETheCompanyListCompactsALedgerIntoANewFile) {
    const QString lahde = dataRoot + "/Yritys/Yritys.qex";
    {
        db::Database d = db::CreateDatabase(lahde);
        d.Execute("CREATE TABLE Ostolaskut (Laskuntunniste LONG, Summa DOUBLE)");
        d.Execute("INSERT INTO Ostolaskut VALUES (1, 12.5)");
    }
    Globaalit::gTuotekoodi = "XE";
    frmYritykset& w = luettelo();
    const QString kohde = dataRoot + "/tiivis.qex";
    // The answers are queued in the order the routine asks: source, target, the refusal, then the
    // target again. The "/./" path differs from lahde as text, so the refusal shows that the names
    // are not compared letter by letter.
    h->expectFileDialog(lahde);
    h->expectFileDialog(dataRoot + "/Yritys/./Yritys.qex"); // the source under another spelling
    h->expectMsgBox("Anna uudelle tiedostolle eri nimi kuin alkuperäisellä on.");
    h->expectFileDialog(kohde);
    h->pick(w.mnuTiedostoTiivista);
    EXPECT_EQ(kysely(kohde, "SELECT * FROM Ostolaskut"), QStringList({"1|12,5"}));
    EXPECT_EQ(kysely(lahde, "SELECT * FROM Ostolaskut"), QStringList({"1|12,5"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // A target that exists is a failure of the compaction, reported under the menu's code.
    h->expectFileDialog(lahde);
    // kohde is still there from the first run, which is what makes this one fail.
    h->expectFileDialog(kohde);
    h->pick(w.mnuTiedostoTiivista);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 31);
    EXPECT_EQ(reports[0].rutiini, "mnuTiedostoTiivista_Click");

    // A cancelled dialog ends quietly.
    h->expectFileDialog("");
    h->pick(w.mnuTiedostoTiivista);
    // The count is still the one report from the failure above.
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(TutkintaTest, UnderXATheSameItemCompactsTheCompanyDatabaseInPlace) {
    luoYritystietokanta();
    lisaa("Asiakkaat", {{"Numero", "1"}, {"Nimi", "Alfa"}});
    frmYritykset& w = luettelo();
    // One dialog is enough here: the picked database is compacted itself, and no target is asked
    // for.
    h->expectFileDialog(Globaalit::gdbkvx);
    h->pick(w.mnuTiedostoTiivista);
    EXPECT_EQ(kysely(Globaalit::gdbkvx, "SELECT Numero, Nimi FROM Asiakkaat"), QStringList({"1|Alfa"}));
    // Neither a working copy nor a file with the ledger's extension may stay in the company folder
    // after the exchange.
    EXPECT_EQ(QDir(company).entryList({"*.qex", "*.tmp"}, QDir::Files), QStringList());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(TutkintaTest, TheRepairChangesOnlyInvoicesWithOnePostingRow) {
    // The apostrophe in the folder name, and the one in the invoice key A'1, try the quoting: put
    // into an SQL text as such, it would end the literal too early.
    const QString kanta = scratch.path() + "/O'Brien/reskontra.qex";
    QDir().mkpath(scratch.path() + "/O'Brien");
    {
        db::Database d = db::CreateDatabase(kanta);
        d.Execute("CREATE TABLE Ostolaskut (Laskuntunniste TEXT(20), Summa DOUBLE)");
        d.Execute("CREATE TABLE Tiliöintirivit (Laskuntunniste TEXT(20), Debet TEXT(10), Summa DOUBLE)");
        // Three cases: A'1 has one posting row, whose 0 becomes 124.5; B2 has three rows, which
        // stay at 100 and get the invoice named in the message; C3 has no row, and none is added
        // for it.
        d.Execute("INSERT INTO Ostolaskut VALUES ('A''1', 124.5)");
        d.Execute("INSERT INTO Ostolaskut VALUES ('B2', 300)");
        d.Execute("INSERT INTO Ostolaskut VALUES ('C3', 10)");
        d.Execute("INSERT INTO Tiliöintirivit VALUES ('A''1', '4000', 0)");
        for (const char* r : {"('B2', '4000', 100)", "('B2', '4010', 100)", "('B2', '2939', 100)"})
            d.Execute(QString("INSERT INTO Tiliöintirivit VALUES ") + r);
    }
    asetus(Tutkinta::kKorjattavaOstoreskontra, kanta);
    // Taken after the tables are filled, so that the difference below belongs to the repair alone.
    const qint64 ennen = db::commitCount(kanta);
    h->expectMsgBox("useampi tiliöintirivi:\nB2");
    forms::instance<frmYritykset>().KorjaaTiliointirivienSummat();
    EXPECT_EQ(db::commitCount(kanta) - ennen, 1);
    // The invoice posted over three rows is not booked three times.
    EXPECT_EQ(kysely(kanta, "SELECT Laskuntunniste, Summa FROM Tiliöintirivit"),
              QStringList({"A'1|124,5", "B2|100", "B2|100", "B2|100"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // Without the setting the failure goes to the logger under the window's name.
    QFile::remove(dataRoot + "/asennus.oma");
    forms::instance<frmYritykset>().KorjaaTiliointirivienSummat();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].moduuli, "frmYritykset");
    EXPECT_EQ(reports[0].rutiini, "KorjaaTiliointirivienSummat");
}

TEST_F(TutkintaTest, TheReconciliationComparesArrivalsAndDispatchesWithTheStock) {
    luoYritystietokanta();
    const QString alku = scratch.path() + "/alku.kvt";
    {
        db::Database d = db::CreateDatabase(alku);
        d.Execute("CREATE TABLE Tuotteet (Tuotenumero TEXT(20), Nimike TEXT(50), [Varastossa kpl] DOUBLE)");
        // The number is in small letters here and "T1" in the company, so the two match only if
        // letter case is ignored.
        d.Execute("INSERT INTO Tuotteet VALUES ('t1', 'Ruuvi', 10)");
    }
    for (const auto& [numero, nimi, varasto] : {std::tuple{"T1", "Ruuvi", 11.0}, {"T2", "Mutteri", 2.0}})
        lisaa("Tuotteet", {{"Tuotenumero", numero}, {"Nimike", nimi}, {"Varastossa kpl", varasto}});
    lisaa("Ostotilausrivit", {{"Tuotenumero", "T1"}, {"Toimitettu kpl", 5}, {"Tila", "saapunut ostotilaus"}});
    // Not yet arrived, so these 3 must stay out of the arrivals; the same goes for the 2 of the
    // unsent sales order below.
    lisaa("Ostotilausrivit", {{"Tuotenumero", "T1"}, {"Toimitettu kpl", 3}, {"Tila", "ostotilaus"}});
    lisaa("Myyntitilausrivit",
          {{"Tuotenumero", "T1"}, {"Toimitettu kpl", 4}, {"Tila", "lähetetty myyntitilaus"}});
    lisaa("Myyntitilausrivit", {{"Tuotenumero", "T1"}, {"Toimitettu kpl", 2}, {"Tila", "myyntitilaus"}});
    lisaa("Myyntitilausrivit",
          {{"Tuotenumero", "T2"}, {"Toimitettu kpl", 3}, {"Tila", "lähetetty myyntitilaus"}});
    const QString tulos = scratch.path() + "/tarkistus.mdb";
    // Something that is no database lies at the result path, and the run has to replace it.
    rt::writeLines(tulos, {"vanha tiedosto"});
    asetus(Tutkinta::kAlkuvarasto, alku);
    asetus(Tutkinta::kTarkistettavaYritys, Globaalit::gdbkvx);
    asetus(Tutkinta::kTarkistuksenTulos, tulos);

    forms::instance<frmYritykset>().AjaVarastotarkistus();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    // T1: opening 10 + arrived 5 - sent 4 = 11, the stock says 11, difference 0. T2 has no opening
    // stock and no arrivals, which stay null in the result but count as 0 in the sum: 0 - 3 = -3,
    // and the stock of 2 differs from that by 5.
    EXPECT_EQ(kysely(tulos, "SELECT * FROM Varastotarkistus ORDER BY Tuotenumero"),
              QStringList({"T1|Ruuvi|10|5|4|11|11|0", "T2|Mutteri|-|-|3|-3|2|5"}));
    // Printed as a paper report.
    bool loytyi = false;
    for (const print::Item* t : laser->lastJob().texts())
        loytyi = loytyi || t->text == "Mutteri";
    EXPECT_TRUE(loytyi);
}

// An opening stock kept as a text is read as every register's quantity is: "3,5" is three and
// a half, and a text that is no number stops the check with a type mismatch instead of
// counting as 0.
TEST_F(TutkintaTest, TheReconciliationReadsATextQuantityInTheFinnishForm) {
    luoYritystietokanta();
    lisaa("Tuotteet", {{"Tuotenumero", "T1"}, {"Nimike", "Ruuvi"}, {"Varastossa kpl", 4.0}});
    const QString tulos = scratch.path() + "/tarkistus.mdb";
    // With no orders the expected stock equals the opening one: "3,5" gives 3.5 against a stock of
    // 4, difference 0.5, and " 2 " is read without its spaces as 2, difference 2.
    const struct {
        const char* maara;
        const char* rivi; // the result row, or none when the check stops
    } tapaukset[] = {
        {"3,5", "T1|Ruuvi|3,5|-|-|3,5|4|0,5"}, {" 2 ", "T1|Ruuvi|2|-|-|2|4|2"}, {"12abc", nullptr}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.maara);
        reports.clear();
        // The index in the array makes the name, so the cases get alku0, alku1 and alku2 and do
        // not meet each other's file.
        const QString alku = scratch.path() + "/alku" + QString::number(&t - tapaukset) + ".kvt";
        {
            db::Database d = db::CreateDatabase(alku);
            d.Execute(
                "CREATE TABLE Tuotteet (Tuotenumero TEXT(20), Nimike TEXT(50), [Varastossa kpl] TEXT(20))");
            d.Execute(QString("INSERT INTO Tuotteet VALUES ('T1', 'Ruuvi', '%1')").arg(t.maara));
        }
        // asetus only adds lines, so without this the settings of the previous case would still be
        // in the file.
        QFile::remove(dataRoot + "/asennus.oma");
        asetus(Tutkinta::kAlkuvarasto, alku);
        asetus(Tutkinta::kTarkistettavaYritys, Globaalit::gdbkvx);
        asetus(Tutkinta::kTarkistuksenTulos, tulos);
        forms::instance<frmYritykset>().AjaVarastotarkistus();
        if (t.rivi) {
            EXPECT_TRUE(reports.isEmpty()) << raportit();
            // tulos is the same file from case to case; a single row shows that the previous
            // result was replaced and not added to.
            EXPECT_EQ(kysely(tulos, "SELECT * FROM Varastotarkistus"), QStringList({t.rivi}));
        } else {
            ASSERT_EQ(reports.size(), 1) << raportit();
            EXPECT_EQ(reports[0].virhe, korvio::err::TypeMismatch);
            EXPECT_EQ(reports[0].rutiini, "se_Varastotarkistus");
        }
    }
}

} // namespace
