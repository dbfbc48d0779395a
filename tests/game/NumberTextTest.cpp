/*
 * Checks number conversion in both directions with tables of cases: floats to their shortest text,
 * and text to 32-bit integers with a result code. Each test walks its table and prints the input
 * of a row that fails. The parsing test also holds the converter to leaving its output alone
 * unless it succeeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/NumberText.h"

namespace {

struct GeneralCase {
    float value;
    std::string text;
};

// The value counts only in rows that expect Ok; the zeros in the other rows are never compared.
struct ParseCase {
    std::string text;
    NumberText::ParseResult result;
    int value;
};

}  // namespace

TEST(NumberText, GeneralFormIsTheShortestTextThatReadsBackAsTheSameFloat) {
    // The rows also fix where exponent form begins: 100000000 stays plain but 1e9 becomes 1E+09,
    // and 0.0001 stays plain but 0.00001 becomes 1E-05.
    const std::vector<GeneralCase> cases = {
        {220.0f, "220"},
        {220.5f, "220.5"},
        {0.0f, "0"},
        {30.0f, "30"},
        {0.1f, "0.1"},
        {99.99f, "99.99"},
        {245.7f, "245.7"},
        {-4.5f, "-4.5"},
        // Needs more than seven digits to stay the same float.
        {1.0f / 3, "0.33333334"},
        {100.0f / 3, "33.333332"},
        {12345678.0f, "12345678"},
        {100000000.0f, "100000000"},
        {1e9f, "1E+09"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
}

TEST(NumberText, ParsesDecimalIntegersWithSpacesAndOneSign) {
    using R = NumberText::ParseResult;
    // The smallest integer is written as -2147483647 - 1 because 2147483648 does not fit an int. A
    // row of digits too long for the range but ending in x must be Invalid, so the form of the
    // whole text outranks its size. The text with a NUL is built from a character list, since a
    // plain literal would be cut at the NUL.
    const std::vector<ParseCase> cases = {
        {"8500", R::Ok, 8500},
        {" 8500 ", R::Ok, 8500},
        {"\t8500\n", R::Ok, 8500},
        {"+8500", R::Ok, 8500},
        {"-8500", R::Ok, -8500},
        {"+5", R::Ok, 5},
        {"-5", R::Ok, -5},
        {"\v\f\r 5 \r\n", R::Ok, 5},
        {"-0", R::Ok, 0},
        {"007", R::Ok, 7},
        {"2147483647", R::Ok, 2147483647},
        {"-2147483648", R::Ok, -2147483647 - 1},
        {"2147483648", R::OutOfRange, 0},
        {"-2147483649", R::OutOfRange, 0},
        {"99999999999999999999999", R::OutOfRange, 0},
        {"", R::Invalid, 0},
        {"   ", R::Invalid, 0},
        {"+", R::Invalid, 0},
        {"8,500", R::Invalid, 0},
        {"85a0", R::Invalid, 0},
        {"8 500", R::Invalid, 0},
        {"+-8500", R::Invalid, 0},
        {"- 8500", R::Invalid, 0},
        {"8500-", R::Invalid, 0},
        {"8500.0", R::Invalid, 0},
        {"0x10", R::Invalid, 0},
        // Only the ASCII digits, and only tab to carriage return and the space as white space.
        {"\u0663", R::Invalid, 0},  // Arabic-Indic three
        {"5\u0663", R::Invalid, 0},
        {"\uFF18\uFF15", R::Invalid, 0},                         // full-width 8 and 5
        {"\u00A08500", R::Invalid, 0},                           // no-break space
        {"8500\u2003", R::Invalid, 0},                           // em space
        {"\u22128500", R::Invalid, 0},                           // minus sign, not the hyphen-minus
        {std::string{'8', '5', '\0', '0', '0'}, R::Invalid, 0},  // a NUL inside
        {"99999999999x", R::Invalid, 0},
    };
    for (const auto& c : cases) {
        // No valid row yields -1, so finding it afterwards shows that a failed parse left the
        // output untouched.
        int value = -1;
        EXPECT_EQ(NumberText::ParseInt32(c.text, value), c.result) << "'" << c.text << "'";
        if (c.result == R::Ok)
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        else
            EXPECT_EQ(value, -1) << "'" << c.text << "' changed the output";
    }
}
