/*
 * Tests the limits on length and nesting that are applied to JSON text and files, and the wording
 * of the errors. Short texts run through a table under deliberately small limits, one huge text
 * checks that depth is refused early, and a scratch file checks the size limit on disk. Refusals
 * are expected as DocumentError with the source name in front.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FreshDir.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"

using eng::DocumentError;
using eng::JsonLimits;

namespace {

// Returns the error's message, or an empty string when the text parses. The source name is fixed,
// so the expected messages begin with "profile.json".
std::string ErrorOf(const JsonLimits& limits, const std::string& text) {
    try {
        limits.Parse(text, "profile.json");
    } catch (const DocumentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(JsonLimits, RefusesTooLongOrTooDeepTextNamingSourceAndPlace) {
    // The outer object counts as a level: {"a": [[1]]} is one object and two arrays, exactly 3.
    // One more bracket, at column 9, makes 4 and is refused.
    const JsonLimits limits{.maxBytes = 64, .maxDepth = 3};
    struct Case {
        std::string text;
        std::string error;  // empty: parses
    };
    const Case cases[] = {
        {R"({"a": [[1]]})", ""},
        {R"({"a": [[[1]]]})", "profile.json: line 1, column 9: nested deeper than 3 levels"},
        {"{\n  \"a\": {\n    \"b\": {\"c\": []}}}",
         "profile.json: line 3, column 16: nested deeper than 3 levels"},
        // Brackets inside texts, escaped quotes included, are not nesting.
        {R"({"a": "[[[[{{{{", "b": "\"[[[["})", ""},
        {std::string(65, ' ').append("1"),
         "profile.json: size: 66 bytes is longer than the limit of 64"},
        {R"({"a": 1,})", "profile.json: line 1, column 9: syntax error"},
        {"", "profile.json: line 1, column 1: syntax error"},
        // Too large for any number the game reads: an error, not an escaping exception.
        {"{\"a\": [1,\n 2.5e999]}",
         "profile.json: line 2, column 2: number overflow parsing '2.5e999'"},
    };
    for (const Case& c : cases) {
        const std::string err = ErrorOf(limits, c.text);
        // Other expectations are compared as prefixes. An empty prefix would match any message, so
        // texts that should parse are compared whole.
        if (c.error.empty())
            EXPECT_EQ(err, "") << c.text;
        else
            EXPECT_EQ(err.substr(0, c.error.size()), c.error) << c.text;
    }
}

TEST(JsonLimits, ADeepTextCostsOnePassAndNoStack) {
    // Far deeper than any stack could follow: refused before the parser sees it.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // The byte limit lies above the text's 2,000,000 characters, so depth alone decides. The 33rd
    // bracket is the first one past 32 levels, hence column 33.
    EXPECT_EQ(ErrorOf(JsonLimits{.maxBytes = 4'000'000, .maxDepth = 32}, deep),
              "profile.json: line 1, column 33: nested deeper than 32 levels");
}

TEST(JsonLimits, FilesAreCheckedForSizeBeforeTheyAreRead) {
    const auto dir = FreshDir("json_limits");
    const std::string path = (dir / "settings.json").string();
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before it is parsed.
    std::ofstream(path) << R"({"volume": 0.5, "names": ["a", "b"]})";
    EXPECT_EQ(JsonLimits{}.ParseFile(path)["volume"], 0.5);
    try {
        JsonLimits{.maxBytes = 8}.ParseFile(path);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": size: 36 bytes is longer than the limit of 8");
    }
    try {
        JsonLimits{}.ParseFile((dir / "missing.json").string());
        ADD_FAILURE() << "a missing file was read";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json: file: cannot be opened"),
                  std::string::npos);
    }
    std::filesystem::remove_all(dir);
}
