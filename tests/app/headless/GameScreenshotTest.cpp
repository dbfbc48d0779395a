/*
 * Runs the game program through the shell, reads back the PNG it writes, and judges the picture by
 * its colours. One test checks that the boot scenes are neither blank nor alike; the other looks
 * for the cars' body colours inside the town view and along its border. The expected car colours
 * come from the game's own data files, so the checks follow the catalogue.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "FreshDir.h"
#include "app/headless/PngFile.h"
#include "platform/prefs/SqlitePreferenceStore.h"

// Screenshots of the game's own scenes, taken by the real program as a build would.

namespace {

namespace fs = std::filesystem;

// Packs a pixel as 0xRRGGBB and ignores alpha. In a 640-wide RGB image, (2, 1) starts at byte (1 *
// 640 + 2) * 3 = 1926.
int Colour(const PngImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * img.width + x) * img.channels;
    return img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2];
}

// Any failure is recorded and gives an empty image, so callers should check the size. The extra
// words go to the shell as they are; the caller must quote paths in them.
PngImage Shoot(const std::string& scene, const std::string& extra = "") {
    const fs::path dir = FreshDir("scene_shot_" + scene);
    const std::string file = (dir / "shot.png").string();
    const std::string command = std::string("'") + DEALER_EXE + "' --screenshot '" + file +
                                "' --frames 30 --window 640x360 --scene " + scene + " " + extra +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::string problem;
    auto image = PngFile::Read(file, &problem);
    EXPECT_TRUE(image) << problem;
    return image ? *image : PngImage{};
}

std::set<int> DistinctColours(const PngImage& img) {
    std::set<int> colours;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            colours.insert(Colour(img, x, y));
    return colours;
}

// The body colours of the catalogue's cars, which their markers share.
std::set<int> CarColours() {
    std::set<int> colours;
    for (const auto& entry :
         fs::directory_iterator(std::string(DEALER_DATA_DIR) + "/resources/Cars")) {
        // Drops the first character of the colour text and reads the rest as hexadecimal:
        // "#ff8000" becomes 0xff8000, the same form Colour returns.
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& c : doc["objects"][0]["components"]) {
            if (c["type"] == "Shape")
                colours.insert(std::stoi(c["color"].get<std::string>().substr(1), nullptr, 16));
        }
    }
    return colours;
}

}  // namespace

TEST(GameScreenshots, EveryBootSceneIsDrawnAndDiffersFromTheOthers) {
    // Holds the raw pixels of the scenes so far; insert reports false when a scene is identical to
    // an earlier one.
    std::set<std::vector<unsigned char>> seen;
    for (const std::string scene : {"Logo", "Splash", "MainMenu", "GamePlay"}) {
        const PngImage shot = Shoot(scene);
        ASSERT_EQ(shot.width, 640) << scene;
        ASSERT_EQ(shot.height, 360) << scene;
        EXPECT_GT(DistinctColours(shot).size(), 50u) << scene << " looks blank";
        EXPECT_TRUE(seen.insert(shot.pixels).second) << scene << " looks like another scene";
    }
}

TEST(GameScreenshots, TheTownShowsCarsAndTheMarkersOfAffordableCarsOnTheScreenEdge) {
    const std::set<int> cars = CarColours();
    // The set merges equal colours, so two cars sharing one would lower the count and make a
    // colour in the picture ambiguous.
    ASSERT_EQ(cars.size(), 32u) << "every car has a colour of its own";

    // Rich enough for every car: every marker is on, and those of cars off screen sit on
    // the edge of the picture.
    const fs::path dir = FreshDir("rich_prefs");
    {
        // The block closes the store before the game opens the same file.
        std::string message;
        auto store = eng::SqlitePreferenceStore::Open((dir / "prefs.sqlite").string(), &message);
        ASSERT_TRUE(store) << message;
        store->SetInt("MyWallet", 1000000);
    }
    const PngImage shot = Shoot("GamePlay", "--prefs '" + (dir / "prefs.sqlite").string() + "'");
    std::set<int> inside, onEdge;
    // At 640x360 the edge is x below 14 or from 626, and y below 14 or from 346.
    const int band = 14;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const int c = Colour(shot, x, y);
            if (!cars.count(c))
                continue;
            // A colour can land in both sets, when a car is in view and its colour also shows at
            // the border.
            const bool edge =
                x < band || y < band || x >= shot.width - band || y >= shot.height - band;
            (edge ? onEdge : inside).insert(c);
        }
    }
    EXPECT_GE(inside.size(), 2u) << "cars stand in view";
    EXPECT_GE(onEdge.size(), 8u) << "markers point at the cars out of view";
}
