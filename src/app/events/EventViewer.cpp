#include "app/events/EventViewer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/prefs/PreferencePaths.h"
#include "platform/services/analytics/AnalyticsLimits.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventLogReader.h"

namespace {

std::string WallText(std::int64_t wallMs) {
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(wallMs % 1000));
    return text;
}

std::string ParamsText(const eng::AnalyticsEvent& event) {
    std::string text;
    for (const auto& p : event.params) {
        if (!text.empty())
            text += ", ";
        text += p.name + "=" + *event.ParamText(p.name);
    }
    return text;
}

void Print(const eng::AnalyticsEvent& e, std::FILE* out) {
    std::string mark;
    if (e.backend == "firebase") {
        auto problems = eng::AnalyticsLimits::Check(e.name, e.params);
        if (!problems.empty())
            mark = "  ! " + problems.front() + (problems.size() > 1 ? " (and more)" : "");
    }
    std::fprintf(out, "%s %9.3f  %-8s  %-36s %s%s\n", WallText(e.wallMs).c_str(), e.time,
                 e.backend.c_str(), e.name.c_str(), ParamsText(e).c_str(), mark.c_str());
}

}  // namespace

int EventViewer::Run(const EventViewerOptions& options, std::FILE* out, std::FILE* err) {
    const std::string prefs = options.prefs.empty() ? eng::DefaultPreferencePath() : options.prefs;
    const std::string folder = eng::EventLog::FolderBeside(prefs);
    if (!std::filesystem::is_directory(folder) && !options.follow) {
        std::fprintf(err, "dealer events: no event log at %s\n", folder.c_str());
        return 2;
    }
    std::fprintf(out, "%-12s %9s  %-8s  %-36s %s\n", "wall", "run s", "backend", "event",
                 "parameters");
    std::map<std::string, std::unique_ptr<eng::EventLogReader>> readers;
    for (;;) {
        std::vector<eng::AnalyticsEvent> batch;
        for (const auto& backend : eng::EventLogReader::Backends(folder)) {
            if (!options.backend.empty() && backend != options.backend)
                continue;
            auto& reader = readers[backend];
            if (!reader)
                reader = std::make_unique<eng::EventLogReader>(folder, backend);
            for (auto& entry : reader->ReadNew())
                if (entry.event.name.rfind(options.name, 0) == 0)
                    batch.push_back(std::move(entry.event));
            if (!options.follow && reader->TornTail() > 0)
                std::fprintf(err,
                             "dealer events: the last line of %s's log is torn (%llu bytes); "
                             "skipped\n",
                             backend.c_str(), static_cast<unsigned long long>(reader->TornTail()));
        }
        // Back ends interleave in the order they were sent.
        std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            return a.run == b.run ? a.seq < b.seq : a.wallMs < b.wallMs;
        });
        for (const auto& event : batch)
            Print(event, out);
        std::fflush(out);
        if (!options.follow)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
