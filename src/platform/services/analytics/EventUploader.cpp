/*
 * Drains the event log to a server from one worker thread, which makes pass after pass over the
 * back ends and sends up to one round of batches for each. A round reads from the saved cursor,
 * posts through libcurl's multi interface, and moves the cursor once the answers are in, so
 * unacknowledged events are read again. The cursors, readers and curl handles belong to the worker
 * and go without a lock; the mutex guards the stop and hurry flags, the pass numbers and the
 * counters, through which other threads steer the worker or watch it.
 */
#include "platform/services/analytics/EventUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/core/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/UrlText.h"
#include "platform/services/analytics/EventLog.h"

namespace fs = std::filesystem;

namespace eng {

// How a request ended: a status (0 when none came), the start of the body, Retry-After.
struct EventUploader::Answer {
    bool ok = false;  // a 2xx answer
    long status = 0;
    std::string body;
    // The header's value with its whitespace removed, not yet checked to be a number.
    std::string retryAfter;
    // Set when the transfer itself failed; `status` then stays 0.
    std::string error;
};

namespace {

// The body is kept up to the cap and the rest dropped: a long answer is no failure.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<EventUploader::Answer*>(user);
    const size_t bytes = size * count;
    // With room for 10 more bytes and 50 arriving, 10 are kept.
    if (answer->body.size() < HttpClient::kMaxBodyBytes)
        answer->body.append(data, std::min(bytes, HttpClient::kMaxBodyBytes - answer->body.size()));
    // Curl takes any other count than the one it handed over for a write error and fails the
    // transfer, so dropped bytes are reported as taken too.
    return bytes;
}

// Curl calls this once per header line, line end included: "Retry-After: 120\r\n" leaves "120" in
// the answer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<EventUploader::Answer*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // Header names are case-insensitive, and HTTP/2 sends them in lower case.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "retry-after") {
            std::string value = line.substr(colon + 1);
            value.erase(std::remove_if(value.begin(), value.end(),
                                       [](unsigned char c) { return std::isspace(c); }),
                        value.end());
            answer->retryAfter = value;
        }
    }
    return bytes;
}

}  // namespace

// Refuses settings that cannot work, pulls the numeric ones into a usable range, and then builds
// the uploader, whose constructor starts the thread.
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
    // A zero here would match no line count in ReadChunk and so lift the limit; zero parallel
    // batches would leave no handle to send with.
    settings.batchEvents = std::max<std::size_t>(1, settings.batchEvents);
    settings.batchBytes = std::max<std::size_t>(1024, settings.batchBytes);
    settings.parallelBatches = std::clamp<std::size_t>(settings.parallelBatches, 1, 16);
    if (settings.straightToWarehouse)
        Log::Warning("Analytics upload: sending straight to the warehouse at " + settings.url +
                     ". Whoever holds this address can run any statement there: for "
                     "development only; players' games send to the collector.");
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<EventUploader>(new EventUploader(std::move(folder), settings));
}

// The thread starts last because Run uses the handles and the batch size at once.
EventUploader::EventUploader(std::string folder, EventUploadSettings settings)
    : folder_(std::move(folder)), settings_(std::move(settings)) {
    static std::once_flag once;
    // Curl's global setup belongs to the process, so several uploaders share one call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The working limit, which SendLines may halve; the configured one stays as it was.
    batchBytes_ = settings_.batchBytes;
    // One handle for each batch that may be in flight: PostAll sends body i on handle i.
    for (std::size_t i = 0; i < settings_.parallelBatches; ++i)
        easies_.push_back(curl_easy_init());
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

// The worker may be asleep in Wait or in curl's poll, so both are woken. The handles are freed
// after the join, since the worker uses them until it returns.
EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // One of the few curl calls that may be made on a multi handle while another thread uses it.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    for (void* easy : easies_)
        curl_easy_cleanup(static_cast<CURL*>(easy));
}

std::uint64_t EventUploader::Acknowledged() const {
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

std::uint64_t EventUploader::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

// Sleeps between passes, whether idle or backing off. A hurry raised while a pass was running is
// seen before sleeping, so that wait ends at once; clearing it makes one CatchUp shorten one wait.
bool EventUploader::Wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, delay, [&] { return stopping_ || hurry_; });
    hurry_ = false;
    return !stopping_;
}

// Works by pass numbers. If pass 5 is running at the call, it may already have looked at a back
// end that has since logged more, so its finding nothing proves little; pass 6 or a later one has
// to come up empty.
bool EventUploader::CatchUp(std::chrono::milliseconds budget) {
    std::unique_lock lock(mutex_);
    // Caught up when a pass that began after this call found nothing left to send.
    const std::uint64_t begun = passesBegun_;
    // Cuts short the worker's idle or retry wait, so the next pass starts without using up the
    // budget.
    hurry_ = true;
    wake_.notify_all();
    return idle_.wait_for(lock, budget, [&] { return lastIdlePass_ > begun || stopping_; }) &&
           !stopping_;
}

// A pass gives each back end one turn, so a long backlog in one does not hold up the others. After
// a pass that sent something the next follows at once; a failure leads to a retry wait, an empty
// pass to the idle wait.
void EventUploader::Run() {
    std::chrono::milliseconds retry = settings_.firstRetry;
    for (;;) {
        bool sent = false, failed = false;
        std::uint64_t pass;
        {
            // The number is taken before the log is looked at, under the mutex CatchUp holds when
            // it notes the count, so a higher number means a later start.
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
            // The other back ends post to the same address, so they wait out the failure as well.
            if (failed)
                break;
        }
        if (failed) {
            // A collector that said when to come back is believed; else the backoff doubles.
            const auto wait = serverWait_.count() > 0 ? serverWait_ : retry;
            // With the default settings the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds. A
            // wait set by the server leaves this series where it stands.
            if (serverWait_.count() == 0)
                retry = std::min(retry * 2, settings_.maxRetry);
            // A server's wait holds for one retry.
            serverWait_ = std::chrono::milliseconds(0);
            if (!Wait(wait))
                return;
            continue;
        }
        // A pass without a failure starts the backoff over.
        retry = settings_.firstRetry;
        // There may be more behind what was sent, so a pass counts as idle only when no back end
        // sent anything.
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

// Both modes report here, so a failed round counts as one failure however many of its requests
// failed, and one cut off by the stop counts too.
EventUploader::Batch EventUploader::SendBatch(const std::string& backend) {
    const Batch batch = settings_.straightToWarehouse ? SendRows(backend) : SendLines(backend);
    if (batch == Batch::Failed) {
        std::lock_guard lock(mutex_);
        ++failures_;
    }
    return batch;
}

// The file is read the first time a back end is asked for; from then on the map holds the
// position, kept up to date by SaveCursor.
EventLogReader::Position EventUploader::Cursor(const std::string& backend) {
    auto it = cursors_.find(backend);
    if (it == cursors_.end())
        it = cursors_.emplace(backend, LoadCursor(folder_, backend)).first;
    return it->second;
}

// Takes whole lines from a single segment, moving on to the next when one is used up. A count of 0
// means there is nothing to post: if `end` has moved, something was passed over, otherwise the log
// holds no more complete lines. Relies on the segments coming in ascending order, the last being
// the one still written.
EventUploader::Chunk EventUploader::ReadChunk(const std::string& backend,
                                              EventLogReader::Position from) const {
    Chunk chunk;
    chunk.end = from;
    const auto segments = EventLog::Segments(folder_, backend);
    for (size_t s = 0; s < segments.size(); ++s) {
        const int index = EventLog::IndexOfSegment(segments[s]);
        if (index < chunk.end.segment)
            continue;
        // The cursor's segment is used up or gone, so reading goes on at the start of the next:
        // from {3, 900} with nothing left in segment 3 to {4, 0}.
        if (index > chunk.end.segment)
            chunk.end = {index, 0};
        const bool newest = s + 1 == segments.size();
        std::error_code ec;
        const std::uint64_t size = fs::file_size(segments[s], ec);
        // A file that cannot be measured, or is shorter than the offset, counts as having nothing
        // left; the unsigned subtraction would otherwise wrap to a huge number.
        const std::uint64_t available =
            !ec && size > chunk.end.offset ? size - chunk.end.offset : 0;
        // Whether the buffer takes in all that is left, which tells an unfinished last line from
        // one too long for a batch.
        const bool atEnd = available <= batchBytes_;
        std::string buffer(static_cast<size_t>(std::min<std::uint64_t>(available, batchBytes_)),
                           '\0');
        std::ifstream in(segments[s], std::ios::binary);
        if (!buffer.empty()) {
            in.seekg(static_cast<std::streamoff>(chunk.end.offset));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
        }
        // Whatever follows the last newline is an incomplete line and waits for a later chunk.
        // From "a\nbb\nc" the cut is at 4: five bytes and two lines are taken, and "c" stays.
        size_t cut = buffer.rfind('\n');
        // At most batchEvents lines.
        size_t lines = 0;
        // Counts the lines up to the cut and pulls it back when the event limit comes first: with
        // a limit of 1, the same text gives "a\n".
        for (size_t at = 0; cut != std::string::npos && at <= cut;) {
            const size_t nl = buffer.find('\n', at);
            ++lines;
            if (lines == settings_.batchEvents) {
                cut = nl;
                break;
            }
            at = nl + 1;
        }
        if (cut != std::string::npos) {
            chunk.lines.assign(buffer, 0, cut + 1);
            chunk.count = lines;
            chunk.end.offset += cut + 1;
            return chunk;
        }
        if (!buffer.empty() && !atEnd) {
            // One line longer than a whole batch: no collector takes it; it is passed over.
            const size_t skip = buffer.size();
            std::string rest;
            in.clear();
            std::getline(in, rest);
            Log::Warning("Analytics upload: passed over a line of more than " +
                         std::to_string(skip) + " bytes in " + segments[s]);
            // The newline is counted if getline found one: with a limit of 1024, a line of 1500
            // bytes moves the offset by 1024 + 476 + 1.
            chunk.end.offset += skip + rest.size() + (in.eof() ? 0 : 1);
            return chunk;
        }
        // An older segment gets no more text, so its unfinished line will not be completed, and
        // waiting for it would hold up the segments after it.
        if (!buffer.empty() && !newest) {
            Log::Warning("Analytics upload: skipped a torn last line of " + segments[s]);
            chunk.end.offset += buffer.size();
        }
        if (newest)
            return chunk;  // what is left may be a line still being written
    }
    // Reached when there are no segments, or when the cursor lies beyond them all; `end` is then
    // still `from`.
    return chunk;
}

// Reads up to parallelBatches consecutive chunks, posts them side by side, and moves the cursor as
// far as the unbroken run of good answers reaches.
EventUploader::Batch EventUploader::SendLines(const std::string& backend) {
    const EventLogReader::Position from = Cursor(backend);
    std::vector<Chunk> chunks;
    EventLogReader::Position next = from;
    while (chunks.size() < settings_.parallelBatches) {
        Chunk chunk = ReadChunk(backend, next);
        if (chunk.count == 0) {
            // Reporting this as sent makes Run look again at once instead of taking the log for
            // drained.
            if (!(chunk.end == next) && chunks.empty()) {  // passed a segment's end or a torn line
                SaveCursor(backend, chunk.end);
                return Batch::Sent;
            }
            break;
        }
        next = chunk.end;
        chunks.push_back(std::move(chunk));
    }
    if (chunks.empty())
        return Batch::Nothing;
    // The text is moved out to be posted; the chunks keep their counts and end positions, which
    // are needed once the answers are in.
    std::vector<std::string> bodies;
    for (auto& chunk : chunks)
        bodies.push_back(std::move(chunk.lines));
    const auto answers = PostAll(settings_.url + "/v1/events", bodies, "the collector");
    // The cursor moves over the batches acknowledged in a row from the first; a later one
    // acknowledged after a failed one goes again, and the warehouse keeps its events once.
    std::size_t acknowledged = 0, events = 0;
    // With answers good, good, failed, good, this stops at 2: the cursor goes to the end of the
    // second batch, and the third and fourth are sent again.
    for (; acknowledged < answers.size() && answers[acknowledged].ok; ++acknowledged) {
        const Answer& answer = answers[acknowledged];
        events += chunks[acknowledged].count;
        // Parsing without exceptions: a body that is no JSON, or was cut at the cap, yields a
        // non-object and is passed over, while the status still counts as the acknowledgement.
        const auto json = nlohmann::json::parse(answer.body, nullptr, false);
        if (json.is_object() && json.value("refusedCount", 0) > 0) {
            // Lines the collector refused are gone for good: sending them again won't help.
            std::string reasons;
            if (json.contains("refused") && json["refused"].is_array())
                for (const auto& r : json["refused"]) {
                    // Keeps the log line short; the reason that crosses 300 characters is still
                    // written whole.
                    if (reasons.size() > 300)
                        break;
                    reasons += " line " + std::to_string(r.value("line", 0)) + ": " +
                               r.value("reason", std::string()) + ";";
                }
            Log::Warning("Analytics upload: the collector refused " +
                         std::to_string(json.value("refusedCount", 0)) + " " + backend +
                         " events of a batch:" + reasons);
        }
    }
    // The count includes refused lines, as the cursor passes them too. The file is written before
    // the lock is taken, so callers of the counters do not wait for the disk.
    if (acknowledged > 0) {
        SaveCursor(backend, chunks[acknowledged - 1].end);
        std::lock_guard lock(mutex_);
        acknowledged_ += events;
    }
    if (acknowledged == answers.size())
        return Batch::Sent;
    const Answer& failed = answers[acknowledged];
    // From the default 3584 KiB this goes down by halves to 28 and at last 14 KiB, where it stops.
    // The same lines are then read again in smaller chunks.
    if (failed.status == 413 && batchBytes_ > 16 * 1024)
        batchBytes_ /= 2;  // the collector takes less than we thought
    if (failed.status == 429 || failed.status == 503) {
        // An absent header or a date reads as 0 and becomes 1 second, "120" gives two minutes, and
        // "7200" is held to an hour. A non-zero serverWait_ is what makes Run prefer it to the
        // backoff.
        int seconds = std::atoi(failed.retryAfter.c_str());
        serverWait_ = std::chrono::seconds(std::clamp(seconds, 1, 3600));
    }
    return Batch::Failed;
}

// Works with a reader that stays open between calls and moves on as it reads, so a failed post has
// to set it back.
EventUploader::Batch EventUploader::SendRows(const std::string& backend) {
    auto& reader = readers_[backend];
    if (!reader)
        reader = std::make_unique<EventLogReader>(folder_, backend, Cursor(backend));
    const EventLogReader::Position before = reader->position();
    auto entries = reader->ReadNew(settings_.batchEvents);
    if (entries.empty()) {
        // Saved so that a restart does not go through the skipped lines again.
        if (!(reader->position() == before))  // skipped lines only
            SaveCursor(backend, reader->position());
        return Batch::Nothing;
    }
    // For the back end "firebase" and the default prefix this is dealer_events_firebase.
    const std::string table = settings_.tablePrefix + "_" + backend;
    // The statement travels in the address and the rows in the body. One body gives exactly one
    // answer, since Start makes sure of at least one handle.
    const auto answers =
        PostAll(settings_.url +
                    "/?query=" + UrlText::Encode("INSERT INTO " + table + " FORMAT JSONEachRow"),
                {Rows(entries)}, table);
    if (!answers.front().ok) {
        // Read the same lines again next time.
        reader = std::make_unique<EventLogReader>(folder_, backend, before);
        return Batch::Failed;
    }
    SaveCursor(backend, entries.back().end);
    std::lock_guard lock(mutex_);
    acknowledged_ += entries.size();
    return Batch::Sent;
}

// Runs all transfers on the calling thread and returns the answers in the order of the bodies.
// Curl is given bare pointers into `bodies`, `answers`, `errors` and `headers`, so none of them
// may be resized or freed until the handles have been removed.
std::vector<EventUploader::Answer> EventUploader::PostAll(const std::string& url,
                                                          const std::vector<std::string>& bodies,
                                                          const std::string& what) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    const std::size_t n = std::min(bodies.size(), easies_.size());
    std::vector<Answer> answers(n);
    std::vector<std::array<char, CURL_ERROR_SIZE>> errors(n);
    // A request still under way when the stop comes keeps this code and so counts as failed.
    std::vector<CURLcode> codes(n, CURLE_ABORTED_BY_CALLBACK);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
    // At least one millisecond, because curl takes a timeout of 0 to mean none at all.
    const long timeoutMs =
        static_cast<long>(std::max(0.001, settings_.requestTimeoutSeconds) * 1000);
    for (std::size_t i = 0; i < n; ++i) {
        CURL* easy = static_cast<CURL*>(easies_[i]);
        curl_easy_reset(easy);  // keeps the open connection
        errors[i][0] = '\0';
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Curl must not use signals for its timeouts, since this is not the program's only thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Dealer");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Curl does not copy this text, and is told its size instead of measuring it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodies[i].data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(bodies[i].size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answers[i]);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &answers[i]);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors[i].data());
        // The index travels as a pointer value, so that a finished transfer can be matched to its
        // answer; for the first request it is null.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(i));
        curl_multi_add_handle(multi, easy);
    }
    // Moves the transfers along, collects those that ended, looks for a stop, then sleeps until
    // there is something to do. A wakeup sent between the stop check and the poll is not lost: it
    // makes that poll return at once.
    for (std::size_t done = 0; done < n;) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            char* index = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &index);
            codes[reinterpret_cast<std::size_t>(index)] = msg->data.result;
            ++done;
        }
        if (done == n)
            break;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);  // woken by data or by the stop
    }
    // Needed after a stop as well: removal ends a transfer still under way, and a handle must be
    // out of the multi handle before it can be added again.
    for (std::size_t i = 0; i < n; ++i)
        curl_multi_remove_handle(multi, static_cast<CURL*>(easies_[i]));
    curl_slist_free_all(headers);
    // Requests cut off by the stop are no news, so they are not warned of below.
    bool stopping;
    {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
    }
    for (std::size_t i = 0; i < n; ++i) {
        Answer& answer = answers[i];
        // The status is taken from completed transfers alone, so one that broke off midway cannot
        // pass for a 2xx or a 429.
        if (codes[i] == CURLE_OK)
            curl_easy_getinfo(static_cast<CURL*>(easies_[i]), CURLINFO_RESPONSE_CODE,
                              &answer.status);
        else
            answer.error = errors[i][0] != '\0' ? errors[i].data() : curl_easy_strerror(codes[i]);
        answer.ok = codes[i] == CURLE_OK && answer.status >= 200 && answer.status < 300;
        if (answer.ok || stopping)
            continue;
        Log::Warning("Analytics upload to " + what + " failed: " +
                     (codes[i] == CURLE_OK ? "status " + std::to_string(answer.status) +
                                                 (answer.retryAfter.empty()
                                                      ? std::string()
                                                      : ", again in " + answer.retryAfter + " s")
                                           : answer.error));
    }
    return answers;
}

// Builds one compact JSON object per line. Line breaks inside values come out escaped, so a bare
// newline always ends a row.
std::string EventUploader::Rows(const std::vector<EventLogReader::Entry>& entries) {
    std::string rows;
    for (const auto& entry : entries) {
        const AnalyticsEvent& e = entry.event;
        // Starting as an array makes an event without parameters give "[]" and not "null".
        nlohmann::json params = nlohmann::json::array();
        for (const auto& p : e.params) {
            if (const auto* text = std::get_if<std::string>(&p.value))
                params.push_back({{"name", p.name}, {"text", *text}});
            else
                params.push_back({{"name", p.name}, {"double", std::get<double>(p.value)}});
        }
        // The ordered kind keeps the fields in the order they are set; the plain one used for the
        // parameters sorts its keys.
        nlohmann::ordered_json row;
        row["id"] = e.Id();
        row["run"] = e.run;
        row["seq"] = e.seq;
        row["t"] = e.time;
        row["wall_ms"] = e.wallMs;
        row["backend"] = e.backend;
        row["name"] = e.name;
        // Dumped to a string first, so the row holds the parameters as text: one named "level" of
        // 3 becomes [{"double":3.0,"name":"level"}], its quotes escaped by the row's own dump.
        // Invalid UTF-8 is replaced, where the default handler would throw.
        row["params"] = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        rows += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        rows += '\n';
    }
    return rows;
}

std::string EventUploader::CursorPath(const std::string& folder, const std::string& backend) {
    return (fs::path(folder) / (backend + ".cursor")).string();
}

// A missing file gives the default position.
EventLogReader::Position EventUploader::LoadCursor(const std::string& folder,
                                                   const std::string& backend) {
    EventLogReader::Position position;
    std::ifstream in(CursorPath(folder, backend));
    // A file that breaks off after the first number must not leave a segment without its offset,
    // so both are reset.
    if (in && !(in >> position.segment >> position.offset))
        position = {};
    return position;
}

// The position in memory moves first: if the file cannot be written, this run still goes on from
// the new place, and a later one sends again from the old.
void EventUploader::SaveCursor(const std::string& backend, EventLogReader::Position position) {
    cursors_[backend] = position;
    // A new file renamed over the old one: a kill leaves the old cursor or the new, never half.
    const std::string path = CursorPath(folder_, backend);
    const std::string temp = path + ".new";
    {
        // The inner scope closes the file, so its text is written out before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << position.segment << ' ' << position.offset << '\n';
        if (!out)
            Log::Error("Analytics upload: cannot write " + temp);
    }
    // With an error code the rename reports failure without throwing; an exception leaving the
    // worker thread would end the program.
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
        Log::Error("Analytics upload: cannot write " + path + ": " + ec.message());
}

}  // namespace eng
