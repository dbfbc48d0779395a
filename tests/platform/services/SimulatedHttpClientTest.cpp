/*
 * Drives the simulated HTTP client through a world that is stepped by hand, so answers and
 * timeouts fall on known steps. The script says how requests are answered; Get queues them, a
 * world step delivers the answers, and the tests copy these into optionals or flags held on the
 * stack. The later tests check what becomes of pending requests when the client is destroyed or
 * moves to another world.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/services/SimulatedHttpClient.h"

using namespace eng;

namespace {

constexpr float kPollStep = 0.1f;

class SimulatedHttpClientTest : public ::testing::Test {
protected:
    // The order of these members matters: the client is built from the world and the script, so
    // both must be declared before it and outlive it.
    HttpScript script;
    World world;
    SimulatedHttpClient client{world, script};
    // Starts below any clock time, so a request left unanswered cannot pass for one answered near
    // 7 s.
    double answeredAt = -1.0;
};

}  // namespace

TEST_F(SimulatedHttpClientTest, ScriptedAnswerArrivesInTheNextFrame) {
    script.fallback.body = "page";
    std::optional<HttpResponse> slot;
    client.Get("https://portal.example/", 7.0, [&](const HttpResponse& r) { slot = r; });
    EXPECT_FALSE(slot.has_value()) << "answered inside the call";
    world.Step(kPollStep);
    ASSERT_TRUE(slot.has_value());
    EXPECT_TRUE(slot->Succeeded());
    EXPECT_EQ(slot->body, "page");
    ASSERT_EQ(client.requests().size(), 1u);
    EXPECT_EQ(client.requests()[0].url, "https://portal.example/");
}

TEST_F(SimulatedHttpClientTest, RulesPerAddressWinOverTheFallback) {
    script.byUrl["http://down.example/"].behaviour = HttpScript::Behaviour::Fail;
    // A 503 still counts as Completed, since the exchange itself worked; Succeeded also looks at
    // the status and is false.
    script.byUrl["http://error.example/"].status = 503;
    std::optional<HttpResponse> down, error, other;
    client.Get("http://down.example/", 7.0, [&](const HttpResponse& r) { down = r; });
    client.Get("http://error.example/", 7.0, [&](const HttpResponse& r) { error = r; });
    client.Get("http://other.example/", 7.0, [&](const HttpResponse& r) { other = r; });
    world.Step(kPollStep);
    ASSERT_TRUE(down && error && other);
    EXPECT_EQ(down->outcome, HttpResponse::Outcome::NetworkError);
    EXPECT_EQ(error->outcome, HttpResponse::Outcome::Completed);
    EXPECT_EQ(error->status, 503);
    EXPECT_FALSE(error->Succeeded());
    EXPECT_TRUE(other->Succeeded());
}

TEST_F(SimulatedHttpClientTest, NeverAnsweringTimesOutInRealTime) {
    script.fallback.behaviour = HttpScript::Behaviour::NeverAnswer;
    world.SetTimeScale(0.0f);  // game time frozen: the timeout still runs
    std::optional<HttpResponse> slot;
    client.Get("https://slow.example/", 7.0, [&](const HttpResponse& r) {
        slot = r;
        answeredAt = world.clock().realTime;
    });
    // 69 steps of 0.1 s reach 6.9 s, just short of the 7 s limit; the single step after the loop
    // reaches it.
    for (int i = 0; i < 69; ++i)
        world.Step(kPollStep);
    EXPECT_FALSE(slot.has_value()) << "answered before the timeout";
    world.Step(kPollStep);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->outcome, HttpResponse::Outcome::TimedOut);
    EXPECT_NEAR(answeredAt, 7.0, 1e-3);
}

TEST_F(SimulatedHttpClientTest, ScriptChangesHoldForLaterRequests) {
    std::optional<HttpResponse> before, after;
    client.Get("https://a.example/", 7.0, [&](const HttpResponse& r) { before = r; });
    // The answer is fixed when Get is called: both requests are delivered in the same step, yet
    // the first keeps the success that was scripted at its call.
    script.fallback.behaviour = HttpScript::Behaviour::Fail;
    client.Get("https://a.example/", 7.0, [&](const HttpResponse& r) { after = r; });
    world.Step(kPollStep);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->Succeeded());
    EXPECT_EQ(after->outcome, HttpResponse::Outcome::NetworkError);
}

TEST_F(SimulatedHttpClientTest, OversizedBodyAndRefusedAddressAreAnsweredAsByTheRealClient) {
    // One byte over the limit, the smallest body that is too large.
    script.fallback.body = std::string(HttpClient::kMaxBodyBytes + 1, 'x');
    std::optional<HttpResponse> big, refused;
    client.Get("https://big.example/", 7.0, [&](const HttpResponse& r) { big = r; });
    client.Get("gopher://old.example/", 7.0, [&](const HttpResponse& r) { refused = r; });
    world.Step(kPollStep);
    ASSERT_TRUE(big && refused);
    EXPECT_EQ(big->outcome, HttpResponse::Outcome::TooLarge);
    EXPECT_TRUE(big->body.empty());
    EXPECT_EQ(refused->outcome, HttpResponse::Outcome::Refused);
    // Only the oversized request is recorded; the refused address never enters the list.
    EXPECT_EQ(client.requests().size(), 1u);
}

// Leaves two kinds of pending work behind: an answer due in the next step and a timeout due after
// 0.5 s. The ten steps cover 1 s, so both moments pass.
TEST_F(SimulatedHttpClientTest, AnswersOfADestroyedClientAreDropped) {
    auto other = std::make_unique<SimulatedHttpClient>(world, script);
    bool called = false;
    other->Get("https://a.example/", 7.0, [&](const HttpResponse&) { called = true; });
    script.fallback.behaviour = HttpScript::Behaviour::NeverAnswer;
    other->Get("https://b.example/", 0.5, [&](const HttpResponse&) { called = true; });
    other.reset();
    for (int i = 0; i < 10; ++i)
        world.Step(kPollStep);
    EXPECT_FALSE(called);
}

TEST_F(SimulatedHttpClientTest, ARunsTimeOutsEndWithItAndANewRunStartsAfresh) {
    script.fallback.behaviour = HttpScript::Behaviour::NeverAnswer;
    bool called = false;
    client.Get("https://slow.example/", 0.5, [&](const HttpResponse&) { called = true; });
    // The second request is made while no world is attached, and attaching to the next world
    // empties the record of both.
    client.Detach();
    client.Get("https://slow.example/", 0.5, [&](const HttpResponse&) { called = true; });
    World next;
    client.Attach(next);
    EXPECT_TRUE(client.requests().empty());
    // Both worlds run for 1 s, past the 0.5 s timeouts, so a leftover in either would set the
    // flag.
    for (int i = 0; i < 10; ++i) {
        world.Step(kPollStep);
        next.Step(kPollStep);
    }
    EXPECT_FALSE(called);
}
