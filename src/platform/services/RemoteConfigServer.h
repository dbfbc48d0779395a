#pragma once

#include <functional>
#include <string>

#include "platform/services/RemoteDocument.h"

namespace eng {

// The server's answer to one fetch.
struct RemoteServerAnswer {
    enum class Kind {
        Values,     // the published entries
        Error,      // unreachable, malformed or oversized document
        Throttled,  // the server refuses fetches for `retryAfterSeconds`
        Pending,    // the fetch has not come to an end
    };
    Kind kind = Kind::Error;
    RemoteDocument::Entries entries;
    double retryAfterSeconds = 0.0;
    std::string error;

    // The entries of a document's text, or an error naming `source` and the fault.
    static RemoteServerAnswer FromText(const std::string& text, const std::string& source);
};

// Where remote configuration comes from. Fetch answers through `done` on the main thread,
// never inside the call. Implementations: a file, an http(s) address, a scripted server.
class RemoteConfigServer {
public:
    using Callback = std::function<void(RemoteServerAnswer)>;
    virtual ~RemoteConfigServer() = default;
    virtual void Fetch(Callback done) = 0;
    // Names the source in log lines: the file or address.
    virtual std::string Describe() const = 0;
};

}  // namespace eng
