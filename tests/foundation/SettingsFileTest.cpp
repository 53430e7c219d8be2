#include "foundation/EuroBasYht2.h"
#include "tests/foundation/FoundationFixture.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace EuroBasYht2;

namespace {

using SettingsFile = FoundationTest;

TEST_F(SettingsFile, ReadersTrimTheKeyIgnoreCaseAndTakeTheFirstLine)
{
    const QString path = company + "asetus.oma";
    writeBytes(path,
               "nimi = Oy Esimerkki Ab  \r\n"
               "NIMI = toinen\r\n"
               "TYHJA = \r\n"
               "TYHJA = arvo\r\n"
               "KAAVA = a = b\r\n"
               "ILMAN=VALEJA\r\n"
               "Kaupunki = \xC4\xE4nekoski \x80\r\n"
               "VIIMEINEN = ilman rivinvaihtoa");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"NIMI", "Oy Esimerkki Ab"},   // lower-case key in the file, blanks trimmed from the value
        {"  NIMI ", "Oy Esimerkki Ab"}, // the asked key is trimmed too
        {"TYHJA", ""},                 // the first matching line decides even when empty
        {"KAAVA", "a = b"},            // a value holding " = " comes whole
        {"ILMAN", ""},                 // "=" without blanks is no match
        {"KAUPUNKI", "Äänekoski €"},   // Windows-1252
        {"VIIMEINEN", "ilman rivinvaihtoa"},
        {"PUUTTUU", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fe_LueIni(path, "", c.key), QString(c.value)) << c.key;
        EXPECT_EQ(fe_IniLue(path, "x", c.key), QString(c.value)) << c.key;
    }
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(SettingsFile, ReadersAcceptLfAloneAndAMissingFileQuietly)
{
    const QString path = company + "lf.oma";
    writeBytes(path, "A = 1\nB = 2\n");
    EXPECT_EQ(fe_LueIni(path, "", "B"), "2");
    EXPECT_EQ(fe_LueIni(company + "puuttuu.oma", "", "A"), "");
    EXPECT_EQ(fe_IniLue(company + "puuttuu.oma", "", "A"), "");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(SettingsFile, WriterCreatesReplacesTheFirstOrAppends)
{
    const QString path = company + "kirj.oma";
    se_IniKirjoita(path, "", "NIMI", "Äijä €");
    EXPECT_EQ(readBytes(path), QByteArray("NIMI = \xC4ij\xE4 \x80\r\n"));

    writeBytes(path, "");
    se_IniKirjoita(path, "", "A", "1");
    EXPECT_EQ(readBytes(path), QByteArray("A = 1\r\n"));

    writeBytes(path, "A = 1\nB = 2\nA = 3");
    se_IniKirjoita(path, "", "A", "uusi");
    se_IniKirjoita(path, "", "C", "4");
    EXPECT_EQ(readBytes(path), QByteArray("A = uusi\nB = 2\nA = 3\nC = 4\n"));
}

TEST_F(SettingsFile, WriterKeepsEveryOtherLineByteForByteAndUtf8AsUtf8)
{
    const QString path = company + "koodaus.oma";
    struct Case {
        const char* name;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    } const cases[] = {
        // A file saved as UTF-8 stays UTF-8, and a value outside Windows-1252 is kept.
        {"UTF-8 file", "NIMI = \xC3\x84ij\xC3\xA4\r\nLOGO = vanha.png\r\nLOPPU = \xE2\x82\xAC\r\n", "LOGO",
         "\xC5\x81\xC3\xB3" "d\xC5\xBA-logo.png",
         "NIMI = \xC3\x84ij\xC3\xA4\r\nLOGO = \xC5\x81\xC3\xB3" "d\xC5\xBA-logo.png\r\nLOPPU = \xE2\x82\xAC\r\n"},
        {"UTF-8 mark and a line appended", "\xEF\xBB\xBF" "A = \xC3\xA4\r\n", "B", "\xC3\xB6",
         "\xEF\xBB\xBF" "A = \xC3\xA4\r\nB = \xC3\xB6\r\n"},
        // A Windows-1252 file stays Windows-1252 for a value it can hold; its other lines,
        // their line ends and the final Ctrl+Z are untouched.
        {"Windows-1252 file", "A = \xC4\nLOGO = x\r\nC = \x80\rD = 1\x1A", "LOGO", "\xC3\xB6",
         "A = \xC4\nLOGO = \xF6\r\nC = \x80\rD = 1\x1A"},
        // A value Windows-1252 cannot hold turns the file into UTF-8, every text kept.
        {"Windows-1252 file, value beyond it", "A = \xC4\r\nLOGO = x\r\n", "LOGO", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
         "A = \xC3\x84\r\nLOGO = \xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"},
        // Windows-1252 bytes that would read back as UTF-8 letters are written as UTF-8.
        {"ASCII file, value that would read as UTF-8", "A = 1\r\n", "B", "\xC3\x83\xC2\xA4",
         "A = 1\r\nB = \xC3\x83\xC2\xA4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.before);
        se_IniKirjoita(path, "", c.key, QString::fromUtf8(c.value));
        EXPECT_EQ(readBytes(path), c.after);
        EXPECT_EQ(fe_LueIni(path, "", c.key), QString::fromUtf8(c.value));
    }
    // A new file takes UTF-8 only when the value needs it.
    QFile::remove(path);
    se_IniKirjoita(path, "", "LOGO", QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA-logo.png"));
    EXPECT_EQ(fe_LueIni(path, "", "LOGO"), QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA-logo.png"));
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(SettingsFile, WriterNeitherTrimsNorIgnoresCaseSoReadersKeepTheOldValue)
{
    const QString path = company + "kirj.oma";
    writeBytes(path, "nimi = vanha\r\n");
    se_IniKirjoita(path, "", "NIMI", "uusi");
    EXPECT_EQ(readBytes(path), QByteArray("nimi = vanha\r\nNIMI = uusi\r\n"));
    EXPECT_EQ(fe_LueIni(path, "", "NIMI"), "vanha");

    se_IniKirjoita(path, "", " nimi", "x");
    EXPECT_EQ(readBytes(path), QByteArray("nimi = vanha\r\nNIMI = uusi\r\n nimi = x\r\n"));
}

TEST_F(SettingsFile, WriterReplacesTheFileByRenameAndLeavesNoWorkFile)
{
    const QString path = company + "atom.oma";
    writeBytes(path, "A = 1\r\nB = 2\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // A second name for the old file shows that it was never written over in place.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(company + "vanha").constData()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    se_IniKirjoita(path, "", "B", "3");

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(readBytes(path), QByteArray("A = 1\r\nB = 3\r\n"));
    EXPECT_EQ(readBytes(company + "vanha"), QByteArray("A = 1\r\nB = 2\r\n"));
    QStringList left = QDir(company).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"atom.oma", "vanha"}));
}

TEST_F(SettingsFile, WriterFailureIsReportedAndChangesNothing)
{
    se_IniKirjoita(company + "ei/ole/kansiota.oma", "", "A", "1");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("Kutsurivi      2001\r\nModuulista   euro\r\nRutiinista     se_IniKirjoita"));
    EXPECT_EQ(loggedReports(), 1);
    EXPECT_FALSE(QFileInfo::exists(company + "ei"));
}

TEST_F(SettingsFile, FileTests)
{
    writeBytes(company + "a1.oma", "x");
    writeBytes(company + ".piilo.oma", "x");
    EXPECT_TRUE(fe_OnkoTiedosto(company + "a1.oma"));
    EXPECT_TRUE(fe_OnkoTiedosto(company + "a?.oma"));
    EXPECT_TRUE(fe_OnkoTiedosto(company + "*.oma"));
    EXPECT_FALSE(fe_OnkoTiedosto(company + "b*.oma"));
    EXPECT_FALSE(fe_OnkoTiedosto(company + ".piilo.oma"));
    EXPECT_FALSE(fe_OnkoTiedosto(company));
    EXPECT_FALSE(fe_OnkoTiedosto(""));
    EXPECT_TRUE(fe_OnkoHakemisto(company));
    EXPECT_FALSE(fe_OnkoHakemisto(company + "a1.oma"));
    writeBytes(company + "eka.oma", "ensimm\xE4inen\r\ntoinen\r\n");
    EXPECT_EQ(fe_LueEnsimmainenRivi(company + "eka.oma"), QString("ensimmäinen"));
    EXPECT_EQ(fe_LueEnsimmainenRivi(company + "puuttuu.oma"), "");
}

TEST_F(SettingsFile, DataRootFollowsTheRedirectFile)
{
    // The fixture's ainehake.oma names the data root.
    EXPECT_EQ(fe_apppath(), dataRoot);
    EXPECT_EQ(QDir::currentPath(), dataRoot);

    struct Case {
        QByteArray firstLine;
        QString expected;
    };
    QDir(scratch.path()).mkpath("home/My documents");
    QDir(scratch.path()).mkpath("home/korvio/data");
    const QString home = scratch.path() + "/home";
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path() + "/xdg"));
    const Case cases[] = {
        {"*", home + "/My documents"},
        {"* korvio\\data ", home + "/korvio/data"},
        {"*/korvio/data", home + "/korvio/data"},
        {QFile::encodeName(scratch.path()) + "\\data", dataRoot},
        {QFile::encodeName(scratch.path()) + "/ei-ole", scratch.path() + "/xdg/korvio"},
        {"", scratch.path() + "/xdg/korvio"},
    };
    for (const Case& c : cases) {
        writeBytes(scratch.path() + "/prog/ainehake.oma", c.firstLine + "\r\n");
        resetCaches();
        EXPECT_EQ(fe_apppath(), c.expected) << c.firstLine.constData();
    }
    EXPECT_TRUE(QFileInfo(scratch.path() + "/xdg/korvio").isDir());
    qputenv("XDG_DATA_HOME", xdg);
    qputenv("HOME", oldHome);
}

} // namespace

// On a disk with no room left a settings file and a number file keep what they held: the
// setting's failure is reported once, in Finnish, naming the file and saying to free space; the number
// file's writer stays quiet as it always has, but leaves the old number in place.
TEST_F(SettingsFile, AFullDiskLeavesSettingsAndNumberFilesWholeAndTellsTheUserInFinnish)
{
    const QString perus = company + "perus.oma";
    QByteArray settings;
    for (int i = 0; i < 60; ++i)
        settings += "AVAIN" + QByteArray::number(i) + " = arvo " + QByteArray::number(i) + "\r\n";
    writeBytes(perus, settings);
    const QString numero = company + "mytino.oma";
    writeBytes(numero, "41\r\n");
    {
        testsupport::FileSizeLimit full(0);
        se_IniKirjoita(perus, "", "AVAIN7", "uusi");
        se_KirjoitaTiedosto(numero, "42");
    }
    EXPECT_EQ(readBytes(perus), settings);
    EXPECT_EQ(readBytes(numero), QByteArray("41\r\n"));
    EXPECT_EQ(fe_LueEnsimmainenRivi(numero), "41");

    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown[0].split("\r\n");
    EXPECT_EQ(lines[0], "Tiedostoon " + QDir::toNativeSeparators(perus) +
                            " ei voitu kirjoittaa. Levy on täynnä, eikä tietoja voitu tallentaa. Vapauta "
                            "levytilaa ja yritä sitten uudelleen.");
    EXPECT_EQ(lines[1], "(virhe 61)");
    EXPECT_TRUE(shown[0].endsWith("Rutiinista     se_IniKirjoita"));
    EXPECT_EQ(QDir(company).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}
