/*
 * Checks how the desktop program keeps its window size and fullscreen flag in a JSON file, and how
 * opening the preference store copes with an unusable path. In both, bad input has to end in
 * usable values or a working store, not a failure. Tests that touch the disk work in a folder of
 * their own and remove it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FreshDir.h"
#include "app/desktop/WindowSettings.h"
#include "app/session/DesktopPreferences.h"

namespace {

namespace fs = std::filesystem;

// Opening the stream empties an existing file, so each damaged case replaces the one before.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

}  // namespace

TEST(WindowSettings, LivesBesideThePreferenceFile) {
    EXPECT_EQ(WindowSettings::PathBeside("/home/p/.local/share/dealer/prefs.sqlite"),
              "/home/p/.local/share/dealer/window.json");
}

TEST(WindowSettings, RoundTripsThroughItsFile) {
    // The test does not make "sub" itself, so Save has to create the missing folder.
    const fs::path file = FreshDir("window_settings_rt") / "sub" / "window.json";
    WindowSettings s;
    s.width = 1024;
    s.height = 600;
    s.fullscreen = true;
    std::string error;
    ASSERT_TRUE(s.Save(file.string(), &error)) << error;
    const WindowSettings back = WindowSettings::Load(file.string());
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 600);
    EXPECT_TRUE(back.fullscreen);
    // No temporary file may stay behind after a successful save.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    fs::remove_all(file.parent_path().parent_path());
}

// Each value is judged by itself: a width of "wide" falls back to the default while the height of
// 700 beside it is kept, and a fullscreen of 1 is not a boolean, so it reads as false. Numbers out
// of range are clamped, not dropped: -5 rises to the minimum and 99999 falls to 16384.
TEST(WindowSettings, MissingDamagedOrOddFilesGiveSaneValues) {
    const fs::path dir = FreshDir("window_settings_bad");
    const WindowSettings defaults;
    struct Case {
        const char* text;
        int width, height;
        bool fullscreen;
    } cases[] = {
        {"", defaults.width, defaults.height, false},
        {"{not json", defaults.width, defaults.height, false},
        {"[1, 2]", defaults.width, defaults.height, false},
        {R"({"width": "wide", "height": 700, "fullscreen": 1})", defaults.width, 700, false},
        {R"({"width": 10, "height": -5})", WindowSettings::kMinWidth, WindowSettings::kMinHeight,
         false},
        {R"({"width": 99999, "height": 800, "fullscreen": true})", 16384, 800, true},
    };
    for (const Case& c : cases) {
        WriteFile(dir / "window.json", c.text);
        const WindowSettings s = WindowSettings::Load((dir / "window.json").string());
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
    }
    const WindowSettings none = WindowSettings::Load((dir / "absent.json").string());
    EXPECT_EQ(none.width, defaults.width);
    fs::remove_all(dir);
}

TEST(DesktopPreferences, FallsBackToMemoryWithAClearMessage) {
    const fs::path dir = FreshDir("desktop_prefs");
    // A plain file where the folder should be: no store can be made there.
    WriteFile(dir / "blocker", "x");
    const std::string path = (dir / "blocker" / "prefs.sqlite").string();
    DesktopPreferences p = DesktopPreferences::Open(path);
    ASSERT_TRUE(p.store);
    EXPECT_TRUE(p.inMemory);
    // The path still names the file that was asked for, though nothing is stored there.
    EXPECT_EQ(p.path, path);
    EXPECT_NE(p.message.find("in memory only"), std::string::npos) << p.message;
    p.store->SetInt("MyWallet", 1234);
    EXPECT_EQ(p.store->GetInt("MyWallet"), 1234);

    DesktopPreferences ok = DesktopPreferences::Open((dir / "prefs.sqlite").string());
    EXPECT_FALSE(ok.inMemory);
    EXPECT_TRUE(ok.message.empty()) << ok.message;
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
    // Lets go of the store before its folder is deleted.
    ok.store.reset();
    fs::remove_all(dir);
}
