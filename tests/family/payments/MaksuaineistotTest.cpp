// Joining two payment files: against a stored result, the transaction total, and inputs
// that cannot be joined, which leave an earlier output as it was.
#include "family/payments/Maksuaineistot.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/family/payments/SepaTestiapu.h"

using namespace SEPA;

namespace {

using Yhdistely = SepaTesti;

TEST_F(Yhdistely, TwoFilesMakeTheStoredFile) {
    // era.xml holds 3 transactions, sepa.xml 2.
    const QString ulos = scratch.file("yhdistetty.xml");
    SEPA_YhdisteleMaksutiedostot(kultainen("era.xml"), kultainen("sepa.xml"), ulos);
    EXPECT_EQ(xmllint(ulos), QString());
    vertaaKultaiseen(ulos, "yhdistetty.xml");
    const QString teksti = QString::fromUtf8(lue(ulos));
    EXPECT_EQ(teksti.count("<NbOfTxs>5</NbOfTxs>"), 1);
    EXPECT_EQ(teksti.count("<CdtTrfTxInf>"), 5);
    EXPECT_EQ(teksti.count("<PmtInf>"), 2);
    EXPECT_EQ(teksti.count("</pain.001.001.02>"), 1);
    // The header (message identifier, creation time) is the first file's.
    const QString eka = QString::fromUtf8(lue(kultainen("era.xml")));
    EXPECT_TRUE(teksti.startsWith(eka.left(eka.indexOf("<NbOfTxs>"))));
    EXPECT_LT(teksti.indexOf("Aanekosken Aani"), teksti.indexOf("Matti Meikalainen"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Yhdistely, ElementValues) {
    const struct {
        const char *teksti, *tagi, *arvo;
    } tapaukset[] = {
        {"<NbOfTxs>12</NbOfTxs>", "nboftxs", "12"},
        {"<NbOfTxs></NbOfTxs>", "NbOfTxs", ""},
        {"<MsgId>x</MsgId>", "NbOfTxs", ""},
        {"<NbOfTxsX>7</NbOfTxsX>", "NbOfTxs", "7"},
        {"<Amt Ccy=\"EUR\">1.50</Amt>", "Amt", "1.50"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_taginArvo(QString::fromUtf8(t.teksti), QString::fromUtf8(t.tagi)),
                  QString::fromUtf8(t.arvo))
            << t.teksti;
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(fe_taginArvo("<NbOfTxs>3", "NbOfTxs"), QString());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9541);
    EXPECT_EQ(reports[0].moduuli, "SEPA.bas");
}

TEST_F(Yhdistely, AnEmptyCountAddsNothing) {
    QByteArray eka = lue(kultainen("era.xml"));
    eka.replace("<NbOfTxs>3</NbOfTxs>", "<NbOfTxs></NbOfTxs>");
    kirjoitaTeksti(scratch.file("eka.xml"), eka);
    const QString ulos = scratch.file("ulos.xml");
    SEPA_YhdisteleMaksutiedostot(scratch.file("eka.xml"), kultainen("sepa.xml"), ulos);
    EXPECT_TRUE(lue(ulos).contains("\r\n<NbOfTxs>2</NbOfTxs>\r\n"));
}

// Only the group header's count counts: the tag mentioned in a comment or a processing
// instruction of the header adds nothing, nor is that line rewritten.
TEST_F(Yhdistely, ACountOutsideTheGroupHeaderAddsNothing) {
    for (const char* muualla : {"<!-- <NbOfTxs>7</NbOfTxs> -->", "<?huom <NbOfTxs>7</NbOfTxs> ?>"}) {
        SCOPED_TRACE(muualla);
        QByteArray eka = lue(kultainen("era.xml"));
        const qsizetype otsake = eka.indexOf("<GrpHdr>");
        ASSERT_GE(otsake, 0);
        eka.insert(otsake, QByteArray(muualla) + "\r\n");
        kirjoitaTeksti(scratch.file("eka.xml"), eka);
        const QString ulos = scratch.file("ulos.xml");
        SEPA_YhdisteleMaksutiedostot(scratch.file("eka.xml"), kultainen("sepa.xml"), ulos);
        const QByteArray tulos = lue(ulos);
        EXPECT_TRUE(tulos.contains("\r\n<NbOfTxs>5</NbOfTxs>\r\n"));
        EXPECT_TRUE(tulos.contains(QByteArray(muualla) + "\r\n"));
        EXPECT_EQ(xmllint(ulos), QString());
    }
}

// Only whole credit-transfer files of two different messages are joined: a file cut short,
// one without payment blocks, another kind of XML, something that is no XML, or a file
// joined with itself (or its copy) is refused, and an earlier output stays as it was. So is
// a whole file not written one element per line, whose payments the join would lose, and a
// transaction count no file can hold.
TEST_F(Yhdistely, InputsThatCannotBeJoinedLeaveTheOutputAlone) {
    const QByteArray era = lue(kultainen("era.xml"));
    const struct {
        const char* nimi;
        QByteArray sisalto;
    } tiedostot[] = {
        {"ilman-eria.xml", era.left(era.indexOf("<PmtInf>"))},
        {"ilman-loppua.xml", era.left(era.indexOf("</pain.001.001.02>"))},
        {"katkennut.xml", era.left(era.indexOf("</CdtTrfTxInf>") + 5)},
        {"ei-maksuja.xml", "<?xml version=\"1.0\"?>\r\n<Document><pain.002.001.02><GrpHdr><MsgId>1</MsgId>"
                           "</GrpHdr><PmtInf/></pain.002.001.02></Document>\r\n"},
        {"ei-xml.xml", "<PmtInf>\r\n<NbOfTxs>2</NbOfTxs>\r\n</pain.001.001.02>\r\n"},
        {"kopio.xml", era},
        {"kokonainen-ilman-eria.xml",
         era.left(era.indexOf("<PmtInf>")) + "</pain.001.001.02>\r\n</Document>\r\n"},
        {"yksi-rivi.xml", QByteArray(era).replace("\r\n", "")},
        {"lukumaara.xml", QByteArray(era).replace(era.mid(era.indexOf("<NbOfTxs>"),
                                                          era.indexOf("</NbOfTxs>") - era.indexOf("<NbOfTxs>")),
                                                  "<NbOfTxs>1e300")},
    };
    for (const auto& t : tiedostot)
        kirjoitaTeksti(scratch.file(t.nimi), t.sisalto);
    const QString ulos = scratch.file("ulos.xml");
    kirjoitaTeksti(ulos, "edellinen\r\n");
    const struct {
        QString eka, toka;
        int virhe;
    } tapaukset[] = {
        {scratch.file("ilman-eria.xml"), kultainen("sepa.xml"), 62},
        {kultainen("sepa.xml"), scratch.file("ilman-eria.xml"), 62},
        {scratch.file("ilman-loppua.xml"), kultainen("sepa.xml"), 62},
        {kultainen("era.xml"), scratch.file("ilman-loppua.xml"), 62},
        {kultainen("era.xml"), scratch.file("katkennut.xml"), 62},
        {kultainen("era.xml"), scratch.file("ei-maksuja.xml"), 5},
        {kultainen("era.xml"), scratch.file("kokonainen-ilman-eria.xml"), 5},
        {kultainen("era.xml"), scratch.file("ei-xml.xml"), 5},
        {kultainen("era.xml"), kultainen("viitesiirrot.xml"), 5},
        {kultainen("era.xml"), kultainen("era.xml"), 5},
        {kultainen("era.xml"), scratch.file("kopio.xml"), 5},
        {scratch.file("puuttuu.xml"), kultainen("sepa.xml"), 53},
        {scratch.file("yksi-rivi.xml"), kultainen("sepa.xml"), 5},
        {kultainen("sepa.xml"), scratch.file("yksi-rivi.xml"), 5},
        {scratch.file("lukumaara.xml"), kultainen("sepa.xml"), 6},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.eka.toStdString() + " + " + t.toka.toStdString());
        try {
            SEPA_YhdisteleMaksutiedostot(t.eka, t.toka, ulos);
            ADD_FAILURE() << "joined";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, t.virhe) << e.description.toStdString();
        }
        EXPECT_EQ(lue(ulos), QByteArray("edellinen\r\n"));
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
