// The classic string functions on QString: 1-based positions, blanks-only trimming,
// binary or text comparison (text: case-insensitive, Å Ä Ö after Z) and the Like operator.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace rt {

// Binary compares UTF-16 code units, as the classic modules did by default; Text
// ignores case (Ä and ä are one letter) and orders Å, Ä, Ö after Z. Database means Text.
enum class Compare { Binary = 0, Text = 1, Database = 2 };
inline constexpr Compare vbBinaryCompare = Compare::Binary;
inline constexpr Compare vbTextCompare = Compare::Text;
inline constexpr Compare vbDatabaseCompare = Compare::Database;

int Len(const QString& s);
QString Left(const QString& s, int length);           // length < 0 -> error 5
QString Right(const QString& s, int length);          // length < 0 -> error 5
QString Mid(const QString& s, int start);             // start < 1 -> error 5; past the end -> ""
QString Mid(const QString& s, int start, int length); // also length < 0 -> error 5

// 1-based position of find in s, 0 when absent. start < 1 -> error 5; an empty find
// gives start (0 when s is empty or start is past its end + 1).
int InStr(const QString& s, const QString& find, Compare compare = Compare::Binary);
int InStr(int start, const QString& s, const QString& find, Compare compare = Compare::Binary);
// Last position of find ending at or before start (-1: the end of s). start 0 or below -1
// -> error 5.
int InStrRev(const QString& s, const QString& find, int start = -1, Compare compare = Compare::Binary);

// Blanks (U+0020) only, as the classic functions did; tabs and line ends stay.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Character by character, so the length never changes ("ß" stays).
QString UCase(const QString& s);
QString LCase(const QString& s);

// Replaces up to count occurrences (-1: all) of find, searching from start; the result
// begins at start, as the classic Replace returned it. start < 1 or count < -1 -> error 5.
QString Replace(const QString& expression, const QString& find, const QString& replaceWith, int start = 1,
                int count = -1, Compare compare = Compare::Binary);
int StrComp(const QString& a, const QString& b, Compare compare = Compare::Binary); // -1, 0, 1
QString StrReverse(const QString& s);
QString Space(int n);                    // n < 0 -> error 5
QString String(int n, QChar c);          // n < 0 -> error 5
QString String(int n, const QString& s); // the first character; "" -> error 5
QString String(int n, int charCode);     // through Windows-1252, code Mod 256
// An empty expression gives an empty list; an empty delimiter the whole expression.
// limit -1: all parts; limit n: at most n, the last holding the rest.
QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "), int limit = -1,
                  Compare compare = Compare::Binary);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));

// Through Windows-1252: Chr(128) is "€", Asc("€") is 128, a character the code page
// lacks gives 63 ("?"). Asc("") and Chr outside 0..255 -> error 5.
int Asc(const QString& s);
QString Chr(int code);
// UTF-16 code units: AscW gives 0..65535; ChrW takes -32768..65535 (negative counts
// from 65536, as the classic Integer argument did).
int AscW(const QString& s);
QString ChrW(int code);

// ---- Text comparison ------------------------------------------------------------------
// The order of the Text mode, shared with the database layer's NORDIC collation: case is
// ignored; accents matter only after everything else is equal (e < é < f); Å, Ä, Ö come
// after Z in that order (Æ as Ä, Ø as Ö, Ü as Y); punctuation before digits before letters.
int compareText(QStringView a, QStringView b); // -1, 0, 1
bool equalsText(QStringView a, QStringView b); // case-insensitively the same text
QChar foldCase(QChar c);                       // the upper-case form used by the Text mode

// ---- Like -------------------------------------------------------------------------------
// "*" any run, "?" one character, "#" one digit, "[abc]", "[a-z]", "[!a-z]" one character
// of (not of) the list; "[*]", "[?]", "[#]", "[[]" match themselves. In Text mode letters
// match without regard to case and ranges follow the Text order (so [A-Ö] holds Å, Ä, Ö).
// A "[" without its "]" or a descending range -> error 93.
bool Like(const QString& text, const QString& pattern, Compare compare = Compare::Binary);

// A pattern compiled once for many texts (the database layer's LIKE).
class LikePattern {
  public:
    LikePattern(const QString& pattern, Compare compare);
    ~LikePattern();
    LikePattern(LikePattern&&) noexcept;
    LikePattern& operator=(LikePattern&&) noexcept;
    bool matches(QStringView text) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace rt
