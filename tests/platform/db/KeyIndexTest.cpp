// Key indexes: lookups of one key seek in them, files of earlier versions get them in the
// current form, and recordsets keep the stored order beside them.
#include "DbTestSupport.h"

#include <QRegularExpression>
#include <sqlite3.h>

using namespace db;
using dbtest::queryPlan;
using dbtest::ScratchDb;
using dbtest::StatementLog;

namespace {

const char* const kIndex = "korvio_key_Asiakkaat_Numero";

QString indexSql(Database& d) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.handle(), "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kIndex, -1, SQLITE_STATIC);
    QString sql;
    if (sqlite3_step(st) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return sql;
}

QStringList walk(Recordset rs, const char* field) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs[field].text();
    return out;
}

} // namespace

TEST(DbKeyIndex, LookupsOfOneKeySeekInTheIndex) {
    ScratchDb s;
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Kirjain Oy', 'K-10a')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Äes Oy', 'äes-1')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Pisteetön Oy', 'SıSU')");
    ASSERT_TRUE(s.d.ensureKeyIndex("Asiakkaat", "Numero"));
    // The register's own dynaset, one of the key field alone (as the order save looks its
    // products up), and a query of one key.
    Recordset rekisteri = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    Recordset numerot = s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenDynaset);
    KeyLookup haku = s.d.keyLookup("asiakkaat", "NUMERO");
    struct Tapaus {
        const char* kuvaus;
        std::function<QString()> haku;
        const char* loytyy;
    };
    const Tapaus tapaukset[] = {
        {"FindFirst in the register",
         [&] {
             rekisteri.FindFirst("Numero = '1002'");
             return rekisteri["Nimi"].text();
         },
         "Zeta Ab"},
        {"FindFirst with the case changed",
         [&] {
             rekisteri.FindFirst("[Numero] = \"k-10A\"");
             return rekisteri["Nimi"].text();
         },
         "Kirjain Oy"},
        {"FindFirst of a key with Ä, the case changed",
         [&] {
             rekisteri.FindFirst("Numero = 'ÄES-1'");
             return rekisteri["Nimi"].text();
         },
         "Äes Oy"},
        {"FindFirst of a key whose I the stored dotless ı equals",
         [&] {
             rekisteri.FindFirst("Numero = 'sisu'");
             return rekisteri["Nimi"].text();
         },
         "Pisteetön Oy"},
        {"FindFirst in the key field's own dynaset",
         [&] {
             numerot.FindFirst("Numero = '1001'");
             return numerot.NoMatch() ? QString() : numerot["Numero"].text();
         },
         "1001"},
        {"a key asked of the table",
         [&] { return s.d.hasKey("asiakkaat", "NUMERO", "ÄES-1") ? QString("on") : QString(); },
         "on"},
        {"a key asked through a lookup made once",
         [&] { return haku.contains("ÄES-1") && haku.contains("äes-1") ? QString("on") : QString(); },
         "on"},
        {"records of one key opened for editing",
         [&] {
             Recordset rs = s.d.openByKey("Asiakkaat", "Numero", "äES-1");
             return rs.Eof() ? QString() : rs["Nimi"].text();
         },
         "Äes Oy"},
        {"fields of one key read without a recordset",
         [&] {
             KeyedFields k = s.d.keyedFields("asiakkaat", "NUMERO", {"Nimi"});
             return k.find("äES-1") ? k.text(0) : QString();
         },
         "Äes Oy"},
        {"query of one key",
         [&] {
             Recordset rs =
                 s.d.OpenRecordset("SELECT Nimi FROM Asiakkaat WHERE Numero = '1003'", dbOpenSnapshot);
             return rs.Eof() ? QString() : rs["Nimi"].text();
         },
         "Öljy Oy"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        StatementLog log(s.d.handle());
        EXPECT_EQ(t.haku(), QString::fromUtf8(t.loytyy));
        const QStringList haut = log.statements.filter(QRegularExpression("Numero\"? = "));
        ASSERT_FALSE(haut.isEmpty()) << log.statements.join("\n").toStdString();
        for (const QString& sql : haut) {
            const QString plan = queryPlan(s.d.handle(), sql);
            EXPECT_TRUE(plan.contains(QStringLiteral("INDEX ") + kIndex)) << sql.toStdString() << "\n"
                                                                          << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN")) << sql.toStdString() << "\n" << plan.toStdString();
        }
    }
    // A key that is not there, and one that only looks alike, find nothing.
    rekisteri.FindFirst("Numero = '1004'");
    EXPECT_TRUE(rekisteri.NoMatch());
    rekisteri.FindFirst("Numero = 'K-10'");
    EXPECT_TRUE(rekisteri.NoMatch());
    EXPECT_FALSE(s.d.hasKey("Asiakkaat", "Numero", "K-10"));
    EXPECT_TRUE(s.d.hasKey("Asiakkaat", "Numero", "sisu"));
    EXPECT_EQ(dbtest::errorOf([&] { s.d.hasKey("Asiakkaat", "Puuttuu", "1"); }), korvio::err::ItemNotInCollection);
    // The lookup made once answers as hasKey, sees rows written after it was made, and
    // keeps working when another table is created meanwhile.
    EXPECT_FALSE(haku.contains("K-10"));
    EXPECT_TRUE(haku.contains("sisu"));
    s.d.Execute("CREATE TABLE Muu (A TEXT)");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Uusi Oy', 'K-10')");
    EXPECT_TRUE(haku.contains("k-10"));
    EXPECT_EQ(dbtest::errorOf([&] { s.d.keyLookup("Asiakkaat", "Puuttuu"); }), korvio::err::ItemNotInCollection);
    EXPECT_EQ(dbtest::errorOf([&] { s.d.keyLookup("Puuttuu", "Numero"); }), korvio::err::TableNotFound);
}

TEST(DbKeyIndex, EarlierIndexIsMadeAnewOnceAndRowsKeepTheirStoredOrder) {
    ScratchDb s;
    EXPECT_TRUE(s.d.needsKeyIndex("Asiakkaat", "Numero"));
    // An earlier version keyed the field on lower(), where no lookup seeks.
    ASSERT_EQ(sqlite3_exec(s.d.handle(),
                           "CREATE INDEX korvio_key_Asiakkaat_Numero ON Asiakkaat (lower(Numero))", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_TRUE(s.d.needsKeyIndex("Asiakkaat", "Numero"));
    ASSERT_TRUE(s.d.ensureKeyIndex("Asiakkaat", "Numero"));
    EXPECT_FALSE(s.d.needsKeyIndex("asiakkaat", "NUMERO"));
    // Nothing to make where the table or the field is missing.
    EXPECT_FALSE(s.d.needsKeyIndex("Asiakkaat", "Puuttuu"));
    EXPECT_FALSE(s.d.needsKeyIndex("Puuttuu", "Numero"));
    EXPECT_TRUE(indexSql(s.d).contains("\"Numero\" COLLATE NOCASE")) << indexSql(s.d).toStdString();
    EXPECT_FALSE(indexSql(s.d).contains("lower"));
    const qint64 commits = commitCount(s.path);
    ASSERT_TRUE(s.d.ensureKeyIndex("asiakkaat", "NUMERO"));
    EXPECT_EQ(commitCount(s.path), commits);

    // SQLite could answer these from the index alone, in key order; the rows come as
    // stored, whichever way the recordset reaches them.
    const QStringList tallennettu = {"1003", "1001", "1002"};
    EXPECT_EQ(walk(s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenDynaset), "Numero"), tallennettu);
    EXPECT_EQ(walk(s.d.OpenRecordset("Asiakkaat", dbOpenDynaset), "Numero"), tallennettu);
    EXPECT_EQ(walk(s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenSnapshot), "Numero"), tallennettu);
    EXPECT_EQ(walk(s.d.OpenRecordset("Asiakkaat", dbOpenSnapshot), "Numero"), tallennettu);
    EXPECT_EQ(walk(s.d.OpenRecordset("SELECT Numero FROM Asiakkaat WHERE Numero > '1000'", dbOpenSnapshot),
                   "Numero"),
              tallennettu);
    // A query with an order of its own keeps it.
    EXPECT_EQ(walk(s.d.OpenRecordset("SELECT Numero FROM Asiakkaat ORDER BY Numero", dbOpenSnapshot), "Numero"),
              QStringList({"1001", "1002", "1003"}));
    Recordset suodatettu = s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenDynaset);
    suodatettu.setFilter("Numero <> '1001'");
    EXPECT_EQ(walk(suodatettu.OpenRecordset(), "Numero"), QStringList({"1003", "1002"}));
}

TEST(DbKeyIndex, AnIndexIsFoundByItsTableAndTheNameItWasMadeWith) {
    ScratchDb s;
    s.d.Execute("CREATE INDEX Nro ON Asiakkaat (Numero)");
    ASSERT_EQ(sqlite3_exec(s.d.handle(), "CREATE INDEX Toinen ON Asiakkaat (Nimi)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    s.d.Execute("CREATE TABLE Muut (Numero TEXT(10))");
    EXPECT_TRUE(s.d.hasIndex("asiakkaat", "NRO"));
    EXPECT_TRUE(s.d.hasIndex("Asiakkaat", "Toinen"));
    EXPECT_FALSE(s.d.hasIndex("Muut", "Nro"));
    EXPECT_FALSE(s.d.hasIndex("Asiakkaat", "Numero"));
    EXPECT_FALSE(s.d.hasIndex("Puuttuu", "Nro"));
}

TEST(DbKeyIndex, RecordsOfOneKeyAreAnUpdatableDynasetOfThatKeyAlone) {
    ScratchDb s;
    ASSERT_TRUE(s.d.ensureKeyIndex("Asiakkaat", "Numero"));
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('Toinen 1002', '1002', 7)");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Pisteetön Oy', 'SıSU')");
    // Two records of one key come in the stored order; one edited through the recordset
    // is stored, and the others stay as they were.
    Recordset rs = s.d.openByKey("Asiakkaat", "Numero", "1002");
    EXPECT_EQ(walk(rs, "Nimi"), QStringList({"Zeta Ab", "Toinen 1002"}));
    rs.MoveLast();
    rs.Edit();
    rs["Alennus"] = 8.5;
    rs.Update();
    EXPECT_DOUBLE_EQ(rs["Alennus"].asDouble(), 8.5);
    EXPECT_EQ(s.d.OpenRecordset("SELECT Sum(Alennus) AS S FROM Asiakkaat", dbOpenSnapshot)["S"].asDouble(), 5 + 2.5 + 8.5);
    // Finds and Requery keep to the key's records.
    rs.FindFirst("Alennus > 3");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Nimi"].text(), "Toinen 1002");
    rs.FindFirst("Numero = '1001'");
    EXPECT_TRUE(rs.NoMatch());
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Kolmas', '1002')");
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 3);
    // A key the comparison ties with a stored one (ı with I) and a missing one.
    EXPECT_EQ(walk(s.d.openByKey("Asiakkaat", "Numero", "sisu"), "Nimi"), QStringList({"Pisteetön Oy"}));
    Recordset puuttuu = s.d.openByKey("Asiakkaat", "Numero", "1009");
    EXPECT_TRUE(puuttuu.Eof() && puuttuu.Bof());
    EXPECT_EQ(dbtest::errorOf([&] { s.d.openByKey("Ei ole", "Numero", "1"); }), korvio::err::TableNotFound);
    EXPECT_EQ(dbtest::errorOf([&] { s.d.openByKey("Asiakkaat", "Puuttuu", "1"); }), korvio::err::ItemNotInCollection);
}

TEST(DbKeyIndex, FieldsOfOneKeyAreReadAndWrittenByTheRowTheKeyFinds) {
    ScratchDb s;
    ASSERT_TRUE(s.d.ensureKeyIndex("Asiakkaat", "Numero"));
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('Toinen 1002', '1002', 7)");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Pisteetön Oy', 'SıSU')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Äes Oy', 'äes-1')");
    KeyedFields k = s.d.keyedFields("asiakkaat", "NUMERO", {"Nimi", "alennus", "Toimitettu pvm"});
    // A key finds what openByKey finds: its first record in the stored order, the case
    // and the letters the comparison ties ignored, blanks and other texts not.
    const struct {
        const char* avain;
        const char* nimi; // "" when nothing is found
    } haut[] = {{"1002", "Zeta Ab"}, {"sisu", "Pisteetön Oy"}, {"ÄES-1", "Äes Oy"},
                {"1002 ", ""},       {" 1002", ""},            {"100", ""}};
    for (const auto& h : haut) {
        SCOPED_TRACE(h.avain);
        const bool loytyi = k.find(QString::fromUtf8(h.avain));
        EXPECT_EQ(loytyi ? k.text(0) : QString(), QString::fromUtf8(h.nimi));
        Recordset rs = s.d.openByKey("Asiakkaat", "Numero", QString::fromUtf8(h.avain));
        EXPECT_EQ(rs.Eof() ? QString() : rs["Nimi"].text(), QString::fromUtf8(h.nimi));
    }
    EXPECT_EQ(dbtest::errorOf([&] { k.value(0); }), korvio::err::NoCurrentRecord);

    // A dynaset open on the table, its rows read before the write, shows the written fields
    // of the one record and keeps the other record of the key as it was.
    Recordset rekisteri = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    auto alennukset = [&] {
        QStringList a;
        for (rekisteri.MoveFirst(); !rekisteri.Eof(); rekisteri.MoveNext())
            a << rekisteri["Nimi"].text() + "=" + rekisteri["Alennus"].text();
        return a.join(", ");
    };
    EXPECT_EQ(alennukset(), "Öljy Oy=5, Aalto=0, Zeta Ab=2,5, Toinen 1002=7, Pisteetön Oy=, Äes Oy=");
    ASSERT_TRUE(k.find("1002"));
    EXPECT_DOUBLE_EQ(k.value(1).toDouble(), 2.5);
    k.set(1, 9.25);
    k.set(2, QDate(2026, 1, 2));
    EXPECT_DOUBLE_EQ(k.value(1).toDouble(), 9.25); // as set, before the write
    k.update();
    EXPECT_EQ(alennukset(), "Öljy Oy=5, Aalto=0, Zeta Ab=9,25, Toinen 1002=7, Pisteetön Oy=, Äes Oy=");
    rekisteri.FindFirst("Nimi = 'Zeta Ab'");
    EXPECT_EQ(rekisteri["Toimitettu pvm"].Value().toDate(), QDate(2026, 1, 2));
    ASSERT_TRUE(k.find("1002"));
    EXPECT_EQ(k.value(2).toDate(), QDate(2026, 1, 2));

    // The write is part of the caller's transaction: a rollback takes it back, and the
    // dynaset shows the record as it was again.
    s.d.BeginTrans();
    ASSERT_TRUE(k.find("1001"));
    k.set(1, 4.0);
    k.update();
    EXPECT_EQ(alennukset(), "Öljy Oy=5, Aalto=4, Zeta Ab=9,25, Toinen 1002=7, Pisteetön Oy=, Äes Oy=");
    s.d.Rollback();
    EXPECT_EQ(alennukset(), "Öljy Oy=5, Aalto=0, Zeta Ab=9,25, Toinen 1002=7, Pisteetön Oy=, Äes Oy=");

    // A value is converted and checked as a recordset's field; missing names are refused
    // when the lookup is made; a read-only database reads but does not write.
    ASSERT_TRUE(k.find("1003"));
    EXPECT_EQ(dbtest::errorOf([&] { k.set(1, QStringLiteral("paljon")); }), korvio::err::TypeMismatch);
    EXPECT_EQ(dbtest::errorOf([&] { s.d.keyedFields("Asiakkaat", "Numero", {"Nimi", "Puuttuu"}); }),
              korvio::err::ItemNotInCollection);
    EXPECT_EQ(dbtest::errorOf([&] { s.d.keyedFields("Asiakkaat", "Puuttuu", {"Nimi"}); }),
              korvio::err::ItemNotInCollection);
    EXPECT_EQ(dbtest::errorOf([&] { s.d.keyedFields("Ei ole", "Numero", {"Nimi"}); }), korvio::err::TableNotFound);
    Database luku = OpenDatabase(s.path, false, true);
    KeyedFields vain = luku.keyedFields("Asiakkaat", "Numero", {"Alennus"});
    ASSERT_TRUE(vain.find("1003"));
    EXPECT_DOUBLE_EQ(vain.value(0).toDouble(), 5);
    EXPECT_EQ(dbtest::errorOf([&] { vain.set(0, 1.0); }), korvio::err::NotUpdatable);
}

namespace {

// The rows of a query, each as its fields' texts joined by "|".
QStringList rows(Database& d, const QString& sql) {
    Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i)
            r << rs[i].text();
        out << r.join('|');
    }
    return out;
}

} // namespace

// A list of keys joined to a table reads the records of each key, key after key in the list's
// order, comparing as texts compare everywhere. Keys that NOCASE tells apart as the Finnish order
// does are found through the key index, with no sort, each key's records in their stored order.
TEST(DbKeyIndex, AKeyListReadsTheRecordsOfEachKeyInItsOrder) {
    ScratchDb s;
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Toinen 1002', '1002')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Kirjain Oy', 'K-10a')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Äes Oy', 'äes-1')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Pisteetön Oy', 'SıSU')");
    ASSERT_TRUE(s.d.ensureKeyIndex("Asiakkaat", "Numero"));
    const QString liitos = "SELECT k.[Järjestys], a.[Nimi] FROM [Valitut] AS k INNER JOIN [Asiakkaat] AS a "
                           "ON a.[Numero] = k.[Avain] ORDER BY k.[Järjestys]";
    const struct {
        const char* kuvaus;
        QStringList avaimet;
        bool indeksista;
        QStringList rivit;
    } tapaukset[] = {
        {"numbers, one twice, one missing, one of another case",
         {"1002", "k-10A", "9999", "1001", "1002"},
         true,
         {"1|Zeta Ab", "1|Toinen 1002", "2|Kirjain Oy", "4|Aalto", "5|Zeta Ab", "5|Toinen 1002"}},
        {"a key with Ä, and one whose I a stored dotless ı equals",
         {"ÄES-1", "1003", "sisu"},
         false,
         {"1|Äes Oy", "2|Öljy Oy", "3|Pisteetön Oy"}},
        {"no keys", {}, true, {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        KeyList valitut = s.d.keyList("Valitut", t.avaimet);
        EXPECT_EQ(valitut.count(), t.avaimet.size());
        EXPECT_EQ(valitut.seeksThroughIndex(), t.indeksista);
        StatementLog log(s.d.handle());
        EXPECT_EQ(rows(s.d, liitos), t.rivit);
        const QStringList haut = log.containing("Valitut");
        ASSERT_FALSE(haut.isEmpty());
        const QString plan = queryPlan(s.d.handle(), haut.last());
        if (t.indeksista) {
            EXPECT_TRUE(plan.contains(QStringLiteral("INDEX ") + kIndex)) << plan.toStdString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN a")) << plan.toStdString();
        }
        // The same keys change their records, and no other, with IN over the list.
        s.d.BeginTrans();
        s.d.Execute("UPDATE [Asiakkaat] SET [Alennus] = 50 WHERE [Numero] IN (SELECT [Avain] FROM [Valitut])");
        QStringList nimet;
        for (const QString& r : t.rivit)
            nimet << r.section('|', 1);
        nimet.removeDuplicates();
        nimet.sort();
        QStringList muutetut = rows(s.d, "SELECT [Nimi] FROM [Asiakkaat] WHERE [Alennus] = 50");
        muutetut.sort();
        EXPECT_EQ(muutetut, nimet);
        s.d.Rollback();
    }
}

// A key list belongs to its connection alone, takes no name of the file's tables, goes with the
// object or with a rollback of the transaction it was made in, and leaves nothing in the file.
TEST(DbKeyIndex, AKeyListIsGoneWithItsObjectAndLeavesTheFileAsItWas) {
    ScratchDb s;
    const auto taulut = [&] { return s.d.getTableDefs().names(); };
    const QStringList ennen = taulut();
    {
        KeyList a = s.d.keyList("Valitut", {"1001"});
        EXPECT_EQ(dbtest::errorOf([&] { s.d.keyList("valitut", {"1002"}); }), korvio::err::TableAlreadyExists);
        EXPECT_EQ(dbtest::errorOf([&] { s.d.keyList("ASIAKKAAT", {"1002"}); }), korvio::err::TableAlreadyExists);
        // Seen by every database of the connection; not part of the file.
        Database toinen = OpenDatabase(s.path, false, true);
        EXPECT_EQ(rows(toinen, "SELECT [Avain] FROM [Valitut]"), QStringList{"1001"});
        toinen.Close();
        EXPECT_EQ(taulut(), ennen);
        // Another connection of the same file does not see it.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(s.path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_NE(sqlite3_exec(h, "SELECT * FROM Valitut", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    EXPECT_EQ(dbtest::errorOf([&] { rows(s.d, "SELECT [Avain] FROM [Valitut]"); }), korvio::err::TableNotFound);

    // Made in a transaction that is rolled back: gone, and the name free again.
    s.d.BeginTrans();
    s.d.Execute("UPDATE [Asiakkaat] SET [Alennus] = 1");
    std::optional<KeyList> b(s.d.keyList("Valitut", {"1001", "1003"}));
    EXPECT_EQ(rows(s.d, "SELECT Count(*) FROM [Valitut]"), QStringList{"2"});
    s.d.Rollback();
    EXPECT_EQ(dbtest::errorOf([&] { rows(s.d, "SELECT [Avain] FROM [Valitut]"); }), korvio::err::TableNotFound);
    b.reset();

    // Gone inside a transaction that read it: the name is free at once for the next list, and
    // the memory of the first is given back when the transaction ends.
    const auto listoja = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.d.handle(), "SELECT count(*) FROM pragma_database_list WHERE file = ''", -1, &st,
                           nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    const QString liitos = "SELECT Count(*) FROM [Asiakkaat] AS a INNER JOIN [Valitut] AS k ON a.[Numero] = k.[Avain]";
    s.d.BeginTrans();
    {
        KeyList ensin = s.d.keyList("Valitut", {"1001"});
        EXPECT_EQ(rows(s.d, liitos), QStringList{"1"});
    }
    KeyList c = s.d.keyList("Valitut", {"1002", "1003"});
    EXPECT_EQ(rows(s.d, liitos), QStringList{"2"});
    EXPECT_EQ(listoja(), 2);
    s.d.CommitTrans();
    EXPECT_EQ(listoja(), 1);
    EXPECT_EQ(rows(s.d, "SELECT [Järjestys], [Avain] FROM [Valitut]"), QStringList({"1|1002", "2|1003"}));
    EXPECT_EQ(rows(s.d, "SELECT Sum([Alennus]) FROM [Asiakkaat]"), QStringList{"7,5"});
    s.d.Close();
    // The file holds what it held, as any SQLite tool reads it.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(s.path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master WHERE name LIKE '%valitut%'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
}
