#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class MainThreadDispatcher;

// One HTTP request: a GET, or a POST with a body of a content type.
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;
    std::string contentType;
    double timeoutSeconds = 10.0;
};

// How a request ended. A completed request has an HTTP status (any, 404 and 500 included);
// the other outcomes carry a short error text and no status.
struct HttpResponse {
    enum class Outcome {
        Completed,     // the server answered with a status
        Refused,       // not an http:// or https:// address; nothing was sent
        NetworkError,  // no connection, refused port, broken transfer
        TimedOut,      // no complete answer within the request's timeout
        TooLarge,      // the body passed HttpClient::kMaxBodyBytes; the body is dropped
    };
    Outcome outcome = Outcome::NetworkError;
    int status = 0;
    std::string body;
    // Header names in lower case, in the order the server sent them.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;

    // Completed with a 2xx status.
    bool Succeeded() const {
        return outcome == Outcome::Completed && status >= 200 && status < 300;
    }
    // The first header of that name (any case), or empty.
    std::string Header(const std::string& name) const;
};

const char* OutcomeName(HttpResponse::Outcome outcome);

// Sends HTTP requests without blocking the caller. Every answer is handed to the main thread
// through the run's dispatcher, so `done` runs in a later drain (never inside Send), exactly
// once, unless the run ends or the client is destroyed first: then answers still outstanding
// are dropped unrun. Between runs (no dispatcher) requests are dropped with a log line.
// Implementations: CurlHttpClient (a worker thread) and SimulatedHttpClient (scripted).
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Largest body an answer may carry (headers count towards it too).
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;

    HttpClient() = default;
    explicit HttpClient(MainThreadDispatcher& dispatcher) : dispatcher_(&dispatcher) {}
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http:// and https:// addresses are sent; any other is answered Refused (and
    // logged) without a connection.
    void Send(HttpRequest request, Callback done);
    void Get(const std::string& url, double timeoutSeconds, Callback done);
    void Post(const std::string& url, std::string body, std::string contentType,
              double timeoutSeconds, Callback done);

protected:
    // Starts a request whose address has been checked, in a run.
    virtual void Begin(HttpRequest request, Callback done) = 0;
    // Hands an answer to the main thread; any thread may call it. It is dropped there when
    // the run has ended or the client has been destroyed by then.
    void Deliver(Callback done, HttpResponse response);
    // Expires when the run ends or the client is destroyed: main-thread work checks it.
    std::weak_ptr<int> lifetime() const { return alive_; }
    // Where answers go from now on; null between runs. Ends what the previous run had
    // under way. Called on the main thread while no worker is delivering.
    void SetDispatcher(MainThreadDispatcher* dispatcher);
    bool inRun() const { return dispatcher_ != nullptr; }

private:
    MainThreadDispatcher* dispatcher_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace eng
