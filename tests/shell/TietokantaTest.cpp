// The company database: a new one has every table and field of the layout in order with
// its classic type; an older one is brought up to date without losing rows.
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "tests/shell/ShellFixture.h"

#include "platform/db/Database.h"

#include <QFile>
#include <QMap>
#include <QProcess>

using namespace KoAstuote;

namespace {

struct Sarake {
    QString nimi;
    db::FieldType tyyppi;
    friend bool operator==(const Sarake& a, const Sarake& b) {
        return a.nimi == b.nimi && a.tyyppi == b.tyyppi;
    }
};

void PrintTo(const Sarake& s, std::ostream* os) {
    *os << s.nimi.toStdString() << ":" << int(s.tyyppi);
}

QVector<Sarake> sarakkeet(db::Database& kanta, const QString& taulu) {
    QVector<Sarake> out;
    const db::FieldDefs f = kanta.getTableDefs()[taulu].Fields();
    for (int i = 0; i < f.Count(); ++i)
        out.append({f[i].Name(), f[i].Type()});
    return out;
}

QVector<Sarake> mallinSarakkeet(const Taulu& t) {
    QVector<Sarake> out;
    for (const Kentta& k : t.kentat)
        out.append({k.nimi, k.tyyppi});
    return out;
}

QString sqliteCli(const QString& file, const QString& sql) {
    QProcess p;
    p.start("sqlite3", {"-readonly", file, sql});
    if (!p.waitForFinished(30000)) return "sqlite3 did not finish";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class Tietokanta : public ShellTest {
  protected:
    void TearDown() override {
        kortistonAvaus() = {};
        ShellTest::TearDown();
    }

    QString polku() const { return company + "Yritys.kvx"; }

    // A database of an older layout: every table of the current layout, cut to the
    // given field counts.
    void luoVanha(const QMap<QString, int>& maarat) {
        db::Database kanta = db::CreateDatabase(polku());
        for (Taulu t : yritystietokannanTaulut()) {
            if (maarat.contains(t.nimi)) t.kentat.resize(maarat.value(t.nimi));
            kanta.Execute(luontilause(t));
        }
        kanta.Close();
    }

    void paivita() {
        gdbkvx = polku();
        LisaaKentatTietokantaan();
    }

    int kenttia(const QString& taulu) {
        db::Database kanta = db::OpenDatabase(polku());
        const int n = kanta.getTableDefs()[taulu].Fields().Count();
        kanta.Close();
        return n;
    }
};

// The field counts and the number of Double, Date/Time and Memo fields of each table,
// in creation order.
struct Odotus {
    const char* taulu;
    int kenttia, doubleja, paivia, muistioita;
};
const Odotus kOdotukset[] = {
    {"Myyntitilausotsikot", 53, 3, 1, 0},
    {"Myyntitilausrivit", 34, 14, 1, 0},
    {"Asiakkaat", 52, 3, 0, 5},
    {"Maksuehdot", 2, 0, 0, 0},
    {"Tuotteet", 59, 22, 0, 5},
    {"Myyjät", 37, 0, 0, 5},
    {"Ostotilausotsikot", 59, 15, 0, 0},
    {"Ostotilausrivit", 60, 36, 1, 0},
    {"Rinnakkaistuotteet", 2, 0, 0, 0},
    {"Reseptituotteet", 3, 1, 0, 0},
    {"Asiakaskohtainen hinnasto", 6, 2, 0, 0},
    {"Alennusryhmät", 2, 1, 0, 0},
    {"Tuoteryhmäkohtaiset alennukset", 5, 1, 0, 0},
    {"Tuotteiden kappalehinnasto", 4, 3, 0, 0},
    {"Tuotteiden toimittajat", 2, 0, 0, 0},
    {"Sisäiset siirrot", 3, 1, 0, 0},
    {"Osavarastot", 1, 0, 0, 0},
    {"Osavarastosiirrot", 9, 3, 2, 0},
    {"Läheteotsikot", 31, 3, 0, 0},
    {"Läheterivit", 33, 14, 1, 0},
};

// Single fields that other routines address by position.
struct Paikka {
    const char* taulu;
    int sijainti; // from 1
    const char* nimi;
    db::FieldType tyyppi;
};
const Paikka kPaikat[] = {
    {"Myyntitilausotsikot", 1, "Istunto", db::dbText},
    {"Myyntitilausotsikot", 34, "Ale %", db::dbDouble},
    {"Myyntitilausotsikot", 46, "Toimitettu pvm", db::dbDate},
    {"Myyntitilausotsikot", 51, "Käteismyynti", db::dbText},
    {"Myyntitilausotsikot", 52, "Muutosmerkki", db::dbText},
    {"Myyntitilausotsikot", 53, "Syöttötapa", db::dbText},
    {"Myyntitilausrivit", 9, "Määrä", db::dbDouble},
    {"Myyntitilausrivit", 33, "Järjestys", db::dbText},
    {"Asiakkaat", 6, "Numero", db::dbText},
    {"Asiakkaat", 42, "Muistio1", db::dbMemo},
    {"Asiakkaat", 51, "Kieli", db::dbText},
    {"Asiakkaat", 52, "eLaskuVaiSuoramaksu", db::dbText},
    {"Tuotteet", 16, "Varastossa kpl", db::dbDouble},
    {"Tuotteet", 39, "Keskihinta varastossa", db::dbDouble},
    {"Tuotteet", 43, "OVH", db::dbDouble},
    {"Tuotteet", 59, "Muistio5", db::dbMemo},
    {"Myyjät", 11, "Numero", db::dbText},
    {"Myyjät", 27, "Alennusprosentti", db::dbText},
    {"Myyjät", 34, "Kieli", db::dbText},
    {"Myyjät", 37, "BIC", db::dbText},
    {"Ostotilausotsikot", 57, "Lopullinen kokonaishinta e", db::dbDouble},
    {"Ostotilausotsikot", 58, "Muutosmerkki", db::dbText},
    {"Ostotilausotsikot", 59, "Syöttötapa", db::dbText},
    {"Ostotilausrivit", 30, "Rahti e", db::dbDouble},
    {"Ostotilausrivit", 42, "Toimitettu pvm", db::dbDate},
    {"Ostotilausrivit", 49, "RahtiPros", db::dbDouble},
    {"Ostotilausrivit", 60, "YhteensäEur", db::dbDouble},
    {"Osavarastosiirrot", 9, "Siirretty pvm", db::dbDate},
    {"Läheteotsikot", 2, "Laskuntunniste", db::dbText},
    {"Läheteotsikot", 30, "Muutosmerkki", db::dbText},
    {"Läheteotsikot", 31, "Syöttötapa", db::dbText},
    {"Läheterivit", 3, "Laskunnumero", db::dbText},
};

TEST_F(Tietokanta, NewDatabaseHasEveryTableWithItsFieldsInOrder) {
    LuoUusiTietokanta(polku());
    ASSERT_TRUE(reports.isEmpty());
    db::Database kanta = db::OpenDatabase(polku());

    QStringList odotetut;
    for (const Odotus& o : kOdotukset)
        odotetut << QString::fromUtf8(o.taulu);
    EXPECT_EQ(kanta.getTableDefs().names(), odotetut);

    for (const Odotus& o : kOdotukset) {
        SCOPED_TRACE(o.taulu);
        const QVector<Sarake> s = sarakkeet(kanta, QString::fromUtf8(o.taulu));
        EXPECT_EQ(s.size(), o.kenttia);
        int d = 0, dt = 0, m = 0;
        for (const Sarake& x : s) {
            d += x.tyyppi == db::dbDouble;
            dt += x.tyyppi == db::dbDate;
            m += x.tyyppi == db::dbMemo;
            EXPECT_TRUE(x.tyyppi == db::dbText || x.tyyppi == db::dbDouble || x.tyyppi == db::dbDate ||
                        x.tyyppi == db::dbMemo);
        }
        EXPECT_EQ(d, o.doubleja);
        EXPECT_EQ(dt, o.paivia);
        EXPECT_EQ(m, o.muistioita);
        // Every column reads back as the layout gives it.
        EXPECT_EQ(s, mallinSarakkeet(yritystietokannanTaulu(QString::fromUtf8(o.taulu))));
    }
    for (const Paikka& p : kPaikat) {
        SCOPED_TRACE(std::string(p.taulu) + " " + p.nimi);
        const QVector<Sarake> s = sarakkeet(kanta, QString::fromUtf8(p.taulu));
        ASSERT_GE(s.size(), p.sijainti);
        EXPECT_EQ(s[p.sijainti - 1], (Sarake{QString::fromUtf8(p.nimi), p.tyyppi}));
    }
    // Text fields are 255 characters.
    EXPECT_EQ(kanta.getTableDefs()["Asiakkaat"].Fields()["Nimi"].Size(), 255);
    kanta.Close();
}

TEST_F(Tietokanta, RowTablesShareTheirLayouts) {
    // Delivery-note rows are the sales rows without the cash-sale flag, three key fields
    // renamed; the working row tables are the row tables without their first five.
    const Taulu myRivit = yritystietokannanTaulu("Myyntitilausrivit");
    const Taulu lahRivit = yritystietokannanTaulu("Läheterivit");
    ASSERT_EQ(lahRivit.kentat.size(), 33);
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lahRivit.kentat[i].tyyppi, myRivit.kentat[i].tyyppi);
        if (i != 1 && i != 2 && i != 3) EXPECT_EQ(lahRivit.kentat[i].nimi, myRivit.kentat[i].nimi);
    }
    EXPECT_EQ(lahRivit.kentat[1].nimi, "Laskuntunniste");
    EXPECT_EQ(lahRivit.kentat[2].nimi, "Laskunnumero");
    EXPECT_EQ(lahRivit.kentat[3].nimi, "Päivämäärä");
    EXPECT_EQ(myRivit.kentat.size() - 5, 29);
    EXPECT_EQ(yritystietokannanTaulu("Ostotilausrivit").kentat.size() - 5, 55);
    // The supplier register follows its shared name.
    Aloitus::gToimittajaTaulu = "Toimittajat";
    EXPECT_EQ(yritystietokannanTaulut()[5].nimi, "Toimittajat");
    EXPECT_EQ(yritystietokannanTaulu("toimittajat").kentat.size(), 37);
}

TEST_F(Tietokanta, NewDatabaseOpensInTheSqliteToolWithClassicTypes) {
    LuoUusiTietokanta(polku());
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(sqliteCli(polku(), "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(sqliteCli(polku(), "SELECT count(*) FROM sqlite_master WHERE type = 'table';"), "20");
    // Besides the tables only the key indexes, which the tool reads and uses as they are.
    EXPECT_EQ(sqliteCli(polku(), "SELECT count(*) FROM sqlite_master WHERE type NOT IN ('table', 'index');"),
              "0");
    EXPECT_TRUE(sqliteCli(polku(), "EXPLAIN QUERY PLAN SELECT Nimike FROM Tuotteet WHERE Viivakoodi = "
                                   "'6412345678901' COLLATE NOCASE;")
                    .contains("USING INDEX korvio_key_Tuotteet_Viivakoodi"));
    // A delivery note is found by its identifier (opened, transferred to invoicing, marked).
    for (const char* taulu : {"Läheteotsikot", "Läheterivit"})
        EXPECT_TRUE(sqliteCli(polku(), QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM [%1] WHERE Laskuntunniste = "
                                                      "'4' COLLATE NOCASE;")
                                           .arg(QString::fromUtf8(taulu)))
                        .contains(QStringLiteral("USING INDEX korvio_key_%1_Laskuntunniste").arg(QString::fromUtf8(taulu))))
            << taulu;
    EXPECT_EQ(sqliteCli(polku(), "SELECT count(*) FROM pragma_table_info('Myyjät');"), "37");
    // The declared types carry the classic type names.
    EXPECT_EQ(sqliteCli(polku(), "SELECT name || '|' || type FROM pragma_table_info('Osavarastosiirrot') "
                                 "WHERE cid IN (0, 1, 4);"),
              "Tila|TEXT(255)\nPyydetty pvm|DATETIME TEXT\nPyydetty kpl|DOUBLE");
    EXPECT_EQ(sqliteCli(polku(), "SELECT type FROM pragma_table_info('Tuotteet') WHERE name = 'Muistio1';"),
              "MEMO TEXT");
}

// The fields the program finds one record by, each with its index.
const char* const kAvainindeksit =
    "korvio_key_Asiakkaat_Numero\nkorvio_key_Läheteotsikot_Laskuntunniste\nkorvio_key_Läheterivit_Laskuntunniste\n"
    "korvio_key_Myyjät_Numero\nkorvio_key_Myyntitilausotsikot_Tunniste\n"
    "korvio_key_Myyntitilausrivit_Tunniste\nkorvio_key_Ostotilausotsikot_Tunniste\n"
    "korvio_key_Ostotilausrivit_Tunniste\nkorvio_key_Tuotteet_Tuotenumero\nkorvio_key_Tuotteet_Viivakoodi";
const char* const kIndeksikysely = "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY 1;";

TEST_F(Tietokanta, NewDatabaseIsCreatedInOneCommitWithItsKeyIndexes) {
    LuoUusiTietokanta(polku());
    ASSERT_TRUE(reports.isEmpty());
    // The file's header, all 20 tables and their indexes in one commit.
    EXPECT_EQ(db::commitCount(polku()), 1);
    EXPECT_EQ(sqliteCli(polku(), kIndeksikysely), kAvainindeksit);
}

TEST_F(Tietokanta, OlderDatabaseGainsTheKeyIndexesOnOpeningOnce) {
    luoVanha({{"Tuotteet", 39}});
    EXPECT_EQ(sqliteCli(polku(), kIndeksikysely), "");
    paivita();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(sqliteCli(polku(), kIndeksikysely), kAvainindeksit);
    // The next opening finds them in place and writes nothing.
    const qint64 ennen = db::commitCount(polku());
    paivita();
    EXPECT_EQ(db::commitCount(polku()), ennen);
}

// The document headers' change mark and the record of how the discount and costs were
// given, which files made before them lack, are added on opening, once, and the stored
// documents keep their rows: a file of the release before the change mark gains both, one
// of the release with the mark the record alone.
TEST_F(Tietokanta, OlderDocumentHeadersGainTheChangeMarkOnOpeningOnce) {
    const struct {
        int myynti, osto, lahete; // the headers' field counts before
    } tapaukset[] = {{51, 57, 29}, {52, 58, 30}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.myynti);
        QFile::remove(polku());
        luoVanha(
            {{"Myyntitilausotsikot", t.myynti}, {"Ostotilausotsikot", t.osto}, {"Läheteotsikot", t.lahete}});
        {
            db::Database kanta = db::OpenDatabase(polku());
            kanta.Execute("INSERT INTO Myyntitilausotsikot (Tunniste, Tila) VALUES ('1', 'myyntitilaus')");
            kanta.Close();
        }
        paivita();
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(kenttia("Myyntitilausotsikot"), 53);
        EXPECT_EQ(kenttia("Ostotilausotsikot"), 59);
        EXPECT_EQ(kenttia("Läheteotsikot"), 31);
        for (const char* taulu : {"Myyntitilausotsikot", "Ostotilausotsikot", "Läheteotsikot"})
            EXPECT_EQ(sqliteCli(polku(), QString("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                                 "pragma_table_info('%1') ORDER BY cid DESC LIMIT 2);")
                                             .arg(taulu)),
                      "Syöttötapa,Muutosmerkki")
                << taulu;
        EXPECT_EQ(
            sqliteCli(
                polku(),
                "SELECT Tunniste, Tila, Muutosmerkki IS NULL, Syöttötapa IS NULL FROM Myyntitilausotsikot"),
            "1|myyntitilaus|1|1");
        const qint64 ennen = db::commitCount(polku());
        paivita();
        EXPECT_EQ(db::commitCount(polku()), ennen);
    }
}

TEST_F(Tietokanta, AnotherWorkstationsChangeBetweenOpeningsIsSeenByTheNext) {
    LuoUusiTietokanta(polku());
    // A window keeps the file open, and with it what this program knows of its tables.
    db::Database ikkuna = db::OpenDatabase(polku());
    paivita();
    // Another workstation's older program leaves the supplier register at 34 fields
    // and a key index gone.
    QProcess toinen;
    toinen.start("sqlite3", {polku(), "DROP INDEX korvio_key_Tuotteet_Viivakoodi;"
                                      "ALTER TABLE Myyjät DROP COLUMN BIC; ALTER TABLE Myyjät DROP COLUMN IBAN;"
                                      "ALTER TABLE Myyjät DROP COLUMN Maakoodi;"});
    ASSERT_TRUE(toinen.waitForFinished(30000));
    ASSERT_EQ(toinen.exitCode(), 0) << toinen.readAllStandardError().toStdString();
    ASSERT_EQ(kenttia("Myyjät"), 34);
    paivita();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(kenttia("Myyjät"), 37);
    EXPECT_EQ(sqliteCli(polku(), kIndeksikysely), kAvainindeksit);
    ikkuna.Close();
}

TEST_F(Tietokanta, NewDatabaseKeepsTextsAsTyped) {
    LuoUusiTietokanta(polku());
    db::Database kanta = db::OpenDatabase(polku());
    db::Recordset rs = kanta.OpenRecordset("Tuotteet", db::dbOpenDynaset);
    rs.AddNew();
    rs["Tuotenumero"] = "00100";
    rs["Nimike"] = "";
    rs["Muistio1"] = "00100";
    rs["Varastossa kpl"] = 2.5;
    rs.Update();
    rs.Close();
    rs = kanta.OpenRecordset("SELECT * FROM Tuotteet", db::dbOpenSnapshot);
    EXPECT_EQ(rs["Tuotenumero"].Value(), QVariant("00100"));
    EXPECT_EQ(rs["Nimike"].Value(), QVariant(""));
    EXPECT_EQ(rs["Muistio1"].Value(), QVariant("00100"));
    EXPECT_DOUBLE_EQ(rs["Varastossa kpl"].asDouble(), 2.5);
    EXPECT_TRUE(rs["Myyntihinta"].isNull());
    rs.Close();
    kanta.Close();
}

TEST_F(Tietokanta, CreationHandsTheNewDatabaseToTheRegisters) {
    QString avattu;
    int riveja = -1;
    kortistonAvaus() = [&](db::Database& kanta) {
        avattu = kanta.Name();
        db::Recordset rs = kanta.OpenRecordset("Tuotteet", db::dbOpenDynaset);
        riveja = rs.RecordCount();
        EXPECT_TRUE(rs.Updatable());
    };
    LuoUusiTietokanta(polku());
    EXPECT_EQ(avattu, polku());
    EXPECT_EQ(riveja, 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Tietokanta, CreationFailuresAreReportedAndNeverOverwrite) {
    // Over an existing company database: reported, and the file stays as it was.
    LuoUusiTietokanta(polku());
    {
        db::Database kanta = db::OpenDatabase(polku());
        kanta.Execute("INSERT INTO Maksuehdot (Koodi, Teksti) VALUES ('14', '14 pv netto')");
        kanta.Close();
    }
    bool avattiin = false;
    kortistonAvaus() = [&](db::Database&) { avattiin = true; };
    LuoUusiTietokanta(polku());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 24);
    EXPECT_EQ(reports[0].moduuli, "KoAstuote");
    EXPECT_EQ(reports[0].rutiini, "LuoUusiTietokanta");
    EXPECT_FALSE(avattiin);
    EXPECT_EQ(sqliteCli(polku(), "SELECT Teksti FROM Maksuehdot;"), "14 pv netto");

    // In a folder that does not exist.
    LuoUusiTietokanta(company + "puuttuu/Uusi.kvx");
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].koodi, 24);
    EXPECT_FALSE(QFile::exists(company + "puuttuu/Uusi.kvx"));
}

TEST_F(Tietokanta, UpgradeAppendsProductFieldsOnceAndKeepsRows) {
    luoVanha({{"Tuotteet", 39}});
    {
        db::Database kanta = db::OpenDatabase(polku());
        kanta.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Keskihinta varastossa]) "
                      "VALUES ('100', 'Ruuvi', 12, 0.1234)");
        kanta.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('200', 'Mutteri')");
        kanta.Close();
    }
    paivita();
    EXPECT_TRUE(reports.isEmpty());
    db::Database kanta = db::OpenDatabase(polku());
    EXPECT_EQ(sarakkeet(kanta, "Tuotteet"), mallinSarakkeet(yritystietokannanTaulu("Tuotteet")));
    db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Tuotteet ORDER BY Tuotenumero", db::dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["Nimike"].text(), "Ruuvi");
    EXPECT_DOUBLE_EQ(rs["Varastossa kpl"].asDouble(), 12);
    EXPECT_DOUBLE_EQ(rs["Keskihinta varastossa"].asDouble(), 0.1234);
    EXPECT_TRUE(rs["Viivakoodi"].isNull());
    // The appended fields take values of their types, empty text included.
    rs.Close();
    kanta.Execute(
        "UPDATE Tuotteet SET Viivakoodi = '', OVH = 9.9, Muistio5 = '007' WHERE Tuotenumero = '200'");
    rs = kanta.OpenRecordset("SELECT Viivakoodi, OVH, Muistio5 FROM Tuotteet WHERE Tuotenumero = '200'",
                             db::dbOpenSnapshot);
    EXPECT_EQ(rs["Viivakoodi"].Value(), QVariant(""));
    EXPECT_DOUBLE_EQ(rs["OVH"].asDouble(), 9.9);
    EXPECT_EQ(rs["Muistio5"].Value(), QVariant("007"));
    rs.Close();
    kanta.Close();

    paivita();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(kenttia("Tuotteet"), 59);
}

TEST_F(Tietokanta, UpgradeStepsByExactFieldCount) {
    struct Tapaus {
        QMap<QString, int> vanhat;
        const char* taulu;
        int jalkeen;
        const char* viimeinen;
    };
    const Tapaus tapaukset[] = {
        {{{"Myyjät", 33}}, "Myyjät", 37, "BIC"},            // both supplier steps in one opening
        {{{"Myyjät", 34}}, "Myyjät", 37, "BIC"},            // only the second
        {{{"Myyjät", 32}}, "Myyjät", 32, "Muistio5"},       // no step for this count
        {{{"Tuotteet", 40}}, "Tuotteet", 40, "Viivakoodi"}, // one more than the trigger: left alone
        {{{"Asiakkaat", 50}}, "Asiakkaat", 51, "Kieli"},    // never eLaskuVaiSuoramaksu
        {{{"Asiakkaat", 51}}, "Asiakkaat", 51, "Kieli"},
        {{{"Ostotilausrivit", 48}}, "Ostotilausrivit", 60, "YhteensäEur"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(std::string(t.taulu) + " " + std::to_string(t.vanhat.first()));
        QFile::remove(polku());
        luoVanha(t.vanhat);
        {
            db::Database kanta = db::OpenDatabase(polku());
            kanta.Execute(QString("INSERT INTO [%1] ([%2]) VALUES ('rivi')")
                              .arg(t.taulu, yritystietokannanTaulu(t.taulu).kentat[0].nimi));
            kanta.Close();
        }
        paivita();
        EXPECT_TRUE(reports.isEmpty());
        db::Database kanta = db::OpenDatabase(polku());
        const QVector<Sarake> s = sarakkeet(kanta, t.taulu);
        ASSERT_EQ(s.size(), t.jalkeen);
        EXPECT_EQ(s.last().nimi, t.viimeinen);
        // Whatever the count, the fields present are those of the current layout.
        EXPECT_EQ(s, mallinSarakkeet(yritystietokannanTaulu(t.taulu)).mid(0, t.jalkeen));
        db::Recordset rs =
            kanta.OpenRecordset(QString("SELECT * FROM [%1]").arg(t.taulu), db::dbOpenSnapshot);
        EXPECT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs[0].text(), "rivi");
        rs.Close();
        kanta.Close();
    }
}

TEST_F(Tietokanta, OldestLayoutBecomesTheCurrentOneButForTheNewestCustomerField) {
    luoVanha({{"Asiakkaat", 50}, {"Tuotteet", 39}, {"Myyjät", 33}, {"Ostotilausrivit", 48}});
    paivita();
    EXPECT_TRUE(reports.isEmpty());
    db::Database kanta = db::OpenDatabase(polku());
    for (const Taulu& t : yritystietokannanTaulut()) {
        SCOPED_TRACE(t.nimi.toStdString());
        QVector<Sarake> odotus = mallinSarakkeet(t);
        if (t.nimi == "Asiakkaat") odotus.removeLast();
        EXPECT_EQ(sarakkeet(kanta, t.nimi), odotus);
    }
    kanta.Close();
}

TEST_F(Tietokanta, FailedStepIsUndoneReportedAndTheRestSkipped) {
    // A 39-field product table whose last field already has the name of the first
    // appended one: appending fails half way.
    luoVanha({{"Asiakkaat", 50}, {"Myyjät", 33}});
    {
        db::Database kanta = db::OpenDatabase(polku());
        kanta.Execute("DROP TABLE Tuotteet");
        Taulu t = yritystietokannanTaulu("Tuotteet");
        t.kentat.resize(39);
        t.kentat[38].nimi = "Valokuva";
        kanta.Execute(luontilause(t));
        kanta.Execute("INSERT INTO Tuotteet (Tuotenumero) VALUES ('1')");
        kanta.Close();
    }
    paivita();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 7701);
    EXPECT_EQ(reports[0].moduuli, "KoAsTuote");
    EXPECT_EQ(reports[0].rutiini, "LisaaKentatTietokantaan");
    EXPECT_EQ(reports[0].virhe, 3191);
    EXPECT_EQ(kenttia("Asiakkaat"), 51); // the step before the failure stays
    EXPECT_EQ(kenttia("Tuotteet"), 39);  // the failed step left nothing behind
    EXPECT_EQ(kenttia("Myyjät"), 33);    // the steps after it did not run
    EXPECT_EQ(sqliteCli(polku(), "SELECT Tuotenumero FROM Tuotteet;"), "1");

    // A company database that is missing altogether.
    gdbkvx = company + "Puuttuu.kvx";
    LisaaKentatTietokantaan();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].koodi, 7701);
    EXPECT_FALSE(QFile::exists(company + "Puuttuu.kvx"));
}

} // namespace
