#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/HttpClient.h"

namespace eng {

// The desktop's HTTP client: libcurl on one worker thread that runs every request side by
// side, never on the main thread. Redirects are followed (at most 5, http and https only).
// Destruction stops the worker and joins it; requests still under way are abandoned and
// their callbacks never run.
class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(MainThreadDispatcher& dispatcher);
    ~CurlHttpClient() override;

    // Requests handed to the worker that have not been answered yet.
    size_t InFlight() const;

    struct Job;  // one request on the worker (defined with the worker)

protected:
    void Start(HttpRequest request, Callback done) override;

private:
    void Run();

    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Job>> queued_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    void* multi_ = nullptr;  // the worker's CURLM, woken by Start and by destruction
    std::thread thread_;
};

}  // namespace eng
