#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/desktop/WindowIcon.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "png";
}

// The window finds the icon wherever the game's executable lies: installed (bin/ beside
// share/icons/hicolor) or in a build folder (the painted dealer.png beside it).
TEST(WindowIcon, FoundBesideTheExecutableInstalledOrBuilt) {
    const fs::path root =
        fs::path(testing::TempDir()) / ("window-icon-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path installed = root / "usr/share/icons/hicolor/256x256/apps/dealer.png";
    const fs::path built = root / "build/dealer.png";
    Touch(installed);
    Touch(built);
    Touch(root / "usr/bin/dealer.png");  // a stray picture does not hide the installed one

    EXPECT_EQ(WindowIcon::FindBeside((root / "usr/bin").string()), installed.string());
    EXPECT_EQ(WindowIcon::FindBeside((root / "build").string()), built.string());
    EXPECT_EQ(WindowIcon::FindBeside((root / "elsewhere").string()), "");
    fs::remove_all(root);
}

}  // namespace
