// A database that cannot be opened is told as what keeps it from opening, in Finnish and naming
// the file: missing, a folder at its name, or there but not this account's to read (the file
// itself, or a folder on the way that may not be passed), never as a missing file when it is
// there.
#include "DbTestSupport.h"
#include "platform/runtime/FileRefusals.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace db;

TEST(DbOpenRefusals, WhatKeepsADatabaseFromOpeningIsToldByName) {
    testsupport::ScratchDir dir;
    const QString kansio = dir.file("yritys");
    QDir().mkpath(kansio);
    const QString kanta = kansio + "/yritys.kvx";
    CreateDatabase(kanta).Close();
    const QString kielletty = kansio + "/kielletty.kvx";
    CreateDatabase(kielletty).Close();
    ASSERT_EQ(::chmod(QFile::encodeName(kielletty).constData(), 0), 0);
    const QString suljettu = dir.file("suljettu");
    QDir().mkpath(suljettu);
    CreateDatabase(suljettu + "/kanta.kvx").Close();
    ASSERT_EQ(::chmod(QFile::encodeName(suljettu).constData(), 0), 0);
    QDir().mkdir(kansio + "/kansio.kvx");
    const struct {
        const char* nimi;
        QString polku;
        int numero;
        QString viesti;
    } tapaukset[] = {
        // With what to check, as a missing file of a statement's IN is told.
        {"missing", kansio + "/puuttuu.kvx", korvio::err::CannotOpenDatabaseFile,
         "Tietokantaa " + kansio +
             "/puuttuu.kvx ei löydy. Tarkista nimi (onko muistitikku tai verkkolevy kiinni?) ja yritä uudelleen."},
        {"a folder at its name", kansio + "/kansio.kvx", korvio::err::PathFileAccessError,
         rt::folderAtFileNameMessage(kansio + "/kansio.kvx")},
        {"no right to the file", kielletty, korvio::err::CouldNotOpenFile, rt::noAccessMessage(kielletty)},
        {"no right to its folder", suljettu + "/kanta.kvx", korvio::err::CouldNotOpenFile,
         rt::noAccessMessage(suljettu + "/kanta.kvx", suljettu)},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // As any user: the superuser's rights pass over the modes.
        const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
            try {
                OpenDatabase(t.polku).Close();
            } catch (const korvio::RuntimeError& e) {
                if (e.number == t.numero && e.description == t.viesti) return 0;
                std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
                return 1;
            }
            return 2;
        });
        EXPECT_EQ(rc, 0);
    }
    // A database that opens is not held back by the look.
    EXPECT_EQ(dbtest::errorOf([&] { OpenDatabase(kanta).Close(); }), 0);
    ::chmod(QFile::encodeName(suljettu).constData(), 0700);
}

// A pipe that another account leaves at the name of a database, or of a file SQLite keeps
// beside it, is refused within a second in Finnish, naming that file, whichever opening meets
// it: the opening of the file, the next read or write of a database already open (the file
// layer's own opening of its journal), a file from outside the company. The database opens as
// ever once the pipe is gone. Each case runs in a child of the test with an alarm, so that an
// opening that waits on the pipe fails the test instead of stopping it.
TEST(DbOpenRefusals, APipeAtADatabaseOrBesideItIsRefusedAtOnceNamingIt) {
    testsupport::ScratchDir dir;
    const QString kanta = dir.file("yritys.kvx");
    {
        Database d = CreateDatabase(kanta);
        d.Execute("CREATE TABLE t (a TEXT(10))");
        d.Execute("INSERT INTO t VALUES ('x')");
        d.Close();
    }
    const QString putkena = dir.file("putki.kvx");
    auto lukuja = [](Database& d) {
        Recordset rs = d.OpenRecordset("SELECT Count(*) FROM t", dbOpenSnapshot);
        const int n = rs[0].Value().toInt();
        rs.Close();
        return n;
    };
    const QString kannastaan = "Tietokantaa " + putkena + " ei avattu: sen nimellä on putki";
    auto besidesta = [&](const QString& sivu) {
        return "Tietokantaa " + kanta + " ei avattu: sen muutoslokin nimellä " + kanta + sivu + " on putki";
    };
    const struct {
        const char* nimi;
        QString putki;   // where the pipe stands
        bool ensin;      // made before the opening (else by it)
        QString viesti;  // the refusal begins so
        std::function<void()> avaa;
    } tapaukset[] = {
        {"the database", putkena, true, kannastaan, [&] { OpenDatabase(putkena).Close(); }},
        {"the database, read from outside", putkena, true, kannastaan,
         [&] { openOutsideDatabase(putkena).Close(); }},
        {"the database, opened from outside for writing", putkena, true, kannastaan,
         [&] { openOutsideDatabase(putkena, false).Close(); }},
        {"its journal", kanta + "-journal", true, besidesta("-journal"), [&] { OpenDatabase(kanta).Close(); }},
        {"its WAL", kanta + "-wal", true, besidesta("-wal"), [&] { openOutsideDatabase(kanta).Close(); }},
        // Open already, so that only the file layer meets the pipe.
        {"its journal, at the next write", kanta + "-journal", false, besidesta("-journal"),
         [&] {
             Database d = OpenDatabase(kanta);
             lukuja(d);
             ::mkfifo(QFile::encodeName(kanta + "-journal").constData(), 0666);
             d.Execute("INSERT INTO t VALUES ('y')");
         }},
        {"its journal, at the next read", kanta + "-journal", false, besidesta("-journal"),
         [&] {
             Database d = OpenDatabase(kanta);
             lukuja(d);
             ::mkfifo(QFile::encodeName(kanta + "-journal").constData(), 0666);
             lukuja(d);
         }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QFile::remove(t.putki);
        if (t.ensin) ASSERT_EQ(::mkfifo(QFile::encodeName(t.putki).constData(), 0666), 0);
        // 0: refused by name within a second; 1: another error; 2: none; 3: slow.
        const int rc = testsupport::lapsessa([] { ::alarm(5); },
                                             [&] {
                                                 QElapsedTimer kello;
                                                 kello.start();
                                                 try {
                                                     t.avaa();
                                                 } catch (const korvio::RuntimeError& e) {
                                                     if (kello.elapsed() > 1000) return 3;
                                                     if (e.number == korvio::err::PathFileAccessError &&
                                                         e.description.startsWith(t.viesti))
                                                         return 0;
                                                     std::fprintf(stderr, "%d %s\n", e.number,
                                                                  qPrintable(e.description));
                                                     return 1;
                                                 }
                                                 return 2;
                                             });
        EXPECT_EQ(rc, 0);
        // The program goes on: the database opens and is read and written once the pipe is gone.
        QFile::remove(t.putki);
        const int jalkeen = testsupport::lapsessa([] { ::alarm(5); },
                                                  [&] {
                                                      Database d = OpenDatabase(kanta);
                                                      d.Execute("INSERT INTO t VALUES ('z')");
                                                      d.Execute("DELETE FROM t WHERE a <> 'x'");
                                                      const int n = lukuja(d);
                                                      d.Close();
                                                      return n == 1 ? 0 : 1;
                                                  });
        EXPECT_EQ(jalkeen, 0);
    }
    // Nor does the look whether another workstation has the file open wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(putkena).constData(), 0666), 0);
    EXPECT_EQ(testsupport::lapsessa([] { ::alarm(5); }, [&] { return isInUse(putkena) ? 1 : 0; }), 0);
}
