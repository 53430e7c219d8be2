#include "platform/runtime/CodePages.h"

#include <array>

namespace rt {

namespace {

// Windows-1252, bytes 0x80..0x9F; 0xA0..0xFF are the Latin-1 characters themselves.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

// Code page 850, bytes 0x80..0xFF; 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Reverse table of code page 850 for the whole Basic Multilingual Plane, built once:
// 0 means "not in the code page" (byte 0 itself is handled before the lookup).
const std::array<unsigned char, 65536>& cp850Reverse() {
    static const auto table = [] {
        std::array<unsigned char, 65536> t{};
        for (int b = 0; b < 128; ++b)
            t[size_t(kCp850High[size_t(b)])] = static_cast<unsigned char>(0x80 + b);
        return t;
    }();
    return table;
}

template <typename ByteOf> QByteArray encodeWith(const QString& text, ByteOf byteOf) {
    // One byte per character at most: written straight into the sized array, plain ASCII
    // without the table.
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* dst = out.data();
    const QChar* src = text.constData();
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = src[i];
        if (c.unicode() < 0x80) {
            dst[k++] = char(c.unicode());
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && src[i + 1].isLowSurrogate()) {
            // A character outside the Basic Multilingual Plane is one character, one "?".
            ++i;
            dst[k++] = '?';
            continue;
        }
        const int b = byteOf(c);
        dst[k++] = b < 0 ? '?' : char(b);
    }
    out.truncate(k);
    return out;
}

} // namespace

int windows1252Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (size_t i = 0; i < kWin1252High.size(); ++i)
        if (kWin1252High[i] == u) return int(0x80 + i);
    return -1;
}

QChar windows1252Char(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? QChar(kWin1252High[byte - 0x80]) : QChar(char16_t(byte));
}

int oem850Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u;
    const unsigned char b = cp850Reverse()[u];
    return b == 0 ? -1 : b;
}

QChar oem850Char(unsigned char byte) {
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(kCp850High[byte - 0x80]);
}

QByteArray encode(const QString& text, CodePage cp) {
    switch (cp) {
    case CodePage::Utf8:
        return text.toUtf8();
    case CodePage::Oem850:
        return encodeWith(text, oem850Byte);
    case CodePage::Windows1252:
        break;
    }
    return encodeWith(text, windows1252Byte);
}

QString decode(const QByteArray& bytes, CodePage cp) {
    if (cp == CodePage::Utf8) return QString::fromUtf8(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const bool oem = cp == CodePage::Oem850;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = oem ? oem850Char(b) : windows1252Char(b);
    }
    return out;
}

QString toOem(const QString& text) {
    return decode(encode(text, CodePage::Oem850), CodePage::Windows1252);
}

QString fromOem(const QString& oemText) {
    return decode(encode(oemText, CodePage::Windows1252), CodePage::Oem850);
}

} // namespace rt
