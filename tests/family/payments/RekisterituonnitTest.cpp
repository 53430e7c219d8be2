// Imports of the older register files: DOS seller cards, the other register program's card
// files through the field map, DOS open purchase items, the second entry of the DOS card
// import and the seller-name capitalisation.
#include "ReskontraTestiapu.h"

#include "family/payments/Rekisterituonnit.h"
#include "family/payments/frmRekKentat.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoSiirto.h"

#include <functional>
#include <memory>

using namespace reskontra;

namespace {

// Base of the import tests. The derived fixtures write an input file byte by byte, run one
// KoTiedosto import on it, then compare the stored rows and the collected reports.
class TuontiTesti : public ReskontraTest {
  protected:
    // Lines in code page 850, CR LF each.
    static QByteArray oemRivit(const QList<QByteArray>& rivit) {
        // The line end follows the last line too, so a list of n lines gives n complete lines and
        // no unfinished one.
        QByteArray out;
        for (const QByteArray& r : rivit)
            out += r + "\r\n";
        return out;
    }
    // The index of a field of the open register.
    static int kenttaIndeksi(const QString& nimi) {
        // Reads the recordset of the register opened last, so avaa has to run first. The
        // comparison ignores case, and -1 means that no field has the name; a caller must check
        // for it before using the result as an index.
        db::Recordset& rs = KoGlobaalit::gKortistoRs;
        for (int i = 0; i < rs.FieldCount(); ++i)
            if (rs.Fields(i).Name().compare(nimi, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};

// One seller card: "\x8e" is Ä and "\x99" Ö in code page 850.
QList<QByteArray> myyjakortti(const QByteArray& nimi, const QByteArray& asno) {
    return {nimi, "Lis\x84nimi", "Tie 1", "00100 HELSINKI", "09-1", "09-2", "N" + asno, "Pankki", "FI12",
            asno, "RIVI11", "RIVI12"};
}

// An empty file is no error and stores nothing, whereas a file that ends inside a card gives one
// report and still keeps the complete cards before it.
TEST_F(TuontiTesti, SellerCardsUpToTheCardTheFileEndsIn) {
    avaa("Myyjät", "mk");
    const QString tyhja = dataRoot + "/tyhja.kvm.txt";
    kirjoita(tyhja, QByteArray());
    KoTiedosto::YhdistaDOSmyyjakortisto(tyhja);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(sarake("Myyjät", "Nimi").isEmpty());

    // 25 lines: two cards and the first line of a third.
    const QString polku = dataRoot + "/myyjat.txt";
    // 12 + 12 + 1 = 25 lines, so the third card has its name and nothing more. The blanks after
    // the first name are there to be trimmed: it is expected back as "ÄIJÄLÄ OY".
    kirjoita(polku, oemRivit(myyjakortti("\x8eIJ\x8eL\x8e OY   ", "11") + myyjakortti("\x99ljy Oy", "22") +
                             QList<QByteArray>{"Kolmas"}));
    // Counted after the register is opened and the empty file is run, so that only the commits of
    // the next import make up the difference.
    const qint64 ennen = db::commitCount(company + "Yritys.kvx");
    KoTiedosto::YhdistaDOSmyyjakortisto(polku);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4241);
    EXPECT_EQ(reports[0].rutiini, "YhdistaDOSmyyjakortisto");
    EXPECT_EQ(reports[0].virhe, 62);
    reports.clear();
    EXPECT_EQ(sarake("Myyjät", "Nimi"), (QStringList{"ÄIJÄLÄ OY", "Öljy Oy"}));
    EXPECT_EQ(sarake("Myyjät", "Lisänimi"), (QStringList{"Lisänimi", "Lisänimi"}));
    EXPECT_EQ(sarake("Myyjät", "Numero"), (QStringList{"N11", "N22"}));
    EXPECT_EQ(sarake("Myyjät", "Asno"), (QStringList{"11", "22"}));
    EXPECT_EQ(sarake("Myyjät", "Tili"), (QStringList{"FI12", "FI12"}));
    // The two complete cards went in as one commit; lines 11 and 12 reach no field.
    EXPECT_EQ(db::commitCount(company + "Yritys.kvx"), ennen + 1);
    for (const QStringList& r : rivit("Myyjät"))
        EXPECT_FALSE(r.join('|').contains("RIVI1")) << r.join('|').toStdString();
}

// Adds a definition file of three fields to an open customer register. The tests write the data
// file beside it, under the same name with "$rek" in place of "$oma".
class RekTuontiTesti : public TuontiTesti {
  protected:
    void SetUp() override {
        TuontiTesti::SetUp();
        avaa("Asiakkaat", "ak");
        maarittely = dataRoot + "/aska$oma.rek";
        // Lines 1-21 unused, 22 the count, 23 unused, the names, one unused, the widths.
        QList<QByteArray> m;
        for (int i = 1; i <= 21; ++i)
            m << "x";
        m << "3" << "x" << "NIMI" << "OSOITE" << "SALDO" << "x" << "10" << "20" << "5";
        kirjoita(maarittely, oemRivit(m));
    }
    // A record: 4 leading bytes, then the three fields in their widths.
    static QByteArray tietue(const QByteArray& nimi, const QByteArray& osoite, const QByteArray& saldo) {
        // The last argument of leftJustified cuts a value that is too long, so a record is 4 + 10
        // + 20 + 5 = 39 bytes whatever the values. Without the cut one long value would shift all
        // that follows it in the file.
        return "\x01\x02\x03\x04" + nimi.leftJustified(10, ' ', true) + osoite.leftJustified(20, ' ', true) +
               saldo.leftJustified(5, ' ', true);
    }
    // Chooses the source for one register field. The form's lists are indexed like the fields of
    // the register, and their row 0 means no import, so the source fields count from 1.
    void valitse(frmRekKentat& d, const QString& kentta, int lahde) {
        const int k = kenttaIndeksi(kentta);
        // A failed assertion leaves this helper before -1 can be used as an index, but the calling
        // test goes on.
        ASSERT_GE(k, 0) << kentta.toStdString();
        h->choose(d.lstRekKentat[k], lahde);
    }
    QString maarittely;
};

TEST_F(RekTuontiTesti, DefinitionAndDataFileOfTheOtherProgram) {
    const KoTiedosto::RekMaarittely m = KoTiedosto::fe_LueRekMaarittely(maarittely);
    EXPECT_EQ(m.nimet, (QStringList{"NIMI", "OSOITE", "SALDO"}));
    EXPECT_EQ(m.leveydet, (QList<int>{10, 20, 5}));
    // The four leading bytes belong to the length: 4 + 10 + 20 + 5 = 39.
    EXPECT_EQ(m.tietueenPituus(), 39);
    EXPECT_EQ(KoTiedosto::fe_RekDataTiedosto(maarittely), dataRoot + "/aska$rek.rek");
    EXPECT_EQ(KoTiedosto::fe_RekDataTiedosto("/a/tute$oma.rek"), "/a/tute$rek.rek");

    // Two whole records and a last one cut short by the end of the file.
    kirjoita(dataRoot + "/aska$rek.rek", "HEAD!" + tietue("\x8eIJ\x8eL\x8e", "Katu \x99 1", " 12,50") +
                                             tietue("Toinen", "Tie 2", "3") + QByteArray("Kolmas"));
    // Copied out inside the handler so that it can be compared after the form has closed. It would
    // stay empty, and fail that comparison, if the form never opened.
    QString otsikko;
    // The answers to both dialogs are set before the import is called, because the import asks for
    // them while it runs.
    h->expectFileDialog(maarittely);
    h->onModal<frmRekKentat>([&](frmRekKentat& d) {
        otsikko = d.Caption();
        EXPECT_EQ(d.lstRekKentat[0].List(0), "(ei tuoda)");
        EXPECT_EQ(d.lstRekKentat[0].List(2), "OSOITE");
        valitse(d, "Nimi", 1);
        valitse(d, "Osoite", 2);
        // The source and the target need not share a name: the third source field, SALDO, goes to
        // Alennus. Paikka gets no source and reads back empty.
        valitse(d, "Alennus", 3);
        h->click(d.cmdOK);
    });
    KoTiedosto::YhdistaRekKortisto();
    EXPECT_EQ(otsikko, "Yhdistä REK-asiakaskortisto");
    // The one report comes from the third record, which has 6 of its 39 bytes.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2);
    EXPECT_EQ(reports[0].rutiini, "YhdistaRekKortisto");
    reports.clear();
    // The complete records are stored, the partial one never.
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"ÄIJÄLÄ", "Toinen"}));
    EXPECT_EQ(sarake("Asiakkaat", "Osoite"), (QStringList{"Katu Ö 1", "Tie 2"}));
    // " 12,50" has six characters and its field five, so the file holds " 12,5", which is read as
    // 12,5 once the leading blank is gone.
    EXPECT_EQ(sarake("Asiakkaat", "Alennus"), (QStringList{"12,5", "3"}));
    EXPECT_EQ(sarake("Asiakkaat", "Paikka"), (QStringList{"", ""}));
}

TEST_F(RekTuontiTesti, CancelledMapOrFileChoiceImportsNothing) {
    // The file holds one complete record, so an empty register afterwards is due to the cancelling
    // and not to a lack of data.
    kirjoita(dataRoot + "/aska$rek.rek", "HEAD!" + tietue("Nimi", "Osoite", "1"));
    h->expectFileDialog(maarittely);
    h->onModal<frmRekKentat>([&](frmRekKentat& d) { h->click(d.cmdPeruuta); });
    KoTiedosto::YhdistaRekKortisto();
    // An empty file name stands for a cancelled file choice.
    h->expectFileDialog(QString());
    KoTiedosto::YhdistaRekKortisto();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(sarake("Asiakkaat", "Nimi").isEmpty());
}

TEST_F(RekTuontiTesti, DefinitionNumbersOutOfRangeOrRecordsWiderThanTheFile) {
    // The count (line 22) or a width given as a number the other program cannot hold ends the
    // import with error 6; widths that fit but make one record wider than the whole data file
    // leave nothing to store and report the short record.
    const struct {
        const char* nimi;
        QByteArray kenttia;
        QList<QByteArray> leveydet;
        // The expected error number. It also steers the loop: 6 means that the import ends before
        // the field map opens.
        int virhe;
    } tapaukset[] = {
        {"count 1e30", "1e30", {"10", "20", "5"}, 6},
        {"width 99999", "3", {"10", "99999", "5"}, 6},
        {"wide records", "3", {"30000", "30000", "30000"}, 62},
    };
    // One record after five leading bytes, 44 bytes in all. Three widths of 30000 ask for a record
    // of 90004 bytes, which the file cannot fill.
    kirjoita(dataRoot + "/aska$rek.rek", "HEAD!" + tietue("Nimi", "Osoite", "1"));
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QList<QByteArray> m;
        for (int i = 1; i <= 21; ++i)
            m << "x";
        m << t.kenttia << "x" << "NIMI" << "OSOITE" << "SALDO" << "x" << t.leveydet;
        // Replaces the definition that SetUp wrote, so each row of the table runs with its own.
        kirjoita(maarittely, oemRivit(m));
        reports.clear();
        h->expectFileDialog(maarittely);
        // The map handler is set just for the row that gets as far as the form.
        if (t.virhe != 6)
            h->onModal<frmRekKentat>([&](frmRekKentat& d) {
                valitse(d, "Nimi", 1);
                h->click(d.cmdOK);
            });
        KoTiedosto::YhdistaRekKortisto();
        // A handler left over from one row must not answer a form in a later one, whatever the
        // order of the rows.
        h->clearModalHandlers();
        ASSERT_EQ(reports.size(), 1) << raportit();
        EXPECT_EQ(reports[0].koodi, 2);
        EXPECT_EQ(reports[0].virhe, t.virhe);
        EXPECT_TRUE(sarake("Asiakkaat", "Nimi").isEmpty());
    }
    reports.clear();
}

// Fixture for the open purchase invoices, which go to the table Ostolaskut of a separate database.
class DosAvoimetTesti : public TuontiTesti {
  protected:
    void SetUp() override {
        TuontiTesti::SetUp();
        // Only the path is set here. The database is made by luoOstolaskut in the tests that want
        // it, since one test needs it to be missing.
        qex = company + "Yritys.qex";
        tiedosto = dataRoot + "/avoin.ore";
    }
    // The tests pick the values of a row by position, so the order of these fourteen columns, 0 to
    // 13, must match the indexes used there.
    void luoOstolaskut() {
        db::Database d = db::CreateDatabase(qex);
        d.Execute("CREATE TABLE Ostolaskut (tila TEXT(1), [Myyjän nimi] TEXT(50), [Myyjän nro] TEXT(20), "
                  "[Myyjän pankki] TEXT(30), [Myyjän tili] TEXT(30), [Tavaran selostus] TEXT(50), "
                  "Laskunnumero TEXT(20), Viitenumero TEXT(30), [Laskun pvm] DATETIME, Summa DOUBLE, "
                  "Eräpäivä DATETIME, Kassasumma DOUBLE, Kassapäivä DATETIME, Avoinna DOUBLE)");
        d.Close();
    }
    // An invoice of 24 lines; the unused lines hold "ROSKA".
    static QList<QByteArray> lasku(const QByteArray& myyja, const QByteArray& summa, const QByteArray& prosentti,
                                   const QByteArray& kassapaiva) {
        return {myyja, "55", "Pankki", "FI99", "ROSKA", "ROSKA", "Ruuvit", "L-1", "1232", "1.3.2024", summa,
                "31.3.2024", prosentti, kassapaiva, "ROSKA", "ROSKA", "ROSKA", "ROSKA", "ROSKA", "ROSKA", "ROSKA",
                "ROSKA", summa, "ROSKA"};
    }
    QString qex, tiedosto;
};

TEST_F(DosAvoimetTesti, InvoicesWithCashDiscountAndDates) {
    luoOstolaskut();
    // The first name is split into two literals because b is a hexadecimal digit: in one literal
    // the escape would run on into "bb".
    kirjoita(tiedosto, oemRivit(lasku("\x8e" "bb\x99", "1000", "2", "ei pvm") + lasku("Toinen", "1000", "", "10.3.2024")));
    h->expectFileDialog(tiedosto);
    KoTiedosto::YhdistaDOSavoimet();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const QList<QStringList> r = taulunRivit(qex, "Ostolaskut");
    ASSERT_EQ(r.size(), 2);
    // tila, name, number, bank, account, goods, invoice, reference, date, sum, due, cash sum,
    // cash date, open.
    EXPECT_EQ(r[0].mid(0, 8), (QStringList{"1", "ÄbbÖ", "55", "Pankki", "FI99", "Ruuvit", "L-1", "1232"}));
    // The cash sum is 1000 less 2 per cent, 980, and a cash date that is no date becomes Null. The
    // due date in column 10 is taken from the row itself, so this line compares the other four
    // values.
    EXPECT_EQ(r[0].mid(9), (QStringList{"1000", r[0][10], "980", "<Null>", "1000"}));
    EXPECT_NE(r[0][8], "<Null>");
    // An empty percentage means no discount, so the cash sum is the whole 1000.
    EXPECT_EQ(r[1][11], "1000");
    EXPECT_NE(r[1][12], "<Null>");
    for (const QStringList& rivi : r)
        EXPECT_FALSE(rivi.join('|').contains("ROSKA"));
}

// 1e308 still fits in a double, but 1e308 per cent of it does not, so it is the calculation that
// fails with error 6. The invoice before it stays stored, and the one after it is not reached
// although it is valid.
TEST_F(DosAvoimetTesti, CashSumOutOfRangeEndsTheImportAfterTheCompleteInvoices) {
    luoOstolaskut();
    kirjoita(tiedosto, oemRivit(lasku("Eka", "1000", "2", "") + lasku("Iso", "1e308", "-1e308", "") +
                                lasku("Kolmas", "10", "", "")));
    h->expectFileDialog(tiedosto);
    KoTiedosto::YhdistaDOSavoimet();
    ASSERT_EQ(reports.size(), 1) << raportit();
    EXPECT_EQ(reports[0].koodi, 148);
    EXPECT_EQ(reports[0].virhe, 6);
    reports.clear();
    const QList<QStringList> r = taulunRivit(qex, "Ostolaskut");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][1], "Eka");
    EXPECT_EQ(r[0][11], "980");
}

// Three ways to store nothing: no database, a database without the table, and a cancelled file
// choice. The first two give a report each, and the import creates neither the database nor the
// table.
TEST_F(DosAvoimetTesti, MissingLedgerOrTableWritesNothingAndCancelEndsSilently) {
    kirjoita(tiedosto, oemRivit(lasku("Myyjä", "10", "", "")));
    h->expectFileDialog(tiedosto);
    KoTiedosto::YhdistaDOSavoimet();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 148);
    EXPECT_FALSE(QFile::exists(qex));
    reports.clear();

    db::CreateDatabase(qex).Close();
    h->expectFileDialog(tiedosto);
    KoTiedosto::YhdistaDOSavoimet();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 148);
    EXPECT_FALSE(db::OpenDatabase(qex, false, true).hasTable("Ostolaskut"));
    reports.clear();

    h->expectFileDialog(QString());
    KoTiedosto::YhdistaDOSavoimet();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(TuontiTesti, SecondEntryOfTheDosCardImportIsTheLiveImport) {
    avaa("Asiakkaat", "ak");
    const QString polku = dataRoot + "/asiakkaat.kto";
    QByteArray kortti;
    // Each line is padded to 255 characters, so the card is six lines of 257 bytes with their line
    // ends, and the empty ones are full lines of blanks.
    for (const QByteArray& r : QList<QByteArray>{"\x8eij\x84l\x84", "", "", "00100", "", "12345"})
        kortti += r.leftJustified(255, ' ') + "\r\n";
    kirjoita(polku, kortti);
    h->expectFileDialog(polku);
    KoTiedosto::YhdistaDOSkortistoVanha();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Äijälä"}));
    // The number line holds 12345, of which the first four characters are kept.
    EXPECT_EQ(sarake("Asiakkaat", "Numero"), (QStringList{"1234"}));
}

// A file dialog that fails on its own (not a cancel), as the platform's dialog can.
class KaatuvaTiedostodialogi : public forms::HeadlessBackend {
  public:
    // The title is noted first, because raise leaves the function and no result is returned.
    std::optional<forms::FileDialogResult> fileDialog(const forms::FileDialogRequest& r) override {
        otsikot << r.title;
        korvio::raise(20476, QStringLiteral("Tiedostonimen puskuri on liian pieni"));
    }
    QStringList otsikot;
};

TEST_F(TuontiTesti, DosCardImportsReportAFailedFileChoiceUnderTheirOwnNames) {
    avaa("Asiakkaat", "ak");
    auto oma = std::make_unique<KaatuvaTiedostodialogi>();
    // The backend is handed over to forms on the next line, so a plain pointer is kept for reading
    // the titles. The fixture's h is turned to the new backend as well.
    KaatuvaTiedostodialogi* dialogi = oma.get();
    forms::setBackend(std::move(oma));
    h = dialogi;
    const struct {
        // Both imports open a dialog with the same title and report the same code, so the routine
        // name in the report is what tells them apart.
        std::function<void()> tuonti;
        const char* rutiini;
    } tapaukset[] = {{KoTiedosto::YhdistaDOSkortistoVanha, "YhdistaDOSkortistoVanha"},
                     {KoTiedosto::YhdistaDOSkortisto, "YhdistaDOSkortisto"}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.rutiini);
        reports.clear();
        // Cleared for each import, so that the title list and the report count below belong to one
        // call.
        dialogi->otsikot.clear();
        t.tuonti();
        EXPECT_EQ(dialogi->otsikot, QStringList{"Yhdistä DOS-kortisto (Korvio 6 tai 12-tietoinen)"});
        ASSERT_EQ(reports.size(), 1) << raportit();
        EXPECT_EQ(reports[0].koodi, 18);
        EXPECT_EQ(reports[0].virhe, 20476);
        EXPECT_EQ(reports[0].moduuli, "KoTiedosto");
        EXPECT_EQ(reports[0].rutiini, t.rutiini);
    }
    EXPECT_TRUE(sarake("Asiakkaat", "Nimi").isEmpty());
}

// The import works through two databases in turn, the seller register and then the purchase
// ledger. The first run lacks the second one, and the next run has both.
TEST_F(TuontiTesti, SellerNamesGetOneCapitalLetter) {
    {
        db::Database d = db::CreateDatabase(company + "myyja.kvm");
        d.Execute("CREATE TABLE [Myyjät] (Nimi TEXT(50))");
        for (const char* n : {"ÄIJÄLÄ OY", "åström ab"})
            d.executeWith("INSERT INTO [Myyjät] (Nimi) VALUES (?)", {QString::fromUtf8(n)});
        d.Execute("INSERT INTO [Myyjät] (Nimi) VALUES (Null)");
        d.Close();
    }
    KoTiedosto::YhdenmukaistaMyyjanNimet();
    ASSERT_EQ(reports.size(), 1); // malli.qex is missing: the first database is done
    EXPECT_EQ(reports[0].koodi, 29);
    reports.clear();
    // Everything after the first letter turns small, "OY" included, letters outside ASCII are
    // converted too, and a Null name stays Null.
    EXPECT_EQ(taulunRivit(company + "myyja.kvm", "Myyjät"),
              (QList<QStringList>{{"Äijälä oy"}, {"Åström ab"}, {"<Null>"}}));

    {
        db::Database d = db::CreateDatabase(company + "malli.qex");
        d.Execute("CREATE TABLE Ostolaskut ([Myyjän nimi] TEXT(50))");
        d.Execute("INSERT INTO Ostolaskut ([Myyjän nimi]) VALUES ('kESKO')");
        d.Close();
    }
    // This run meets the names of the first database already converted and has to end without a
    // report.
    KoTiedosto::YhdenmukaistaMyyjanNimet();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(taulunRivit(company + "malli.qex", "Ostolaskut"), (QList<QStringList>{{"Kesko"}}));
}

} // namespace
