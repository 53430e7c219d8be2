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
