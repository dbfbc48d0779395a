#include "app/events/EventViewer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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

// One back end's events, oldest first, a bounded batch at a time: the viewer's memory does
// not grow with the log.
class BackendStream {
public:
    BackendStream(const std::string& folder, std::string backend, const std::string& prefix)
        : backend_(std::move(backend)), prefix_(prefix), reader_(folder, backend_) {}

    // The next event of the name asked for, or null when the log holds no more for now.
    const eng::AnalyticsEvent* Head() {
        while (next_ == buffered_.size() && !dry_) {
            buffered_.clear();
            next_ = 0;
            auto entries = reader_.ReadNew(kBatch);
            dry_ = entries.empty();
            for (auto& entry : entries)
                if (entry.event.name.rfind(prefix_, 0) == 0)
                    buffered_.push_back(std::move(entry.event));
        }
        return next_ < buffered_.size() ? &buffered_[next_] : nullptr;
    }
    void Pop() { ++next_; }
    // Reading again (following a running game) may find more.
    void Wake() { dry_ = false; }
    const std::string& backend() const { return backend_; }
    std::uint64_t TornTail() const { return reader_.TornTail(); }

private:
    static constexpr std::size_t kBatch = 1024;

    std::string backend_;
    std::string prefix_;
    eng::EventLogReader reader_;
    std::vector<eng::AnalyticsEvent> buffered_;
    std::size_t next_ = 0;
    bool dry_ = false;
};

// Events of one run by their sequence, of different runs by the wall clock: the order they
// were sent in across back ends. Two runs within one millisecond: the run printed last goes
// on first (a run ends before the next begins).
bool SentBefore(const eng::AnalyticsEvent& a, const eng::AnalyticsEvent& b,
                const std::string& lastRun) {
    if (a.run == b.run)
        return a.seq < b.seq;
    if (a.wallMs != b.wallMs)
        return a.wallMs < b.wallMs;
    return a.run == lastRun;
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
    // Each back end's log is in the order it was sent; the back ends are merged as they are
    // read, holding one batch of each.
    std::vector<std::unique_ptr<BackendStream>> streams;
    std::string lastRun;
    for (;;) {
        for (const auto& backend : eng::EventLogReader::Backends(folder)) {
            if (!options.backend.empty() && backend != options.backend)
                continue;
            const bool known = std::any_of(streams.begin(), streams.end(),
                                           [&](const auto& s) { return s->backend() == backend; });
            if (!known)
                streams.push_back(std::make_unique<BackendStream>(folder, backend, options.name));
        }
        for (;;) {
            BackendStream* first = nullptr;
            for (auto& stream : streams) {
                const eng::AnalyticsEvent* head = stream->Head();
                if (head && (!first || SentBefore(*head, *first->Head(), lastRun)))
                    first = stream.get();
            }
            if (!first)
                break;
            if (first->Head()->run != lastRun)
                lastRun = first->Head()->run;
            Print(*first->Head(), out);
            first->Pop();
        }
        if (!options.follow) {
            for (const auto& stream : streams)
                if (stream->TornTail() > 0)
                    std::fprintf(err,
                                 "dealer events: the last line of %s's log is torn (%llu bytes); "
                                 "skipped\n",
                                 stream->backend().c_str(),
                                 static_cast<unsigned long long>(stream->TornTail()));
        }
        std::fflush(out);
        if (!options.follow)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (auto& stream : streams)
            stream->Wake();
    }
}
