#pragma once

#include <string>

// Number texts of the gameplay screen, independent of the process locale.
class NumberText {
public:
    // The shortest general form with up to 7 significant digits and no trailing zeros:
    // 220 -> "220", 220.5 -> "220.5", 0.1 -> "0.1"; very large or small values use "1E+07".
    static std::string General(float value);

    enum class ParseResult { Ok, Invalid, OutOfRange };
    // A decimal 32-bit signed integer: white space around it and one leading sign allowed;
    // anything else (separators, letters, an empty text) is invalid.
    static ParseResult ParseInt32(const std::string& text, int& out);
};
