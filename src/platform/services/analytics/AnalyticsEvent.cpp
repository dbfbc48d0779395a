/*
 * Writes an analytics event as one line of JSON and reads such a line back. Writing appends the
 * fields in a fixed order straight to the output string. Reading first tries LineReader on exactly
 * that shape and, when it doesn't match, hands the whole line to the JSON library. The literals in
 * AppendJsonLine and ReadFixedShape must therefore change together, or written lines all take the
 * parser's longer path.
 */
#include "platform/services/analytics/AnalyticsEvent.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

using namespace std::string_view_literals;

// Gives the shortest text that reads back as the same value, so 2.0 becomes "2" here, while the
// JSON line spells it "2.0".
std::string DoubleText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// The line is written as the JSON library would dump it (so its bytes stay those readers
// know), without building the library's object: a text of printable ASCII without quotes or
// backslashes is copied; any other text is escaped by the library itself (invalid UTF-8
// replaced rather than refused: an event is never lost for its spelling).
bool IsPlain(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}

void AppendString(std::string& out, std::string_view text) {
    if (IsPlain(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // Room for any 64-bit integer: the longest, the lowest signed one, takes 20 characters.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendDouble(std::string& out, double value) {
    // JSON has no spelling for infinity or NaN, and the library's to_chars below expects a finite
    // value, so this check must come first.
    if (!std::isfinite(value)) {
        out += "null"sv;
        return;
    }
    // The library's own shortest form ("2.5", "12.0", "1e-05"), as its dump writes it.
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Reads the line's fixed shape, as AppendJsonLine writes it, straight from the text. Any
// other spelling of the same JSON (fields in another order, escapes in a text, spaces) is
// left to the JSON parser.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    // Consumes the text only on a full match. After a failed try the position is unchanged, which
    // lets ReadFixedShape test one literal and then another at the same spot.
    bool Literal(std::string_view text) {
        if (rest_.substr(0, text.size()) != text)
            return false;
        rest_.remove_prefix(text.size());
        return true;
    }
    // A text without escapes.
    bool String(std::string& out) {
        // On failure the opening quote may already be consumed, so a caller must give up on the
        // line rather than try another reading from here.
        if (!Literal("\""))
            return false;
        for (std::size_t i = 0; i < rest_.size(); ++i) {
            const auto u = static_cast<unsigned char>(rest_[i]);
            if (rest_[i] == '"') {
                out.assign(rest_.data(), i);
                rest_.remove_prefix(i + 1);
                return true;
            }
            if (rest_[i] == '\\' || u < 0x20 || u >= 0x80)
                return false;  // escapes and UTF-8 are checked by the parser
        }
        return false;
    }
    // A number in JSON's grammar (from_chars alone would take "inf", "1." or "007").
    template <class T>
    bool Number(T& out) {
        const std::size_t length = JsonNumberLength();
        if (length == 0)
            return false;
        // from_chars must use up exactly the length the grammar found. For an integer field "12.5"
        // has length 4 but the conversion stops after 2, so the line goes to the parser.
        const char* end = rest_.data() + length;
        const auto [stop, ec] = std::from_chars(rest_.data(), end, out);
        if (ec != std::errc() || stop != end)
            return false;
        rest_.remove_prefix(length);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? at the start of the rest; 0: none.
    std::size_t JsonNumberLength() const {
        std::size_t i = 0;
        auto digit = [&](std::size_t at) {
            return at < rest_.size() && rest_[at] >= '0' && rest_[at] <= '9';
        };
        if (i < rest_.size() && rest_[i] == '-')
            ++i;
        if (!digit(i))
            return 0;
        // A leading zero ends the integer part: "007" gives length 1, and the literal expected
        // next then fails on the second zero.
        if (rest_[i] == '0') {
            ++i;
        } else {
            while (digit(i))
                ++i;
        }
        // A point or an exponent without digits after it voids the whole number: "1." gives 0, not
        // 1.
        if (i < rest_.size() && rest_[i] == '.') {
            if (!digit(++i))
                return 0;
            while (digit(i))
                ++i;
        }
        if (i < rest_.size() && (rest_[i] == 'e' || rest_[i] == 'E')) {
            ++i;
            if (i < rest_.size() && (rest_[i] == '+' || rest_[i] == '-'))
                ++i;
            if (!digit(i))
                return 0;
            while (digit(i))
                ++i;
        }
        return i;
    }

    std::string_view rest_;
};

std::optional<AnalyticsEvent> ReadFixedShape(std::string_view line) {
    LineReader in(line);
    AnalyticsEvent e;
    std::string id;
    // The || chain stops at the first mismatch, which keeps the reads in the order of the text.
    // The id is read only to get past it, as run and seq follow as fields of their own.
    if (!in.Literal("{\"id\":") || !in.String(id) || !in.Literal(",\"install\":") ||
        !in.String(e.install) || !in.Literal(",\"run\":") || !in.String(e.run) ||
        !in.Literal(",\"seq\":") || !in.Number(e.seq) || !in.Literal(",\"t\":") ||
        !in.Number(e.time) || !in.Literal(",\"wall\":") || !in.Number(e.wallMs) ||
        !in.Literal(",\"backend\":") || !in.String(e.backend) || !in.Literal(",\"name\":") ||
        !in.String(e.name) || !in.Literal(",\"params\":["))
        return std::nullopt;
    // An empty list closes at once and leaves params empty. The first entry must come without a
    // comma and later ones with it; each pass either consumes text or returns, so the loop ends.
    for (bool first = true; !in.Literal("]}"); first = false) {
        if (!(first ? in.Literal("{\"name\":") : in.Literal(",{\"name\":")))
            return std::nullopt;
        AnalyticsParam param;
        if (!in.String(param.name))
            return std::nullopt;
        if (in.Literal(",\"text\":")) {
            std::string text;
            if (!in.String(text))
                return std::nullopt;
            param.value = std::move(text);
        } else {
            double value = 0.0;
            if (!in.Literal(",\"double\":") || !in.Number(value))
                return std::nullopt;
            param.value = value;
        }
        if (!in.Literal("}"))
            return std::nullopt;
        e.params.push_back(std::move(param));
    }
    if (!in.AtEnd())
        return std::nullopt;
    return e;
}

}  // namespace

// The first parameter of that name wins when there are duplicates. An empty optional means that no
// parameter has the name.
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
    std::string line;
    AppendJsonLine(line);
    return line;
}

// Adds to what out already holds and writes no line break, so a caller can gather several events
// in one string but must separate them itself.
void AnalyticsEvent::AppendJsonLine(std::string& out) const {
    out += "{\"id\":"sv;
    // Run "a1" with seq 7 gives "a1-7". The hyphen and digits need no escaping, so checking run
    // alone is enough.
    if (IsPlain(run)) {  // "<run>-<seq>", without making the id's text first
        out += '"';
        out += run;
        out += '-';
        AppendInteger(out, seq);
        out += '"';
    } else {
        AppendString(out, Id());
    }
    out += ",\"install\":"sv;
    AppendString(out, install);
    out += ",\"run\":"sv;
    AppendString(out, run);
    out += ",\"seq\":"sv;
    AppendInteger(out, seq);
    out += ",\"t\":"sv;
    AppendDouble(out, time);
    out += ",\"wall\":"sv;
    AppendInteger(out, wallMs);
    out += ",\"backend\":"sv;
    AppendString(out, backend);
    out += ",\"name\":"sv;
    AppendString(out, name);
    out += ",\"params\":["sv;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const AnalyticsParam& p = params[i];
        out += i ? ",{\"name\":"sv : "{\"name\":"sv;
        AppendString(out, p.name);
        // The key records the value's type, "text" or "double", and the readers choose the
        // variant's alternative by it.
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            out += ",\"text\":"sv;
            AppendString(out, *text);
        } else {
            out += ",\"double\":"sv;
            AppendDouble(out, std::get<double>(p.value));
        }
        out += '}';
    }
    out += "]}"sv;
}

// On success error keeps its old content, so test the returned optional and not the text. A null
// error is allowed.
std::optional<AnalyticsEvent> AnalyticsEvent::FromJsonLine(const std::string& line,
                                                           std::string* error) {
    if (auto event = ReadFixedShape(line))
        return event;
    auto fail = [&](const std::string& why) -> std::optional<AnalyticsEvent> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The false turns parse exceptions off; a syntax error comes back as a discarded value
    // instead.
    nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return fail("not a JSON object");
    try {
        AnalyticsEvent event;
        // Fields read with value() may be missing and then take the default given; those read with
        // at() throw when missing. A value of an unconvertible type throws in both cases, and the
        // catch below turns that into a failure.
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
            // Text wins if an entry has both keys; with neither, at("double") throws and the whole
            // event is refused.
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
