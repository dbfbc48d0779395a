/*
 * Answers configuration fetches from a script, on the clock of the attached world. Fetch schedules
 * a timed call there, and that call reads the script when it fires, so a change made during the
 * wait decides the answer. Attach renews and Detach drops a shared token that waiting calls hold
 * weakly, which silences answers left from an earlier run.
 */
#include "platform/services/ScriptedConfigServer.h"

#include <algorithm>
#include <memory>

#include "platform/core/World.h"

namespace eng {

void RemoteServerScript::Set(const std::string& key, const std::string& value) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&key](const auto& e) { return e.first == key; });
    if (it != entries.end())
        it->second = value;
    else
        entries.emplace_back(key, value);
}

ScriptedConfigServer::ScriptedConfigServer(World& world, const RemoteServerScript& script)
    : script_(script) {
    Attach(world);
}

void ScriptedConfigServer::Attach(World& world) {
    world_ = &world;
    // Replacing the token expires the former one, so calls from an earlier attachment stay silent
    // even when no Detach came between.
    alive_ = std::make_shared<bool>(true);
    fetches_ = 0;
}

void ScriptedConfigServer::Detach() {
    world_ = nullptr;
    alive_.reset();
}

void ScriptedConfigServer::Fetch(Callback done) {
    // A detached fetch is not counted and its callback is never called.
    if (!world_)
        return;  // between runs
    ++fetches_;
    // The answer is what the script says when it falls due.
    world_->tasks().Invoke(
        nullptr, script_.latencySeconds,
        [alive = std::weak_ptr<bool>(alive_), this, done = std::move(done)]() {
            // Tested before any member is touched: once the token is gone, `this` may be gone too.
            if (!alive.lock())
                return;
            RemoteServerAnswer answer;
            switch (script_.outcome) {
                case RemoteServerScript::Outcome::Success:
                    answer.kind = RemoteServerAnswer::Kind::Values;
                    answer.entries = script_.entries;
                    break;
                case RemoteServerScript::Outcome::Error:
                    answer.kind = RemoteServerAnswer::Kind::Error;
                    answer.error = "the server answered with an error";
                    break;
                case RemoteServerScript::Outcome::Throttled:
                    answer.kind = RemoteServerAnswer::Kind::Throttled;
                    answer.retryAfterSeconds = script_.throttleSeconds;
                    break;
                case RemoteServerScript::Outcome::Pending:
                    // Pending is an answer as well: `done` still runs, without entries.
                    answer.kind = RemoteServerAnswer::Kind::Pending;
                    break;
            }
            done(std::move(answer));
        },
        true);
}

}  // namespace eng
