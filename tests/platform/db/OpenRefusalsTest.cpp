// A database that cannot be opened is told as what keeps it from opening, in Finnish and naming
// the file: missing, a folder at its name, or there but not this account's to read (the file
// itself, or a folder on the way that may not be passed), never as a missing file when it is
// there.
#include "DbTestSupport.h"
#include "platform/runtime/FileRefusals.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>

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
        {"missing", kansio + "/puuttuu.kvx", korvio::err::CannotOpenDatabaseFile,
         "Tietokantaa " + kansio + "/puuttuu.kvx ei löydy."},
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
