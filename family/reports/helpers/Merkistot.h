// Character conversions of the family's file exports: the DOS (OEM) code page both ways,
// the six-letter EBCDIC table and the 7-bit Nordic set, XML escaping of text values, the
// UTF-16 bytes of a text, and the line breaks of Finvoice e-invoice files.
#pragma once
#include <QString>
#include <QVariant>

namespace EuroBasTuko {

// The value as text (Null as empty) with "&" escaped first, then "<", ">", "'" and the
// double quote; an entity already in the text is escaped again ("&amp;" -> "&amp;amp;").
// A character that XML does not allow at all (a control character other than tab, line
// feed and carriage return, an unpaired surrogate, U+FFFE, U+FFFF) becomes a blank, so the
// file stays XML.
QString fe_XmlSuojaus(const QVariant& arvo);

// The six Nordic letters as the export's EBCDIC option codes them (å 208, ä 192, ö 206,
// Å "[", Ä "{", Ö "|", as characters of Windows-1252); every other character stays.
QString fe_EbcdicKirjaimet(const QString& teksti);

// The character set chosen in an export window: none, ASCII (the OEM code page) or the
// EBCDIC letters.
enum class Merkisto { Ei, Ascii, Ebcdic };
// The value as text converted by the choice. ASCII keeps the input's length (cut or
// padded with blanks), so fixed-width records keep their width.
QString fe_MerkistoValinnanMukaan(const QVariant& arvo, Merkisto valinta);

} // namespace EuroBasTuko

namespace EuroBasYhteinen {

// The text in the OEM code page (one character per OEM byte, see rt::toOem), through a
// 480-character buffer as the classic conversion: a longer text is cut, and trailing
// blanks are lost.
QString fe_CharToOem(const QString& teksti);
// An OEM text (one character per byte) back in the ordinary character set, through a
// 255-character buffer: a longer text is cut, and trailing blanks are lost.
QString fe_OemToChar(const QString& oemTeksti);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// "{" ä, "}" å, "|" ö, "[" Ä, "]" Å, "\" Ö: the Swedish-Finnish 7-bit set read as letters.
QString fe_SeitsenbittisestaSkandeiksi(const QString& teksti);

// A value made fit for an XML field: line feeds, carriage returns and tabs dropped, runs of
// "-" made one, "/*" and "&#" dropped, the five entities escaped; then cut to enintaan
// characters (when above 0) without leaving a broken entity at the end, and padded with
// "." to vahintaan characters. Failures: (8701, "euroyht2", "fe_entiteeteilla"), empty.
QString fe_entiteeteilla(const QVariant& arvo, int enintaan = 0, int vahintaan = 0);

// Each character as two: the characters whose codes are the low and the high byte of its
// UTF-16 code.
QString fe_UnicodeTavuina(const QString& teksti);

// True when the file has a line feed not preceded by a carriage return. A file that cannot
// be read is reported (9054, "EuroBasYht2", "finv_RivinvaihdotEpakunnossa") and gives false.
bool finv_RivinvaihdotEpakunnossa(const QString& polku);
// Writes the source anew as lines ended by CR LF: every CR or LF of the source ends a line,
// and so does the ">" that closes a "</Finvoice" tag. Failures: (9052, "EuroBasYht2",
// "finv_RivinvaihdotKuntoon, paikka = " and the step).
void finv_RivinvaihdotKuntoon(const QString& lahde, const QString& kohde);

} // namespace EuroBasYht2
