// Document numbers and identifiers: the next number from the number files, the largest
// stored numbers, the free-number search past stored numbers and other workstations'
// save locks, the in-use check, and Tunniste; two processes racing for locks and ids.
#include "orders/calc/Numerointi.h"

#include "TallennusFixture.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/Tilausikkunat.h"

#include <QSet>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

using Tilausnumerot::Puoli;

namespace {

// The fixture's helpers put documents and lock files straight into the company's store, so a test
// builds the state that earlier saves or other workstations would have left and then calls the
// numbering functions on it. Those functions partly work through the global header arrays, where
// cell (0, 1) holds the document number as input or result. Most tests end by requiring an empty
// report list, because a failure that is caught and logged would otherwise show only as an odd
// result.
class NumerointiTest : public TallennusTest {
  protected:
    void myynti(const QString& numero, const QString& tunniste = {}) {
        lisaa("Myyntitilausotsikot", {{"Tilausnumero", numero}, {"Tunniste", tunniste}});
    }
    void osto(const QString& numero, const QString& tunniste = {}) {
        lisaa("Ostotilausotsikot", {{"Tilausnumero", numero}, {"Tunniste", tunniste}});
    }
    // Stands in for another workstation's save: the lock's content is one line holding the number
    // being saved, ended like the lines of the number files.
    void lukko(const QString& nimi, const QByteArray& sisalto) { kirjoita(nimi, sisalto + "\r\n"); }
    // Waits for forked workstations; each must end with status 0.
    static void odota(const QVector<pid_t>& lapset) {
        // The ASSERT macros return only from this helper, so the calling test goes on after a
        // failure here. WIFEXITED comes before WEXITSTATUS because the exit status means something
        // only for a normal exit; a child killed by a signal fails at that point.
        for (pid_t lapsi : lapset) {
            int tila = 0;
            ASSERT_EQ(::waitpid(lapsi, &tila, 0), lapsi);
            ASSERT_TRUE(WIFEXITED(tila));
            EXPECT_EQ(WEXITSTATUS(tila), 0);
        }
    }
};

// The value is the number at the start of the text, after any blanks, and 0 when there is none. An
// order and its back orders therefore share a value: 1235 and 1235/2 both give 1235, while K12
// gives 0.
TEST_F(NumerointiTest, NumericValueReadsTheLeadingNumber) {
    struct Tapaus {
        QString numero;
        double arvo;
    } const tapaukset[] = {{"1235", 1235}, {"1235/2", 1235}, {"57K", 57}, {"", 0}, {"K12", 0}, {" 12", 12}};
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(Tilausnumerot::numeroarvo(t.numero), t.arvo) << t.numero.toStdString();
}

// A positive number in the file wins and is raised by one, even when the stored numbers are far
// from it: 1234 gives 1235 though the largest stored is 12. A missing, empty, zero or non-numeric
// file falls back to the largest stored order number plus one. That is 13 and not 14, as the
// receipt 13K does not count.
TEST_F(NumerointiTest, NextNumberComesFromTheNumberFileOrTheLargestStoredNumber) {
    struct Tapaus {
        const char* nimi;
        QByteArray tiedosto; // content of mytino.oma; "-" no file
        bool tallennetut;    // 12, 12/2 and 13K stored
        QString odotettu;
    } const tapaukset[] = {
        {"fresh company", "-", false, "1"}, {"number file", "1234\r\n", true, "1235"},
        {"zero", "0\r\n", true, "13"},      {"not a number", "abc\r\n", true, "13"},
        {"empty file", "", true, "13"},     {"back-order number in the file", "1234/2\r\n", true, "1235"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // All cases share one database and one company folder, so rows and number file are reset
        // before each.
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("DELETE * FROM Myyntitilausotsikot");
        kanta.Close();
        if (t.tallennetut) {
            myynti("12");
            myynti("12/2");
            myynti("13K");
        }
        QFile::remove(company + "mytino.oma");
        // An absent file and an empty one are separate cases, which is why "-" marks the absent
        // one.
        if (t.tiedosto != "-") kirjoita("mytino.oma", t.tiedosto);
        // Set up afresh for each case, so a number left by the case before cannot pass as this
        // one's result.
        gMyOts1.uudelleen(2, 15);
        LsTiedosto::AsetaMyyntitilausnumero();
        EXPECT_EQ(gMyOts1(0, 0).toString(), "Tilausnumero");
        EXPECT_EQ(gMyOts1(0, 1).toString(), t.odotettu);
    }
    // The purchase side has its own file and table.
    osto("40");
    // With no purchase number file the stored 40 gives 41. Once the file says 7 the answer is 8,
    // although 40 is still stored: the file decides, not the larger of the two.
    gOsOts1.uudelleen(2, 14);
    LsTiedosto::AsetaOstotilausnumero();
    EXPECT_EQ(gOsOts1(0, 1).toString(), "41");
    kirjoita("ostino.oma", "7\r\n");
    LsTiedosto::AsetaOstotilausnumero();
    EXPECT_EQ(gOsOts1(0, 1).toString(), "8");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Orders and receipts are two series in one table, told apart by the K. With nothing stored the
// results are "" and "K". Back-order suffixes are dropped, and the comparison is by value: as text
// "9" would beat "12" and "300" would beat "1000/3".
TEST_F(NumerointiTest, LargestNumbersKeepReceiptsApart) {
    EXPECT_EQ(LsTiedosto::SuurinMyyntitilausnumero(), "");
    EXPECT_EQ(LsTiedosto::SuurinKateiskuitinnumero(), "K");
    EXPECT_EQ(LsTiedosto::SuurinOstotilausnumero(), "");
    myynti("12");
    myynti("12/2");
    myynti("13K");
    myynti("9");
    osto("300");
    osto("1000/3");
    EXPECT_EQ(LsTiedosto::SuurinMyyntitilausnumero(), "12");
    EXPECT_EQ(LsTiedosto::SuurinKateiskuitinnumero(), "13K");
    EXPECT_EQ(LsTiedosto::SuurinOstotilausnumero(), "1000");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(NumerointiTest, ReceiptNumberIsUsedUpWhenGiven) {
    for (int i = 1; i <= 7; ++i)
        myynti(QString::number(i) + "K");
    // An ordinary order number must not push the receipt series on: the next receipt is 8K, not
    // 101K.
    myynti("100");
    gMyOts1.uudelleen(2, 15);
    LsTiedosto::AsetaKateiskuitinnumero();
    EXPECT_EQ(gMyOts1(0, 1).toString(), "8K");
    // Giving the number already writes it to the receipt file, and the second call below counts on
    // from there, since the table still ends at 7K.
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(company + "kuino.oma"), "8K");
    // 8K was never saved, yet the next receipt is 9K.
    LsTiedosto::AsetaKateiskuitinnumero();
    EXPECT_EQ(gMyOts1(0, 1).toString(), "9K");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(NumerointiTest, FreeNumberSkipsStoredNumbersAndOtherWorkstationsLocks) {
    // The gap at 13 is what the first search must find. The search starts from the given number
    // itself, so a free 20 comes back as 20.
    for (const char* n : {"10", "11", "12", "14"})
        myynti(n);
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("10"), 13);
    // With 13 locked the search passes it, then the stored 14, and gives 15. Locking 15 as well
    // moves it to 16.
    lukko("kesken_mytitallennus_1.tmp", "13");
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("10"), 15);
    lukko("kesken_mytitallennus_2.tmp", "15");
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("10"), 16);
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("20"), 20);
    // Purchase locks and documents do not hold sales numbers.
    lukko("kesken_ostitallennus_1.tmp", "16");
    // 16 is now both stored and locked on the purchase side. Sales still gets 16, while the
    // purchase search has to go on to 17.
    osto("16");
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("10"), 16);
    EXPECT_EQ(Ostotilaus::VerkossakinVapaaOstotilausnumero("16"), 17);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(NumerointiTest, FreeNumberComparesByNumericValue) {
    // 12/2 takes up 12 and 13K takes up 13, so the first free number is 14. This is stricter than
    // the in-use check, which compares whole texts.
    myynti("12/2");
    myynti("13K");
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("12"), 14);
    // An empty table still has its locks honoured; a lock of a back order holds its base.
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute("DELETE * FROM Myyntitilausotsikot");
    kanta.Close();
    lukko("kesken_mytitallennus_1.tmp", "1/2");
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("1"), 2);
    // No number is 0: an empty start searches from 1.
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero(""), 2);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A start read from a number file or typed can be any number: one past the Long range has
// no free number and is reported, a negative one searches from 1, and a stored number past
// the range is no candidate.
TEST_F(NumerointiTest, FreeNumberFromAStartOutOfRange) {
    myynti("1");
    myynti("1e300");
    // Both negative starts are raised to 1, which is stored, so the answer is 2. The stored 1e300
    // must neither stop the search nor cause an overflow.
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("-1e300"), 2);
    EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero("-5"), 2);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    // 2147483648 is the first value past the 32-bit range, so the limit itself is tested as well
    // as a value far beyond it.
    for (const char* alku : {"1e300", "2147483648"}) {
        SCOPED_TRACE(alku);
        // Each start must produce exactly one report of its own, with error 6 for the overflow,
        // and the result 0 that means no number was found.
        reports.clear();
        EXPECT_EQ(Myyntitilaus::VerkossakinVapaaMyyntitilausnumero(alku), 0);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 7198);
        EXPECT_EQ(reports[0].virhe, 6);
    }
}

// The number file steps back only when the deleted number is the one in the file and no other
// workstation's lock holds it. Deleting 12 with the file at 12 leaves 11, so the next number is 12
// again. A lock on 12, an older document such as 11, or the back order 12/2 leaves the file as it
// was.
TEST_F(NumerointiTest, DeletingTheNewestDocumentOffersItsNumberAgain) {
    struct Tapaus {
        const char* nimi;
        QString poistettu;
        QByteArray lukko; // another workstation's lock ("" none)
        QString tiedostoJalkeen;
    } const tapaukset[] = {
        {"newest deleted", "12", "", "11"},
        {"newest deleted while another saves it", "12", "12", "12"},
        {"an older one deleted", "11", "", "12"},
        {"back order of the newest", "12/2", "", "12"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("DELETE * FROM Myyntitilausotsikot");
        kanta.Close();
        // The deleted document is left out from the start, as the function is called here with the
        // row already gone. For 12/2 all three orders stay stored.
        for (const char* n : {"10", "11", "12"})
            if (t.poistettu != n) myynti(n);
        kirjoita("mytino.oma", "12\r\n");
        // The lock of the previous case must go, or it would still hold its number in this one.
        QFile::remove(company + "kesken_mytitallennus_1.tmp");
        if (!t.lukko.isEmpty()) lukko("kesken_mytitallennus_1.tmp", t.lukko);
        Tilausnumerot::numeroPoistettu(Puoli::Myynti, t.poistettu);
        EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(company + "mytino.oma"), t.tiedostoJalkeen);
    }
    // The purchase side keeps its own file.
    osto("5");
    kirjoita("ostino.oma", "6\r\n");
    Tilausnumerot::numeroPoistettu(Puoli::Osto, "6");
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(company + "ostino.oma"), "5");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(NumerointiTest, InUseCheckComparesTextsAndSkipsTheOwnLock) {
    myynti("12");
    myynti("12/2");
    myynti("13K");
    lukko("kesken_mytitallennus_1.tmp", "15/2");
    // File 1 is taken by the other workstation, so the new lock gets file 2. The returned path is
    // what identifies the lock as our own in the checks below.
    const QString oma = Tilausnumerot::luoTallennuslukko(Puoli::Myynti, "20");
    EXPECT_TRUE(oma.endsWith("/kesken_mytitallennus_2.tmp"));
    struct Tapaus {
        QString numero;
        bool kaytossa;
    } const tapaukset[] = {{"12", true},  {"13", false},  {"13K", true},
                           {"15", false}, {"15/2", true}, {"20", false}};
    gMyOts1.uudelleen(2, 15);
    for (const Tapaus& t : tapaukset) {
        gMyOts1(0, 1) = t.numero;
        EXPECT_EQ(Myyntitilaus::MyyntitilausnumeroJoKaytossa(oma), t.kaytossa)
            << t.numero.toStdString();
    }
    // Another workstation's lock of 20 is seen; our own is not.
    const QString toinen = Tilausnumerot::luoTallennuslukko(Puoli::Myynti, "20");
    gMyOts1(0, 1) = "20";
    EXPECT_TRUE(Myyntitilaus::MyyntitilausnumeroJoKaytossa(oma));
    Tilausnumerot::poistaTallennuslukko(toinen);
    EXPECT_FALSE(Myyntitilaus::MyyntitilausnumeroJoKaytossa(oma));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Rows count even without a matching header: the largest is 42 in the rows, not 40 in the headers,
// so the answer is 43. The purchase side's 900 does not affect sales, as each side has its own
// pair of tables.
TEST_F(NumerointiTest, TunnisteIsLargestOfHeadersAndRowsPlusOne) {
    EXPECT_EQ(LsTiedosto::VarmastiVapaaMyyntitilausTunniste(), "1");
    myynti("1", "40");
    myynti("2", "7");
    lisaa("Myyntitilausrivit", {{"Tunniste", "42"}});
    lisaa("Ostotilausrivit", {{"Tunniste", "900"}});
    EXPECT_EQ(LsTiedosto::VarmastiVapaaMyyntitilausTunniste(), "43");
    EXPECT_EQ(LsTiedosto::VarmastiVapaaOstotilausTunniste(), "901");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The free identifier of notes and of orders, drawn over every kind of stored text: each
// answer is the one the plain Max(Val(...)) of header and row table gives, plus one, and a
// value past the 32-bit range is an overflow (6).
TEST_F(NumerointiTest, FreeIdentifierIsOnePastTheLargestValOfHeadersAndRows) {
    struct Tapaus {
        const char* nimi;
        QVariantList otsikot;
        QVariantList rivit;
        QString odotettu; // "" for an overflow
    };
    const QVariant tyhja;
    // One is added before rounding: 4.6 becomes 5.6 and then 6, and 2.5 becomes 3.5 and then 4,
    // where rounding 2.5 first would end at 3. Val skips blanks inside a number, so "1 3" counts
    // as 13 and gives 14. "&H20" is 32 and "1D1" is 10, so "1e2" is the largest and gives 101.
    const Tapaus tapaukset[] = {
        {"empty tables", {}, {}, "1"},
        {"only rows", {}, {"5", "2"}, "6"},
        {"only headers", {"7", "3"}, {}, "8"},
        {"largest only in the rows", {"10", "9"}, {"10", "12", "11"}, "13"},
        {"numeric, not text order", {"9", "10", "100", "99"}, {"9"}, "101"},
        {"no value", {tyhja, tyhja}, {tyhja, "3"}, "4"},
        {"text without a number", {"abc", "K12", "", "-"}, {"Ä5", "\xef\xbc\x91\xef\xbc\x92"}, "1"},
        {"leading zeros beside whole numbers", {"20", "0021"}, {"019"}, "22"},
        {"blanks", {" 12", "1 3", "\t7\n"}, {"8 "}, "14"},
        {"number then text", {"11", "12abc", "57K"}, {"56/2"}, "58"},
        {"decimals", {"4.6", "4.50"}, {"3"}, "6"},
        {"a half rounds to even", {"2.5"}, {}, "4"},
        {"decimal comma ends the number", {"7,9"}, {"6"}, "8"},
        {"exponents and radix prefixes", {"1e2", "&H20"}, {"1D1", "1E"}, "101"},
        {"negative values count as none", {"-5", "-0"}, {"-7"}, "1"},
        {"the last identifier that fits", {"2147483646"}, {"5"}, "2147483647"},
        {"past the range in the headers", {"2147483647"}, {"5"}, ""},
        {"past the range only in the rows", {"5"}, {"2147483647"}, ""},
        {"past the range with leading zeros", {"5"}, {"0002147483647"}, ""},
        {"far past the range", {"99999999999999999999"}, {}, ""},
    };
    // The two table pairs also pick the function under test: the field name decides below whether
    // the note or the order function is called.
    struct Taulut {
        const char* otsikot;
        const char* rivit;
        const char* kentta;
    } const taulut[] = {{"Läheteotsikot", "Läheterivit", "Laskuntunniste"},
                        {"Ostotilausotsikot", "Ostotilausrivit", "Tunniste"}};
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    for (const Taulut& t : taulut)
        for (const Tapaus& tapaus : tapaukset) {
            SCOPED_TRACE(std::string(t.otsikot) + ": " + tapaus.nimi);
            kanta.Execute(QStringLiteral("DELETE * FROM [%1]").arg(t.otsikot));
            kanta.Execute(QStringLiteral("DELETE * FROM [%1]").arg(t.rivit));
            for (const QVariant& v : tapaus.otsikot)
                lisaa(t.otsikot, {{t.kentta, v}});
            for (const QVariant& v : tapaus.rivit)
                lisaa(t.rivit, {{t.kentta, v}});
            // What the whole-table reading of the values gives.
            double vanha = 0;
            for (const char* taulu : {t.otsikot, t.rivit}) {
                const QVariant v = arvo(QStringLiteral("SELECT Max(Val([%1])) FROM [%2]").arg(t.kentta, taulu));
                if (!rt::IsNull(v)) vanha = std::max(vanha, rt::CDbl(v));
            }
            // Rounding to a whole number still fits below 2147483647.5. A largest value of
            // 2147483646 gives 2147483647, the last that fits; 2147483647 gives one too many.
            const bool ylivuoto = !(vanha + 1 < 2147483647.5);
            // Checks the expected values against the plain query first, so a mistake in the case
            // table is not taken for one in the numbering.
            ASSERT_EQ(ylivuoto, tapaus.odotettu.isEmpty()) << vanha;
            if (!ylivuoto) EXPECT_EQ(QString::number(rt::CLng(vanha + 1)), tapaus.odotettu);

            QString saatu;
            int virhe = 0;
            try {
                // The order function hands its identifier only to the callback, so the comma
                // expression runs it first and then yields what the callback stored. The callback
                // saves nothing, which leaves the tables as the case set them up. On overflow the
                // exception comes before any identifier is handed over, so saatu must still be
                // empty.
                saatu = QString(t.kentta) == QLatin1String("Tunniste")
                            ? (Tilausnumerot::tallennaVapaallaTunnisteella(
                                   Puoli::Osto, [&](const QString& tunniste) { saatu = tunniste; }),
                               saatu)
                            : Tilausnumerot::vapaaLaskuntunniste(kanta);
            } catch (const korvio::RuntimeError& e) {
                virhe = e.number;
            }
            EXPECT_EQ(saatu, tapaus.odotettu);
            EXPECT_EQ(virhe, tapaus.odotettu.isEmpty() ? int(korvio::err::Overflow) : 0);
        }
    kanta.Close();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(NumerointiTest, FailuresGoToTheLoggerWithTheirResults) {
    // A database that does not exist makes every call below fail. Each one catches its error,
    // reports it under its own code, module and routine, and returns its empty result: "", 0 or
    // false.
    Globaalit::gdbkvx = company + "puuttuu.kvx";
    EXPECT_EQ(LsTiedosto::SuurinMyyntitilausnumero(), "");
    EXPECT_EQ(LsTiedosto::VarmastiVapaaOstotilausTunniste(), "");
    EXPECT_EQ(Ostotilaus::VerkossakinVapaaOstotilausnumero("5"), 0);
    gOsOts1.uudelleen(2, 14);
    gOsOts1(0, 1) = "5";
    EXPECT_FALSE(Ostotilaus::OstotilausnumeroJoKaytossa({}));
    // An assertion that stops the test, because the loop below indexes the reports, which are
    // expected in the order of the calls.
    ASSERT_EQ(reports.size(), 4);
    const std::tuple<int, QString, QString> odotetut[] = {
        {5009, "LsTiedosto", "SuurinMyyntitilausnumero"},
        {319, "LsTiedosto", "VarmastiVapaaOstotilausTunniste"},
        {7198, "frmOstotilaus", "VerkossakinVapaaOstotilausnumero"},
        {5003, "frmOstotilaus", "OstotilausnumeroJoKaytossa"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(reports[i].koodi, std::get<0>(odotetut[i]));
        EXPECT_EQ(reports[i].moduuli, std::get<1>(odotetut[i]));
        EXPECT_EQ(reports[i].rutiini, std::get<2>(odotetut[i]));
    }
}

TEST_F(NumerointiTest, TwoWorkstationsSavingOneNumberAtOnceSeeEachOther) {
    // Both create their lock and then run the in-use check, as a save does; they race
    // for the lock files' numbers too.
    int putki[2];
    // Created before the forks so that both children inherit the write end and can send their
    // findings to the parent.
    ASSERT_EQ(::pipe(putki), 0);
    QVector<pid_t> lapset;
    for (int i = 0; i < 2; ++i) {
        const pid_t lapsi = ::fork();
        ASSERT_GE(lapsi, 0);
        // The child works on its own copy of the globals and of the report list, so the parent
        // sees its results only through the pipe and the exit status. It leaves with _exit, which
        // skips the destructors and exit handlers inherited from the test program.
        if (lapsi == 0) {
            const QString oma = Tilausnumerot::luoTallennuslukko(Puoli::Myynti, "15");
            ::usleep(100000); // both locks are in place before either checks
            gMyOts1.uudelleen(2, 15);
            gMyOts1(0, 1) = "15";
            const bool kaytossa = Myyntitilaus::MyyntitilausnumeroJoKaytossa(oma);
            // One line for each child: the flag, a blank and the lock's path. A write this short
            // to a pipe is not mixed with the other child's.
            const QByteArray viesti = (kaytossa ? "1 " : "0 ") + oma.toUtf8() + "\n";
            [[maybe_unused]] auto n = ::write(putki[1], viesti.constData(), viesti.size());
            ::_exit(reports.isEmpty() ? 0 : 1);
        }
        lapset.append(lapsi);
    }
    ::close(putki[1]);
    // Waiting before reading works because the two short lines fit in the pipe's buffer; longer
    // output could block the children for good.
    odota(lapset);
    QByteArray kaikki;
    char puskuri[512];
    // Reading ends at 0, which comes only when every write end is closed. That is why the parent
    // closes its own copy before this.
    for (ssize_t n; (n = ::read(putki[0], puskuri, sizeof puskuri)) > 0;)
        kaikki.append(puskuri, n);
    ::close(putki[0]);
    const QStringList rivit = QString::fromUtf8(kaikki).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rivit.size(), 2);
    EXPECT_NE(rivit[0].mid(2), rivit[1].mid(2)); // distinct lock files
    EXPECT_TRUE(rivit[0].startsWith("1") && rivit[1].startsWith("1"));
}

TEST_F(NumerointiTest, TwoWorkstationsSavingAtOnceGetDistinctIdentifiers) {
    constexpr int kTallennuksia = 15;
    QVector<pid_t> lapset;
    for (int i = 0; i < 2; ++i) {
        const pid_t lapsi = ::fork();
        ASSERT_GE(lapsi, 0);
        if (lapsi == 0) {
            for (int n = 0; n < kTallennuksia; ++n) {
                // The header is inserted inside the callback, so the identifier is stored before
                // the call returns. If it were only fetched here and saved afterwards, the other
                // process could draw the same one in between. An exception in the child is not
                // caught and would end it abnormally, which odota reports.
                Tilausnumerot::tallennaVapaallaTunnisteella(Puoli::Myynti, [](const QString& tunniste) {
                    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
                    kanta.Execute("INSERT INTO Myyntitilausotsikot (Tunniste) VALUES ('" + tunniste + "')");
                    // Rows outlive nothing here; the header alone carries the identifier.
                    kanta.Close();
                });
            }
            ::_exit(0);
        }
        lapset.append(lapsi);
    }
    // Both children must have finished before the rows are counted.
    odota(lapset);
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset rs = kanta.OpenRecordset("SELECT Tunniste FROM Myyntitilausotsikot", db::dbOpenSnapshot);
    QSet<QString> tunnisteet;
    int maara = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++maara)
        tunnisteet.insert(rs["Tunniste"].text());
    kanta.Close();
    // The row count shows that no save was lost, and the set size that no identifier was given
    // twice: 30 rows and 30 different values.
    EXPECT_EQ(maara, 2 * kTallennuksia);
    EXPECT_EQ(tunnisteet.size(), 2 * kTallennuksia);
}

} // namespace
