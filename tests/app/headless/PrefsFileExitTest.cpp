#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DealerProcess.h"
#include "FreshDir.h"
#include "TestFiles.h"

namespace {

// The bot on a full disk (a file-size limit, its signal ignored): saves fail, the bot plays
// on, and the run ends with status 1 naming the failure instead of "all cycles held".
TEST(PrefsFileExitTest, TheBotOnAFullDiskExitsOneNamingTheFailure) {
    const std::filesystem::path dir = FreshDir("save_failure");
    const std::string prefs = (dir / "p.sqlite").string();
    // RunDealer runs the game after these words: a shell that limits the file size first.
    const DealerOutcome run =
        RunDealer("--headless --bot 60 --prefs '" + prefs + "'",
                  "bash -c 'trap \"\" XFSZ; ulimit -f 40; exec \"$0\" \"$@\"'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("FAIL bot: 60 cycles played, but progress was not saved"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("could not commit a group of writes"), std::string::npos);
    EXPECT_EQ(run.output.find("cycles held"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Another program's database given as the store: the run does not start (status 2, naming
// the file and what it is), and the file keeps every byte.
TEST(PrefsFileExitTest, AnotherProgramsDatabaseIsRefusedWithStatusTwo) {
    const std::filesystem::path dir = FreshDir("foreign_prefs");
    const std::string prefs = (dir / "photos.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE photos(path TEXT); INSERT INTO photos VALUES('a.jpg');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadFile(prefs);

    for (const std::string& args : {"--headless --frames 5 --prefs '" + prefs + "'",
                                    "--headless --bot 3 --prefs '" + prefs + "'"}) {
        const DealerOutcome run = RunDealer(args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(prefs + ": it is an SQLite database of another program"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_EQ(ReadFile(prefs), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing moved aside or added beside it";
    std::filesystem::remove_all(dir);
}

}  // namespace
