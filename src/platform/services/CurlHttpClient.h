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
// The worker runs while the client is started (a run of the game); Stop, like destruction,
// ends the worker and joins it, and requests still under way are abandoned: their callbacks
// never run.
class CurlHttpClient : public HttpClient, public WorkerService {
public:
    // Stopped: the service kit starts it with each run.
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

    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Job>> queued_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    void* multi_ = nullptr;  // the worker's CURLM, woken by Begin and by Stop
    std::thread thread_;
};

}  // namespace eng
