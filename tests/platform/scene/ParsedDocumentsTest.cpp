/*
 * Tests that documents read from disk follow the files as they change, and that a faulty file
 * keeps failing until it is rewritten. The fixture builds a data folder with scenes and resources
 * for each test and points the ResourceLibrary at it. That setting is static and outlasts a World,
 * so TearDown puts it back before deleting the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/ParsedDocuments.h"
#include "platform/scene/ResourceLibrary.h"

namespace fs = std::filesystem;

namespace {

class ParsedDocumentsTest : public ::testing::Test {
protected:
    // The test's name is part of the folder's name, so tests do not meet in one folder. What an
    // earlier run may have left there is deleted first.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("parsed-documents-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources");
        eng::ResourceLibrary::SetDataDir(dir.string());
    }
    void TearDown() override {
        eng::ResourceLibrary::SetDataDir("");
        fs::remove_all(dir);
    }
    // Replaces the file's whole content. The temporary stream closes within the statement, so a
    // read right after it sees the full text.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    // The name is pasted in as it is, so it must not contain quotes or backslashes.
    static std::string Scene(const std::string& name) {
        return R"({"objects": [{"name": ")" + name + R"("}]})";
    }

    fs::path dir;
};

TEST_F(ParsedDocumentsTest, EveryWorldBuildsFromTheFileAsItIsNow) {
    Write("scenes/Town.json", Scene("Square"));
    {
        eng::World first;
        first.resources().BuildScene(first, "Town");
        EXPECT_NE(first.Find("Square"), nullptr);
    }
    // Changed on disk (another size): the next world reads the new text.
    Write("scenes/Town.json", Scene("Market square"));
    eng::World second;
    second.resources().BuildScene(second, "Town");
    // Had the second world reused the document parsed for the first, the old name would still be
    // found here.
    EXPECT_EQ(second.Find("Square"), nullptr);
    EXPECT_NE(second.Find("Market square"), nullptr);
    // A template kept by the library stays after the scene's unused assets are unloaded.
    Write("resources/Kiosk.json", Scene("Kiosk"));
    ASSERT_NE(second.Instantiate("Kiosk"), nullptr);
    second.UnloadUnusedAssets();
    EXPECT_NE(second.Instantiate("Kiosk"), nullptr);
    // Both instances carry the template's name and are still alive, so the search by name finds
    // two.
    EXPECT_EQ(second.FindAllByName("Kiosk").size(), 2u);
}

TEST_F(ParsedDocumentsTest, AFaultyFileIsAnErrorEachTimeUntilItIsMended) {
    Write("scenes/Broken.json", R"({"objects": [)");
    const std::string file = (dir / "scenes/Broken.json").string();
    EXPECT_THROW(eng::ParsedDocuments::Get(file), eng::DocumentError);
    // Asked again on purpose: the first failure must not leave behind a result that a second call
    // would return.
    EXPECT_THROW(eng::ParsedDocuments::Get(file), eng::DocumentError);
    Write("scenes/Broken.json", Scene("Mended"));
    EXPECT_EQ((*eng::ParsedDocuments::Get(file))["objects"][0]["name"], "Mended");
    EXPECT_THROW(eng::ParsedDocuments::Get((dir / "scenes/None.json").string()),
                 eng::DocumentError);
}

}  // namespace
