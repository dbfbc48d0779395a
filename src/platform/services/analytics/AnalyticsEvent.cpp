#include "platform/services/analytics/AnalyticsEvent.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

std::string DoubleText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

std::optional<std::string> AnalyticsEvent::ParamText(const std::string& param) const {
    for (const auto& p : params) {
        if (p.name != param)
            continue;
        if (const auto* text = std::get_if<std::string>(&p.value))
            return *text;
        return DoubleText(std::get<double>(p.value));
    }
    return std::nullopt;
}

std::string AnalyticsEvent::ToJsonLine() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : params) {
        nlohmann::ordered_json item;
        item["name"] = p.name;
        if (const auto* text = std::get_if<std::string>(&p.value))
            item["text"] = *text;
        else
            item["double"] = std::get<double>(p.value);
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json line;
    line["id"] = Id();
    line["install"] = install;
    line["run"] = run;
    line["seq"] = seq;
    line["t"] = time;
    line["wall"] = wallMs;
    line["backend"] = backend;
    line["name"] = name;
    line["params"] = std::move(list);
    // Invalid UTF-8 in a name or text is replaced rather than refused: an event is never lost
    // for its spelling.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> AnalyticsEvent::FromJsonLine(const std::string& line,
                                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AnalyticsEvent> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return fail("not a JSON object");
    try {
        AnalyticsEvent event;
        event.install = json.value("install", std::string());
        event.run = json.at("run").get<std::string>();
        event.seq = json.at("seq").get<std::uint64_t>();
        event.time = json.at("t").get<double>();
        event.wallMs = json.value("wall", std::int64_t{0});
        event.backend = json.at("backend").get<std::string>();
        event.name = json.at("name").get<std::string>();
        for (const auto& item : json.at("params")) {
            AnalyticsParam param;
            param.name = item.at("name").get<std::string>();
            if (item.contains("text"))
                param.value = item.at("text").get<std::string>();
            else
                param.value = item.at("double").get<double>();
            event.params.push_back(std::move(param));
        }
        return event;
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not an event: ") + e.what());
    }
}

}  // namespace eng
