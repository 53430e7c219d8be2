#include "platform/runtime/CodePages.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}
} // namespace

TEST(CodePages, KnownBytesOfBothTables) {
    struct Case {
        const char* text;
        QByteArray win1252;
        QByteArray oem850;
    };
    const Case cases[] = {
        {"Åå", bytes({0xC5, 0xE5}), bytes({0x8F, 0x86})},
        {"Ää", bytes({0xC4, 0xE4}), bytes({0x8E, 0x84})},
        {"Öö", bytes({0xD6, 0xF6}), bytes({0x99, 0x94})},
        {"Üüé", bytes({0xDC, 0xFC, 0xE9}), bytes({0x9A, 0x81, 0x82})},
        {"€", bytes({0x80}), bytes({'?'})},
        {"Šš Žž", bytes({0x8A, 0x9A, ' ', 0x8E, 0x9E}), bytes({'?', '?', ' ', '?', '?'})},
        {"“x”–", bytes({0x93, 'x', 0x94, 0x96}), bytes({'?', 'x', '?', '?'})},
        {"½§", bytes({0xBD, 0xA7}), bytes({0xAB, 0xF5})},
        {"─│", bytes({'?', '?'}), bytes({0xC4, 0xB3})},
        {"漢", bytes({'?'}), bytes({'?'})},
        {"a😀b", bytes({'a', '?', 'b'}), bytes({'a', '?', 'b'})},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(encode(text, CodePage::Windows1252), c.win1252) << c.text;
        EXPECT_EQ(encode(text, CodePage::Oem850), c.oem850) << c.text;
    }
}

TEST(CodePages, FinnishLettersAndEuroRoundTrip) {
    const QString finnish = QStringLiteral("Åke Äiti Öljy åäö ŠšŽž €");
    EXPECT_EQ(decode(encode(finnish)), finnish);
    const QString oemSafe = QStringLiteral("Åke Äiti Öljy åäö Üü éè");
    EXPECT_EQ(decode(encode(oemSafe, CodePage::Oem850), CodePage::Oem850), oemSafe);
    EXPECT_EQ(decode(encode(finnish, CodePage::Utf8), CodePage::Utf8), finnish);
}

TEST(CodePages, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    for (CodePage cp : {CodePage::Windows1252, CodePage::Oem850}) {
        const QString text = decode(all, cp);
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(encode(text, cp), all);
    }
    // The unused Windows-1252 positions stand for the control characters of the same number.
    const QString unused = decode(bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    EXPECT_EQ(unused, QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
    EXPECT_EQ(windows1252Char(0x80), QChar(0x20AC));
    EXPECT_EQ(windows1252Byte(QChar(0x20AC)), 0x80);
    EXPECT_EQ(windows1252Byte(QChar(0x0100)), -1);
    EXPECT_EQ(oem850Char(0xD5), QChar(0x0131));
}

TEST(CodePages, CharToOemAndBack) {
    // The OEM text holds the OEM bytes as Windows-1252 characters.
    const QString oem = toOem(QStringLiteral("Äiti"));
    EXPECT_EQ(encode(oem), bytes({0x8E, 'i', 't', 'i'}));
    EXPECT_EQ(fromOem(oem), QStringLiteral("Äiti"));
    EXPECT_EQ(toOem(QStringLiteral("5 €")), QStringLiteral("5 ?"));
    // An OEM line-drawing byte read from a DOS file comes back as the real character.
    EXPECT_EQ(fromOem(decode(bytes({0xC4, 0xB3}))), QStringLiteral("─│"));
    const QString letters = QStringLiteral("ÅÄÖåäö");
    EXPECT_EQ(fromOem(toOem(letters)), letters);
}
