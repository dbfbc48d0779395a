#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "PreferenceTestFiles.h"
#include "platform/prefs/PrefsTransaction.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

// In a child of RunInChild: files may grow to `bytes` until the limit is raised again.
bool SoftFileLimit(rlim_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A full disk makes writes and groups fail: the store says so (and how often) instead of
// passing for saved, keeps the values for the run, and stores every one of them with the
// first save that works again, which clears the failure.
TEST(SaveFailureTest, FailedSavesAreReportedAndStoredByTheNextSaveThatWorks) {
    TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    const ChildOutcome child = RunInChild([&path] {
        auto store = eng::SqlitePreferenceStore::Open(path, nullptr);
        if (!store)
            return 2;
        store->SetInt("MyWallet", 100);
        if (!store->SaveFailure().empty() || store->FailedSaves() != 0)
            return 3;
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        const auto walSize = std::filesystem::file_size(path + "-wal");
        if (!SoftFileLimit(walSize))
            return 4;
        store->SetString("Car 01", std::string(3000, 'x'));
        if (store->SaveFailure().find("could not write key \"Car 01\"") == std::string::npos)
            return 5;
        {
            eng::PrefsTransaction purchase(store.get());
            store->SetInt("MyWallet", 40);
            store->SetInt("CarPurchased_Car 02", 1);
        }
        if (store->FailedSaves() != 2 || store->SaveFailure().empty())
            return 6;
        if (store->GetInt("MyWallet") != 40)
            return 7;  // the run goes on with its values

        if (setrlimit(RLIMIT_FSIZE, &original) != 0)
            return 8;
        store->SetInt("Level", 3);
        if (!store->SaveFailure().empty() || store->FailedSaves() != 2)
            return 9;
        store.reset();
        auto reopened = eng::SqlitePreferenceStore::Open(path, nullptr);
        if (!reopened)
            return 10;
        const bool all = reopened->GetString("Car 01") == std::string(3000, 'x') &&
                         reopened->GetInt("MyWallet") == 40 &&
                         reopened->GetInt("CarPurchased_Car 02") == 1 &&
                         reopened->GetInt("Level") == 3;
        return all ? 0 : 11;
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << child.output;
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << child.output;
    EXPECT_NE(child.output.find("saving works again"), std::string::npos) << child.output;
}

}  // namespace
