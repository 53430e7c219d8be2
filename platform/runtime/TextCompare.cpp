// The Text-mode order of the classic runtime under the Finnish locale, kept apart from
// the string functions so that the database layer's NORDIC collation can share it.
#include "platform/runtime/Strings.h"

#include <array>

namespace rt {

namespace {

// Weight classes, in sort order.
enum : quint32 { kControl = 0, kSymbol = 1, kDigit = 2, kLatin = 3, kOtherLetter = 4 };

struct Weight {
    quint32 primary = 0;
    quint16 secondary = 0; // 0 for the plain letter, else the accented form
};

constexpr quint32 make(quint32 cls, quint32 value) {
    return (cls << 20) | value;
}

// Index of a letter in the Finnish alphabet: A..Z are 0..25, then Å, Ä, Ö.
constexpr quint32 kAring = 26, kAuml = 27, kOuml = 28;

Weight computeWeight(char16_t u) {
    if (QChar::isSurrogate(u)) return {make(kOtherLetter, u), 0};
    const char16_t up = char16_t(QChar::toUpper(char32_t(u)));
    switch (up) {
    case u'Å':
        return {make(kLatin, kAring), 0};
    case u'Ä':
        return {make(kLatin, kAuml), 0};
    case u'Ö':
        return {make(kLatin, kOuml), 0};
    case u'Æ':
        return {make(kLatin, kAuml), up};
    case u'Ø':
        return {make(kLatin, kOuml), up};
    case u'Ü':
        return {make(kLatin, u'Y' - u'A'), up};
    case u'ß':
        return {make(kLatin, u'S' - u'A'), up};
    default:
        break;
    }
    if (up >= u'A' && up <= u'Z') return {make(kLatin, up - u'A'), 0};
    if (up >= u'0' && up <= u'9') return {make(kDigit, up - u'0'), 0};
    const QChar qc(up);
    if (qc.isLetter()) {
        const QString dec = qc.decompositionTag() == QChar::Canonical ? qc.decomposition() : QString();
        if (!dec.isEmpty()) {
            const char16_t base = dec.at(0).unicode();
            if (base >= u'A' && base <= u'Z') return {make(kLatin, base - u'A'), up};
        }
        return {make(kOtherLetter, up), 0};
    }
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return {make(kControl, u), 0};
    return {make(kSymbol, u), 0};
}

// Latin-1 and Latin Extended-A/B from a table built once; the rest computed as met.
constexpr char16_t kTableSize = 0x250;

const std::array<Weight, kTableSize>& weightTable() {
    static const auto table = [] {
        std::array<Weight, kTableSize> t{};
        for (char16_t u = 0; u < kTableSize; ++u)
            t[u] = computeWeight(u);
        return t;
    }();
    return table;
}

inline Weight weightOf(char16_t u) {
    return u < kTableSize ? weightTable()[u] : computeWeight(u);
}

} // namespace

QChar foldCase(QChar c) {
    if (c.isSurrogate()) return c;
    return QChar(char16_t(QChar::toUpper(char32_t(c.unicode()))));
}

int compareText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = a[i].unicode();
        const char16_t ub = b[i].unicode();
        if (ua == ub) continue;
        const quint32 pa = weightOf(ua).primary;
        const quint32 pb = weightOf(ub).primary;
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = a[i].unicode();
        const char16_t ub = b[i].unicode();
        if (ua == ub) continue;
        const quint16 sa = weightOf(ua).secondary;
        const quint16 sb = weightOf(ub).secondary;
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    return 0;
}

bool equalsText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

namespace detail {
// One character's place in the Text order without its accent, for the ranges of Like.
quint32 textOrderKey(QChar c) {
    return weightOf(c.unicode()).primary;
}
} // namespace detail

} // namespace rt
