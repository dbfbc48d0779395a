#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"
#include "platform/services/analytics/EventRecorder.h"

namespace {

using eng::AnalyticsEvent;
using eng::AnalyticsParam;

// The line as the JSON library dumps it: the bytes every reader of the log already knows.
std::string LibraryLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : e.params) {
        nlohmann::ordered_json item;
        item["name"] = p.name;
        if (const auto* text = std::get_if<std::string>(&p.value))
            item["text"] = *text;
        else
            item["double"] = std::get<double>(p.value);
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json line;
    line["id"] = e.Id();
    line["install"] = e.install;
    line["run"] = e.run;
    line["seq"] = e.seq;
    line["t"] = e.time;
    line["wall"] = e.wallMs;
    line["backend"] = e.backend;
    line["name"] = e.name;
    line["params"] = std::move(list);
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsEvent Event(double time, std::vector<AnalyticsParam> params,
                     std::string name = "GamePlay_UserSold_Car3") {
    AnalyticsEvent e;
    e.install = "0123456789abcdef0123456789abcdef";
    e.run = "fedcba9876543210fedcba9876543210";
    e.seq = 18446744073709551615u;
    e.time = time;
    e.wallMs = -1766900000123;
    e.backend = "firebase";
    e.name = std::move(name);
    e.params = std::move(params);
    return e;
}

const std::vector<AnalyticsEvent>& Cases() {
    static const std::vector<AnalyticsEvent> cases = {
        Event(0.0, {}),
        Event(-0.0, {{"value", 0.1}}),
        Event(12.000000476837158, {{"ad_platform", std::string("AdMob")}, {"value", 0.0123}}),
        Event(1e-5, {{"big", 1e16}, {"small", -2.5e-300}, {"whole", 3.0}}),
        Event(123456.789, {{"quote\"and\\slash", std::string("line\nbreak\ttab\x01\x1f")}}),
        Event(2.5, {{"utf8", std::string("Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac")}}, "Caf\xc3\xa9"),
        Event(2.5, {{"bad utf8", std::string("a\xff\xc3(b\xe2\x82")}}),
        Event(std::numeric_limits<double>::quiet_NaN(), {{"inf", HUGE_VAL}}),
        Event(1.0, {{"", std::string()}}, ""),
    };
    return cases;
}

// The line is written straight, byte for byte as the library writes it, escapes, UTF-8
// replacement and the numbers' shortest forms included.
TEST(EventLineTest, IsWrittenAsTheJsonLibraryWritesIt) {
    for (const AnalyticsEvent& e : Cases())
        EXPECT_EQ(e.ToJsonLine(), LibraryLine(e));
}

// Read back, directly or through the parser, every event gives what was written.
TEST(EventLineTest, ReadsBackWhatItWrote) {
    for (const AnalyticsEvent& e : Cases()) {
        const std::string line = e.ToJsonLine();
        std::string error;
        const auto back = AnalyticsEvent::FromJsonLine(line, &error);
        if (std::isnan(e.time)) {  // written as null: not an event, as ever
            EXPECT_FALSE(back) << line;
            continue;
        }
        ASSERT_TRUE(back) << line << ": " << error;
        // What the library reads of the same line.
        const auto json = nlohmann::json::parse(line);
        EXPECT_EQ(back->install, e.install);
        EXPECT_EQ(back->run, e.run);
        EXPECT_EQ(back->seq, e.seq);
        EXPECT_EQ(back->time, json["t"].get<double>());
        EXPECT_EQ(back->wallMs, e.wallMs);
        EXPECT_EQ(back->name, json["name"].get<std::string>());
        ASSERT_EQ(back->params.size(), e.params.size());
        for (size_t i = 0; i < e.params.size(); ++i) {
            EXPECT_EQ(back->params[i].name, json["params"][i]["name"].get<std::string>());
            EXPECT_EQ(back->ToJsonLine(), line);
        }
    }
}

// Any valid JSON of the line's shape is an event: another order, spaces, escapes, an old line
// without the install id; what is not JSON is not, even where the direct reader would stop
// late.
TEST(EventLineTest, AcceptsTheSameEventSpelledAnotherWay) {
    const AnalyticsEvent e = Event(2.5, {{"value", 0.5}, {"ad_platform", std::string("AdMob")}});
    const std::string spellings[] = {
        e.ToJsonLine(),
        R"({"params":[{"double":0.5,"name":"value"},{"text":"AdMob","name":"ad_platform"}],)"
        R"("name":"GamePlay_UserSold_Car3","backend":"firebase","wall":-1766900000123,"t":2.5,)"
        R"("seq":18446744073709551615,"run":"fedcba9876543210fedcba9876543210",)"
        R"("install":"0123456789abcdef0123456789abcdef"})",
        R"({ "id": "x", "install": "0123456789abcdef0123456789abcdef", )"
        R"("run": "fedcba9876543210fedcba9876543210", "seq": 18446744073709551615, "t": 25e-1,)"
        R"( "wall": -1766900000123, "backend": "fire\u0062ase", "name": "GamePlay_UserSold_Car3",)"
        R"( "params": [{"name": "value", "double": 0.5}, {"name": "ad_platform", "text": "AdMob"}]})",
    };
    for (const std::string& line : spellings) {
        const auto back = AnalyticsEvent::FromJsonLine(line, nullptr);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->ToJsonLine(), e.ToJsonLine()) << line;
    }
    AnalyticsEvent old = e;
    old.install.clear();
    std::string oldLine = e.ToJsonLine();
    oldLine.erase(oldLine.find(",\"install\""), 45);
    const auto back = AnalyticsEvent::FromJsonLine(oldLine, nullptr);
    ASSERT_TRUE(back) << oldLine;
    EXPECT_EQ(back->ToJsonLine(), old.ToJsonLine());

    std::string line = e.ToJsonLine();
    const std::string notJson[] = {
        std::string(line).replace(line.find("2.5"), 3, "inf"),
        std::string(line).replace(line.find("2.5"), 3, "02.5"),
        std::string(line).replace(line.find("2.5"), 3, "2."),
        line + " x",
        line.substr(0, line.size() - 1),
    };
    for (const std::string& bad : notJson)
        EXPECT_FALSE(AnalyticsEvent::FromJsonLine(bad, nullptr)) << bad;
}

}  // namespace

namespace {

// The recorder keeps the last events for the developer overlay, oldest first, in a ring that
// wraps without losing the order.
TEST(EventRecorderRecentTest, KeepsTheLastEventsOldestFirst) {
    eng::EventRecorder recorder("run", nullptr);
    for (int i = 1; i <= 120; ++i)
        recorder.Record("firebase", "e" + std::to_string(i), {});
    const auto recent = recorder.Recent();
    ASSERT_EQ(recent.size(), eng::EventRecorder::kRecent);
    for (size_t i = 0; i < recent.size(); ++i)
        EXPECT_EQ(recent[i].name, "e" + std::to_string(120 - recent.size() + 1 + i));
    recorder.NewRun("next", "install");
    recorder.Record("firebase", "first", {});
    ASSERT_EQ(recorder.Recent().size(), 1u);
    EXPECT_EQ(recorder.Recent()[0].run, "next");
}

}  // namespace
