#pragma once

#include <string>
#include <utility>

#include "platform/services/RemoteConfigServer.h"

namespace eng {

class HttpClient;

// Serves the document fetched by GET from an http(s) address. A 2xx answer is the document;
// 429 or 503 is "throttled" for the Retry-After seconds (60 without one); anything else, a
// time-out or an oversized body is an error.
class HttpConfigServer : public RemoteConfigServer {
public:
    static constexpr double kTimeoutSeconds = 10.0;
    static constexpr double kDefaultRetryAfterSeconds = 60.0;

    HttpConfigServer(HttpClient& http, std::string url) : http_(http), url_(std::move(url)) {}

    void Fetch(Callback done) override;
    std::string Describe() const override { return url_; }

private:
    HttpClient& http_;
    std::string url_;
};

}  // namespace eng
