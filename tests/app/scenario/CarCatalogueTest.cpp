// The car names scripts use before the gameplay scene exists, read from the car templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "FreshDir.h"
#include "app/AppRegistration.h"
#include "app/scenario/CarCatalogue.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "platform/core/World.h"
#include "platform/scene/ResourceLibrary.h"

namespace {

namespace fs = std::filesystem;

class CarCatalogueTest : public ::testing::Test {
protected:
    // Types are registered before each test because the cars are built from templates that name
    // their components by type.
    void SetUp() override { RegisterAllTypes(); }
    // The data folder is static state, so a folder set by UseCars would otherwise stay in force
    // for later tests in the same process.
    void TearDown() override { eng::ResourceLibrary::SetDataDir(""); }

    // A data folder whose Cars hold exactly the given template files.
    void UseCars(const std::map<std::string, std::string>& files) {
        const fs::path dir = FreshDir("car_catalogue");
        fs::create_directories(dir / "resources" / "Cars");
        for (const auto& [name, text] : files)
            std::ofstream(dir / "resources" / "Cars" / name) << text;
        eng::ResourceLibrary::SetDataDir(dir.string());
    }
    // The name goes into the JSON unescaped, so it must hold no quote or backslash.
    static std::string Template(int index, const std::string& name) {
        return R"({"objects": [{"name": "Car", "components": [{"type": "Car", "carIndex": )" +
               std::to_string(index) + R"(, "carName": ")" + name + R"("}]}]})";
    }
};

TEST_F(CarCatalogueTest, NamesEveryCarAsTheGameBuildsIt) {
    CarCatalogue catalogue;
    eng::World world;
    for (int i = 0; i < CarManager::kCarCount; ++i) {
        // The file number is one above the index, behind a fixed "0": index 0 is "Car 01", index
        // 10 is "Car 011".
        eng::GameObject* car = world.Instantiate("Cars/Car 0" + std::to_string(i + 1));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(catalogue.NameOf(i), car->GetComponent<Car>()->carName) << "car " << i;
    }
    EXPECT_EQ(catalogue.NameOf(CarManager::kCarCount), std::nullopt);
    EXPECT_EQ(catalogue.NameOf(-1), std::nullopt);
}

TEST_F(CarCatalogueTest, ACarNotInItsOwnTemplateIsFoundInAnother) {
    // Index 5 sits in the second file, where index 1 would be by number, so it is found only by
    // looking inside other templates.
    UseCars({{"Car 01.json", Template(0, "Zero")},
             {"Car 02.json", Template(5, "Five")},
             {"Car 03.json", "{\"objects\": [ broken"},
             {"Car 04.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"}});
    CarCatalogue catalogue;
    EXPECT_EQ(catalogue.NameOf(0), "Zero");
    EXPECT_EQ(catalogue.NameOf(5), "Five");
    // Templates that do not load name no car; nothing is thrown.
    EXPECT_EQ(catalogue.NameOf(2), std::nullopt);
    // This template is well-formed JSON with an unknown component type, while index 2 meets
    // malformed JSON.
    EXPECT_EQ(catalogue.NameOf(3), std::nullopt);
}

}  // namespace
