/*
 * Checks that a PrefsTransaction makes a group of preference writes all or nothing. The typed
 * tests run the same cases on a memory and an SQLite backend: SetUp stores known values, a group
 * changes them, and the values are read back from the running store and again after Reopen(). A
 * group commits when its scope ends normally and is dropped when an exception leaves it, and
 * nested groups share one fate. The KilledGroupTest cases use child processes to see what the file
 * holds after a kill, a refused second open or a file size limit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "PreferenceTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsTransaction.h"

namespace {

using eng::PreferenceStore;
using eng::PrefsTransaction;

// ---------------------------------------------------------------------------------------
// Write groups on both stores; after each, Reopen() checks what the file holds.

template <typename Backend>
class WriteGroupTest : public testing::Test {
protected:
    // Runs outside a group, so these values are already stored when a test opens one. Each key
    // meets a different fate in WriteAGroupsWorth(): MyWallet changes value, Name changes type and
    // Doomed is deleted.
    void SetUp() override {
        ASSERT_NE(backend_.store, nullptr);
        // What was committed before the group.
        store().SetInt("MyWallet", 3000);
        store().SetString("Name", "before");
        store().SetInt("Doomed", 7);
    }
    // Looks the store up through backend_ on each call, so callers follow the backend across a
    // Reopen() instead of holding on to a reference.
    PreferenceStore& store() { return *backend_.store; }
    void Reopen() {
        backend_.Reopen();
        ASSERT_NE(backend_.store, nullptr);
    }
    // The writes of one purchase and then some: changes, a new key, a type change, a delete.
    void WriteAGroupsWorth() {
        // The second line builds on the first, so the sum comes out right only if reads see writes
        // not yet committed: 3000 - 4000 = -1000, then -1000 + 800 = -200.
        store().SetInt("MyWallet", store().GetInt("MyWallet") - 4000);
        store().SetInt("MyWallet", store().GetInt("MyWallet") + 800);
        store().SetInt("CarPurchased_Car 1", 1);
        // Name held the string "before"; a dropped group must therefore bring back the type as
        // well as the value.
        store().SetFloat("Name", 2.5f);
        store().DeleteKey("Doomed");
    }
    void ExpectTheGroupsValues() {
        EXPECT_EQ(store().GetInt("MyWallet"), -200);
        EXPECT_EQ(store().GetInt("CarPurchased_Car 1"), 1);
        EXPECT_EQ(store().GetFloat("Name"), 2.5f);
        EXPECT_EQ(store().TypeOf("Name"), PreferenceStore::Type::Float);
        EXPECT_FALSE(store().HasKey("Doomed"));
    }
    // Runs writes in a group that an exception ends.
    template <typename Writes>
    void InAnAbandonedGroup(Writes writes) {
        // The group's destructor runs while the exception unwinds the inner scope, before the
        // catch. The exception stops here, so a group that the caller opened around this call does
        // not see it and still ends normally.
        try {
            PrefsTransaction group(&store());
            writes();
            throw std::runtime_error("the action failed half way");
        } catch (const std::runtime_error&) {
        }
    }
    // The values from before, in this run and in the file.
    void ExpectTheValuesBeforeNowAndAfterReopen() {
        ExpectTheValuesBefore();
        Reopen();
        ExpectTheValuesBefore();
    }
    void ExpectTheValuesBefore() {
        EXPECT_EQ(store().GetInt("MyWallet"), 3000);
        // The group creates this key, so a rollback has to remove it, not merely reset it to a
        // default.
        EXPECT_FALSE(store().HasKey("CarPurchased_Car 1"));
        EXPECT_EQ(store().GetString("Name"), "before");
        EXPECT_EQ(store().TypeOf("Name"), PreferenceStore::Type::String);
        EXPECT_EQ(store().GetInt("Doomed"), 7);
    }

    Backend backend_;
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
// Instantiates each TYPED_TEST below once per backend. The fixture is a dependent base class
// there, which is why its members are reached through this->.
TYPED_TEST_SUITE(WriteGroupTest, Backends, BackendNames);

TYPED_TEST(WriteGroupTest, ACommittedGroupKeepsEveryWrite) {
    {
        PrefsTransaction group(&this->store());
        this->WriteAGroupsWorth();
    }
    this->ExpectTheGroupsValues();
    this->Reopen();
    this->ExpectTheGroupsValues();
}

TYPED_TEST(WriteGroupTest, ReadsInsideTheGroupSeeItsWrites) {
    // Stays open to the end of the test, so the values are checked while nothing has been
    // committed yet.
    PrefsTransaction group(&this->store());
    this->WriteAGroupsWorth();
    this->ExpectTheGroupsValues();
}

TYPED_TEST(WriteGroupTest, AnExceptionDropsEveryWriteOfTheGroup) {
    this->InAnAbandonedGroup([this] { this->WriteAGroupsWorth(); });
    this->ExpectTheValuesBeforeNowAndAfterReopen();
}

TYPED_TEST(WriteGroupTest, NestedGroupsCommitWithTheOutermost) {
    {
        // The inner group closes first, with the outer one still open; the write after it belongs
        // to the outer group alone. The file is checked once both have ended.
        PrefsTransaction outer(&this->store());
        {
            PrefsTransaction inner(&this->store());
            this->WriteAGroupsWorth();
        }
        this->ExpectTheGroupsValues();
        this->store().SetInt("After the inner", 1);
    }
    this->Reopen();
    this->ExpectTheGroupsValues();
    EXPECT_EQ(this->store().GetInt("After the inner"), 1);
}

TYPED_TEST(WriteGroupTest, AnOuterAbandonDropsWhatAnInnerGroupCommitted) {
    // The lambda runs inside the helper's own group, which makes inner a nested one. It ends
    // normally when the lambda returns, and only then does the helper throw.
    this->InAnAbandonedGroup([this] {
        PrefsTransaction inner(&this->store());
        this->WriteAGroupsWorth();
    });
    this->ExpectTheValuesBeforeNowAndAfterReopen();
}

TYPED_TEST(WriteGroupTest, AnInnerAbandonDropsTheWholeGroupEvenIfTheOuterEndsWell) {
    {
        PrefsTransaction outer(&this->store());
        // The value 1 tells the outcomes apart: undoing just the inner group would leave 1,
        // keeping it would leave -200, and dropping the whole group gives 3000.
        this->store().SetInt("MyWallet", 1);
        this->InAnAbandonedGroup([this] { this->WriteAGroupsWorth(); });
        // Back to the committed values at once, the outer group's own write included.
        this->ExpectTheValuesBefore();
        // The outer group is still in scope but already doomed, so this later write must not reach
        // the file either.
        this->store().SetInt("Written after the abandon", 1);
    }
    this->ExpectTheValuesBeforeNowAndAfterReopen();
    EXPECT_FALSE(this->store().HasKey("Written after the abandon"));
}

TYPED_TEST(WriteGroupTest, WritesAfterAGroupCommitOneByOneAgain) {
    // Starts with an abandoned group so that state left over from it would spoil the group or the
    // single write that follows.
    this->InAnAbandonedGroup([this] { this->WriteAGroupsWorth(); });
    {
        PrefsTransaction group(&this->store());
        this->store().SetInt("In the next group", 2);
    }
    this->store().SetInt("Alone", 3);
    this->Reopen();
    EXPECT_EQ(this->store().GetInt("In the next group"), 2);
    EXPECT_EQ(this->store().GetInt("Alone"), 3);
    this->ExpectTheValuesBefore();
}

// The null store checks that construction and destruction cope without one. The default
// constructor is then given no store at all, and the write through PlayerPrefs must still be
// dropped from the one set by SetStore().
TEST(PrefsTransactionTest, WithoutAStoreItDoesNothingAndTheDefaultIsTheRunsStore) {
    { PrefsTransaction nothing(nullptr); }
    eng::MemoryPreferenceStore store;
    eng::PlayerPrefs::SetStore(&store);
    try {
        PrefsTransaction group;
        eng::PlayerPrefs::SetInt("MyWallet", 10);
        // The fallback 3000 differs from the written 10, so a read that missed the pending write
        // would show.
        EXPECT_EQ(eng::PlayerPrefs::GetInt("MyWallet", 3000), 10);
        throw std::runtime_error("abandon");
    } catch (const std::runtime_error&) {
    }
    // The store is a local variable; PlayerPrefs must let go of its address before the test
    // returns. The check after this asks the store directly.
    eng::PlayerPrefs::SetStore(nullptr);
    EXPECT_FALSE(store.HasKey("MyWallet"));
}

// ---------------------------------------------------------------------------------------
// The file after a process dies in the middle of a group, or just after one.

class KilledGroupTest : public testing::Test {
protected:
    void SetUp() override { eng::Log::SetEcho(true); }

    // A child writes a group to the store at path_, committing it or not, and is killed
    // with SIGKILL: inside the group or after it.
    void RunChildAndKillIt(bool commit) {
        // ready() marks the point where the child may be killed. With commit false it is called
        // while group is in scope, so the destructor has not run; with commit true it is called
        // after the closing brace has ended the group.
        ASSERT_TRUE(KillWhenReady([this, commit](const std::function<void()>& ready) {
            auto store = eng::SqlitePreferenceStore::Open(path_, nullptr);
            if (!store)
                return;
            // Written outside the group, so it must be in the file even when the group is lost.
            store->SetInt("Before", 1);
            {
                PrefsTransaction group(store.get());
                store->SetInt("MyWallet", 1000);
                for (int i = 0; i < 100; ++i)
                    store->SetInt("Key " + std::to_string(i), i);
                if (!commit)
                    ready();
            }
            ready();
        }));
    }

    // Must stay declared before path_, whose initializer calls folder_.File(); members are
    // initialized in declaration order.
    TempFolder folder_;
    std::string path_ = folder_.File("prefs.sqlite");
};

TEST_F(KilledGroupTest, AGroupKilledBeforeItsEndLeavesNoneOfItsWrites) {
    RunChildAndKillIt(false);
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Before"), 1);
    EXPECT_FALSE(store->HasKey("MyWallet"));
    // A hundred keys are checked one by one because a group stored in part could leave some and
    // not others.
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(store->HasKey("Key " + std::to_string(i))) << i;
}

TEST_F(KilledGroupTest, ACommittedGroupSurvivesTheKill) {
    RunChildAndKillIt(true);
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("MyWallet"), 1000);
    // The fallback -1 equals none of the expected values 0 to 99, so a missing key cannot pass for
    // a stored one, not even for "Key 0".
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(store->GetInt("Key " + std::to_string(i), -1), i);
}

TEST_F(KilledGroupTest, ASecondOpenOfTheFileFailsAsLockedAndLeavesItAlone) {
    auto first = OpenStore(path_);
    ASSERT_NE(first, nullptr);
    first->SetInt("MyWallet", 5);
    std::string message;
    EXPECT_EQ(eng::SqlitePreferenceStore::Open(path_, &message), nullptr);
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    // The refused open must not have disturbed the first store, which goes on writing.
    first->SetInt("MyWallet", 6);
    // Closes the first store before the next open, which would otherwise be refused as locked too.
    first.reset();
    EXPECT_EQ(OpenStore(path_)->GetInt("MyWallet"), 6);
}

TEST_F(KilledGroupTest, AGroupThatCannotBeStoredWholeStoresNothingAndSaysSo) {
    // Runs in a child so that the file size limit does not apply to the test process. The return
    // codes 2, 3 and 4 tell which step failed, and 0 means that the values stayed readable.
    const ChildOutcome child = RunInChild([this] {
        auto store = eng::SqlitePreferenceStore::Open(path_, nullptr);
        if (!store)
            return 2;
        // Stored before the limit is set; this is the value the file must still hold afterwards.
        store->SetInt("MyWallet", 3000);
        if (!LimitFileSize(64 * 1024))
            return 3;
        {
            // The ten strings come to 200000 bytes, well above the limit of 65536, so the group
            // cannot fit into the file as a whole.
            PrefsTransaction group(store.get());
            store->SetInt("MyWallet", 100);
            for (int i = 0; i < 10; ++i)
                store->SetString("big " + std::to_string(i), std::string(20000, 'b'));
        }
        // The run goes on with the values it wrote.
        return store->GetInt("MyWallet") == 100 ? 0 : 4;
    });
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
        << "status " << child.status << "\n"
        << child.output;
    EXPECT_NE(child.output.find("none of"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find(path_), std::string::npos) << child.output;

    // The file has to say 3000 although the child went on reading 100: the running values and the
    // stored ones part ways when a group fails.
    auto store = OpenStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("MyWallet"), 3000);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(store->HasKey("big " + std::to_string(i))) << i;
}

}  // namespace
