/*
 * Sends SQL statements to ClickHouse over HTTP and turns each outcome into an Answer. Connect
 * checks the address and prepares the client without contacting the server, so an unreachable
 * warehouse shows up only in Run. Run reports transport failures and refusals through the same
 * Answer, told apart by the status.
 */
#include "collector/WarehouseClient.h"

#include <regex>

#include "platform/services/UrlText.h"

namespace collector {

std::unique_ptr<WarehouseClient> WarehouseClient::Connect(const WarehouseAddress& address,
                                                          double timeoutSeconds,
                                                          std::string* error) {
    std::smatch parts;
    static const std::regex shape(
        R"(http://([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:]+\])(:([0-9]{1,5}))?/?)");
    if (!std::regex_match(address.url, parts, shape)) {
        if (error)
            *error = "the warehouse address \"" + address.url + "\" is not http://HOST[:PORT]";
        return nullptr;
    }
    // 8123 is ClickHouse's usual HTTP port. The pattern lets at most five digits through, so stoi
    // can't overflow.
    const int port = parts[3].matched ? std::stoi(parts[3].str()) : 8123;
    auto client = std::make_unique<httplib::Client>(parts[1].str(), port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    // The client takes seconds and microseconds apart: 1.5 becomes 1 and 500000.
    const auto whole = static_cast<time_t>(timeoutSeconds);
    const auto micros = static_cast<time_t>((timeoutSeconds - static_cast<double>(whole)) * 1e6);
    client->set_connection_timeout(whole, micros);
    client->set_read_timeout(whole, micros);
    client->set_write_timeout(whole, micros);
    if (!address.user.empty())
        client->set_basic_auth(address.user.c_str(), address.password.c_str());
    return std::unique_ptr<WarehouseClient>(new WarehouseClient(std::move(client)));
}

WarehouseClient::WarehouseClient(std::unique_ptr<httplib::Client> client)
    : client_(std::move(client)) {}

WarehouseClient::Answer WarehouseClient::Run(const std::string& query, const std::string& data) {
    Answer answer;
    // With data, the body is taken up by the rows, so the statement moves into the URL and has to
    // be encoded; otherwise the statement itself is the body.
    httplib::Result result = data.empty()
                                 ? client_->Post("/", query, "text/plain")
                                 : client_->Post(("/?query=" + eng::UrlText::Encode(query)).c_str(),
                                                 data, "application/x-ndjson");
    if (!result) {
        answer.error = "no answer (" + httplib::to_string(result.error()) + ")";
        return answer;
    }
    answer.status = result->status;
    answer.body = std::move(result->body);
    answer.ok = answer.status == 200;
    // An error body can be long; its first 300 bytes are enough for the log.
    if (!answer.ok)
        answer.error =
            "status " + std::to_string(answer.status) + ": " + answer.body.substr(0, 300);
    return answer;
}

}  // namespace collector
