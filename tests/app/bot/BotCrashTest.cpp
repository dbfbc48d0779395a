// Kills the headless trade bot with SIGKILL at random moments, many times on one preference
// file, and checks after every kill that the file is whole and that its cash matches the
// trades it records: no price taken without the car marked bought, no car marked sold
// without its resale paid.
//
// DEALER_CRASH_KILLS sets the number of kills (default 250), DEALER_CRASH_EXE another build of
// the game; scripts/crash-test.sh runs 1000.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PreferenceTestFiles.h"
#include "app/session/GameSession.h"
#include "game/Car.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The game's money rules as the bot plays them: it starts on 3000 (plus the first-run bonus
// of 1000 when the main menu has paid it), buys each car at its price less the lowest deal
// (a fifth off, rounded down), and sells it for its resale value (price + 2500) plus the
// bargain's 500.
constexpr int kStartCash = 3000;
constexpr int kFirstRunBonus = 1000;
constexpr int kResaleMargin = 2500;
constexpr int kBargainBonus = 500;

int Paid(int price) {
    return price - price / 5;
}
int SoldFor(int price) {
    return price + kResaleMargin + kBargainBonus;
}

// Car name -> asking price, as the gameplay scene sets them up on a fresh store.
std::map<std::string, int> TownPrices() {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    GameSession session(store, eng::Services{});
    session.LoadFirstScene("GamePlay");
    for (int frame = 0; frame < 4; ++frame)
        session.Step(0.0f);  // the car manager places the town's cars as the scene starts
    std::map<std::string, int> prices;
    for (const Car* car : session.world().FindObjectsOfType<Car>(true)) {
        EXPECT_TRUE(prices.emplace(car->carName, car->priceInCash).second)
            << "two cars share the name " << car->carName << ": their trades cannot be told apart";
    }
    eng::Log::SetEcho(true);
    return prices;
}

// What one look at a killed run's file found.
struct StoreState {
    std::string damage;     // empty when the file is whole
    std::string halfTrade;  // empty when the cash matches the trades
    long long cashOff = 0;  // the cash less what the recorded trades give
    std::set<std::string> bought, sold;
};

// Reads the file after a kill with SQLite itself: integrity, then every key of the game.
// It leaves the WAL as it is, so the next run recovers it as after any crash.
StoreState Inspect(const std::string& path, const std::map<std::string, int>& prices) {
    StoreState state;
    if (!fs::exists(path))
        return state;  // killed before the game made its file: nothing is stored yet
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.damage = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return state;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::vector<std::string> check;
    std::map<std::string, long long> ints;
    auto run = [&](const char* sql, auto onRow) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW)
            onRow(statement), rc = SQLITE_OK;
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE || rc == SQLITE_OK;
    };
    const bool checked = run("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        check.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    });
    // A run killed while it creates the file leaves it without the table: a fresh store.
    bool hasTable = false;
    bool read = run("SELECT 1 FROM sqlite_master WHERE name = 'prefs'",
                    [&](sqlite3_stmt*) { hasTable = true; });
    if (read && hasTable) {
        read = run("SELECT key, ivalue FROM prefs WHERE type = 0", [&](sqlite3_stmt* s) {
            ints[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int64(s, 1);
        });
    }
    if (!checked || check != std::vector<std::string>{"ok"} || !read) {
        state.damage =
            std::string("integrity check: ") + (check.empty() ? sqlite3_errmsg(db) : check.front());
    }
    sqlite3_close(db);
    if (!state.damage.empty())
        return state;

    auto flag = [&](const std::string& key) {
        auto it = ints.find(key);
        return it != ints.end() && it->second == 1;
    };
    long long expected = kStartCash + (flag("VeryFirstTimeCoins") ? kFirstRunBonus : 0);
    for (const auto& [name, price] : prices) {
        const bool bought = flag("CarPurchased_" + name);
        const bool sold = flag("CarSold_" + name);
        if (bought) {
            state.bought.insert(name);
            expected -= Paid(price);
        }
        if (sold) {
            state.sold.insert(name);
            expected += SoldFor(price);
            if (!bought)
                state.halfTrade += name + " is marked sold but not bought; ";
        }
    }
    const long long cash = ints.count("MyWallet") ? ints["MyWallet"] : kStartCash;
    state.cashOff = cash - expected;
    if (cash != expected) {
        state.halfTrade += "cash " + std::to_string(cash) + ", the recorded trades give " +
                           std::to_string(expected) + " (" + std::to_string(state.bought.size()) +
                           " bought, " + std::to_string(state.sold.size()) + " sold)";
    }
    return state;
}

// The game under test: this build's, or the one DEALER_CRASH_EXE names.
const char* GameExecutable() {
    const char* named = std::getenv("DEALER_CRASH_EXE");
    return named && *named ? named : DEALER_EXE;
}

// Starts the bot on path for the given number of trades, with its output in log; returns
// its pid.
pid_t StartBot(const std::string& path, int trades, const std::string& log) {
    const std::string count = std::to_string(trades);
    const char* exe = GameExecutable();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0)
            _exit(126);
        execl(exe, exe, "--headless", "--bot", count.c_str(), "--prefs", path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// How many trades the bot's log shows ("cycle N: ..." lines).
int CyclesLogged(const std::string& log) {
    const std::string text = ReadFile(log);
    int count = 0;
    for (size_t at = text.find("cycle "); at != std::string::npos; at = text.find("cycle ", at + 1))
        ++count;
    return count;
}

long long MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

bool Contains(const std::set<std::string>& later, const std::set<std::string>& earlier) {
    for (const std::string& name : earlier) {
        if (!later.count(name))
            return false;
    }
    return true;
}

int KillsToRun() {
    const char* text = std::getenv("DEALER_CRASH_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 250;
}

TEST(BotCrashTest, KilledRunsLeaveNoDamagedStoreAndNoHalfTrade) {
    const std::map<std::string, int> prices = TownPrices();
    ASSERT_EQ(prices.size(), 32u);
    TempFolder folder;
    const std::string log = folder.File("bot.log");
    std::mt19937 random(std::random_device{}());
    // Kills are placed by each run's own progress, so a loaded machine that slows some runs
    // and not others moves no kill past the end of its run: a run dies after a random number
    // of its trades (its log's "cycle" lines; none: while the game starts), a random part of
    // a trade later. The lengths of the start and of a trade come from a whole run of this
    // build, measured once; they only spread the kills within a step.
    const auto started = std::chrono::steady_clock::now();
    const pid_t whole =
        StartBot(folder.File("measure.sqlite"), static_cast<int>(prices.size()), log);
    ASSERT_GT(whole, 0);
    long long startMs = -1;
    int wholeStatus = 0;
    while (waitpid(whole, &wholeStatus, WNOHANG) == 0) {
        if (startMs < 0 && CyclesLogged(log) > 0)
            startMs = MsSince(started);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(WIFEXITED(wholeStatus) && WEXITSTATUS(wholeStatus) == 0) << ReadFile(log);
    const long long runMs = MsSince(started);
    if (startMs < 0)
        startMs = runMs / 2;
    const long long tradeMs = std::max<long long>(1, (runMs - startMs) / 32);

    const int kills = KillsToRun();
    int killedMidRun = 0, killedTrading = 0, finished = 0, careers = 1, damaged = 0, halfTrades = 0,
        backwards = 0;
    std::string path = folder.File("career-1.sqlite");
    StoreState last;
    for (int i = 1; i <= kills; ++i) {
        // As many trades as the town has cars left, so a run ends before the town is sold out
        // and every career is on a file of its own.
        const int carsLeft = static_cast<int>(prices.size() - last.bought.size());
        const int afterTrades = std::uniform_int_distribution<int>(0, carsLeft)(random);
        const long long laterMs = std::uniform_int_distribution<long long>(
            1, afterTrades == 0 ? std::max<long long>(1, startMs) : tradeMs)(random);
        const auto begun = std::chrono::steady_clock::now();
        const pid_t bot = StartBot(path, carsLeft, log);
        ASSERT_GT(bot, 0);
        int status = 0;
        pid_t ended = 0;
        // Until the run has logged its trades (or ended by itself), then a moment more.
        while ((ended = waitpid(bot, &status, WNOHANG)) == 0 && afterTrades > 0 &&
               CyclesLogged(log) < afterTrades)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto reached = std::chrono::steady_clock::now();
        while (ended == 0 &&
               std::chrono::steady_clock::now() - reached < std::chrono::milliseconds(laterMs)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ended = waitpid(bot, &status, WNOHANG);
        }
        if (ended == 0) {
            kill(bot, SIGKILL);
            ASSERT_EQ(waitpid(bot, &status, 0), bot);
        }
        ASSERT_NE(ended, -1) << "waiting for run " << i << " after " << MsSince(begun) << " ms";
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed) {
            // The bot stops by itself after its trades or when no car left is affordable.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "run " << i << " on " << path << " ended with status " << status << ":\n"
                << ReadFile(log);
        }

        StoreState state = Inspect(path, prices);
        const std::string where = "run " + std::to_string(i) + ", " + path + ": ";
        if (!state.damage.empty()) {
            ++damaged;
            std::cout << "DAMAGED " << where << state.damage << std::endl;
        } else if (!state.halfTrade.empty() && state.cashOff != last.cashOff) {
            // A fault stays in the file for the runs after it; each is counted once.
            ++halfTrades;
            std::cout << "HALF-TRADE " << where << state.halfTrade << std::endl;
        }
        // Trades only come: every one committed stays.
        if (state.damage.empty() &&
            (!Contains(state.bought, last.bought) || !Contains(state.sold, last.sold))) {
            ++backwards;
            std::cout << "BACKWARDS " << where << "a committed trade is gone" << std::endl;
        }
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                ++damaged;
                std::cout << "DAMAGED " << where << "the game moved " << entry.path().string()
                          << " aside" << std::endl;
                fs::remove(entry.path());
            }
        }
        last = state;
        if (killed) {
            ++killedMidRun;
            // It had finished a trade and was on with the next one.
            if (ReadFile(log).find("cycle ") != std::string::npos)
                ++killedTrading;
        } else {
            // The career is over: the town is sold out, or nothing left is affordable. The
            // next one starts on a fresh file.
            ++finished;
            path = folder.File("career-" + std::to_string(++careers) + ".sqlite");
            last = StoreState{};
        }
    }
    std::cout << "crash test: " << kills << " runs, " << killedMidRun << " killed mid-run ("
              << killedTrading << " after a trade of theirs), " << finished
              << " ended by themselves, " << careers << " careers; " << damaged
              << " damaged stores, " << halfTrades << " half-trades, " << backwards
              << " trades gone backwards" << std::endl;
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(halfTrades, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(killedMidRun, kills / 2) << "most runs should die in the middle";
}

}  // namespace
