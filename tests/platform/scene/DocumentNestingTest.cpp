#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/PlatformRegistration.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"

using namespace eng;
using nlohmann::json;

namespace {

// A scene of one chain of objects `levels` deep, built without recursion (and moved, not
// copied, level by level).
json Chain(int levels) {
    json object = {{"name", "Leaf"}};
    for (int i = 1; i < levels; ++i) {
        json parent = json::object();
        parent["name"] = "Level";
        parent["children"] = json::array();
        parent["children"].push_back(std::move(object));
        object = std::move(parent);
    }
    json doc = json::object();
    doc["objects"] = json::array();
    doc["objects"].push_back(std::move(object));
    return doc;
}

// The same chain as text, the way a file holds it.
std::string ChainText(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 1; i < levels; ++i)
        text += R"({"name": "Level", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i)
        text.append("]}");
    return text;
}

std::string Pointer(int levels) {
    std::string place = "/objects/0";
    for (int i = 1; i < levels; ++i)
        place += "/children/0";
    return place;
}

class DocumentNestingTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlatformTypes(); }
    void TearDown() override { DocumentLoader::SetMaxNesting(DocumentLoader::kDefaultMaxNesting); }

    // The error of loading the chain as a scene given in memory ("" when it loads), and
    // whether the world was left without objects.
    static std::string ErrorOfScene(json doc, bool* leftEmpty = nullptr) {
        World world;
        world.resources().PutScene("Deep", std::move(doc));
        try {
            world.LoadSceneNow("Deep");
        } catch (const DocumentError& e) {
            if (leftEmpty)
                *leftEmpty = world.objects().empty();
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(DocumentNestingTest, SeventeenThousandLevelsAreRefusedWithTheFileAndThePlace) {
    constexpr int kLevels = 17'500;
    const int limit = DocumentLoader::kDefaultMaxNesting;

    // As text: refused before parsing, at the bracket that opens one level too many.
    const std::string text = ChainText(kLevels);
    const int depth = DocumentLoader::TextLimits().maxDepth;
    size_t at = 0;
    for (int opened = 0; opened <= depth; ++at)
        opened += text[at] == '[' || text[at] == '{';
    try {
        DocumentLoader::ParseText(text, "scenes/Deep.json");
        ADD_FAILURE() << "the deep text was parsed";
    } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()), "scenes/Deep.json: line 1, column " + std::to_string(at) +
                                             ": nested deeper than " + std::to_string(depth) +
                                             " levels");
    }

    // In memory: refused by the builder at the first object below the limit, and nothing
    // built before it is left behind.
    bool empty = false;
    EXPECT_EQ(ErrorOfScene(Chain(kLevels), &empty), "<memory>/scenes/Deep: " + Pointer(limit + 1) +
                                                        ": objects nested deeper than " +
                                                        std::to_string(limit) + " levels");
    EXPECT_TRUE(empty);
}

TEST_F(DocumentNestingTest, DocumentsAtTheLimitLoadAndTheLimitIsASetting) {
    const int limit = DocumentLoader::kDefaultMaxNesting;
    EXPECT_EQ(ErrorOfScene(Chain(limit)), "");
    EXPECT_EQ(ErrorOfScene(DocumentLoader::ParseText(ChainText(limit), "Deep.json")), "");
    EXPECT_NE(ErrorOfScene(Chain(limit + 1)), "");

    DocumentLoader::SetMaxNesting(4);
    EXPECT_EQ(ErrorOfScene(Chain(4)), "");
    EXPECT_EQ(ErrorOfScene(Chain(5)),
              "<memory>/scenes/Deep: " + Pointer(5) + ": objects nested deeper than 4 levels");
    // The text limit follows: two JSON levels an object, and room for its fields.
    EXPECT_EQ(DocumentLoader::TextLimits().maxDepth, 2 * 4 + 16);
}
