/*
 * Sends HTTP requests from one worker thread through a libcurl multi handle. Begin queues a job
 * under mutex_ and wakes the worker; Run takes the queue, configures an easy handle for each job
 * and drives them together. OnBody and OnHeader fill a job's response as data arrives, and
 * Conclude turns the finished transfer into the answer given to Deliver. The list of running jobs
 * belongs to the worker alone, so it needs no lock. Stop sets stopping_, wakes and joins the
 * worker, and only then frees the multi handle.
 */
#include "platform/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/CurlLibrary.h"

namespace eng {

// One request on the worker: its easy handle and what has arrived so far.
struct CurlHttpClient::Job {
    HttpRequest request;
    Callback done;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    size_t received = 0;  // body and header bytes, against the cap
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes before the header list it still points to. A job added to the multi
    // handle must have been removed from it by now, which Run sees to.
    ~Job() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }
};

namespace {
// Refuses a block that would pass the cap, without counting it. With a cap of 100 and 90 received,
// 10 more bytes are admitted and 11 are not. The flag lets Conclude tell this refusal from other
// write errors.
bool Admit(CurlHttpClient::Job* job, size_t bytes) {
    if (job->received + bytes > HttpClient::kMaxBodyBytes) {
        job->tooLarge = true;
        return false;
    }
    job->received += bytes;
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlHttpClient::Job*>(user);
    const size_t bytes = size * count;
    if (!Admit(job, bytes))
        return 0;  // ends the transfer with a write error
    job->response.body.append(data, bytes);
    return bytes;
}

std::string Trim(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // tail is erased.
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<CurlHttpClient::Job*>(user);
    const size_t bytes = size * count;
    if (!Admit(job, bytes))
        return 0;
    const std::string line(data, bytes);
    // Only the headers start afresh here: received keeps counting, so the cap covers the whole
    // chain of answers.
    if (line.rfind("HTTP/", 0) == 0) {
        job->response.headers.clear();  // a new answer after a redirect or 100-continue
        return bytes;
    }
    // Splitting at the first colon keeps later ones in the value. "Content-Type: text/html" with
    // its line ending becomes "content-type" and "text/html"; status lines and the closing blank
    // line never get an entry.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return bytes;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    job->response.headers.emplace_back(Trim(name), Trim(line.substr(colon + 1)));
    return bytes;
}
// libcurl keeps pointers into the job, so the job must stay at one address until its handle is
// cleaned up. Holding it by unique_ptr lets the worker's list grow without moving it.
void Configure(CurlHttpClient::Job& job) {
    CURL* e = job.easy;
    const HttpRequest& r = job.request;
    // At least 1 ms, because libcurl reads a zero total timeout as no limit: 2.5 seconds gives
    // 2500, zero or less gives 1.
    const long timeoutMs = static_cast<long>(std::max(0.001, r.timeoutSeconds) * 1000.0);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals, which do not suit a program with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Dealer");
    // Turns away an answer whose announced length is too large; Admit catches those that announce
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(HttpClient::kMaxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    if (r.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before the copy below, or libcurl would measure the body as a C
        // string and stop at its first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        const std::string type =
            "Content-Type: " + (r.contentType.empty() ? "application/octet-stream" : r.contentType);
        // libcurl does not copy this list, so the job owns it until its destructor.
        job.headerList = curl_slist_append(job.headerList, type.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headerList);
    }
}

// The answer of a finished transfer.
HttpResponse Conclude(CurlHttpClient::Job& job, CURLcode code) {
    HttpResponse r = std::move(job.response);
    // Outcome tells how the transfer went, not what the server thought of it: a 404 is Completed
    // too, with status 404.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        r.outcome = HttpResponse::Outcome::Completed;
        r.status = static_cast<int>(status);
        return r;
    }
    r.body.clear();
    r.headers.clear();
    // The flag is needed because a refusal by OnBody or OnHeader reaches here as a write error,
    // not as a size error.
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.outcome = HttpResponse::Outcome::TooLarge;
        r.error =
            "the answer is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.outcome = HttpResponse::Outcome::TimedOut;
        r.error = "no answer within the timeout";
    } else {
        r.outcome = HttpResponse::Outcome::NetworkError;
        r.error = job.errorText[0] != '\0' ? job.errorText : curl_easy_strerror(code);
    }
    return r;
}
}  // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::CurlHttpClient(MainThreadDispatcher& dispatcher) : CurlHttpClient() {
    Start(dispatcher);
}

CurlHttpClient::~CurlHttpClient() {
    Stop();
}

void CurlHttpClient::Start(MainThreadDispatcher& dispatcher) {
    Stop();
    SetDispatcher(&dispatcher);
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void CurlHttpClient::Stop() {
    if (!inRun())
        return;
    void* multi = nullptr;
    bool running = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        multi = multi_;
        running = thread_.joinable();
    }
    if (running) {
        // A worker still starting has no multi handle yet and sees the stop before it waits.
        if (multi)
            curl_multi_wakeup(static_cast<CURLM*>(multi));
        // Joined with mutex_ released, since the worker needs the lock to see stopping_ and leave
        // its loop.
        thread_.join();
    }
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    queued_.clear();
    inFlight_ = 0;
    SetDispatcher(nullptr);
}

size_t CurlHttpClient::InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void CurlHttpClient::Begin(HttpRequest request, Callback done) {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    void* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;  // the run is ending: abandoned, as the requests under way are
        if (unavailable_) {
            Fail(std::move(job->done));
            return;
        }
        queued_.push_back(std::move(job));
        ++inFlight_;
        // The worker, and with it libcurl, starts with the run's first request.
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
        // Null while the worker is still opening; no wake is needed then, as Run takes the queue
        // before its first wait.
        multi = multi_;
    }
    if (multi)
        curl_multi_wakeup(static_cast<CURLM*>(multi));
}

void CurlHttpClient::Fail(Callback done) {
    HttpResponse failed;
    failed.error = "the HTTP library could not be loaded: " + CurlLibrary::Error();
    Deliver(std::move(done), std::move(failed));
}

bool CurlHttpClient::Open() {
    // Made before taking the lock, so Begin and InFlight do not wait for it.
    CURLM* multi = curl_multi_init();
    std::lock_guard lock(mutex_);
    multi_ = multi;
    if (multi)
        return true;
    // No libcurl: this request and every later one fail at once.
    unavailable_ = true;
    for (auto& job : queued_)
        Fail(std::move(job->done));
    queued_.clear();
    inFlight_ = 0;
    return false;
}

void CurlHttpClient::Run() {
    if (!Open())
        return;
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Job>> running;
    for (;;) {
        std::deque<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
            // Taking the whole queue at once leaves Begin free to add more while these are set up.
            fresh.swap(queued_);
        }
        for (auto& job : fresh) {
            job->easy = curl_easy_init();
            if (!job->easy) {
                HttpResponse failed;
                failed.error = "the HTTP library could not start a request";
                Deliver(std::move(job->done), std::move(failed));
                std::lock_guard lock(mutex_);
                --inFlight_;
                continue;
            }
            Configure(*job);
            curl_multi_add_handle(multi, job->easy);
            running.push_back(std::move(job));
        }
        int active = 0;
        // Moves every transfer on as far as it can without blocking; OnBody and OnHeader run
        // inside this call.
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Job* done = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
            // Copied out first, because removing the handle makes msg invalid.
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            // Conclude still reads the status from the easy handle, so the job is erased only
            // afterwards.
            Deliver(std::move(done->done), Conclude(*done, code));
            std::erase_if(running,
                          [done](const std::unique_ptr<Job>& j) { return j.get() == done; });
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        // Sleeps up to a second, less when a transfer has work or a wakeup comes. A wakeup sent
        // just before this call is not lost: it makes the poll return at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Abandoned transfers leave the multi handle before their jobs clean up the easy handles;
    // their callbacks are dropped uncalled.
    for (auto& job : running)
        curl_multi_remove_handle(multi, job->easy);
}

}  // namespace eng
