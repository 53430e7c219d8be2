// The Like operator of the classic runtime, compiled once per pattern.
#include "platform/runtime/Strings.h"

#include "platform/runtime/RuntimeError.h"

#include <vector>

namespace rt {

namespace detail {
quint32 textOrderKey(QChar c);
}

namespace {

// The keys serve text mode only; binary ranges compare the characters themselves. Both ends belong
// to the range.
struct Item {
    QChar lo, hi; // lo == hi for a single character
    quint32 loKey = 0, hiKey = 0;
};

struct LikeToken {
    enum Kind { Literal, Any, Digit, Set, Star } kind = Literal;
    QChar ch;
    bool negate = false;
    std::vector<Item> items;
};

} // namespace

// Filled by the constructor and only read by matches(), so one compiled pattern can be tried on
// many texts.
struct LikePattern::Impl {
    std::vector<LikeToken> tokens;
    bool text = false;

    bool same(QChar a, QChar b) const { return a == b || (text && foldCase(a) == foldCase(b)); }

    bool inSet(const LikeToken& t, QChar c) const {
        bool found = false;
        for (const Item& item : t.items) {
            if (item.lo == item.hi) {
                found = same(item.lo, c);
            } else if (text) {
                // In text mode a range follows the order of the keys, not of the character codes;
                // the constructor checked its ends in that same order.
                const quint32 k = detail::textOrderKey(c);
                found = item.loKey <= k && k <= item.hiKey;
            } else {
                found = item.lo <= c && c <= item.hi;
            }
            if (found) break;
        }
        // The negation flips the result of the whole list: for "[!a-c]", b is found and gives
        // false, x is not found and gives true.
        return found != t.negate;
    }

    bool matchOne(const LikeToken& t, QChar c) const {
        switch (t.kind) {
        case LikeToken::Literal:
            return same(t.ch, c);
        case LikeToken::Any:
            return true;
        case LikeToken::Digit:
            return c >= u'0' && c <= u'9';
        case LikeToken::Set:
            return inSet(t, c);
        case LikeToken::Star:
            break;
        }
        return false;
    }
};

LikePattern::LikePattern(const QString& pattern, Compare compare) : d(std::make_unique<Impl>()) {
    d->text = compare != Compare::Binary;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        LikeToken t;
        if (c == u'*') {
            // Runs of stars collapse into one token, so "a**b" compiles like "a*b".
            if (!d->tokens.empty() && d->tokens.back().kind == LikeToken::Star) continue;
            t.kind = LikeToken::Star;
        } else if (c == u'?') {
            t.kind = LikeToken::Any;
        } else if (c == u'#') {
            t.kind = LikeToken::Digit;
        } else if (c == u'[') {
            // The first "]" ends the list, and "*", "?", "#" and "[" lose their meaning inside it,
            // so "[*]" matches a plain star.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) korvio::raise(korvio::err::InvalidPatternString);
            QStringView list = QStringView(pattern).mid(i + 1, close - i - 1);
            i = close;
            if (list.isEmpty()) continue; // "[]" matches the empty text
            t.kind = LikeToken::Set;
            // A lone "!" is an ordinary member, so "[!]" matches an exclamation mark.
            if (list.size() > 1 && list[0] == u'!') {
                t.negate = true;
                list = list.mid(1);
            }
            for (qsizetype j = 0; j < list.size(); ++j) {
                Item item;
                item.lo = item.hi = list[j];
                // A "-" makes a range only with a character on both sides: "a-c" is one range,
                // while "a-" gives two single characters, a and the hyphen.
                if (j + 2 < list.size() && list[j + 1] == u'-') {
                    item.hi = list[j + 2];
                    j += 2;
                }
                item.loKey = detail::textOrderKey(item.lo);
                item.hiKey = detail::textOrderKey(item.hi);
                const bool descending = d->text ? item.loKey > item.hiKey : item.lo > item.hi;
                if (descending) korvio::raise(korvio::err::InvalidPatternString);
                t.items.push_back(item);
            }
        } else {
            t.kind = LikeToken::Literal;
            t.ch = c;
        }
        d->tokens.push_back(std::move(t));
    }
}

// Defaulted here because destroying the Impl needs its full definition.
LikePattern::~LikePattern() = default;
LikePattern::LikePattern(LikePattern&&) noexcept = default;
LikePattern& LikePattern::operator=(LikePattern&&) noexcept = default;

bool LikePattern::matches(QStringView text) const {
    // Every token but "*" takes exactly one character, so one remembered star is enough
    // to backtrack to.
    const auto& tokens = d->tokens;
    const size_t m = tokens.size();
    const qsizetype n = text.size();
    size_t p = 0;
    qsizetype t = 0;
    size_t starP = size_t(-1);
    qsizetype starT = 0;
    while (t < n) {
        if (p < m && tokens[p].kind == LikeToken::Star) {
            starP = p++;
            starT = t;
        } else if (p < m && d->matchOne(tokens[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != size_t(-1)) {
            // The star takes one more character and the rest is tried again: "a*bc" on "abbc"
            // fails at the second b, then restarts there and matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so only a star may remain; empty text therefore matches "*" and the
    // empty pattern.
    while (p < m && tokens[p].kind == LikeToken::Star)
        ++p;
    return p == m;
}

// Compiles the pattern on each call, so a bad pattern raises even for empty text; for many texts,
// keep one LikePattern.
bool Like(const QString& text, const QString& pattern, Compare compare) {
    return LikePattern(pattern, compare).matches(text);
}

} // namespace rt
