/*
 * Checks one line of JSON as an analytics event and rewrites it as the row to be stored. Check
 * goes through the fields in a fixed order and stops at the first thing wrong, which Fail records
 * as a short kind and a readable text. Later steps lean on earlier ones: the id is compared with a
 * run and seq already checked, and the row is pasted together from values already limited to plain
 * characters. The output is filled after the last check, so a refused line leaves it untouched.
 */
#include "collector/EventLineCheck.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"
#include "platform/services/analytics/AnalyticsLimits.h"
#include "platform/services/analytics/RandomId.h"

namespace collector {

namespace {

using Json = nlohmann::json;

// Allows nothing that JSON would have to escape, which lets Check put the text between quotes
// unchanged. The bytes are read as unsigned because std::isalnum is undefined for negative values.
bool PlainId(const std::string& text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength)
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '_')
            return false;
    return true;
}

// Always returns false, so a check can record its reason and leave in one statement.
bool Fail(Refusal& why, const char* kind, std::string text) {
    why.kind = kind;
    why.text = std::move(text);
    return false;
}

}  // namespace

bool EventLineCheck::Check(std::string_view line, CheckedLine& out, Refusal& why) {
    // Comes before parsing, so an overlong line costs no more than a look at its size.
    if (line.size() > kMaxLineBytes)
        return Fail(why, "too_long",
                    "the line has " + std::to_string(line.size()) + " bytes, more than " +
                        std::to_string(kMaxLineBytes));
    // The last argument turns exceptions off; broken JSON comes back as a discarded value instead.
    Json json = Json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded())
        return Fail(why, "not_json", "not valid JSON");
    if (!json.is_object())
        return Fail(why, "not_json", "not a JSON object");

    auto field = [&](const char* name) -> const Json* {
        auto it = json.find(name);
        return it == json.end() ? nullptr : &*it;
    };
    // Tells an absent field from a wrong one: "seq" is missing; expected a whole number from 1, or
    // "seq" is not a whole number from 1.
    auto bad = [&](const char* name, const char* expected) {
        return Fail(why, "bad_field",
                    std::string("\"") + name + "\" " +
                        (field(name) ? "is not " : "is missing; expected ") + expected);
    };
    const Json* id = field("id");
    const Json* run = field("run");
    const Json* seq = field("seq");
    const Json* t = field("t");
    const Json* wall = field("wall");
    const Json* backend = field("backend");
    const Json* name = field("name");
    const Json* params = field("params");
    const Json* install = field("install");
    if (!run || !run->is_string() || !PlainId(run->get_ref<const std::string&>(), kMaxRunLength))
        return bad("run", "a text of 1 to 64 letters, digits, '-' and '_'");
    // The unsigned test turns away negative numbers and ones written with a decimal point, such as
    // 1.0.
    if (!seq || !seq->is_number_unsigned() || seq->get<std::uint64_t>() == 0)
        return bad("seq", "a whole number from 1");
    const std::string& runText = run->get_ref<const std::string&>();
    const std::uint64_t seqValue = seq->get<std::uint64_t>();
    // Run "ab" with seq 7 must have the id "ab-7".
    const std::string expectedId = runText + "-" + std::to_string(seqValue);
    if (!id || !id->is_string())
        return bad("id", "a text");
    if (id->get_ref<const std::string&>() != expectedId)
        return Fail(why, "bad_field", "\"id\" is not \"" + expectedId + "\", its run and seq");
    if (!t || !t->is_number() || t->get<double>() < 0)
        return bad("t", "a number of seconds from 0");
    if (wall && !wall->is_number_integer())
        return bad("wall", "a whole number of milliseconds");
    if (install && (!install->is_string() ||
                    !eng::RandomId::IsWellFormed(install->get_ref<const std::string&>())))
        return bad("install", "32 lowercase hexadecimal digits");
    if (!backend || !backend->is_string() || (*backend != "firebase" && *backend != "engine"))
        return bad("backend", "\"firebase\" or \"engine\"");
    if (!name || !name->is_string())
        return bad("name", "a text");
    if (!params || !params->is_array())
        return bad("params", "an array");

    std::vector<eng::AnalyticsParam> list;
    list.reserve(params->size());
    for (const Json& item : *params) {
        // For an item that is no object, the test below stops before `n` is looked at.
        const auto n = item.is_object() ? item.find("name") : item.end();
        if (!item.is_object() || n == item.end() || !n->is_string())
            return Fail(why, "bad_field", "a parameter is not an object with a \"name\" text");
        const auto text = item.find("text");
        const auto number = item.find("double");
        // The two absences are equal when both values are missing or both are present, so exactly
        // one of them must be there.
        if ((text == item.end()) == (number == item.end()) ||
            (text != item.end() && !text->is_string()) ||
            (number != item.end() && !number->is_number()))
            return Fail(why, "bad_field",
                        "the parameter \"" + n->get<std::string>() +
                            "\" has neither a \"text\" text nor a \"double\" number");
        eng::AnalyticsParam param;
        param.name = n->get<std::string>();
        if (text != item.end())
            param.value = text->get<std::string>();
        else
            param.value = number->get<double>();
        list.push_back(std::move(param));
    }
    const std::string& backendText = backend->get_ref<const std::string&>();
    if (backendText == "firebase") {
        // These limits apply to firebase events alone; of several problems the first is reported.
        const auto problems =
            eng::AnalyticsLimits::Check(name->get_ref<const std::string&>(), list);
        if (!problems.empty())
            return Fail(why, "limit", problems.front());
    }

    // The row written by hand: id, install and run are plain letters, digits and dashes.
    const auto replace = Json::error_handler_t::replace;
    const std::string installText = install ? install->get<std::string>() : std::string();
    const std::string paramsText = params->dump(-1, ' ', false, replace);
    std::string& row = out.row;
    row.clear();
    row.reserve(line.size() + paramsText.size() / 4 + 96);
    row += "{\"id\":\"";
    row += expectedId;
    row += "\",\"install\":\"";
    row += installText;
    row += "\",\"run\":\"";
    row += runText;
    row += "\",\"seq\":";
    row += std::to_string(seqValue);
    row += ",\"t\":";
    row += t->dump();
    row += ",\"wall_ms\":";
    // A line without a wall time is stored with 0.
    row += std::to_string(wall ? wall->get<std::int64_t>() : std::int64_t{0});
    row += ",\"backend\":\"";
    row += backendText;
    row += "\",\"name\":";
    row += name->dump(-1, ' ', false, replace);
    row += ",\"params\":";
    // Encoded a second time on purpose: the column holds the array as text, so [{"name":"a"}] is
    // written as "[{\"name\":\"a\"}]".
    row += Json(paramsText).dump(-1, ' ', false, replace);
    row += '}';
    out.backend = backendText;
    // Falls back to the run, so this is never empty, while the row itself keeps an empty install.
    out.install = install ? installText : runText;
    return true;
}

}  // namespace collector
