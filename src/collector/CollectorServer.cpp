/*
 * Serves the collector's HTTP routes: event batches in, and metrics, health and a dashboard out. A
 * batch passes the size cap, the spool's limit, parsing and the per-install limiter before it is
 * appended to the spool, and only then is the writer nudged and 200 sent. The dashboard routes
 * share one access check that writes its own refusal. The constructor registers all routes, after
 * which Bind must succeed before Serve is called.
 */
#include "collector/CollectorServer.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "collector/EventBatch.h"
#include "platform/core/Log.h"

namespace collector {

namespace {

void Respond(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

void Error(httplib::Response& res, int status, const std::string& why) {
    Respond(res, status, nlohmann::json{{"error", why}}.dump());
}

// Every three bytes become four digits of six bits each. Bytes pass through unsigned char because
// a negative char would smear its sign bits over the whole group.
std::string Base64(const std::string& text) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16) |
                           (static_cast<unsigned char>(text[i + 1]) << 8) |
                           static_cast<unsigned char>(text[i + 2]);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < text.size()) {
        // One or two bytes are left, padded with zero bits and then with '=' up to four
        // characters: "Hi" gives v = 0x486900, digits 18, 6 and 36, and so "SGk=". A single byte
        // gives two digits and "==".
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size())
            v |= static_cast<unsigned char>(text[i + 1]) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < text.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Loopback(const std::string& address) {
    // rfind with position 0 can match only at the start, so these are prefix tests. The last form
    // is an IPv4 loopback address as an IPv6 socket reports it.
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

// A whole number of seconds since the epoch, from a query parameter; false if it is not one.
bool Seconds(const httplib::Request& req, const char* name, long long& value) {
    // A missing parameter counts as success and leaves value untouched, so the caller's initial
    // value serves as the default.
    if (!req.has_param(name))
        return true;
    const std::string text = req.get_param_value(name);
    // Only digits pass, so signs and spaces are refused, and at most 12 of them always fit a long
    // long, which keeps std::stoll from throwing.
    if (text.empty() || text.size() > 12 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

}  // namespace

CollectorServer::CollectorServer(CollectorSettings settings, Spool& spool, WarehouseWriter& writer,
                                 CollectorMetrics& metrics)
    : settings_(std::move(settings)),
      spool_(spool),
      writer_(writer),
      metrics_(metrics),
      limiter_(settings_.installRate, settings_.installBurst),
      dashboard_(settings_.warehouse, settings_.chartJsPath) {
    const int threads = std::max(2, settings_.threads);
    // httplib calls this when it starts listening and deletes the pool itself afterwards. The
    // thread count is captured by value, so the lambda does not depend on the constructor's local
    // variable.
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_payload_max_length(settings_.maxBatchBytes);
    // Without it, an answer written in two parts waits for the peer's delayed ACK (40 ms).
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(100000);
    server_.set_keep_alive_timeout(10);
    server_.set_read_timeout(30);
    server_.set_write_timeout(30);

    // The handlers capture this, so the object must stay at its address for as long as the server
    // runs. Taking a ContentReader lets Events receive the body piece by piece.
    server_.Post("/v1/events",
                 [this](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) { Events(req, res, reader); });
    server_.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(metrics_.Text(spool_.Events(), spool_.Bytes(), spool_.Commits()),
                        "text/plain; version=0.0.4");
    });
    server_.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        // The same test that makes Events refuse batches, so the health status turns to 503
        // exactly when the spool's size blocks new events. A warehouse that is down is reported in
        // the body but does not change the status.
        const bool full = spool_.Bytes() >= settings_.maxSpoolBytes;
        Respond(res, full ? 503 : 200,
                nlohmann::json{{"status", full ? "spool full" : "ok"},
                               {"spoolEvents", spool_.Events()},
                               {"warehouse", writer_.WarehouseUp() ? "up" : "down"}}
                    .dump());
    });
    server_.Get("/dashboard", [this](const httplib::Request& req, httplib::Response& res) {
        if (DashboardAllowed(req, res))
            res.set_content(Dashboard::Page(), "text/html; charset=utf-8");
    });
    server_.Get("/dashboard/chart.js", [this](const httplib::Request& req, httplib::Response& res) {
        if (!DashboardAllowed(req, res))
            return;
        std::string script;
        if (!dashboard_.ChartScript(script))
            return Error(res, 500, "the chart library " + settings_.chartJsPath + " is missing");
        res.set_content(script, "application/javascript");
    });
    server_.Get("/dashboard/data", [this](const httplib::Request& req, httplib::Response& res) {
        if (!DashboardAllowed(req, res))
            return;
        long long from = 0, to = 0;
        // Only chart is required; from and to stay 0 when they are left out, and a malformed one
        // is answered with 400.
        if (!Seconds(req, "from", from) || !Seconds(req, "to", to) || !req.has_param("chart"))
            return Error(res, 400, "expects chart=NAME&from=SECONDS&to=SECONDS");
        std::string json, error;
        // The status hangs on the wording of the error: a text beginning with "unknown chart"
        // becomes 404 and any other failure 502, so that prefix must stay in step with what Data
        // reports.
        if (!dashboard_.Data(req.get_param_value("chart"), from, to, json, error))
            return Error(res, error.rfind("unknown chart", 0) == 0 ? 404 : 502, error);
        Respond(res, 200, json);
    });
}

// On false the response is already filled in, with 403 or 401, and the caller must return without
// writing to it. The address is tested first, so a remote client is turned away without being
// asked for a password. An empty password setting skips the second check.
bool CollectorServer::DashboardAllowed(const httplib::Request& req, httplib::Response& res) const {
    if (!settings_.dashboardFromAnywhere && !Loopback(req.remote_addr)) {
        Error(res, 403, "the dashboard answers on this machine only");
        return false;
    }
    if (settings_.dashboardPassword.empty())
        return true;
    // The value a browser sends for HTTP Basic authentication with the fixed user name
    // "dashboard"; the scheme is compared too, including its capital letter.
    const std::string expected = "Basic " + Base64("dashboard:" + settings_.dashboardPassword);
    const std::string given = req.get_header_value("Authorization");
    // Compared in full whatever the first difference, so the time says nothing.
    unsigned diff = given.size() != expected.size();
    for (std::size_t i = 0; i < given.size() && i < expected.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    if (diff == 0)
        return true;
    // This header is what makes a browser show its login prompt and repeat the request with the
    // credentials.
    res.set_header("WWW-Authenticate", "Basic realm=\"dealer dashboard\"");
    Error(res, 401, "the dashboard needs its password (user \"dashboard\")");
    return false;
}

// Each way out calls answer once, with the same status it sends, so the request counter matches
// the answers; a new early return needs the same pair.
void CollectorServer::Events(const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
    auto answer = [&](int status) { metrics_.Answered(status); };
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        // Checked before appending, so body never grows past the cap. Returning false aborts the
        // read, and tooLarge tells this abort apart from a broken transfer, which gets 400 instead
        // of 413.
        if (body.size() + length > settings_.maxBatchBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // A declared length past the cap ends the read before any byte reaches us.
    if (!read && !tooLarge &&
        std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) >
            settings_.maxBatchBytes)
        tooLarge = true;
    if (!read && !tooLarge) {
        answer(400);
        return Error(res, 400, "the batch could not be read (broken transfer or packing)");
    }
    if (tooLarge) {
        answer(413);
        return Error(res, 413,
                     "the batch is larger than " + std::to_string(settings_.maxBatchBytes) +
                         " bytes; send fewer lines at a time");
    }
    // Tested before parsing, so a full spool costs no work on the body. The batch's own size is
    // not counted in: a spool just below the limit still takes the whole batch and may end above
    // it.
    if (spool_.Bytes() >= settings_.maxSpoolBytes) {
        answer(503);
        res.set_header("Retry-After", std::to_string(settings_.retryAfterSeconds));
        return Error(res, 503, "the collector's spool is full; send again later");
    }
    EventBatch batch = EventBatch::Parse(body);
    // Refused lines do not fail the batch; they are counted by kind, and the lines that were kept
    // go on.
    for (const auto& refused : batch.refused)
        metrics_.Refused(refused.why.kind);
    std::vector<std::string> installs;
    installs.reserve(batch.kept.size());
    for (const auto& line : batch.kept)
        installs.push_back(line.install);
    // One entry for each kept line, repeats included, so an install with five lines appears five
    // times. A positive result is the number of seconds to wait, and the whole batch is then
    // turned away with nothing spooled.
    if (const int wait = limiter_.Take(installs); wait > 0) {
        answer(429);
        res.set_header("Retry-After", std::to_string(wait));
        return Error(res, 429, "too many events from this install; send again later");
    }
    // The count and the answer are taken before batch.kept is moved into the spool, since the
    // vector cannot be relied on after that.
    const std::size_t kept = batch.kept.size();
    const std::string json = batch.AnswerJson();
    // 200 is sent only after Append succeeds; on failure the sender gets 503 and is told to send
    // the batch again, and the lines do not count as accepted.
    if (!spool_.Append(std::move(batch.kept))) {
        metrics_.SpoolFailed();
        answer(503);
        res.set_header("Retry-After", std::to_string(settings_.retryAfterSeconds));
        return Error(res, 503, "the collector could not keep the events; send again later");
    }
    metrics_.Accepted(kept);
    // Comes after the append, so the events are already in the spool when the writer is prompted.
    writer_.Nudge();
    answer(200);
    Respond(res, 200, json);
}

// With port 0 the system picks a free port and port_ receives the real number; otherwise it is the
// configured port, or -1 when binding fails. The error text names the configured port, and a null
// error pointer is allowed.
bool CollectorServer::Bind(std::string* error) {
    port_ =
        settings_.port == 0
            ? server_.bind_to_any_port(settings_.host.c_str())
            : (server_.bind_to_port(settings_.host.c_str(), settings_.port) ? settings_.port : -1);
    if (port_ <= 0) {
        if (error)
            *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    return true;
}

// Blocks the calling thread until the server stops, so Stop has to be called from another thread.
void CollectorServer::Serve() {
    server_.listen_after_bind();
}

void CollectorServer::Stop() {
    server_.stop();
}

}  // namespace collector
