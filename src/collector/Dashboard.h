#pragma once

#include <string>

#include "collector/WarehouseClient.h"

namespace collector {

// The studio's dashboard: one page of charts drawn by Chart.js (served from the Debian
// package's file, so it works with no internet), each filled from one fixed query over every
// shard's rows (the Distributed tables, read with FINAL so a row sent twice counts once).
// The browser names a chart and a time range in whole seconds; no text of a request ever
// becomes part of a statement.
class Dashboard {
public:
    Dashboard(WarehouseAddress warehouse, std::string chartJsPath);

    static const std::string& Page();
    bool ChartScript(std::string& script) const;

    // The chart's data as {"labels":[...],"datasets":[{"label":...,"data":[...]}]}, for events
    // whose wall clock lies in [from, to) seconds; false and `error` when the chart is unknown
    // ("unknown chart ...") or the warehouse did not answer.
    bool Data(const std::string& chart, long long from, long long to, std::string& json,
              std::string& error) const;

private:
    WarehouseAddress warehouse_;
    std::string chartJsPath_;
};

}  // namespace collector
