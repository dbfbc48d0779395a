#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "collector/WarehouseClient.h"
#include "collector/WarehouseWriter.h"

namespace collector {

// Everything the command line sets (see dealer-collector --help).
struct CollectorSettings {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string spoolPath;
    WarehouseAddress warehouse;
    WarehouseWriterSettings writer;
    std::size_t maxBatchBytes = 4u << 20;      // a request's body, also after gzip
    std::uint64_t maxSpoolBytes = 1ull << 30;  // then 503 until the writer catches up
    int retryAfterSeconds = 5;                 // told with a 503
    double installRate = 1000;                 // events a second per install ...
    double installBurst = 20000;               // ... and what may come at once
    int threads = 32;                          // connections served at once
    bool dashboardFromAnywhere = false;        // else loopback peers only
    std::string dashboardPassword;             // empty: none asked
    std::string chartJsPath = "/usr/share/javascript/chart.js/chart.min.js";
};

}  // namespace collector
