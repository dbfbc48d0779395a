#pragma once

#include <string>

// Number texts of the gameplay screen, independent of the process locale.
class NumberText {
public:
    // The shortest general form: the fewest digits that read back as the same float, no
    // trailing zeros: 220 -> "220", 220.5 -> "220.5", 0.1 -> "0.1", 1/3 -> "0.33333334";
    // very large or small values use an exponent: "1E+09", "1E-05".
    static std::string General(float value);

    enum class ParseResult { Ok, Invalid, OutOfRange };
    // A decimal 32-bit signed integer: white space around it and one leading sign allowed;
    // anything else (separators, letters, an empty text) is invalid.
    static ParseResult ParseInt32(const std::string& text, int& out);
};
