#pragma once

namespace eng {

class MainThreadDispatcher;

// A service whose worker threads hand their results to the main thread (an HTTP client, the
// ad network, an analytics writer). The app's service kit starts it with each run's
// dispatcher and stops it when that run ends, so nothing of one run reaches the next:
// - Start: from now on the service posts to `dispatcher` (the run's world drains it).
// - Stop: ends the work of the run and joins the threads; once it returns no thread of the
//   service posts again. Calls made while stopped (between runs) are refused or do nothing.
class WorkerService {
public:
    virtual ~WorkerService() = default;

    virtual void Start(MainThreadDispatcher& dispatcher) = 0;
    virtual void Stop() = 0;
};

}  // namespace eng
