#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "collector/CollectorMetrics.h"
#include "collector/CollectorSettings.h"
#include "collector/Dashboard.h"
#include "collector/InstallRateLimiter.h"
#include "collector/Spool.h"
#include "collector/WarehouseWriter.h"

namespace collector {

// The collector's HTTP side. POST /v1/events takes a batch of event lines (gzip accepted, at
// most maxBatchBytes before and after), checks each line and answers 200 with what it kept
// and what it refused once the kept lines are committed to the spool; 413 for a batch too
// large, 429 (Retry-After) for an install over its rate, 503 (Retry-After) while the spool is
// full or cannot commit. GET /metrics (Prometheus text), GET /healthz, and the dashboard
// (GET /dashboard, /dashboard/chart.js, /dashboard/data).
class CollectorServer {
public:
    CollectorServer(CollectorSettings settings, Spool& spool, WarehouseWriter& writer,
                    CollectorMetrics& metrics);

    // Binds (port 0: any free port); false, with `*error` saying why, when it can't.
    bool Bind(std::string* error);
    int Port() const { return port_; }
    // Serves until Stop (from another thread or a signal handler's helper thread).
    void Serve();
    void Stop();

private:
    void Events(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader);
    bool DashboardAllowed(const httplib::Request& req, httplib::Response& res) const;

    CollectorSettings settings_;
    Spool& spool_;
    WarehouseWriter& writer_;
    CollectorMetrics& metrics_;
    InstallRateLimiter limiter_;
    Dashboard dashboard_;
    httplib::Server server_;
    int port_ = 0;
};

}  // namespace collector
