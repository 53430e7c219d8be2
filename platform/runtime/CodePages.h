// The two code pages of the classic program's files, by tables of our own:
// Windows-1252 (settings, templates, exports) and DOS code page 850 (card files).
#pragma once
#include <QByteArray>
#include <QString>

namespace rt {

enum class CodePage { Windows1252, Oem850, Utf8 };

// Unicode text to bytes; a character the code page lacks becomes "?".
QByteArray encode(const QString& text, CodePage cp = CodePage::Windows1252);
// Bytes to Unicode text. Every byte has a character in both tables (Windows-1252's
// unused 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the control characters of the same
// number, as Windows' best-fit table has them), so decoding never loses a byte.
QString decode(const QByteArray& bytes, CodePage cp = CodePage::Windows1252);

// One character: its Windows-1252 byte, or -1 when that code page lacks it.
int windows1252Byte(QChar c);
QChar windows1252Char(unsigned char byte);
int oem850Byte(QChar c);
QChar oem850Char(unsigned char byte);

// CharToOem / OemToChar. An OEM text is held with one character per OEM byte, each byte
// shown as the Windows-1252 character of the same number, so writing it out in
// Windows-1252 gives the OEM bytes. toOem turns Unicode text into such a text ("?" for
// what code page 850 lacks); fromOem turns such a text back into Unicode.
QString toOem(const QString& text);
QString fromOem(const QString& oemText);

} // namespace rt
