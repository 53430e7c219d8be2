// Character conversions of the family's file exports: XML escaping of text values and
// the DOS (OEM) code page.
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

} // namespace EuroBasTuko

namespace EuroBasYhteinen {

// The text in the OEM code page (one character per OEM byte, see rt::toOem), through a
// 480-character buffer as the classic conversion: a longer text is cut, and trailing
// blanks are lost.
QString fe_CharToOem(const QString& teksti);

} // namespace EuroBasYhteinen
