// The family's character conversions byte for byte: XML escaping and XML field texts, the
// DOS (OEM) code page both ways, the EBCDIC letters, the 7-bit Nordic set, UTF-16 bytes,
// and the line breaks of Finvoice files.
#include "family/reports/helpers/Merkistot.h"
#include "platform/runtime/CodePages.h"
#include "tests/support/YritysFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Merkistot, XmlEscaping) {
    const struct {
        QVariant arvo;
        const char* tulos;
    } tapaukset[] = {
        {QStringLiteral("A & B <C>"), "A &amp; B &lt;C&gt;"},
        {QStringLiteral("&amp;"), "&amp;amp;"},
        {QStringLiteral("O'Neil \"x\""), "O&apos;Neil &quot;x&quot;"},
        {QVariant(), ""},
        {12.5, "12.5"},
        {QStringLiteral("Äö ß €"), "Äö ß €"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasTuko::fe_XmlSuojaus(t.arvo), QString::fromUtf8(t.tulos)) << t.tulos;
}

TEST(Merkistot, XmlFieldTexts) {
    const struct {
        const char* arvo;
        int enintaan, vahintaan;
        const char* tulos;
    } tapaukset[] = {
        {"Oy A&B", 6, 0, "Oy A"},           // the entity cut by the length is dropped whole
        {"Oy A&B", 0, 0, "Oy A&amp;B"},     // no maximum: escaped only
        {"Oy A&B", 10, 0, "Oy A&amp;B"},    // a whole entity at the end stays
        {"x", 0, 3, "x.."},                 // padded with points
        {"a---b", 0, 0, "a-b"},             // a run of hyphens becomes one
        {"1/*2", 0, 0, "12"},               // comment openers go
        {"&#228;", 0, 0, "228;"},           // character references go
        {"a\r\nb\tc", 0, 0, "abc"},         // line breaks and tabs go
        {"ab   cd", 4, 0, "ab"},            // cut, then right-trimmed
        {"<'\">", 0, 0, "&lt;&apos;&quot;&gt;"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYht2::fe_entiteeteilla(QString::fromUtf8(t.arvo), t.enintaan, t.vahintaan),
                  QString::fromUtf8(t.tulos))
            << t.arvo;
    EXPECT_EQ(EuroBasYht2::fe_entiteeteilla(QVariant(), 0, 2), QStringLiteral(".."));
}

TEST(Merkistot, OemBothWaysThroughTheirBuffers) {
    // Code page 850: Ä 0x8E, ä 0x84; the trailing blank is lost.
    const QString aiti = EuroBasYhteinen::fe_CharToOem(QStringLiteral("Äiti "));
    EXPECT_EQ(rt::encode(aiti), QByteArray("\x8E"
                                           "iti"));
    EXPECT_EQ(EuroBasYhteinen::fe_OemToChar(aiti), QStringLiteral("Äiti"));
    // Texts longer than the buffers are cut to them: 480 towards OEM, 255 back.
    EXPECT_EQ(EuroBasYhteinen::fe_CharToOem(QString(500, QLatin1Char('x'))), QString(480, QLatin1Char('x')));
    EXPECT_EQ(EuroBasYhteinen::fe_OemToChar(QString(300, QLatin1Char('y'))), QString(255, QLatin1Char('y')));
    EXPECT_EQ(EuroBasYhteinen::fe_OemToChar(rt::decode("p\x84iv\x84  ")), QStringLiteral("päivä"));
    EXPECT_EQ(EuroBasYhteinen::fe_CharToOem(QString()), QString());
}

TEST(Merkistot, ExportCharacterSets) {
    using EuroBasTuko::Merkisto;
    // ASCII keeps the input's length: the OEM text, its blanks padded back.
    const QString ake = EuroBasTuko::fe_MerkistoValinnanMukaan(QStringLiteral("Åke  "), Merkisto::Ascii);
    EXPECT_EQ(rt::encode(ake), QByteArray("\x8Fke  "));
    // EBCDIC codes the six letters only.
    const QString astrom = EuroBasTuko::fe_MerkistoValinnanMukaan(QStringLiteral("Åström"), Merkisto::Ebcdic);
    QList<int> koodit;
    for (QChar c : astrom)
        koodit << rt::windows1252Byte(c);
    EXPECT_EQ(koodit, (QList<int>{91, 115, 116, 114, 206, 109}));
    EXPECT_EQ(rt::encode(EuroBasTuko::fe_EbcdicKirjaimet(QStringLiteral("åäöÅÄÖ"))), QByteArray("\xD0\xC0\xCE[{|"));
    EXPECT_EQ(EuroBasTuko::fe_MerkistoValinnanMukaan(QStringLiteral("Åke "), Merkisto::Ei), QStringLiteral("Åke "));
    EXPECT_EQ(EuroBasTuko::fe_MerkistoValinnanMukaan(QVariant(), Merkisto::Ascii), QString());
}

TEST(Merkistot, SevenBitNordicAndUtf16Bytes) {
    EXPECT_EQ(EuroBasYht2::fe_SeitsenbittisestaSkandeiksi(QStringLiteral("p{iv{")), QStringLiteral("päivä"));
    EXPECT_EQ(EuroBasYht2::fe_SeitsenbittisestaSkandeiksi(QStringLiteral("[]\\}|x")), QStringLiteral("ÄÅÖåöx"));
    const QString tavut = EuroBasYht2::fe_UnicodeTavuina(QStringLiteral("Aä€"));
    ASSERT_EQ(tavut.size(), 6);
    // "A" and "ä" are themselves and a zero; "€" (U+20AC) is the characters 0xAC and 0x20.
    EXPECT_EQ(tavut.left(4), QString::fromUtf16(u"A\0ä\0", 4));
    EXPECT_EQ(rt::windows1252Byte(tavut.at(4)), 0xAC);
    EXPECT_EQ(tavut.at(5), QLatin1Char(' '));
}

class Finvoice : public testsupport::YritysTesti {
  protected:
    QString tiedosto(const QString& nimi, const QByteArray& sisalto) {
        const QString polku = scratch.file(nimi);
        QFile f(polku);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sisalto);
        return polku;
    }
    static QByteArray luku(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
    }
};

TEST_F(Finvoice, LineBreakTest) {
    const struct {
        const char* sisalto;
        bool rikki;
    } tapaukset[] = {
        {"", false},
        {"<a>\r\n<b>\r\n", false},
        {"<a>\r\n<b>\n", true}, // ends with a lone line feed
        {"\n", true},
        {"<a>\r\r\n", false},
        {"<a>\r<b>\r", false},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYht2::finv_RivinvaihdotEpakunnossa(tiedosto("f.xml", t.sisalto)), t.rikki) << t.sisalto;
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_FALSE(EuroBasYht2::finv_RivinvaihdotEpakunnossa(scratch.file("puuttuu.xml")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9054);
    EXPECT_EQ(reports[0].rutiini, "finv_RivinvaihdotEpakunnossa");
}

TEST_F(Finvoice, RepairWritesLines) {
    const struct {
        QByteArray sisalto;
        QByteArray tulos;
    } tapaukset[] = {
        {"<a>\n</Finvoice><b>", "<a>\r\n</Finvoice>\r\n<b>\r\n"},
        {"<a>\r\n<b>", "<a>\r\n\r\n<b>\r\n"}, // CR and LF each end a line
        {"x</Finvoice>", "x</Finvoice>\r\n\r\n"},
        {"</Finvoice >", "</Finvoice >\r\n"},
        {"", "\r\n"},
    };
    for (const auto& t : tapaukset) {
        const QString kohde = scratch.file("ulos.xml");
        EuroBasYht2::finv_RivinvaihdotKuntoon(tiedosto("sisaan.xml", t.sisalto), kohde);
        EXPECT_EQ(luku(kohde), t.tulos) << t.sisalto.constData();
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EuroBasYht2::finv_RivinvaihdotKuntoon(scratch.file("puuttuu.xml"), scratch.file("toinen.xml"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9052);
    EXPECT_EQ(reports[0].rutiini, "finv_RivinvaihdotKuntoon, paikka = 1");
    EXPECT_FALSE(QFile::exists(scratch.file("toinen.xml")));
}

} // namespace
