#pragma once

#include <optional>
#include <string>

namespace analytics {

// An exact base-ten number: a 96-bit unsigned integer, a sign and a scale of 0 to 28
// decimal places, so that sums of small amounts of money are exact (0.1 + 0.2 is 0.3) and a
// sum keeps the larger scale of its terms ("0.10" + "0.005" is "0.105"). Results that need
// more than 96 bits lose decimal places, as few as fit, rounded half to even; a sum too
// large for 96 bits with no places left is refused.
class Decimal {
public:
    Decimal() = default;
    static Decimal FromInt(long long value);
    // The float's value to at most 7 significant digits, rounded to nearest, trailing zeros
    // dropped (so 0.001234f is 0.001234 and 123.45679f is 123.4568).
    static Decimal FromFloat(float value);
    // "C"-locale text: white space around, a sign, digits with one decimal point, an
    // exponent ("1.5E-3"). Null for anything else or a value out of range.
    static std::optional<Decimal> Parse(const std::string& text);

    // Null when the sum does not fit.
    std::optional<Decimal> Plus(const Decimal& other) const;
    int Compare(const Decimal& other) const;  // -1, 0 or 1
    bool operator<(const Decimal& other) const { return Compare(other) < 0; }

    // Digits with the decimal point at the scale, a minus sign when negative ("0.011106",
    // "-2.50", "0").
    std::string ToString() const;
    double ToDouble() const;

private:
    __extension__ typedef unsigned __int128 Mantissa;
    static constexpr int kMaxScale = 28;
    static Mantissa MaxMantissa() { return (Mantissa(1) << 96) - 1; }

    Decimal(Mantissa mantissa, int scale, bool negative);
    // Mantissa times 10^places, or false when it does not fit in 96 bits.
    static bool ScaleUp(Mantissa& mantissa, int places);

    Mantissa mantissa_ = 0;
    int scale_ = 0;
    bool negative_ = false;
};

}  // namespace analytics
