/*
 * Turns one HTTP GET into one remote configuration answer. Fetch starts the request, Interpret
 * sorts the response into throttled, error or document text, and RetryAfter supplies the waiting
 * time for the throttled case.
 */
#include "platform/services/HttpConfigServer.h"

#include <charconv>

#include "platform/services/HttpClient.h"

namespace eng {
namespace {
double RetryAfter(const HttpResponse& r) {
    const std::string text = r.Header("retry-after");
    long long seconds = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    // "120" gives 120 seconds; a missing header, a date or "12abc" fails one of these tests and
    // gives the default.
    if (text.empty() || ec != std::errc() || ptr != end || seconds < 0)
        return HttpConfigServer::kDefaultRetryAfterSeconds;
    return static_cast<double>(seconds);
}

RemoteServerAnswer Interpret(const std::string& url, const HttpResponse& r) {
    RemoteServerAnswer answer;
    // Tested before Succeeded(), which would turn both statuses into plain errors.
    if (r.outcome == HttpResponse::Outcome::Completed && (r.status == 429 || r.status == 503)) {
        answer.kind = RemoteServerAnswer::Kind::Throttled;
        answer.retryAfterSeconds = RetryAfter(r);
        return answer;
    }
    if (!r.Succeeded()) {
        answer.error = url + ": " +
                       (r.outcome == HttpResponse::Outcome::Completed
                            ? "HTTP status " + std::to_string(r.status)
                            : std::string(OutcomeName(r.outcome)) + ": " + r.error);
        return answer;
    }
    return RemoteServerAnswer::FromText(r.body, url);
}
}  // namespace

// The callback holds a copy of the address and no pointer to this object, so it does not depend on
// this object's lifetime.
void HttpConfigServer::Fetch(Callback done) {
    // The answer already arrives on the main thread in a later drain.
    http_.Get(url_, kTimeoutSeconds, [url = url_, done = std::move(done)](const HttpResponse& r) {
        done(Interpret(url, r));
    });
}

}  // namespace eng
