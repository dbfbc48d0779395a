/*
 * Loads small scene documents and checks the objects they give or the text of the DocumentError
 * they raise. Documents reach the loader in two ways: ErrorOf() puts JSON into a world as a scene,
 * while ErrorOfFile() builds from files that Write() placed in a folder of the test's own, which
 * the include tests need. Both return the error text, or an empty string when the load succeeds,
 * and can report whether the failed load left the world empty. Tally is a small component that
 * gives the documents an integer field to fill and a method for buttons to call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FreshDir.h"
#include "platform/PlatformRegistration.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

using namespace eng;
using nlohmann::json;

namespace {

// Registered through Reflect(), whose names are the ones documents use: "count" as a field of the
// component and "Tally.Add" as the method of a button's onClick entry. Both take an int, which
// sets the range that the number tests probe.
class Tally : public Component {
public:
    int count = 0;
    void Add(int n) { count += n; }
    static void Reflect(TypeBuilder<Tally>& t) {
        t.Field("count", &Tally::count).Method("Add", &Tally::Add);
    }
};

class DocumentsTest : public ::testing::Test {
protected:
    // Registers the types before a document names them, and derives the folder's name from the
    // running test so that tests of this fixture do not share files.
    void SetUp() override {
        RegisterPlatformTypes();
        TypeRegistry::Instance().RegisterReflected<Tally>("Tally");
        dir_ = FreshDir(std::string("docs_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is returned and the file parsed.
    std::string Write(const std::string& name, const json& doc) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << doc.dump(2);
        return path;
    }
    // The error of building `file`, and whether the world was left empty.
    std::string ErrorOfFile(const std::string& file, bool* leftEmpty = nullptr) {
        World world;
        try {
            DocumentLoader::Build(world, DocumentLoader::Parse(file), file);
        } catch (const DocumentError& e) {
            // The world is local and gone after the return, so it has to be asked here. On a
            // successful load *leftEmpty is not written; callers start it at false so that a load
            // without an error cannot look like a clean failure.
            if (leftEmpty)
                *leftEmpty = world.objects().empty();
            return e.what();
        }
        return "";
    }
    // Takes the same steps as ErrorOfFile() for a document in memory. Exceptions other than
    // DocumentError are not caught and fail the test.
    std::string ErrorOf(const json& doc, bool* leftEmpty = nullptr) {
        World world;
        world.resources().PutScene("Bad", doc);
        try {
            world.LoadSceneNow("Bad");
        } catch (const DocumentError& e) {
            if (leftEmpty)
                *leftEmpty = world.objects().empty();
            return e.what();
        }
        return "";
    }

    std::filesystem::path dir_;
};

// Places the component at /objects/0/components/0, the path that the expected errors spell out.
// The braces matter: nlohmann::json turns a list of pairs that start with a string into an object,
// and the extra pair around it makes an array of one object.
json One(const json& component) {
    return json{{"objects", {{{"name", "A"}, {"components", {component}}}}}};
}

}  // namespace

TEST_F(DocumentsTest, NumbersThatDoNotFitTheFieldAreErrors) {
    struct Case {
        json doc;
        std::string expected;
    };
    // An int ends at 2147483647 and -2147483648, so 3000000000 and its negative lie outside on
    // either side. 18446744073709551615 is the largest unsigned 64-bit value and would turn into
    // -1 if it were converted to a signed type unchecked. The numbers 1e300 and -1e40 are valid
    // doubles but exceed the float range of about 3.4e38. The button case covers a method argument
    // instead of a field.
    const std::vector<Case> cases = {
        {One({{"type", "Tally"}, {"count", 3000000000LL}}),
         "/objects/0/components/0/count: the integer 3000000000 is out of range"},
        {One({{"type", "Tally"}, {"count", -3000000000LL}}), "/count: the integer"},
        {One({{"type", "Tally"}, {"count", 18446744073709551615ULL}}), "/count: the integer"},
        {One({{"type", "Label"}, {"size", {1e300, 10}}}), "/size: the number"},
        {json{{"objects",
               {{{"name", "A"},
                 {"components",
                  {{{"type", "Tally"}},
                   {{"type", "Button"},
                    {"onClick",
                     {{{"target", "A"}, {"method", "Tally.Add"}, {"arg", 10000000000LL}}}}}}}}}}},
         "/objects/0/components/1/onClick/0: the integer 10000000000 is out of range"},
        {json{{"objects", {{{"name", "A"}, {"position", {0, -1e40}}}}}}, "/position: the number"},
    };
    for (const auto& c : cases) {
        // Compares by substring, so a case may give the full place or just its end.
        const std::string err = ErrorOf(c.doc);
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: '" << err << "'";
    }
    // The largest values that fit still load.
    EXPECT_EQ(ErrorOf(One({{"type", "Tally"}, {"count", 2147483647}})), "");
    EXPECT_EQ(ErrorOf(One({{"type", "Tally"}, {"count", -2147483648LL}})), "");
}

TEST_F(DocumentsTest, APlacementWithABadRotationIsADocumentError) {
    World world;
    LoadContext ctx(world, "scenes/Town.json");
    // The codec is called directly, with no loader walking a document, so the place that the error
    // should name is set by hand.
    ctx.SetPlace("/objects/3/components/0/spawn");
    Placement p;
    try {
        // The position is valid and the rotation is a string, so the error can come from the
        // rotation alone. FAIL() ends the test if Read() returns.
        FieldCodec<Placement>::Read(json{{"position", {1, 2}}, {"rotation", "north"}}, p, ctx);
        FAIL() << "no error";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Town.json: /objects/3/components/0/spawn"),
                  std::string::npos)
            << e.what();
    }
    // The same placement with a numeric rotation must load, which shows that the rejection above
    // was about the type of the value.
    FieldCodec<Placement>::Read(json{{"position", {1, 2}}, {"rotation", 90}}, p, ctx);
    EXPECT_EQ(p.position.x, 1.0f);
    EXPECT_EQ(p.rotation, 90.0f);
}

TEST_F(DocumentsTest, AFailedLoadLeavesNoObjectInTheWorld) {
    bool empty = false;
    // The objects (and a child) are built before the reference fails to resolve.
    const std::string err = ErrorOf(json{{"objects",
                                          {{{"name", "Panel"}, {"children", {{{"name", "Close"}}}}},
                                           {{"name", "Go"},
                                            {"components",
                                             {{{"type", "Button"},
                                               {"onClick",
                                                {{{"target", "Ghost"},
                                                  {"method", "GameObject.SetActive"},
                                                  {"arg", true}}}}}}}}}}},
                                    &empty);
    EXPECT_NE(err.find("no object named 'Ghost'"), std::string::npos) << err;
    EXPECT_TRUE(empty) << "no dormant object may wait for the end of the frame";

    // Covers the other way in: a resource instantiated into a world that lives on after the error.
    // The unknown component type "Nope" sits on an object that also has a child, and neither may
    // remain.
    World world;
    world.resources().PutResource("Cars/Broken", json{{"objects",
                                                       {{{"name", "Car"},
                                                         {"children", {{{"name", "Wheel"}}}},
                                                         {"components", {{{"type", "Nope"}}}}}}}});
    EXPECT_THROW(world.Instantiate("Cars/Broken"), DocumentError);
    EXPECT_TRUE(world.objects().empty());
}

// Covers a good include, an error inside an included file and an include that does not exist.
TEST_F(DocumentsTest, IncludedDocumentsShareReferencesAndTheirErrorsNameFileAndPlace) {
    Write("Hud.json",
          json{{"objects", {{{"name", "Counter"}, {"components", {{{"type", "Tally"}}}}}}}});
    // The button is in Main.json and its target "Counter" in Hud.json, so the reference resolves
    // only if both files' objects are known by then. The include names a bare file, found next to
    // the including one.
    const std::string main = Write(
        "Main.json",
        json{
            {"objects",
             {{{"name", "Go"},
               {"components",
                {{{"type", "Button"},
                  {"onClick", {{{"target", "Counter"}, {"method", "Tally.Add"}, {"arg", 2}}}}}}}}}},
            {"include", {"Hud.json"}}});
    {
        World world;
        DocumentLoader::Build(world, DocumentLoader::Parse(main), main);
        // Pressing the button calls Tally.Add with the argument 2, which takes the count from 0 to
        // 2 and proves that the reference is bound to the included object.
        world.Find("Go")->GetComponent<Button>()->Press();
        EXPECT_EQ(world.Find("Counter")->GetComponent<Tally>()->count, 2);
    }

    Write("BadPart.json",
          json{{"objects", {{{"name", "X"}, {"components", {{{"type", "Nope"}}}}}}}});
    const std::string bad =
        Write("Bad.json", json{{"objects", json::array()}, {"include", {"BadPart.json"}}});
    bool empty = false;
    // The error must name the included file, with a place counted from that file's own root, and
    // not Bad.json, which merely includes it.
    EXPECT_NE(
        ErrorOfFile(bad, &empty).find("BadPart.json: /objects/0/components/0: unknown component"),
        std::string::npos);
    EXPECT_TRUE(empty);

    // With no file to point into, the error names the including file and the entry of its include
    // list, along with the file that is missing.
    const std::string missing =
        Write("Missing.json", json{{"objects", json::array()}, {"include", {"Gone.json"}}});
    const std::string err = ErrorOfFile(missing);
    EXPECT_NE(err.find("Missing.json: /include/0"), std::string::npos) << err;
    EXPECT_NE(err.find("Gone.json"), std::string::npos) << err;
}

TEST_F(DocumentsTest, AnIncludeCycleIsAnErrorNotAnEndlessLoad) {
    // A includes B and B includes A again, so the cycle closes at B's first entry, and that is the
    // place the error has to give.
    const std::string a =
        Write("A.json", json{{"objects", {{{"name", "One"}}}}, {"include", {"B.json"}}});
    Write("B.json", json{{"objects", {{{"name", "Two"}}}}, {"include", {"A.json"}}});
    bool empty = false;
    const std::string err = ErrorOfFile(a, &empty);
    // The message is checked in two parts because the text between the quote and "A.json" depends
    // on the test's folder.
    EXPECT_NE(err.find("B.json: /include/0: '"), std::string::npos) << err;
    EXPECT_NE(err.find("A.json' includes itself"), std::string::npos) << err;
    EXPECT_TRUE(empty);
}

TEST_F(DocumentsTest, ColoursReadEitherCaseOfHexDigitsWithOrWithoutAlpha) {
    struct Case {
        std::string text;
        Color expected;
    };
    // Two hex digits make one channel: in "#0a1B2c" 0a is 10, 1B is 27 and 2c is 44, and the
    // missing alpha becomes 255. In "#9F8e7D80" the last pair, 80, gives an alpha of 128.
    const std::vector<Case> cases = {
        {"#000000", {0, 0, 0, 255}},
        {"#ffFFff", {255, 255, 255, 255}},
        {"#0a1B2c", {10, 27, 44, 255}},
        {"#9F8e7D80", {159, 142, 125, 128}},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so the shape found is the one from this document.
        World world;
        world.resources().PutScene("Colour", One({{"type", "Shape"}, {"color", c.text}}));
        world.LoadSceneNow("Colour");
        const auto* shape = world.FindObjectOfType<ShapeRenderer>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->color, c.expected) << c.text;
    }
    // In order: too few digits, a count between six and eight, no '#', a letter beyond f, and a
    // minus sign. The last one has the right length, so a check of the length alone would let it
    // through to a number parser that accepts signs.
    for (const std::string bad : {"#12345", "#1234567", "123456", "#12345g", "#-12345"}) {
        EXPECT_NE(ErrorOf(One({{"type", "Shape"}, {"color", bad}}))
                      .find("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + bad),
                  std::string::npos)
            << bad;
    }
}
