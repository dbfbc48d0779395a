#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RewriteFileStore.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/prefs/SqlitePreferenceStore.h"

// Write costs are wall-clock times on the disk under the temp folder, each the median of five
// runs: the store's commit against a store that rewrites its whole file on every save, both
// holding the same 301 keys.

namespace {

// The game's keys (wallet, one-shot flags, three per car) and the framework's, 301 in all.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys = {"MyWallet", "VeryFirstTimeCoins", "RewardStoreButtonsUnlocked",
                                     "PrivacyStatus", "SelectedPlayer"};
    for (int car = 1; car <= 32; ++car) {
        const std::string name = "Car " + std::to_string(car);
        keys.push_back("CarPurchased_" + name);
        keys.push_back("CarSold_" + name);
        keys.push_back(name + "_IsPurchasedAndParked");
    }
    for (int i = 0; keys.size() < 301; ++i)
        keys.push_back("tROAS_setting_" + std::to_string(i));
    return keys;
}

// A fresh temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A SQLite store in a temporary folder holding the game's keys.
class FilledSqliteStore {
public:
    FilledSqliteStore() {
        std::string message;
        store_ = eng::SqlitePreferenceStore::Open(folder_.File("prefs.sqlite"), &message);
        if (!store_) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return;
        }
        for (const std::string& key : GameKeys())
            store_->SetInt(key, 3000);
    }
    ~FilledSqliteStore() { store_.reset(); }
    FilledSqliteStore(const FilledSqliteStore&) = delete;
    FilledSqliteStore& operator=(const FilledSqliteStore&) = delete;

    eng::SqlitePreferenceStore* get() { return store_.get(); }

private:
    TempFolder folder_;
    std::unique_ptr<eng::SqlitePreferenceStore> store_;
};

// A label reading the wallet every frame, among the game's few hundred keys.
void BM_SqliteGetIntCached(benchmark::State& state) {
    FilledSqliteStore filled;
    eng::SqlitePreferenceStore* store = filled.get();
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string key = "MyWallet";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(key, 0));
}
BENCHMARK(BM_SqliteGetIntCached);

// One committed write: what a bus fare costs.
void BM_SqliteSetInt(benchmark::State& state) {
    FilledSqliteStore filled;
    eng::SqlitePreferenceStore* store = filled.get();
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string key = "MyWallet";
    int value = 0;
    for (auto _ : state)
        store->SetInt(key, ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// A purchase: price, discount and flag committed as one group.
void BM_SqlitePurchaseGroup(benchmark::State& state) {
    FilledSqliteStore filled;
    eng::SqlitePreferenceStore* store = filled.get();
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        eng::PrefsTransaction purchase(store);
        store->SetInt("MyWallet", store->GetInt("MyWallet") - 4000);
        store->SetInt("MyWallet", store->GetInt("MyWallet") + 800);
        store->SetInt("CarPurchased_Car 7", ++value & 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqlitePurchaseGroup)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same write on a store that rewrites its whole file on every save.
void BM_RewriteFileSetInt(benchmark::State& state) {
    TempFolder folder;
    RewriteFileStore store(folder.File("prefs.txt"));
    for (const std::string& key : GameKeys())
        store.SetInt(key, 3000);
    const std::string key = "MyWallet";
    int value = 0;
    for (auto _ : state)
        store.SetInt(key, ++value);
    if (!store.ok())
        state.SkipWithError("a save did not reach the file");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteFileSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
