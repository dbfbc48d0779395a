#pragma once

#include <httplib.h>

#include <memory>
#include <string>

namespace collector {

// Where the warehouse is and who we are there: a ClickHouse HTTP interface on an http://
// address, a user and its password (sent as basic authentication, never logged).
struct WarehouseAddress {
    std::string url;  // http://host:port
    std::string user;
    std::string password;
};

// One keep-alive connection to the warehouse's HTTP interface, for one thread at a time.
// Statements are the collector's own; values never come from a request.
class WarehouseClient {
public:
    struct Answer {
        bool ok = false;  // a 200 answer
        int status = 0;   // 0: no answer (connection refused, timeout)
        std::string body;
        std::string error;  // for the log: the status and the start of the body, or the failure
    };

    // Null, with `*error` saying why, when the address is not http://host[:port].
    static std::unique_ptr<WarehouseClient> Connect(const WarehouseAddress& address,
                                                    double timeoutSeconds, std::string* error);

    // Runs `query`; a POST body, when given, is the data of an INSERT.
    Answer Run(const std::string& query, const std::string& data = {});

private:
    explicit WarehouseClient(std::unique_ptr<httplib::Client> client);
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace collector
