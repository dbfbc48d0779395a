#include "ads/connectivity/ConnectionManager.h"

#include <exception>
#include <memory>
#include <optional>

#include "ads/connectivity/WebsiteSettings.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/HttpClient.h"

using eng::Log;

namespace VantorInternetAvailability {
namespace {
std::string Framed(const std::string& text) {
    return "=============== " + text + " ===============";
}

// A page that came back: no network error, no HTTP error status, no error text.
bool Answered(const eng::HttpResponse& r) {
    return r.outcome == eng::HttpResponse::Outcome::Completed && r.status > 0 && r.status < 400 &&
           r.error.empty();
}
}  // namespace

ConnectionManager& ConnectionManager::Instance(eng::World& world) {
    if (instance && !instance->gameObject().destroyed())
        return *instance;
    return *world.CreateObject("ConnectionManager")->AddComponent<ConnectionManager>();
}

void ConnectionManager::Awake() {
    instance = this;
}

void ConnectionManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
    if (!caller_)
        return;
    // Removed with its scene in the middle of a cycle: the cycle ends as failed, so the probe
    // state does not stay "checking" for the rest of the process and the caller still hears
    // an answer (in the next frame, once the removal is over).
    Log::Info(Framed("Internet check stopped: its scene was unloaded"));
    AdConstants::isInternetAvaialble = false;
    AdConstants::isInternetBeingChecked = false;
    Callback caller = std::move(caller_);
    world().dispatcher().Post(
        [caller = std::move(caller)] { caller(ConnectionResult::CannotReachWebsite); });
}

std::vector<std::string> ConnectionManager::Sites() {
    if (!settings_) {
        try {
            eng::GameObject* data = world().Instantiate(WebsiteSettings::kResourceName);
            data->SetParent(&gameObject());
            settings_ = data->GetComponent<WebsiteSettings>();
            if (!settings_)
                Log::Error(WebsiteSettings::kResourceName +
                           ": the resource holds no WebsiteSettings");
        } catch (const std::exception& e) {
            Log::Error(std::string("Internet check: ") + e.what());
        }
    }
    return settings_ ? settings_->websitesToPing : std::vector<std::string>{};
}

void ConnectionManager::CheckConnection(Callback callback) {
    isInternetAvailable = false;
    ++cycle_;
    caller_ = callback;
    // The world's dispatcher always exists, so nothing needs copying into the scene for it.
    const std::vector<std::string> sites = Sites();
    availableServers = static_cast<int>(sites.size());
    if (sites.empty()) {
        // No site could ever answer: the cycle fails now instead of never.
        Log::Warning(
            Framed("No website to check the internet at in " + WebsiteSettings::kResourceName));
        AdConstants::isInternetAvaialble = false;
        Finish(ConnectionResult::CannotReachWebsite, callback);
        return;
    }
    for (const std::string& url : sites)
        StartCoroutine(TestURL(url, callback));
}

eng::Task ConnectionManager::TestURL(std::string url, Callback callback) {
    const unsigned cycle = cycle_;
    AdConstants::isInternetBeingChecked = true;
    Log::Info(Framed("Checking Internet at " + url));
    // Our HTTP client keeps no cookies, so there is no cookie cache to clear first. The
    // answer outlives this task if the manager goes first.
    auto answer = std::make_shared<std::optional<eng::HttpResponse>>();
    if (eng::HttpClient* http = AdServices::Http()) {
        http->Get(url, kRequestTimeoutSeconds,
                  [answer](const eng::HttpResponse& r) { *answer = r; });
    } else {
        eng::HttpResponse none;
        none.error = "no HTTP client";
        *answer = none;
    }
    // The wait reads the answer through a plain pointer: the task's frame holds it alive.
    const std::optional<eng::HttpResponse>* answered = answer.get();
    co_await eng::WaitUntil([answered] { return answered->has_value(); });
    co_await eng::WaitForSecondsRealtime(kSettleSeconds);
    if (isInternetAvailable || cycle != cycle_)
        co_return;
    if (!Answered(**answer)) {
        Log::Info(Framed("Failed Internet at " + url));
        ConnectionFailed(callback);
        co_return;
    }
    AdConstants::isInternetAvaialble = true;
    Log::Info(Framed("Working Internet at " + url));
    if (const std::string site = WebsiteSettings::DefaultSiteName(url); !site.empty())
        Log::Info(Framed(site + " is working"));
    Finish(ConnectionResult::Working, callback);
}

void ConnectionManager::ConnectionFailed(const Callback& callback) {
    if (--availableServers > 0)
        return;
    AdConstants::isInternetAvaialble = false;
    Finish(ConnectionResult::CannotReachWebsite, callback);
}

void ConnectionManager::Finish(ConnectionResult result, const Callback& callback) {
    isInternetAvailable = true;
    AdConstants::isInternetBeingChecked = false;
    caller_ = nullptr;
    if (callback)
        callback(result);
}

void ConnectionManager::Reflect(eng::TypeBuilder<ConnectionManager>&) {}

}  // namespace VantorInternetAvailability
