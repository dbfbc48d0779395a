#include "platform/services/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/UrlOpener.h"

namespace eng {
namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : headers) {
        if (Lower(key) == wanted)
            return value;
    }
    return {};
}

const char* OutcomeName(HttpResponse::Outcome outcome) {
    switch (outcome) {
        case HttpResponse::Outcome::Completed:
            return "completed";
        case HttpResponse::Outcome::Refused:
            return "refused";
        case HttpResponse::Outcome::NetworkError:
            return "network error";
        case HttpResponse::Outcome::TimedOut:
            return "timed out";
        case HttpResponse::Outcome::TooLarge:
            return "too large";
    }
    return "unknown";
}

void HttpClient::Send(HttpRequest request, Callback done) {
    if (!UrlOpener::IsAllowed(request.url)) {
        Log::Warning("HTTP request refused: not an http(s) address: " + request.url);
        HttpResponse refused;
        refused.outcome = HttpResponse::Outcome::Refused;
        refused.error = "only http:// and https:// addresses are fetched";
        Deliver(std::move(done), std::move(refused));
        return;
    }
    if (!inRun()) {
        Log::Warning("HTTP request dropped, no run is under way: " + request.url);
        return;
    }
    Begin(std::move(request), std::move(done));
}

void HttpClient::Get(const std::string& url, double timeoutSeconds, Callback done) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    Send(std::move(request), std::move(done));
}

void HttpClient::Post(const std::string& url, std::string body, std::string contentType,
                      double timeoutSeconds, Callback done) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.timeoutSeconds = timeoutSeconds;
    Send(std::move(request), std::move(done));
}

void HttpClient::SetDispatcher(MainThreadDispatcher* dispatcher) {
    dispatcher_ = dispatcher;
    alive_ = std::make_shared<int>(0);
}

void HttpClient::Deliver(Callback done, HttpResponse response) {
    if (!dispatcher_)
        return;
    dispatcher_->Post(
        [alive = lifetime(), done = std::move(done), response = std::move(response)]() {
            if (alive.lock() && done)
                done(response);
        });
}

}  // namespace eng
