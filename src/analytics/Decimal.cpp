/*
 * Does base-ten arithmetic on a whole-number mantissa and a count of decimal places, so 0.105 is
 * held as 105 with scale 3. Text and floats both enter through Parse, which limits the result to
 * 96 bits and 28 places. Plus and Compare bring two values to a common scale through ScaleUp
 * before they work on the mantissas. The 128-bit type leaves headroom above the 96-bit limit, so a
 * sum can be formed first and checked afterwards.
 */
#include "analytics/Decimal.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace analytics {

namespace {

__extension__ typedef unsigned __int128 Mantissa;

// Divides by 10 with the remainder rounded half to even.
Mantissa DivideRounded(Mantissa value, int places) {
    for (int i = 0; i < places; ++i) {
        Mantissa quotient = value / 10;
        const int digit = static_cast<int>(value % 10);
        // In one step an exact half goes to the even neighbour: 25 gives 2 and 35 gives 4.
        if (digit > 5 || (digit == 5 && (quotient & 1)))
            ++quotient;
        value = quotient;
    }
    return value;
}

}  // namespace

// Zero never keeps a minus sign; otherwise Compare, which looks at signs first, would tell -0 from
// 0.
Decimal::Decimal(Mantissa mantissa, int scale, bool negative)
    : mantissa_(mantissa), scale_(scale), negative_(negative && mantissa != 0) {}

bool Decimal::ScaleUp(Mantissa& mantissa, int places) {
    for (int i = 0; i < places; ++i) {
        // Tested before multiplying, so a failure part-way leaves the steps already done in
        // mantissa. Callers that go on after a failure pass a copy or a single place.
        if (mantissa > MaxMantissa() / 10)
            return false;
        mantissa *= 10;
    }
    return true;
}

Decimal Decimal::FromInt(long long value) {
    const bool negative = value < 0;
    // Negating the smallest long long would overflow, so 1 is added before the negation and given
    // back in the wide type: -5 becomes 4, then 5.
    const Mantissa magnitude = negative ? Mantissa(-(value + 1)) + 1 : static_cast<Mantissa>(value);
    return Decimal(magnitude, 0, negative);
}

Decimal Decimal::FromFloat(float value) {
    if (!std::isfinite(value) || value == 0.0f)
        return Decimal();
    // Seven significant digits of the float's exact value, as printf rounds them.
    char text[32];
    // For 0.001234f the text is "1.234000e-03", which parses to 1234000 at scale 9; the loop below
    // strips it to 1234 at scale 6. A value too large for 96 bits is refused by Parse and gives 0.
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
    auto parsed = Parse(text);
    if (!parsed)
        return Decimal();
    Decimal d = *parsed;
    while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
        d.mantissa_ /= 10;
        --d.scale_;
    }
    return d;
}

std::optional<Decimal> Decimal::Parse(const std::string& text) {
    size_t i = 0;
    auto space = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    space();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    Mantissa mantissa = 0;
    int scale = 0;
    int dropped = 0;  // integer digits that did not fit: a value out of range
    bool digits = false, point = false, roundUp = false, roundSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        digits = true;
        const int digit = c - '0';
        // Works on a copy, so a digit that does not fit leaves mantissa as it was. After the
        // point, the first such digit decides the rounding and later ones are ignored.
        Mantissa next = mantissa;
        if (!roundSeen && ScaleUp(next, 1) && next <= MaxMantissa() - digit &&
            (!point || scale < kMaxScale)) {
            mantissa = next + digit;
            // The flag adds 1 for each digit after the point: "2.50" becomes 250 with scale 2.
            scale += point;
        } else if (point) {
            if (!roundSeen)
                roundUp = digit >= 5;
            roundSeen = true;
        } else {
            ++dropped;
        }
    }
    if (!digits || dropped > 0)
        return std::nullopt;
    if (roundUp && mantissa < MaxMantissa())
        ++mantissa;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            // The cap keeps a long run of exponent digits from overflowing the int.
            if (exponent > 1000)
                return std::nullopt;
        }
        if (expNegative)
            exponent = -exponent;
    }
    space();
    if (i != text.size())
        return std::nullopt;
    // "1.5E-3" is 15 at scale 1, then scale 4. "15E2" reaches scale -2, so the mantissa is
    // multiplied up to 1500 and the scale returns to 0.
    scale -= exponent;
    if (scale < 0) {
        if (!ScaleUp(mantissa, -scale))
            return std::nullopt;
        scale = 0;
    }
    if (scale > kMaxScale) {
        mantissa = DivideRounded(mantissa, scale - kMaxScale);
        scale = kMaxScale;
    }
    return Decimal(mantissa, scale, negative);
}

std::optional<Decimal> Decimal::Plus(const Decimal& other) const {
    Decimal a = *this, b = other;
    // From here a has the larger scale. For "0.10" + "0.005", a is 5 at scale 3, b grows from 10
    // to 100, and the sum is 105 at scale 3.
    if (a.scale_ < b.scale_)
        std::swap(a, b);
    // Bring b up to a's scale, or as far towards it as fits in 96 bits; a comes down to the
    // same scale, keeping as many of its places as that leaves.
    Mantissa bm = b.mantissa_;
    int scale = b.scale_;
    while (scale < a.scale_ && ScaleUp(bm, 1))
        ++scale;
    const Mantissa am = DivideRounded(a.mantissa_, a.scale_ - scale);
    // 97 bits at most: fits the 128-bit type before the range check below.
    Mantissa sum;
    bool negative;
    if (a.negative_ == b.negative_) {
        sum = am + bm;
        negative = a.negative_;
    } else if (am >= bm) {
        // The mantissas are unsigned, so the smaller is taken from the larger, whose sign the
        // result keeps.
        sum = am - bm;
        negative = a.negative_;
    } else {
        sum = bm - am;
        negative = b.negative_;
    }
    // Gives up a decimal place to get back under 96 bits; at scale 0 only integer digits remain,
    // so the sum is refused.
    while (sum > MaxMantissa()) {
        if (scale == 0)
            return std::nullopt;
        sum = DivideRounded(sum, 1);
        --scale;
    }
    return Decimal(sum, scale, negative);
}

int Decimal::Compare(const Decimal& other) const {
    if (negative_ != other.negative_)
        return negative_ ? -1 : 1;
    const int sign = negative_ ? -1 : 1;
    Mantissa a = mantissa_, b = other.mantissa_;
    // Compare at the larger scale; a term that overflows there is the larger one.
    if (scale_ < other.scale_ && !ScaleUp(a, other.scale_ - scale_))
        return sign;
    if (other.scale_ < scale_ && !ScaleUp(b, scale_ - other.scale_))
        return -sign;
    // The magnitudes are compared, so the answer flips for negatives: -2 against -1 has the larger
    // a and returns -1.
    return a == b ? 0 : (a < b ? -sign : sign);
}

std::string Decimal::ToString() const {
    // Digits from the last, the point after `scale_` of them, at least one before it.
    std::string text;
    Mantissa m = mantissa_;
    int written = 0;
    // Runs on past the last digit until scale_ + 1 digits are out, which pads small values: 5 at
    // scale 3 is written as "5", "0", "0", ".", "0" and reversed to "0.005". Zero still gets its
    // one digit.
    while (m != 0 || written <= scale_) {
        if (written == scale_ && scale_ > 0)
            text.push_back('.');
        text.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
        ++written;
    }
    if (negative_)
        text.push_back('-');
    return std::string(text.rbegin(), text.rend());
}

double Decimal::ToDouble() const {
    return std::strtod(ToString().c_str(), nullptr);
}

}  // namespace analytics
