/*
 * Plays scripted HTTP answers on the world's clocks. Begin records the request, finds the rule for
 * its address, and either builds a response and hands it to Deliver or schedules a timed call that
 * reports a time-out. Attach gives the base class the world's dispatcher and Detach takes it away.
 */
#include "platform/services/SimulatedHttpClient.h"

#include "platform/core/World.h"

namespace eng {

const HttpScript::Rule& HttpScript::For(const std::string& url) const {
    // The whole address must match, so the same page with another query gets the fallback rule.
    const auto it = byUrl.find(url);
    return it != byUrl.end() ? it->second : fallback;
}

SimulatedHttpClient::SimulatedHttpClient(World& world, const HttpScript& script) : script_(script) {
    Attach(world);
}

void SimulatedHttpClient::Attach(World& world) {
    world_ = &world;
    SetDispatcher(&world.dispatcher());
    // Cleared here and not in Detach, so a finished run's requests can be read until the next run
    // starts.
    requests_.clear();
}

void SimulatedHttpClient::Detach() {
    world_ = nullptr;
    SetDispatcher(nullptr);
}

void SimulatedHttpClient::Begin(HttpRequest request, Callback done) {
    requests_.push_back(request);
    const HttpScript::Rule& rule = script_.For(request.url);
    HttpResponse response;
    switch (rule.behaviour) {
        case HttpScript::Behaviour::Answer:
            // A body of exactly kMaxBodyBytes still completes; one byte more gives TooLarge, and
            // nothing of the rule's status, body or headers is copied.
            if (rule.body.size() > kMaxBodyBytes) {
                response.outcome = HttpResponse::Outcome::TooLarge;
                response.error =
                    "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            } else {
                response.outcome = HttpResponse::Outcome::Completed;
                response.status = rule.status;
                response.body = rule.body;
                response.headers = rule.headers;
            }
            Deliver(std::move(done), std::move(response));
            return;
        case HttpScript::Behaviour::Fail:
            response.outcome = HttpResponse::Outcome::NetworkError;
            response.error = "could not connect (simulated network)";
            Deliver(std::move(done), std::move(response));
            return;
        case HttpScript::Behaviour::NeverAnswer:
            // Falls due in the frame that reaches the timeout, on the main thread already.
            world_->tasks().Invoke(
                nullptr, request.timeoutSeconds,
                [alive = lifetime(), done = std::move(done)]() {
                    // Calling an empty std::function would throw, so a request without a callback
                    // ends here.
                    if (!alive.lock() || !done)
                        return;
                    HttpResponse timedOut;
                    timedOut.outcome = HttpResponse::Outcome::TimedOut;
                    timedOut.error = "no answer within the timeout";
                    done(timedOut);
                },
                true);
            return;
    }
}

}  // namespace eng
