// Decimal digit form of a number, shared by Format, CStr and Round: the classic runtime did its
// number-to-text work on the value's 15-significant-digit decimal form, so 2.675 is 2.675, not
// 2.67499999... Internal to the runtime.
#pragma once
#include <string>

namespace rt::detail {

struct DecimalDigits {
    bool negative = false;
    std::string digits; // significant digits without leading or trailing zeros; empty for zero
    int point = 0;      // digits before the decimal point (may be below 0 or past digits.size())

    bool isZero() const { return digits.empty(); }
    // Digits of the whole part ("0" is "" here), padded with zeros where point > digits.size().
    std::string wholeDigits() const;
    // Exactly n digits after the decimal point, padded with zeros.
    std::string fractionDigits(int n) const;
};

// The value at `significant` significant digits (15 as the classic runtime; 7 for Single).
DecimalDigits toDecimal(double value, int significant = 15);
DecimalDigits toDecimal(long long value);

// Rounds to `decimals` places after the point: half away from zero, or half to even.
void roundDecimal(DecimalDigits& d, int decimals, bool halfToEven = false);

// Back to a double (exact parse of the digit form).
double toDouble(const DecimalDigits& d);

} // namespace rt::detail
