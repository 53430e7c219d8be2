/*
 * Pins down the string functions of the runtime by comparing their results with fixed values, one
 * group of related functions per test. Positions count from 1 and in characters rather than bytes,
 * so the Finnish letters in the data matter as much as the calls. Functions with many argument
 * combinations are driven from local case tables, the others by single expectations. Bad arguments
 * are checked through errorOf, whose result is compared with a runtime error number. The tests
 * share no state and can run in any order.
 */
#include "platform/runtime/Strings.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/runtime/RuntimeTestApu.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rt;

namespace {

using runtimetesti::u8;
using runtimetesti::errorOf;

constexpr int kInvalidCall = korvio::err::InvalidProcedureCall;

} // namespace

TEST(Strings, LeftRightMid) {
    EXPECT_EQ(Left(u8("Äiti"), 2), u8("Äi"));
    EXPECT_EQ(Left(u8("abc"), 10), u8("abc"));
    EXPECT_EQ(Left(u8("abc"), 0), u8(""));
    EXPECT_EQ(Right(u8("Öljy"), 3), u8("ljy"));
    EXPECT_EQ(Right(u8("abc"), 10), u8("abc"));
    // Without a length, Mid runs to the end of the string: from position 3, "abcdef" gives "cdef".
    EXPECT_EQ(Mid(u8("abcdef"), 3), u8("cdef"));
    // A start beyond the last character gives an empty string, not an error; only a start below 1
    // or a negative length raises.
    EXPECT_EQ(Mid(u8("abc"), 4), u8(""));
    EXPECT_EQ(Mid(u8("abc"), 2, 1), u8("b"));
    EXPECT_EQ(Mid(u8("abc"), 2, 10), u8("bc"));
    EXPECT_EQ(Mid(u8("abc"), 9, 1), u8(""));
    // Å takes two bytes in UTF-8, so a byte count would give 4 here.
    EXPECT_EQ(Len(u8("Åke")), 3);
    EXPECT_EQ(errorOf([] { Mid(u8("abc"), 0); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Mid(u8("abc"), 0, 1); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Mid(u8("abc"), 1, -1); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Left(u8("abc"), -1); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Right(u8("abc"), -1); }), kInvalidCall);
}

TEST(Strings, InStrAndInStrRev) {
    struct Case {
        int start;
        const char* s;
        const char* find;
        Compare compare;
        int expected;
    };
    // The result is counted from the start of the whole string, not from the start argument:
    // searching "abcabc" for "c" from 4 gives 6, not 3. An empty search text is found at the start
    // position itself, up to one past the end: on "abc", start 4 gives 4 but start 5 gives 0.
    const Case cases[] = {
        {1, "abcabc", "c", vbBinaryCompare, 3}, {4, "abcabc", "c", vbBinaryCompare, 6},
        {7, "abcabc", "c", vbBinaryCompare, 0}, {1, "abc", "d", vbBinaryCompare, 0},
        {1, "abc", "", vbBinaryCompare, 1},     {4, "abc", "", vbBinaryCompare, 4},
        {5, "abc", "", vbBinaryCompare, 0},     {1, "", "a", vbBinaryCompare, 0},
        {1, "Äiti", "ä", vbBinaryCompare, 0},   {1, "Äiti", "ä", vbTextCompare, 1},
        {1, "PEKKA", "kk", vbTextCompare, 3},   {1, "Hinta mk", "MK", vbDatabaseCompare, 7},
    };
    // The texts are streamed into the message because every row fails on this same line, and the
    // row could not be told otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, u8(c.s), u8(c.find), c.compare), c.expected) << c.s << " / " << c.find;
    EXPECT_EQ(InStr(u8("a<tag>b"), u8("<tag")), 2);
    EXPECT_EQ(errorOf([] { InStr(0, u8("abc"), u8("a")); }), kInvalidCall);

    EXPECT_EQ(InStrRev(u8("abcabc"), u8("c")), 6);
    EXPECT_EQ(InStrRev(u8("abcabc"), u8("c"), 5), 3);
    // The start limits where a match may end, not where it may begin. "bc" at 2 ends at 3, so
    // start 3 finds it, while start 2 on the next line does not.
    EXPECT_EQ(InStrRev(u8("abcabc"), u8("bc"), 3), 2);
    EXPECT_EQ(InStrRev(u8("abcabc"), u8("bc"), 2), 0);
    // A start beyond the end gives 0 instead of being cut back to the length, which would have
    // found the "c" at 6.
    EXPECT_EQ(InStrRev(u8("abcabc"), u8("c"), 7), 0);
    // Start -1 means from the end. It is accepted, although 0 raises an error.
    EXPECT_EQ(InStrRev(u8("ÄBCäbc"), u8("Ä"), -1, vbTextCompare), 4);
    EXPECT_EQ(InStrRev(u8("abc"), u8(""), 2), 2);
    EXPECT_EQ(InStrRev(u8("C:\\data\\yritys\\perus.oma"), u8("\\")), 15);
    EXPECT_EQ(errorOf([] { InStrRev(u8("abc"), u8("a"), 0); }), kInvalidCall);
}

TEST(Strings, TrimCaseReverseAndRepeats) {
    EXPECT_EQ(Trim(u8("  a b  ")), u8("a b"));
    EXPECT_EQ(Trim(u8("\ta\r\n")), u8("\ta\r\n")); // blanks only
    EXPECT_EQ(LTrim(u8("  a  ")), u8("a  "));
    EXPECT_EQ(RTrim(u8("  a  ")), u8("  a"));
    // ß stays as it is: its usual capital form is two letters, which would change the length of
    // the text.
    EXPECT_EQ(UCase(u8("äöå éß xyz")), u8("ÄÖÅ Éß XYZ"));
    EXPECT_EQ(LCase(u8("ÄÖÅ É XYZ")), u8("äöå é xyz"));
    EXPECT_EQ(StrReverse(u8("Äbc")), u8("cbÄ"));
    // The emoji is a surrogate pair in a QString; reversing unit by unit would swap its halves and
    // spoil the character.
    EXPECT_EQ(StrReverse(u8("a😀b")), u8("b😀a"));
    EXPECT_EQ(Space(3), u8("   "));
    EXPECT_EQ(String(3, u8("xy")), u8("xxx"));
    EXPECT_EQ(String(2, 128), u8("€€"));
    // String takes the character code modulo 256, so 321 becomes 65, "A". Chr does not wrap and
    // raises an error for 256.
    EXPECT_EQ(String(2, 65 + 256), u8("AA"));
    EXPECT_EQ(errorOf([] { Space(-1); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { String(2, u8("")); }), kInvalidCall);
}

TEST(Strings, ReplaceSplitJoin) {
    EXPECT_EQ(Replace(u8("aabb"), u8("ab"), u8("")), u8("ab")); // one pass, not repeated
    // The result begins at the start position: from 3 only "cabc" is left, giving "caXc". By the
    // same rule a start past the end returns an empty string, not the unchanged text.
    EXPECT_EQ(Replace(u8("abcabc"), u8("b"), u8("X"), 3), u8("caXc"));
    EXPECT_EQ(Replace(u8("abcabc"), u8("B"), u8("x"), 1, 1, vbTextCompare), u8("axcabc"));
    EXPECT_EQ(Replace(u8("Äiti äiti"), u8("ä"), u8("a"), 1, -1, vbTextCompare), u8("aiti aiti"));
    EXPECT_EQ(Replace(u8("a.b.c"), u8("."), u8(",")), u8("a,b,c"));
    EXPECT_EQ(Replace(u8("abc"), u8(""), u8("x")), u8("abc"));
    EXPECT_EQ(Replace(u8("abc"), u8("b"), u8("x"), 5), u8(""));
    EXPECT_EQ(errorOf([] { Replace(u8("abc"), u8("b"), u8("x"), 0); }), kInvalidCall);
    // A count of -1 means all matches, so -2 is the first negative count refused.
    EXPECT_EQ(errorOf([] { Replace(u8("abc"), u8("b"), u8("x"), 1, -2); }), kInvalidCall);

    EXPECT_EQ(Split(u8("a;b;;c"), u8(";")), (QStringList{u8("a"), u8("b"), u8(""), u8("c")}));
    // Empty text gives no elements at all, whereas "a;" further down gives two, the last one
    // empty.
    EXPECT_EQ(Split(u8(""), u8(";")), QStringList());
    EXPECT_EQ(Split(u8("abc"), u8("")), QStringList{u8("abc")});
    EXPECT_EQ(Split(u8("a b c")), (QStringList{u8("a"), u8("b"), u8("c")}));
    // The limit counts the pieces returned, and the last piece keeps the rest with its separators.
    EXPECT_EQ(Split(u8("a b c"), u8(" "), 2), (QStringList{u8("a"), u8("b c")}));
    EXPECT_EQ(Split(u8("aXbxc"), u8("x"), -1, vbTextCompare), (QStringList{u8("a"), u8("b"), u8("c")}));
    EXPECT_EQ(Split(u8("a;"), u8(";")), (QStringList{u8("a"), u8("")}));
    EXPECT_EQ(Split(u8("a;b"), u8(";"), 0), QStringList());
    EXPECT_EQ(Join({u8("a"), u8("b")}, u8(";")), u8("a;b"));
    EXPECT_EQ(Join({u8("a"), u8("b")}), u8("a b"));
}

TEST(Strings, AscAndChrThroughWindows1252) {
    EXPECT_EQ(Chr(128), u8("€"));
    EXPECT_EQ(Asc(u8("€")), 128);
    EXPECT_EQ(Asc(u8("Ä")), 196);
    EXPECT_EQ(Asc(u8("ä")), 228);
    EXPECT_EQ(Chr(255), u8("ÿ"));
    EXPECT_EQ(Chr(13) + Chr(10), u8("\r\n"));
    // A character outside the code page gives 63, the code of "?", and raises no error.
    EXPECT_EQ(Asc(u8("ā")), 63); // not in the code page
    EXPECT_EQ(Asc(u8("Abc")), 65);
    EXPECT_EQ(AscW(u8("€")), 0x20AC);
    EXPECT_EQ(ChrW(0x20AC), u8("€"));
    // A negative code wraps to 16 bits, so -1 is 0xFFFF, but 65536 is out of range.
    EXPECT_EQ(ChrW(-1), QString(QChar(0xFFFF)));
    EXPECT_EQ(errorOf([] { Chr(256); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Chr(-1); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { Asc(u8("")); }), kInvalidCall);
    EXPECT_EQ(errorOf([] { ChrW(65536); }), kInvalidCall);
}

TEST(Strings, StrCompBinaryAndNordicText) {
    struct Case {
        const char* a;
        const char* b;
        Compare compare;
        int expected;
    };
    // Text comparison ignores case and puts Å, Ä, Ö after Z in that order. An accent decides only
    // when the letters are otherwise equal: "e" comes before "é", yet "éa" comes before "eb"
    // because a comes before b. Digits compare as characters, so "10" comes before "9".
    const Case cases[] = {
        {"a", "B", vbBinaryCompare, 1},      {"a", "B", vbTextCompare, -1},
        {"abc", "abc", vbBinaryCompare, 0},  {"abc", "abcd", vbTextCompare, -1},
        {"Åke", "Zeta", vbTextCompare, 1},   {"Äiti", "Åke", vbTextCompare, 1},
        {"Öljy", "Äiti", vbTextCompare, 1},  {"äiti", "ÄITI", vbTextCompare, 0},
        {"e", "é", vbTextCompare, -1},       {"é", "f", vbTextCompare, -1},
        {"éa", "eb", vbTextCompare, -1},     {"10", "9", vbTextCompare, -1},
        {" x", "a", vbTextCompare, -1},      {"1", "a", vbTextCompare, -1},
        {"-", "1", vbTextCompare, -1},       {"Wahl", "Vahl", vbTextCompare, 1},
        {"Zoo", "zoo", vbBinaryCompare, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrComp(u8(c.a), u8(c.b), c.compare), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, since sorting depends on a consistent order.
        EXPECT_EQ(StrComp(u8(c.b), u8(c.a), c.compare), -c.expected) << c.b << " vs " << c.a;
    }

    // No two names compare as equal, so the sorted order is fully determined even though std::sort
    // is not stable.
    QStringList names{u8("Öljy"), u8("Zeta"), u8("äiti"), u8("Åke"), u8("aapo"), u8("Bertta"), u8("Ärjä")};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    EXPECT_EQ(names, (QStringList{u8("aapo"), u8("Bertta"), u8("Zeta"), u8("Åke"), u8("äiti"), u8("Ärjä"),
                                  u8("Öljy")}));
    EXPECT_TRUE(equalsText(u8("ÅÄÖ"), u8("åäö")));
    EXPECT_FALSE(equalsText(u8("e"), u8("é")));
}

TEST(Strings, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        Compare compare;
        bool expected;
    };
    // Ranges follow the comparison mode: in text mode Ä lies outside [A-Z] but inside [A-Ö], and é
    // falls within [a-f]. Inside brackets *, ? and [ are literal, as is a hyphen at either edge;
    // "[]" matches nothing and is skipped, and "[!]" is a plain "!". "abcabd" against "*abd" needs
    // the star to be retried after "ab" is followed by "c".
    const Case cases[] = {
        {"ä", "Ä*", vbTextCompare, true},
        {"ä", "Ä*", vbBinaryCompare, false},
        {"Kalle", "k*", vbBinaryCompare, false},
        {"Kalle", "k*", vbTextCompare, true},
        {"Pekka Mäkinen", "*MÄKI*", vbTextCompare, true},
        {"abc", "a?c", vbBinaryCompare, true},
        {"ac", "a?c", vbBinaryCompare, false},
        {"a1c", "a#c", vbBinaryCompare, true},
        {"abc", "a#c", vbBinaryCompare, false},
        {"b", "[a-c]", vbBinaryCompare, true},
        {"d", "[a-c]", vbBinaryCompare, false},
        {"d", "[!a-c]", vbBinaryCompare, true},
        {"b", "[!a-c]", vbBinaryCompare, false},
        {"x", "[abx-z]", vbBinaryCompare, true},
        {"B", "[a-c]", vbTextCompare, true},
        {"Ä", "[A-Z]", vbTextCompare, false},
        {"Ä", "[A-Ö]", vbTextCompare, true},
        {"å", "[A-Ö]", vbTextCompare, true},
        {"é", "[a-f]", vbTextCompare, true},
        {"ö", "[!a-z]", vbTextCompare, true},
        {"x*y", "x[*]y", vbBinaryCompare, true},
        {"xay", "x[*]y", vbBinaryCompare, false},
        {"a?", "a[?]", vbBinaryCompare, true},
        {"a[b", "a[[]b", vbBinaryCompare, true},
        {"a]b", "a]b", vbBinaryCompare, true},
        {"-", "[a-]", vbBinaryCompare, true},
        {"-", "[-a]", vbBinaryCompare, true},
        {"ab", "a[]b", vbBinaryCompare, true},
        {"!", "[!]", vbBinaryCompare, true},
        {"", "*", vbBinaryCompare, true},
        {"", "", vbBinaryCompare, true},
        {"a", "", vbBinaryCompare, false},
        {"aaa", "*a*a*a*", vbBinaryCompare, true},
        {"aa", "*a*a*a*", vbBinaryCompare, false},
        {"abcabd", "*abd", vbBinaryCompare, true},
        {"00100", "00###", vbBinaryCompare, true},
        {"tilmy12.oma", "til*#.oma", vbBinaryCompare, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Like(u8(c.text), u8(c.pattern), c.compare), c.expected) << c.text << " Like " << c.pattern;

    // A malformed pattern has its own error number, apart from the invalid call used elsewhere:
    // here an unclosed bracket, then a range running backwards.
    EXPECT_EQ(errorOf([] { Like(u8("a"), u8("[a")); }), korvio::err::InvalidPatternString);
    EXPECT_EQ(errorOf([] { Like(u8("a"), u8("[z-a]")); }), korvio::err::InvalidPatternString);

    // One compiled pattern serves several texts, so matching must not alter it. The star may take
    // nothing ("Äiti") or "iso", but "äidit" fails because d stands where t is required.
    const LikePattern compiled(u8("*ÄIT?"), vbTextCompare);
    EXPECT_TRUE(compiled.matches(u8("Äiti")));
    EXPECT_TRUE(compiled.matches(u8("isoäiti")));
    EXPECT_FALSE(compiled.matches(u8("äidit")));
}
