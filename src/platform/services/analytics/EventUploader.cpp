#include "platform/services/analytics/EventUploader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/CurlHttpClient.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<EventUploader> EventUploader::Start(std::string folder,
                                                    EventUploadSettings settings,
                                                    std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<EventUploader> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (settings.url.rfind("http://", 0) != 0 && settings.url.rfind("https://", 0) != 0)
        return fail("Analytics upload: \"" + settings.url + "\" is not an http(s) address");
    // The table name goes into the statement: only a plain identifier may.
    if (!std::regex_match(settings.tablePrefix, std::regex("[A-Za-z_][A-Za-z0-9_]{0,63}")))
        return fail("Analytics upload: the table prefix \"" + settings.tablePrefix +
                    "\" is not a plain name (letters, digits, underscores)");
    while (!settings.url.empty() && settings.url.back() == '/')
        settings.url.pop_back();
    if (settings.batchEvents == 0)
        settings.batchEvents = 1;
    return std::unique_ptr<EventUploader>(new EventUploader(std::move(folder), settings));
}

EventUploader::EventUploader(std::string folder, EventUploadSettings settings)
    : folder_(std::move(folder)), settings_(std::move(settings)), thread_([this] { Run(); }) {}

EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t EventUploader::Acknowledged() const {
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

std::uint64_t EventUploader::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

bool EventUploader::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, delay, [&] { return stopping_ || hurry_; });
    hurry_ = false;
    return !stopping_;
}

bool EventUploader::CatchUp(std::chrono::milliseconds budget) {
    std::unique_lock lock(mutex_);
    // Caught up when a pass that began after this call found nothing left to send.
    const std::uint64_t begun = passesBegun_;
    hurry_ = true;
    wake_.notify_all();
    return idle_.wait_for(lock, budget, [&] { return lastIdlePass_ > begun || stopping_; }) &&
           !stopping_;
}

void EventUploader::Run() {
    std::chrono::milliseconds retry = settings_.firstRetry;
    for (;;) {
        bool sent = false, failed = false;
        std::uint64_t pass;
        {
            std::lock_guard lock(mutex_);
            pass = ++passesBegun_;
        }
        for (const auto& backend : EventLogReader::Backends(folder_)) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    return;
            }
            Batch batch = SendBatch(backend);
            sent |= batch == Batch::Sent;
            failed |= batch == Batch::Failed;
        }
        if (failed) {
            if (!Wait(retry))
                return;
            retry = std::min(retry * 2, settings_.maxRetry);
            continue;
        }
        retry = settings_.firstRetry;
        if (sent)
            continue;
        {
            std::lock_guard lock(mutex_);
            lastIdlePass_ = pass;
        }
        idle_.notify_all();
        if (!Wait(settings_.idleInterval))
            return;
    }
}

EventUploader::Batch EventUploader::SendBatch(const std::string& backend) {
    auto& reader = readers_[backend];
    if (!reader)
        reader = std::make_unique<EventLogReader>(folder_, backend, LoadCursor(folder_, backend));
    const EventLogReader::Position before = reader->position();
    auto entries = reader->ReadNew(settings_.batchEvents);
    if (entries.empty()) {
        if (!(reader->position() == before))  // skipped lines only
            SaveCursor(backend, reader->position());
        return Batch::Nothing;
    }
    if (!Post(settings_.tablePrefix + "_" + backend, Rows(entries))) {
        // Read the same lines again next time.
        reader = std::make_unique<EventLogReader>(folder_, backend, before);
        std::lock_guard lock(mutex_);
        ++failures_;
        return Batch::Failed;
    }
    SaveCursor(backend, entries.back().end);
    std::lock_guard lock(mutex_);
    acknowledged_ += entries.size();
    return Batch::Sent;
}

bool EventUploader::Post(const std::string& table, const std::string& rows) {
    // The client answers through a dispatcher; this thread is that dispatcher's main thread.
    MainThreadDispatcher dispatcher;
    std::optional<HttpResponse> answer;
    {
        CurlHttpClient client(dispatcher);
        const std::string url =
            settings_.url + "/?query=" + UrlEncode("INSERT INTO " + table + " FORMAT JSONEachRow");
        client.Post(url, rows, "application/x-ndjson", settings_.requestTimeoutSeconds,
                    [&](const HttpResponse& response) { answer = response; });
        while (!answer) {
            if (!Wait(std::chrono::milliseconds(5)))
                return false;  // stopping: the client is destroyed and the answer dropped
            dispatcher.Drain();
        }
    }
    if (answer->Succeeded())
        return true;
    Log::Warning("Analytics upload to " + table + " failed: " +
                 (answer->outcome == HttpResponse::Outcome::Completed
                      ? "status " + std::to_string(answer->status)
                      : std::string(OutcomeName(answer->outcome)) + " " + answer->error));
    return false;
}

std::string EventUploader::Rows(const std::vector<EventLogReader::Entry>& entries) {
    std::string rows;
    for (const auto& entry : entries) {
        const AnalyticsEvent& e = entry.event;
        nlohmann::json params = nlohmann::json::array();
        for (const auto& p : e.params) {
            if (const auto* text = std::get_if<std::string>(&p.value))
                params.push_back({{"name", p.name}, {"text", *text}});
            else
                params.push_back({{"name", p.name}, {"double", std::get<double>(p.value)}});
        }
        nlohmann::ordered_json row;
        row["id"] = e.Id();
        row["run"] = e.run;
        row["seq"] = e.seq;
        row["t"] = e.time;
        row["wall_ms"] = e.wallMs;
        row["backend"] = e.backend;
        row["name"] = e.name;
        row["params"] = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        rows += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        rows += '\n';
    }
    return rows;
}

std::string EventUploader::CursorPath(const std::string& folder, const std::string& backend) {
    return (fs::path(folder) / (backend + ".cursor")).string();
}

EventLogReader::Position EventUploader::LoadCursor(const std::string& folder,
                                                   const std::string& backend) {
    EventLogReader::Position position;
    std::ifstream in(CursorPath(folder, backend));
    if (in && !(in >> position.segment >> position.offset))
        position = {};
    return position;
}

void EventUploader::SaveCursor(const std::string& backend, EventLogReader::Position position) {
    // A new file renamed over the old one: a kill leaves the old cursor or the new, never half.
    const std::string path = CursorPath(folder_, backend);
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << position.segment << ' ' << position.offset << '\n';
        if (!out)
            Log::Error("Analytics upload: cannot write " + temp);
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
        Log::Error("Analytics upload: cannot write " + path + ": " + ec.message());
}

}  // namespace eng
