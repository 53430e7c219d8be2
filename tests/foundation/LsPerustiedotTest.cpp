#include "foundation/LsPerustiedot.h"
#include "tests/foundation/FoundationFixture.h"

#include <QFileInfo>

using namespace LsPerustiedot;

namespace {

class Perustiedot : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        Globaalit::gYrityksenNimi = "Testi Oy";
    }
};

TEST_F(Perustiedot, MissingFileGetsTheDefaultsAtTheFirstRead)
{
    EXPECT_EQ(Perustieto_ex("OLETUSALVKOODI"), "25,5");
    const QByteArray bytes = readBytes(company + "perus.oma");
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_EQ(lines.size(), 68); // 67 lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 67; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    EXPECT_EQ(lines[0], "NIMI = Testi Oy\r");
    EXPECT_EQ(lines[1], "OSOITE = \r");
    EXPECT_EQ(lines[19], "MYYNTITILAUSSOVITUS = " + QFile::encodeName(company) + "mytilaus.lom\r");
    EXPECT_EQ(lines[33], "TARJOUSPYYNT\xD6TEKSTI = TARJOUSPYYNT\xD6\r");
    // The delivery-note layout's title word has its text too.
    EXPECT_EQ(lines[34], "L\xC4HETETEKSTI = L\xC4HETE\r");
    EXPECT_EQ(Perustieto_ex("LÄHETETEKSTI"), "LÄHETE");
    // A new company gets the rates in force: 25,5 / 13,5 / 10 and 0 %.
    EXPECT_EQ(lines[47], "KANTA1 = 25,5\r");
    EXPECT_EQ(lines[48], "KANTA2 = 13,5\r");
    EXPECT_EQ(Perustieto_ex("OLETUSALVKOODI"), "25,5");
    EXPECT_EQ(lines[66], "KOPIOTLOKEROSTA = 7\r");
    EXPECT_EQ(Perustieto_ex("NIMI"), "Testi Oy");
    EXPECT_EQ(Perustieto_ex("YLÄOSANTEKSTI1"), "Testi Oy");
    EXPECT_EQ(Perustieto_ex("VÄLISUMMATEKSTI"), "Tuoterivit yht.");
    EXPECT_EQ(Perustieto_ex("OLETUSTILIVEROTON"), "3006");
}

TEST_F(Perustiedot, ReaderRulesDifferFromTheSettingsReaders)
{
    writeBytes(company + "perus.oma",
               "NIMI = Oy Ab \r\n"
               "MYYNTITILAUKSIAKPL = \r\n"
               "OSTOTILAUKSIAKPL = 0\r\n"
               "L\xC4HETTEIT\xC4KPL = 3\r\n"
               "HUOMAUTUSAIKA = \r\n"
               "HUOMAUTUSAIKA = 8 vrk\r\n");
    EXPECT_EQ(Perustieto_ex("NIMI"), "Oy Ab ");          // not trimmed
    EXPECT_EQ(Perustieto_ex("nimi"), "");                // with regard to case
    EXPECT_EQ(Perustieto_ex("MYYNTITILAUKSIAKPL"), "1"); // empty copies read as one
    EXPECT_EQ(Perustieto_ex("OSTOTILAUKSIAKPL"), "1");
    EXPECT_EQ(Perustieto_ex("LÄHETTEITÄKPL"), "3");
    EXPECT_EQ(Perustieto_ex("HUOMAUTUSAIKA"), "8 vrk"); // an empty first value does not stop
    EXPECT_EQ(Perustieto_ex("HUOMAUTUS"), "A = ");       // a plain prefix test, cut by the asked key's length
    EXPECT_EQ(Perustieto_ex("PUUTTUU"), "");
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(Perustiedot, ShortMatchingLineIsReported)
{
    writeBytes(company + "perus.oma", "NIMI\r\nNIMI = x\r\n");
    EXPECT_EQ(Perustieto_ex("NIMI"), "");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("Kutsurivi      5004\r\nModuulista   LsPerustiedot\r\nRutiinista     Perustieto_ex"));
}

TEST_F(Perustiedot, DefaultColumnFilesByStageAndFlag)
{
    EXPECT_EQ(Saratieto("OTSIKKO6"), "yht.euro");
    EXPECT_TRUE(QFileInfo::exists(company + "sarat.oma"));
    EXPECT_FALSE(QFileInfo::exists(company + "saratos.oma"));
    const QByteArray sarat = readBytes(company + "sarat.oma");
    EXPECT_TRUE(sarat.startsWith(
        "OTSIKKO0 = numero\r\nLEVEYS0 = 2,5\r\nJ\xC4RJESTYS0 = 1\r\nOTSIKKO1 = ryhm\xE4\r\n"));
    EXPECT_TRUE(sarat.endsWith("OTSIKKO12 = bto euro\r\nLEVEYS12 = 2\r\nJ\xC4RJESTYS12 = 13\r\n"));
    // Room for a 12-character product number, a name of about 25 characters and
    // 9 999 999,99; the columns that would not fit start hidden.
    EXPECT_TRUE(sarat.contains("LEVEYS2 = 4,5\r\n"));
    for (const char* piilossa : {"LEVEYS1 = 0\r\n", "LEVEYS6 = 0\r\n", "LEVEYS8 = 0\r\n", "LEVEYS11 = 0\r\n"})
        EXPECT_TRUE(sarat.contains(piilossa)) << piilossa;
    EXPECT_EQ(sarat.count('\n'), 39);
    EXPECT_EQ(SaraJarjestyksessa(3), 2);
    EXPECT_EQ(SaraJarjestyksessa(13), 12);

    Globaalit::gTyovaihe = "os";
    Globaalit::gRahayksikko = "mk";
    EXPECT_EQ(Saratieto("OTSIKKO8"), "ale mk");
    EXPECT_TRUE(QFileInfo::exists(company + "saratos.oma"));

    EXPECT_EQ(Saratieto("OTSIKKO5", true), "jälkitoimitukseen");
    EXPECT_EQ(Saratieto("LEVEYS6", true), "1,4");
    EXPECT_EQ(readBytes(company + "saratla2.oma").count('\n'), 21);
    EXPECT_EQ(SaraJarjestyksessa(7, true), 6);
    EXPECT_EQ(SaraJarjestyksessa(8, true), -1);
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(Perustiedot, ColumnReaderTakesTheFirstPrefixMatchEvenWhenEmpty)
{
    writeBytes(company + "sarat.oma",
               "OTSIKKO0 = \r\nOTSIKKO0 = numero\r\n"
               "LEVEYS10 = 1,5\r\n"
               "J\xC4RJESTYS0 = 2\r\nJ\xC4RJESTYS1 = 1\r\n");
    EXPECT_EQ(Saratieto("OTSIKKO0"), "");
    // "LEVEYS1" is missing: the prefix test finds LEVEYS10's line and cuts it by the
    // length of the asked key, as the classic reader did.
    EXPECT_EQ(Saratieto("LEVEYS1"), " 1,5");
    EXPECT_EQ(SaraJarjestyksessa(1), 1);
    EXPECT_EQ(SaraJarjestyksessa(2), 0);
}

} // namespace
