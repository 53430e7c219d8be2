// Identifier completion and repair of the invoice database, its rescue into a new file and
// the last cash-receipt number.
#include "family/reports/invoicing/Laskuntunnisteet.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "platform/runtime/TextFile.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

// A row of one of the four tables: identifier (Null when not given), number and date.
struct TunnisteRivi {
    const char* taulu;
    // An invalid value leaves the column Null, while "" stores an empty text. The tests use both,
    // since the completion has to treat both as missing.
    QVariant tunniste;
    // A null pointer leaves the invoice number out of the row.
    const char* numero;
    const char* pvm = "1.1.2024";
};

// Each test starts with a new, empty invoice database, fills it through rivit, runs one repair and
// compares the whole content through tunnisteet. Expected message boxes are queued first, and
// problem reports are found in raportit.
class Laskuntunnisteet : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        polku = Globaalit::gFirmanPolku + "laskut.qcx";
        Syotto::LuoSaveTietokanta(polku);
    }
    void rivit(const QList<TunnisteRivi>& rr) {
        for (const TunnisteRivi& r : rr) {
            // The ledger table names its date column differently from the other three.
            const bool reskontra = QString(r.taulu) == "Reskontra";
            QVariantMap m{{reskontra ? "Laskun pvm" : "Päivämäärä", r.pvm}};
            if (r.numero) m["Laskunnumero"] = r.numero;
            if (r.tunniste.isValid()) m["Laskuntunniste"] = r.tunniste;
            lisaa(r.taulu, m, polku);
        }
    }
    // "table:number=identifier" of every row, tables in their order, rows in stored order.
    QStringList tunnisteet() {
        QStringList l;
        db::Database d = db::OpenDatabase(polku);
        // The fixed order makes the result comparable as one list. Null is written out, so it
        // cannot be mistaken for an empty identifier.
        for (const char* t : {"ALV-erittely", "Laskuotsikot", "Reskontra", "Tuoterivit"}) {
            db::Recordset rs = d.OpenRecordset(QString("[%1]").arg(t), db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                l << QString("%1:%2=%3").arg(QString(t).left(3), rs["Laskunnumero"].text(),
                                             rs["Laskuntunniste"].isNull() ? "Null" : rs["Laskuntunniste"].text());
        }
        return l;
    }
    // Both helpers use this path, so a test can move them to another database by changing it.
    QString polku;
};

TEST_F(Laskuntunnisteet, CompletionTakesTheNumbersFirstIdentifierOrANewOne) {
    // Invoice 100 is "7" in the headers; an unidentified row of it in an earlier table hides
    // nothing. 300 and 200 have none anywhere: numbered after the largest, in the order met.
    rivit({{"ALV-erittely", {}, "100"}, {"ALV-erittely", {}, "300"}, {"Laskuotsikot", "7", "100"},
           {"Laskuotsikot", "", "200"}, {"Laskuotsikot", "12", "400"}, {"Reskontra", {}, "200"},
           {"Tuoterivit", {}, "100"}, {"Tuoterivit", "", "300"}, {"Tuoterivit", {}, nullptr}});
    const qint64 ennen = db::commitCount(polku);
    LsTiedosto::TaydennaLaskuntunnisteet(polku);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // The largest identifier is 12. Reading the tables in order meets 300 first, which gets 13,
    // then 200, which gets 14, and their later rows take the same. The row without a number
    // belongs to no invoice and gets its own, 15.
    EXPECT_EQ(tunnisteet(), (QStringList{"ALV:100=7", "ALV:300=13", "Las:100=7", "Las:200=14", "Las:400=12",
                                         "Res:200=14", "Tuo:100=7", "Tuo:300=13", "Tuo:=15"}));
    EXPECT_EQ(db::commitCount(polku), ennen + 1); // one transaction
    // The work table must not be left in the customer's database.
    EXPECT_FALSE(db::OpenDatabase(polku).hasTable("zzTaulu"));
}

TEST_F(Laskuntunnisteet, NoIdentifiersAnywhereNumbersFromOne) {
    // The rows are added with Tuoterivit first, but numbering follows the table order: 9 is met
    // first in ALV-erittely and becomes 1, then 5 becomes 2 there and in the other tables.
    rivit({{"Tuoterivit", {}, "5"}, {"ALV-erittely", {}, "9"}, {"Reskontra", {}, "5"}, {"ALV-erittely", {}, "5"}});
    LsTiedosto::TaydennaLaskuntunnisteet(polku);
    EXPECT_EQ(tunnisteet(), (QStringList{"ALV:9=1", "ALV:5=2", "Res:5=2", "Tuo:5=2"}));
}

TEST_F(Laskuntunnisteet, OneNumberOfTwoDatesIsNotGuessed) {
    // Invoice 100 has identifier 3 in 2023 and an unidentified row in 2024, which may belong to
    // another invoice. Numbers 101 and 102 are clear, yet they stay unfilled too: one doubtful
    // number stops the whole completion.
    rivit({{"Laskuotsikot", "3", "100", "5.1.2023"}, {"Tuoterivit", {}, "100", "7.1.2024"},
           {"Tuoterivit", {}, "101", "7.1.2024"}, {"Reskontra", {}, "102", "8.1.2024"}, {"Tuoterivit", {}, "102", "8.1.2024"}});
    const QStringList ennen = tunnisteet();
    h->expectMsgBox("Laskuntunnisteita ei täydennetty, koska näillä laskunnumeroilla on tunnisteettomia rivejä "
                    "eri päivämäärillä (esimerkiksi eri vuosina käytetty samoja laskunnumeroita):\n100");
    LsTiedosto::TaydennaLaskuntunnisteet(polku);
    EXPECT_EQ(tunnisteet(), ennen);
    EXPECT_TRUE(raportit.isEmpty());
}

TEST_F(Laskuntunnisteet, MainTableNumbersItsInvoicesInTheTextOrderOfTheirNumbers) {
    // Header identifiers end at 4, and the missing ones follow in text order, where "10" comes
    // before "9": 10 gets 5 and both rows of 9 get 6. An identifier already set in another table
    // is kept, so the product row of invoice 1 stays at 2.
    rivit({{"Laskuotsikot", "4", "1"}, {"Laskuotsikot", {}, "9"}, {"Laskuotsikot", "", "10"},
           {"Laskuotsikot", {}, "9"}, {"Tuoterivit", "2", "1"}, {"Tuoterivit", {}, "10"}, {"Tuoterivit", {}, "77"},
           {"Reskontra", {}, "9"}});
    // Number 77 has no header to take an identifier from, so it is named to the user and its row
    // stays Null, while the others are still completed.
    h->expectMsgBox("Pulma: Tuoterivit-taulukossa on laskunnumero 77, jota ei ole Laskuotsikot-taulukossa.");
    LsTiedosto::TaydennaLaskuntunnisteetPaataulusta(polku);
    EXPECT_EQ(tunnisteet(), (QStringList{"Las:1=4", "Las:9=6", "Las:10=5", "Las:9=6", "Res:9=6", "Tuo:1=2", "Tuo:10=5",
                                         "Tuo:77=Null"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // Without any identifier there is no main table: reported, nothing changed.
    Syotto::LuoSaveTietokanta(polku + "2");
    polku += "2";
    rivit({{"Laskuotsikot", {}, "1"}});
    LsTiedosto::TaydennaLaskuntunnisteetPaataulusta(polku);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("4089"));
    EXPECT_EQ(tunnisteet(), QStringList{"Las:1=Null"});
}

TEST_F(Laskuntunnisteet, RepairSetsIdentifiersToNumbersAndRenumbersTheLedger) {
    // Invoice 5 has identifier 12 in two tables and 40 in a third. That is allowed, because no
    // single table gives the number two identifiers.
    rivit({{"Laskuotsikot", "12", "5"}, {"Tuoterivit", "40", "5"}, {"Reskontra", "12", "5"}, {"Reskontra", {}, "6"}});
    // Added directly, since rivit cannot set the ledger's own identifier.
    lisaa("Reskontra", {{"Laskunnumero", "7"}, {"Reskontratunniste", "10"}}, polku);
    db::Database d = db::OpenDatabase(polku);
    d.Execute("UPDATE Reskontra SET Reskontratunniste = '3' WHERE Laskunnumero = '5'");
    d.Execute("UPDATE Reskontra SET Reskontratunniste = '20' WHERE Laskunnumero = '6'");
    // The test's own connection is closed before the repair opens the same file.
    d.Close();
    QList<int> laskuri;
    LsTiedosto::KorjaaTunnisteet(polku, [&laskuri](int n) { laskuri << n; });
    EXPECT_EQ(laskuri, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tunnisteet(), (QStringList{"Las:5=5", "Res:5=5", "Res:6=6", "Res:7=7", "Tuo:5=5"}));
    QStringList reskontra;
    db::Recordset rs = db::OpenDatabase(polku).OpenRecordset(
        "SELECT Laskunnumero & ':' & Reskontratunniste FROM Reskontra ORDER BY Laskunnumero", db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        reskontra << rs.Fields(0).text();
    // The ledger is renumbered from 0 in numeric order of the old values: 3, 10, 20 become 0, 1,
    // 2. Text order would put 10 first and 3 last.
    EXPECT_EQ(reskontra, (QStringList{"5:0", "6:2", "7:1"}));

    // One number with two identifiers in a table: told, and nothing changes.
    rivit({{"Tuoterivit", "12", "8"}, {"Tuoterivit", "40", "8"}});
    const QStringList ennen = tunnisteet();
    h->expectMsgBox("Aineistossasi on samannumeroisia laskuja eri laskuntunnisteella,\n"
                    "esimerkiksi eri vuosina käytetty samoja laskunnumeroita.\n"
                    "Tällaista aineistoa ei voi korjata tällä toiminnolla.");
    LsTiedosto::KorjaaTunnisteet(polku);
    EXPECT_EQ(tunnisteet(), ennen);
    EXPECT_TRUE(raportit.isEmpty());
}

TEST_F(Laskuntunnisteet, RescueIntoANewFileAndTheLastReceiptNumber) {
    rivit({{"Laskuotsikot", "1", "100"}});
    // Cancelling the first dialog ends it without a file.
    h->expectFileDialog("");
    LsTiedosto::PelastaTietokanta();
    // The rescue never goes over the database it rescues.
    h->expectFileDialog(polku);
    h->expectFileDialog(polku);
    h->expectMsgBox("Tiedosto " + polku + " on jo olemassa.", forms::vbYes);
    h->expectMsgBox("Pelastettua tietokantaa ei voi tallentaa pelastettavan päälle.");
    LsTiedosto::PelastaTietokanta();
    const QString uusi = Globaalit::gFirmanPolku + "pelastettu.qcx";
    h->expectFileDialog(polku);
    h->expectFileDialog(uusi);
    LsTiedosto::PelastaTietokanta();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // From here tunnisteet reads the rescued copy.
    polku = uusi;
    EXPECT_EQ(tunnisteet(), QStringList{"Las:100=1"});
    EXPECT_EQ(db::OpenDatabase(uusi).getTableDefs().names(),
              (QStringList{"Laskuotsikot", "Tuoterivit", "ALV-erittely", "Reskontra"}));

    // Without the number file the result is an empty text, not an error.
    EXPECT_EQ(LsTiedosto::SuurinKuitinnumero(), "");
    rt::writeLines(Globaalit::gFirmanPolku + "kuino.oma", {"1234K", "toinen"});
    // Only the first line counts, and it is returned as text with its letter.
    EXPECT_EQ(LsTiedosto::SuurinKuitinnumero(), "1234K");
}

} // namespace
