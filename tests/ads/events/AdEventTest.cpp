/*
 * Checks AdEvent, an ordered list of handlers, and AdEventHooks, the static events with the relay
 * functions that raise them. A handler is an object with a member function, or a plain function,
 * and Remove and Contains find it by comparing both parts. Raise works on the list as it stood
 * when the raise began, so changes made meanwhile count from the next raise, and a handler that
 * throws is logged without stopping the rest. Handlers keep plain pointers to their targets, so a
 * target must stay in place while it is subscribed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/events/AdEvent.h"
#include "ads/events/AdEventHooks.h"
#include "platform/core/Log.h"

using eng::Log;

namespace {

// A subscriber that records which of its handlers ran, in order.
struct Listener {
    // The list is borrowed and must outlive the listener. Several listeners may share one, which
    // makes the order of calls across them visible.
    explicit Listener(std::vector<std::string>* out, std::string name)
        : out(out), name(std::move(name)) {}
    void First() { out->push_back(name + ".First"); }
    void Second() { out->push_back(name + ".Second"); }
    // The text matters: tests look for it in the log line that Raise writes for a failed handler.
    void Throw() { throw std::runtime_error("listener broke"); }
    std::vector<std::string>* out;
    std::string name;
};

// Lives as long as the program, so a test sets it to 0 before counting.
std::atomic<int> freeCalls{0};
void FreeHandler() {
    freeCalls.fetch_add(1);
}

class AdEventTest : public ::testing::Test {
protected:
    // The hooks are static and shared by the whole program, so handlers left by an earlier test
    // must go before this one begins.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearLines();
        AdEventHooks::ClearAll();
    }
    // Handlers in the hooks may point at a and b, which are destroyed right after this; clearing
    // the hooks keeps those pointers from being called later.
    void TearDown() override {
        AdEventHooks::ClearAll();
        Log::SetEcho(true);
    }
    // Filled by both a and b, so its order is the order in which the handlers ran.
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
};

}  // namespace

TEST_F(AdEventTest, RaisingWithoutSubscribersDoesNothing) {
    AdEvent<> e("empty");
    e.Raise();
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AdEventTest, HandlersRunInTheOrderTheyWereAdded) {
    AdEvent<> e("order");
    // The order mixes objects and operations, so a list sorted or grouped by either would give
    // another result.
    e.Add({&b, &Listener::First});
    e.Add({&a, &Listener::Second});
    e.Add({&a, &Listener::First});
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.First", "a.Second", "a.First"}));
}

TEST_F(AdEventTest, AHandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    AdEvent<> e("twice");
    // The list does not merge equal handlers: each Add needs its own Remove.
    e.Add({&a, &Listener::First});
    e.Add({&a, &Listener::First});
    e.Raise();
    EXPECT_EQ(calls.size(), 2u);
    calls.clear();
    e.Remove({&a, &Listener::First});
    e.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"a.First"});
}

TEST_F(AdEventTest, RemovalTakesTheLastEqualHandlerOnly) {
    AdEvent<> e("last");
    e.Add({&a, &Listener::First});
    e.Add({&b, &Listener::First});
    e.Add({&a, &Listener::First});
    e.Add({&b, &Listener::Second});
    // Takes out the third handler. Removing the first equal one instead would leave b.First,
    // a.First, b.Second.
    e.Remove({&a, &Listener::First});
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First", "b.Second"}));
}

TEST_F(AdEventTest, HandlersDifferByTargetAndByOperation) {
    AdEvent<> e("equal");
    e.Add({&a, &Listener::First});
    // The three removals find no equal handler, and each leaves the list as it is without an
    // error.
    e.Remove({&b, &Listener::First});   // same operation, other object
    e.Remove({&a, &Listener::Second});  // same object, other operation
    e.Remove(FreeHandler);
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_TRUE(e.Contains({&a, &Listener::First}));
    e.Remove({&a, &Listener::First});
    EXPECT_EQ(e.Count(), 0u);
    e.Remove({&a, &Listener::First});  // not there any more: nothing changes
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(AdEventTest, PlainFunctionsAreHandlersToo) {
    AdEvent<> e("free");
    // The counter is shared by the program; the assertion below expects exactly one call since
    // this point.
    freeCalls = 0;
    e.Add(FreeHandler);
    e.Raise();
    e.Remove(FreeHandler);
    e.Raise();
    EXPECT_EQ(freeCalls.load(), 1);
}

namespace {
// Adds a second handler and removes itself while the event is being raised.
struct SelfEditing {
    // Borrowed; the test sets it before the event is raised, since Run uses it without a check.
    AdEvent<>* event = nullptr;
    int runs = 0;
    int laterRuns = 0;
    // Edits the list from inside Raise, while its own entry is the one running. A raise that
    // walked the live list could skip the next handler or run Later too early.
    void Run() {
        ++runs;
        event->Add({this, &SelfEditing::Later});
        event->Remove({this, &SelfEditing::Run});
    }
    void Later() { ++laterRuns; }
};
}  // namespace

TEST_F(AdEventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    AdEvent<> e("editing");
    SelfEditing s;
    s.event = &e;
    e.Add({&s, &SelfEditing::Run});
    e.Add({&a, &Listener::First});
    // Runs Run and a.First, the list as it was. Afterwards the list holds a.First and Later, which
    // is what the second raise runs.
    e.Raise();
    EXPECT_EQ(s.runs, 1);
    EXPECT_EQ(s.laterRuns, 0) << "added during the raise";
    EXPECT_EQ(calls, std::vector<std::string>{"a.First"}) << "the raise reads the list once";
    e.Raise();
    EXPECT_EQ(s.runs, 1) << "removed during the first raise";
    EXPECT_EQ(s.laterRuns, 1);
}

TEST_F(AdEventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    AdEvent<> e("videoAdClosedMethod");
    e.Add({&a, &Listener::First});
    e.Add({&a, &Listener::Throw});
    e.Add({&b, &Listener::First});
    // The failing handler stands between two others, so the call to b.First shows that the raise
    // went on after the exception.
    EXPECT_NO_THROW(e.Raise());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.First", "b.First"}));
    EXPECT_TRUE(Log::Contains("Event videoAdClosedMethod: a handler failed: listener broke"));
}

TEST_F(AdEventTest, AThrowingHandlerOnAWorkerThreadDoesNotEndTheProcess) {
    AdEventHooks::rewardedAdLoadMethod.Add({&a, &Listener::Throw});
    AdEventHooks::rewardedAdLoadMethod.Add({&b, &Listener::First});
    // An exception that leaves a thread's function ends the process through std::terminate, so
    // Raise has to catch it on the thread that raises.
    std::thread network([] { AdEventHooks::RewardedAdLoaded(); });
    // The join comes before calls is read: the vector has no lock, and the worker may still be
    // writing to it until then.
    network.join();
    EXPECT_EQ(calls, std::vector<std::string>{"b.First"});
    EXPECT_TRUE(Log::Contains("Event rewardedAdLoadMethod: a handler failed: listener broke"));
}

TEST_F(AdEventTest, RemoteValuesReachTheirHandlers) {
    struct Reader {
        eng::RemoteValues seen;
        void Read(const eng::RemoteValues& values) { seen = values; }
    } reader;
    // The hook keeps the address of the local reader until TearDown clears it, so nothing may
    // raise this event after the test body ends.
    AdEventHooks::onFirebaseRemoteConfigSuccess.Add({&reader, &Reader::Read});
    const eng::RemoteValues values = {{"New_Banner_Ad_Active", eng::RemoteValue("true")},
                                      {"New_Device_Settings_Json", eng::RemoteValue("{}")}};
    AdEventHooks::FirebaseRemoteConfigSuccess(values);
    EXPECT_EQ(reader.seen, values);
}

TEST_F(AdEventTest, EveryRelayRaisesItsOwnEvent) {
    using Relay = void (*)();
    // Pairs each event with the relay that should raise it. A new relay is checked only once it
    // has a row here.
    const std::vector<std::pair<AdEvent<>*, Relay>> table = {
        {&AdEventHooks::loadNextScene, &AdEventHooks::LoadNextSceneMethod},
        {&AdEventHooks::rewardedInterstitialAdLoadMethod,
         &AdEventHooks::RewardedInterstitialAdLoaded},
        {&AdEventHooks::rewardedInterstitialAdLoadFailedMethod,
         &AdEventHooks::RewardedInterstitialAdLoadFailed},
        {&AdEventHooks::rewardedInterstitialAdShowingMethod,
         &AdEventHooks::RewardedInterstitialAdShowing},
        {&AdEventHooks::rewardedInterstitialAdShowingFailedMethod,
         &AdEventHooks::RewardedInterstitialAdShowingFailed},
        {&AdEventHooks::gaveRewardMethod, &AdEventHooks::GaveReward},
        {&AdEventHooks::rewardedAdLoadMethod, &AdEventHooks::RewardedAdLoaded},
        {&AdEventHooks::rewardedAdLoadFailedMethod, &AdEventHooks::RewardedAdLoadFailed},
        {&AdEventHooks::rewardedAdShowingMethod, &AdEventHooks::RewardedAdShowing},
        {&AdEventHooks::rewardedAdShowingFailedMethod, &AdEventHooks::RewardedAdShowingFailed},
        {&AdEventHooks::noRewardedVideoMethod, &AdEventHooks::NoReward},
        {&AdEventHooks::cancelRewardedAdMethod, &AdEventHooks::CancelRewardedAd},
        {&AdEventHooks::bannerLoadingFailedMethod, &AdEventHooks::BannerLoadingFailed},
        {&AdEventHooks::bannerLoadingSuccessfulMethod, &AdEventHooks::BannerAdLoadingSuccessful},
        {&AdEventHooks::adaptiveBannerLoadingFailedMethod,
         &AdEventHooks::AdaptiveBannerLoadingFailed},
        {&AdEventHooks::adaptiveBannerLoadingSuccessfulMethod,
         &AdEventHooks::AdaptiveBannerAdLoadingSuccessful},
        {&AdEventHooks::nativeBannerLoadingFailedMethod, &AdEventHooks::NativeBannerLoadingFailed},
        {&AdEventHooks::nativeBannerShowMethod, &AdEventHooks::NativeBannerShow},
        {&AdEventHooks::staticAdLoadMethod, &AdEventHooks::StaticAdLoaded},
        {&AdEventHooks::staticAdLoadFailedMethod, &AdEventHooks::StaticAdLoadFailed},
        {&AdEventHooks::staticAdShowingMethod, &AdEventHooks::StaticAdShowing},
        {&AdEventHooks::staticAdShowingFailedMethod, &AdEventHooks::StaticAdShowingFailed},
        {&AdEventHooks::staticAdClosedMethod, &AdEventHooks::StaticAdClosed},
        {&AdEventHooks::videoAdLoadMethod, &AdEventHooks::VideoAdLoaded},
        {&AdEventHooks::videoAdLoadFailedMethod, &AdEventHooks::VideoAdLoadFailed},
        {&AdEventHooks::videoAdShowingMethod, &AdEventHooks::VideoAdShowing},
        {&AdEventHooks::videoAdShowingFailedMethod, &AdEventHooks::VideoAdShowingFailed},
        {&AdEventHooks::videoAdClosedMethod, &AdEventHooks::VideoAdClosed},
        {&AdEventHooks::adsLoadingUIMethod, &AdEventHooks::DestroyAdsLoadingUI},
    };
    std::vector<Listener> listeners;
    // Each event gets the address of an element, so the vector must not move its elements while it
    // grows. The reserve gives it room for the whole table at once.
    listeners.reserve(table.size());
    for (const auto& [event, relay] : table) {
        listeners.emplace_back(&calls, event->name());
        event->Add({&listeners.back(), &Listener::First});
    }
    // Starts only when each event has its listener. A relay that raises the wrong event, or a
    // second one, then shows up as a wrong or extra name in calls.
    for (const auto& [event, relay] : table) {
        calls.clear();
        relay();
        EXPECT_EQ(calls, std::vector<std::string>{event->name() + ".First"}) << event->name();
    }
}

TEST_F(AdEventTest, TheCrossPromotionEventTakesSubscribersAndClearAllEmptiesEveryEvent) {
    AdEventHooks::crossPromotiongMethod.Add({&a, &Listener::First});
    AdEventHooks::staticAdClosedMethod.Add({&a, &Listener::First});
    EXPECT_EQ(AdEventHooks::crossPromotiongMethod.Count(), 1u);
    AdEventHooks::ClearAll();
    EXPECT_EQ(AdEventHooks::crossPromotiongMethod.Count(), 0u);
    // The relay still works after ClearAll but finds no handler, so calls stays empty.
    AdEventHooks::StaticAdClosed();
    EXPECT_TRUE(calls.empty());
}

namespace {
struct Counter {
    std::atomic<int> runs{0};
    // Relaxed order is enough because only the total matters, and the totals compared are read
    // after the threads have been joined.
    void Run() { runs.fetch_add(1, std::memory_order_relaxed); }
};
}  // namespace

// Several threads add and remove their own handlers while others raise: no change is lost
// and every raise sees a whole list (run under the thread sanitizer in CI).
TEST_F(AdEventTest, AddingRemovingAndRaisingFromManyThreadsLosesNothing) {
    AdEvent<> e("threads");
    constexpr int kWriters = 4;
    constexpr int kRounds = 200;
    // Created at full size and never grown: handlers hold the addresses of the elements, and an
    // atomic member cannot be moved anyway.
    std::vector<Counter> counters(kWriters);
    // Added before the threads start and never removed, so its count must match the number of
    // raises.
    Counter resident;
    e.Add({&resident, &Counter::Run});
    std::atomic<bool> stop{false};
    std::atomic<int> raises{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&e, &counters, w] {
            for (int i = 0; i < kRounds; ++i) {
                // A writer adds and removes only its own counter's handler, so no thread can take
                // out another's. Two additions and one removal leave one handler per round.
                e.Add({&counters[w], &Counter::Run});
                e.Add({&counters[w], &Counter::Run});
                e.Remove({&counters[w], &Counter::Run});
            }
        });
    }
    std::vector<std::thread> raisers;
    for (int r = 0; r < 2; ++r) {
        raisers.emplace_back([&e, &stop, &raises] {
            while (!stop.load()) {
                // Counted after Raise returns, so once the raisers are joined each counted raise
                // has run its handlers.
                e.Raise();
                raises.fetch_add(1);
            }
        });
    }
    // The writers are joined before stop is set, so the raisers keep raising for as long as the
    // list is changing.
    for (auto& t : threads)
        t.join();
    stop = true;
    for (auto& t : raisers)
        t.join();

    // 1 resident and 4 writers with 200 rounds each make 801; a lost addition or removal would
    // change the sum.
    EXPECT_EQ(e.Count(), static_cast<size_t>(1 + kWriters * kRounds))
        << "each round leaves one handler of its writer";
    EXPECT_EQ(resident.runs.load(), raises.load()) << "every raise saw the resident handler";
    for (int w = 0; w < kWriters; ++w) {
        // Set to zero after the threads have ended, so the last raise alone decides the value
        // checked below.
        counters[w].runs = 0;
        for (int i = 0; i < kRounds; ++i)
            e.Remove({&counters[w], &Counter::Run});
    }
    // The 200 removals per writer match the 200 handlers left over, so only the resident remains
    // and the final raise must not reach a counter.
    EXPECT_EQ(e.Count(), 1u);
    e.Raise();
    for (const Counter& c : counters)
        EXPECT_EQ(c.runs.load(), 0);
}
