/*
 * Moves events from the calling threads to numbered segment files, one series per back end,
 * through a single writer thread. Append queues under the mutex; Run swaps the whole queue out,
 * writes it with the lock released, then advances the count that Flush waits on. Lines gather per
 * back end and go out in large writes; a segment that reaches its size bound is closed, the next
 * is opened and the oldest beyond the kept number are deleted. The file names carry the state
 * between launches: writing resumes at the highest index found.
 */
#include "platform/services/analytics/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/analytics/EventUploader.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// The index of a segment file name "<backend>-NNNNNN.jsonl", or 0 when it is not one.
int SegmentIndex(const std::string& fileName, const std::string& backend) {
    const std::string prefix = backend + "-";
    const std::string suffix = ".jsonl";
    // The exact length keeps back ends apart when one name begins another: for "a", the file
    // "a-b-000001.jsonl" is two characters too long. "engine-000012.jsonl" passes with 7 + 6 + 6 =
    // 19 characters and gives 12.
    if (fileName.size() != prefix.size() + 6 + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    int index = 0;
    for (size_t i = prefix.size(); i < prefix.size() + 6; ++i) {
        if (fileName[i] < '0' || fileName[i] > '9')
            return 0;
        index = index * 10 + (fileName[i] - '0');
    }
    return index;
}

// The kernel may take only part of the bytes, so this goes on from where the last write stopped.
// An interrupted call is repeated; any other failure returns false, possibly with some bytes
// already in the file.
bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Cuts a last line that a killed writer left without its newline.
std::size_t DropTornTail(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0)
        return 0;
    off_t end = info.st_size;
    char c = 0;
    // A file that ends in a newline holds whole lines only and keeps its full size.
    if (::pread(fd, &c, 1, end - 1) == 1 && c == '\n')
        return static_cast<std::size_t>(end);
    // Walks back until the byte before `keep` is a newline, or to 0 when there is none. For the
    // six bytes "abc\nde" it starts at 5 and stops at 4, so "de" is cut and the first line stays
    // with its newline.
    off_t keep = end - 1;
    while (keep > 0 && ::pread(fd, &c, 1, keep - 1) == 1 && c != '\n')
        --keep;
    if (::ftruncate(fd, keep) == 0)
        Log::Warning("Event log: removed a torn last line of " + path + " (" +
                     std::to_string(end - keep) + " bytes)");
    return static_cast<std::size_t>(keep);
}

}  // namespace

std::unique_ptr<EventLog> EventLog::Open(const std::string& folder, EventLogSettings settings,
                                         std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || ::access(folder.c_str(), W_OK) != 0) {
        if (error)
            *error = "Event log: cannot write to the folder " + folder + ": " +
                     (ec ? ec.message() : std::string(std::strerror(errno)));
        return nullptr;
    }
    // With a bound of 0 even an empty segment would count as full and be rotated as soon as it is
    // opened.
    if (settings.segmentBytes == 0)
        settings.segmentBytes = 1;
    // At least one segment is kept, since Rotate counts the newly opened one too and must not
    // delete it.
    settings.keepSegments = std::max(1, settings.keepSegments);
    return std::unique_ptr<EventLog>(new EventLog(folder, settings));
}

// The thread starts inside the constructor and uses the other members at once. They are all
// declared before writer_, so they are initialized by then; keep it last.
EventLog::EventLog(std::string folder, EventLogSettings settings)
    : folder_(std::move(folder)), settings_(settings), writer_([this] { Run(); }) {}

// Run returns only once the queue is empty, so the join also waits for the events still queued.
// The files are closed after it because the writer thread uses outputs_ without a lock.
EventLog::~EventLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    CloseAll();
}

void EventLog::Append(AnalyticsEvent event) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(event));
        ++appended_;
        // The first event starts the interval; a full batch ends it early.
        wake = queue_.size() == 1 || queue_.size() == kFullBatch;
    }
    if (wake)
        wake_.notify_one();
}

// Waits on counts, not on an empty queue: with 7 appended and 5 done it returns when done_ reaches
// 7, however many events other threads add meanwhile. Batches whose write failed count as done
// too, so a disk error does not block the caller. Written means handed to the kernel; nothing here
// forces it to the disk.
void EventLog::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = appended_;
    flushWanted_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return done_ >= target; });
}

void EventLog::Run() {
    std::vector<AnalyticsEvent> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Let a batch gather for one interval unless someone waits for it or we stop.
        if (!stopping_ && !flushWanted_)
            wake_.wait_for(lock, settings_.flushInterval, [&] {
                return stopping_ || flushWanted_ || queue_.size() >= kFullBatch;
            });
        flushWanted_ = false;
        // The swap leaves the queue with the cleared vector of the previous batch, so both keep
        // their room and Append can go on while this batch is written.
        batch.swap(queue_);
        const std::uint64_t count = batch.size();
        lock.unlock();
        WriteBatch(batch);
        batch.clear();
        lock.lock();
        done_ += count;
        written_.notify_all();
        // Events appended during the write get another round before the thread ends.
        if (stopping_ && queue_.empty())
            return;
    }
}

void EventLog::WriteBatch(std::vector<AnalyticsEvent>& batch) {
    // Whole lines per write, so a kill cuts at most the last line of one write.
    constexpr std::size_t kWriteBytes = 1u << 20;
    const std::string* lastBackend = nullptr;
    Output* out = nullptr;
    for (const auto& event : batch) {
        // Successive events of one back end skip the map lookup. The pointers stay valid because
        // the batch is not changed here and a std::map does not move its elements when others are
        // added.
        if (!lastBackend || *lastBackend != event.backend) {
            out = &OutputFor(event.backend);
            lastBackend = &event.backend;
            out->pending.reserve(kWriteBytes + 64 * 1024);
        }
        event.AppendJsonLine(out->pending);
        out->pending += '\n';
        if (out->pending.size() >= kWriteBytes)
            WritePending(event.backend, *out);
    }
    // Writes what is left below the write size for each back end, so no line waits for a later
    // batch.
    for (auto& [backend, output] : outputs_)
        WritePending(backend, output);
}

void EventLog::WritePending(const std::string& backend, Output& out) {
    if (out.pending.empty())
        return;
    if (out.fd < 0) {
        // Without an open file the lines are dropped, so the buffer does not grow without end.
        out.pending.clear();
        return;
    }
    if (!WriteAll(out.fd, out.pending)) {
        Log::Error("Event log: writing " + SegmentPath(folder_, backend, out.index) +
                   " failed: " + std::strerror(errno));
        out.pending.clear();
        return;
    }
    out.size += out.pending.size();
    out.pending.clear();
    // Checked after the write, so a segment may pass the bound by the last write but a line is
    // never split across two segments.
    if (out.size >= settings_.segmentBytes)
        Rotate(backend, out);
}

// The first use of a back end in this process finds and opens its segment; later calls return the
// same entry, even if that open failed.
EventLog::Output& EventLog::OutputFor(const std::string& backend) {
    auto [it, added] = outputs_.try_emplace(backend);
    Output& out = it->second;
    if (!added)
        return out;
    auto segments = Segments(folder_, backend);
    out.index =
        segments.empty() ? 1 : SegmentIndex(fs::path(segments.back()).filename().string(), backend);
    const std::string path = SegmentPath(folder_, backend, out.index);
    // Reading is needed too, because DropTornTail looks for the last newline through this
    // descriptor.
    out.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out.fd < 0) {
        Log::Error("Event log: cannot open " + path + ": " + std::strerror(errno));
        return out;
    }
    out.size = DropTornTail(out.fd, path);
    // A segment left full by an earlier run is not written to again.
    if (out.size >= settings_.segmentBytes)
        Rotate(backend, out);
    return out;
}

void EventLog::Rotate(const std::string& backend, Output& out) {
    ::close(out.fd);
    ++out.index;
    const std::string path = SegmentPath(folder_, backend, out.index);
    out.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    out.size = 0;
    if (out.fd < 0)
        Log::Error("Event log: cannot open " + path + ": " + std::strerror(errno));
    auto segments = Segments(folder_, backend);
    // The segment just opened is in the list: with 32 to keep, opening the 33rd gives an excess of
    // 1 and the first in the list goes.
    const int excess = static_cast<int>(segments.size()) - settings_.keepSegments;
    if (excess <= 0)
        return;
    // Past the bound the oldest segments go, uploaded or not. An uploader's cursor says how far
    // it got: what it had not reached is lost to the warehouse, and the log says so.
    const bool uploading = fs::exists(EventUploader::CursorPath(folder_, backend));
    const int uploadedBefore = uploading ? EventUploader::LoadCursor(folder_, backend).segment : 0;
    int lost = 0;
    for (int i = 0; i < excess; ++i) {
        const std::string& segment = segments[static_cast<size_t>(i)];
        // The segment the cursor stands in counts as not fully uploaded: with the cursor in
        // segment 5, deleting 4 adds nothing and deleting 5 adds one.
        if (uploading && IndexOfSegment(segment) >= uploadedBefore)
            ++lost;
        std::error_code ec;
        fs::remove(segment, ec);
    }
    if (lost > 0)
        Log::Warning("Event log: " + std::to_string(lost) + " segment(s) of " + backend +
                     " deleted before they were uploaded (more than " +
                     std::to_string(settings_.keepSegments) + " waiting)");
}

void EventLog::CloseAll() {
    for (auto& [backend, out] : outputs_)
        if (out.fd >= 0)
            ::close(out.fd);
    outputs_.clear();
}

std::string EventLog::FolderBeside(const std::string& prefsPath) {
    return prefsPath + ".events";
}

// Takes the last six characters before the extension, "000012" giving 12. The name is not checked,
// so pass only paths that Segments or SegmentPath gave.
int EventLog::IndexOfSegment(const std::string& path) {
    const std::string name = fs::path(path).stem().string();
    return std::atoi(name.substr(name.size() - 6).c_str());
}

std::vector<std::string> EventLog::Segments(const std::string& folder, const std::string& backend) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Zero marks a foreign file, which is why numbering starts at 1.
        int index = SegmentIndex(entry.path().filename().string(), backend);
        if (index > 0)
            found.emplace_back(index, entry.path().string());
    }
    // A directory lists its files in no set order; the pairs sort by index first.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [index, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

std::string EventLog::SegmentPath(const std::string& folder, const std::string& backend,
                                  int index) {
    char number[16];
    // Pads to the six digits that SegmentIndex requires, so 12 becomes "000012".
    std::snprintf(number, sizeof number, "%06d", index);
    return (fs::path(folder) / (backend + "-" + number + ".jsonl")).string();
}

}  // namespace eng
