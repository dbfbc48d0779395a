#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/HttpClient.h"
#include "platform/services/WorkerService.h"

namespace eng {

// The desktop's HTTP client: libcurl on one worker thread that runs every request side by
// side, never on the main thread. Redirects are followed (at most 5, http and https only).
// The worker starts with a run's first request, and libcurl is loaded then (CurlLibrary), so a
// run that sends nothing costs no thread and no network library; when libcurl cannot be
// loaded, every request is answered with a network error saying so. Stop, like destruction,
// ends the run's worker and joins it, and requests still under way are abandoned: their
// callbacks never run.
class CurlHttpClient : public HttpClient, public WorkerService {
public:
    // Stopped: the service kit starts it with each run. Neither starts the worker.
    CurlHttpClient();
    // Started at once on this dispatcher.
    explicit CurlHttpClient(MainThreadDispatcher& dispatcher);
    ~CurlHttpClient() override;

    void Start(MainThreadDispatcher& dispatcher) override;
    void Stop() override;

    // Requests handed to the worker that have not been answered yet.
    size_t InFlight() const;

    struct Job;  // one request on the worker (defined with the worker)

protected:
    void Begin(HttpRequest request, Callback done) override;

private:
    void Run();
    // On the worker: loads libcurl and makes the multi handle; false (every queued request
    // failed) when libcurl cannot be had.
    bool Open();
    // Answers a request that cannot be sent because libcurl is missing. Called under mutex_.
    void Fail(Callback done);

    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Job>> queued_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    bool unavailable_ = false;  // libcurl could not be loaded
    void* multi_ = nullptr;     // the worker's CURLM once it has started, woken by Begin and Stop
    std::thread thread_;
};

}  // namespace eng
