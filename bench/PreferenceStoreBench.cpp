#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

// A SQLite store in a fresh temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
        std::string message;
        store_ = eng::SqlitePreferenceStore::Open((folder_ / "prefs.sqlite").string(), &message);
        if (!store_)
            std::fprintf(stderr, "%s\n", message.c_str());
    }
    ~TempStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    eng::SqlitePreferenceStore* get() { return store_.get(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SqlitePreferenceStore> store_;
};

// A label reading the wallet every frame, among the game's few hundred keys.
void BM_SqliteGetIntCached(benchmark::State& state) {
    TempStore temp;
    eng::SqlitePreferenceStore* store = temp.get();
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (int i = 0; i < 300; ++i)
        store->SetInt("CarPurchased_Car " + std::to_string(i), i);
    store->SetInt("MyWallet", 3000);
    const std::string key = "MyWallet";
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(key, 0));
}
BENCHMARK(BM_SqliteGetIntCached);

// One committed write: what buying a car or a fare costs.
void BM_SqliteSetInt(benchmark::State& state) {
    TempStore temp;
    eng::SqlitePreferenceStore* store = temp.get();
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
BENCHMARK(BM_SqliteSetInt);

}  // namespace
