/*
 * Turns a chart name and a time range into JSON that Chart.js can draw, and holds the page that
 * asks for it. Data connects to the warehouse, runs one statement for the chart, has Rows split
 * the tab-separated answer into cells, and shapes those into labels and datasets whose entries
 * match by position. Money travels as whole billionths through Decimal9 and DecimalText, so adding
 * it up does not round. The script in Page fetches each figure's data by its data-chart name, so
 * those names and the ones Data compares must stay the same. Between calls an object keeps just
 * the warehouse address and the script's path.
 */
#include "collector/Dashboard.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace collector {

namespace {

using Doc = nlohmann::ordered_json;

// Tab-separated rows of an answer in FORMAT TSV (our queries return no tabs or newlines in
// values but event names, which the game makes of letters, digits and underscores).
std::vector<std::vector<std::string>> Rows(const std::string& tsv) {
    // Empty cells are kept, so a column's index stays the same in each row: "a\t\tb" gives "a", ""
    // and "b". An empty line gives one empty cell, which is why callers check a row's size before
    // indexing it.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(tsv);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            // For the last cell tab is npos, so the count is huge and substr cuts it to what is
            // left of the line.
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// std::stod throws on text that is no number or is out of range; such a cell is drawn as 0 instead
// of failing the whole chart.
double Number(const std::string& text) {
    try {
        return std::stod(text);
    } catch (...) {
        return 0;
    }
}

// An exact decimal amount in billionths (9 places), from ClickHouse's text.
long long Decimal9(const std::string& text) {
    // The sign is kept apart from the digits, since "-0.05" has a whole part of 0 that could not
    // carry it. That text gives fraction 5 after 2 places, padded by seven more zeros to 50000000,
    // and so -50000000.
    long long whole = 0, fraction = 0;
    int places = 0;
    bool negative = false, point = false;
    for (char c : text) {
        if (c == '-')
            negative = true;
        else if (c == '.')
            point = true;
        else if (c >= '0' && c <= '9') {
            if (!point)
                whole = whole * 10 + (c - '0');
            else if (places < 9) {
                // Digits past the ninth place are dropped, not rounded.
                fraction = fraction * 10 + (c - '0');
                ++places;
            }
        }
    }
    // Scales a short fraction up to billionths: "1.5" has one place, so 5 becomes 500000000.
    for (; places < 9; ++places)
        fraction *= 10;
    const long long value = whole * 1000000000LL + fraction;
    return negative ? -value : value;
}

// The reverse of Decimal9, without trailing zeros but with at least one decimal: 1500000000 gives
// "1.5" and 2000000000 gives "2.0".
std::string DecimalText(long long value) {
    const bool negative = value < 0;
    if (negative)
        value = -value;
    const long long whole = static_cast<long long>(value / 1000000000LL);
    long long fraction = static_cast<long long>(value % 1000000000LL);
    char text[64];
    // The sign is written as text because a value such as -500000000 has a whole part of 0, which
    // prints without a minus. %09lld keeps the zeros after the point, so 50000000 prints as
    // 0.050000000.
    std::snprintf(text, sizeof text, "%s%lld.%09lld", negative ? "-" : "", whole, fraction);
    std::string s = text;
    // Stops while one digit still follows the point, so the text keeps the form of a decimal
    // number.
    while (s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
}

// The UTC day as year-month-day with fixed widths, so that sorting the texts also sorts the days;
// the ad_revenue chart relies on this when it uses them as map keys.
std::string Day(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// An axis label in UTC. It carries no year, so hours are compared and sorted by their seconds and
// turned into this text last.
std::string Hour(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%m-%d %H:00", &utc);
    return text;
}

// Both back ends' rows in [from, to), each table read with FINAL.
std::string BothTables(const std::string& columns, const std::string& where, long long from,
                       long long to) {
    // The range takes in its start and leaves out its end, so an event on the border of two
    // neighbouring ranges counts in just one. Seconds become milliseconds here to match wall_ms.
    const std::string range =
        "wall_ms >= " + std::to_string(from * 1000) + " AND wall_ms < " + std::to_string(to * 1000);
    std::string sql;
    for (const char* backend : {"firebase", "engine"}) {
        if (!sql.empty())
            sql += " UNION ALL ";
        // The extra condition is joined on with AND and no parentheses, so one that contains an OR
        // has to bring its own.
        sql += "SELECT " + columns + " FROM default.dealer_events_" + backend + " FINAL WHERE " +
               range + (where.empty() ? "" : " AND " + where);
    }
    return sql;
}

// The same half-open window as in BothTables, for the statements that read a single table and
// write their own FROM.
std::string Range(long long from, long long to) {
    return "wall_ms >= " + std::to_string(from * 1000) + " AND wall_ms < " +
           std::to_string(to * 1000);
}

// A list of pairs that each start with a text becomes a JSON object, here the label and data that
// Chart.js expects of a dataset.
Doc Dataset(const std::string& label, Doc data) {
    return Doc{{"label", label}, {"data", std::move(data)}};
}

// Serves as the axis labels and as the lookup keys for both datasets of the fullscreen_ads chart,
// so its order is the order of the bars.
const std::vector<std::string> kFullScreen = {"STATIC", "INTERSTITIAL", "REWARDED",
                                              "REWARDED_INTERSTITIAL", "OPEN AD"};
// The Ads_Analysis texts that count as a shown format when revenue is assigned; other texts, such
// as CP_REWARD, leave the last format as it was.
const std::set<std::string> kFormats = {
    "BANNER",       "ADAPTIVE_BANNER", "NATIVE_BANNER",         "STATIC",
    "INTERSTITIAL", "REWARDED",        "REWARDED_INTERSTITIAL", "OPEN AD"};
// Event names in the order the bars are drawn. Each must start with the eight characters
// "Session_", which the sessions chart cuts off to make its label.
const std::vector<std::string> kLadder = {
    "Session_2_Minutes",  "Session_5_Minutes",  "Session_10_Minutes", "Session_15_Minutes",
    "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes", "Session_35_Minutes",
    "Session_40_Minutes", "Session_45_Minutes", "Session_50_Plus"};

}  // namespace

// Nothing is opened here: Data connects and ChartScript reads the file when they are called.
Dashboard::Dashboard(WarehouseAddress warehouse, std::string chartJsPath)
    : warehouse_(std::move(warehouse)), chartJsPath_(std::move(chartJsPath)) {}

// Reads the file anew on each call, so a replaced file is picked up without a restart. False means
// it could not be opened or was empty.
bool Dashboard::ChartScript(std::string& script) const {
    std::ifstream in(chartJsPath_, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    script = text.str();
    return !script.empty();
}

// `json` is written just before the successful return, so a failed call leaves it as it was.
bool Dashboard::Data(const std::string& chart, long long from, long long to, std::string& json,
                     std::string& error) const {
    // Each call has its own client. The connection comes before the chart's name is looked at, so
    // with no connection even an unknown name reports the connection's error.
    auto client = WarehouseClient::Connect(warehouse_, 60, &error);
    if (!client)
        return false;
    // Adds the output format that Rows can split, so the statements passed in must not name one. A
    // failure gets the chart's name in front, which tells the page's reader which query it was.
    auto run = [&](const std::string& sql, std::vector<std::vector<std::string>>& rows) {
        const auto answer = client->Run(sql + " FORMAT TSV");
        if (!answer.ok) {
            error = "the warehouse did not answer the " + chart + " query: " + answer.error;
            return false;
        }
        rows = Rows(answer.body);
        return true;
    };
    std::vector<std::vector<std::string>> rows;
    Doc out;
    if (chart == "events_per_hour") {
        // Rows come one per hour and name, sorted by hour. The loop that collects the hours
        // depends on that order.
        if (!run("SELECT toUInt32(toStartOfHour(toDateTime(intDiv(wall_ms, 1000)))) AS h, name, "
                 "count() FROM (" +
                     BothTables("wall_ms, name", "", from, to) + ") GROUP BY h, name ORDER BY h",
                 rows))
            return false;
        // The eight names seen most each get a line of their own; the rest add up as "other".
        std::map<std::string, long long> totals;
        // The distinct hours in rising order; an hour's index here is its position in each
        // dataset. Hours without a single event get no entry, so the axis skips them.
        std::vector<long long> hours;
        for (const auto& r : rows) {
            if (r.size() < 3)
                continue;
            totals[r[1]] += std::stoll(r[2]);
            const long long h = std::stoll(r[0]);
            // Looking at the last hour alone is enough to drop repeats because equal hours stand
            // next to each other in the sorted rows.
            if (hours.empty() || hours.back() != h)
                hours.push_back(h);
        }
        // Totals are negated so that a plain ascending sort puts the largest first: totals of 5
        // for "a" and 9 for "b" sort as (-9, "b"), (-5, "a"). Equal totals fall back to the order
        // of the names.
        std::vector<std::pair<long long, std::string>> ranked;
        for (const auto& [name, total] : totals)
            ranked.emplace_back(-total, name);
        std::sort(ranked.begin(), ranked.end());
        std::map<std::string, std::vector<long long>> series;
        // Starts each ranked name with a zero for each hour, so hours in which it did not occur
        // still have a value.
        for (std::size_t i = 0; i < ranked.size() && i < 8; ++i)
            series[ranked[i].second].assign(hours.size(), 0);
        for (const auto& r : rows) {
            if (r.size() < 3)
                continue;
            // The exact hour is always found, since `hours` was filled from these same rows under
            // the same size check, and lower_bound can be used because it is sorted.
            const auto at =
                std::lower_bound(hours.begin(), hours.end(), std::stoll(r[0])) - hours.begin();
            auto it = series.find(r[1]);
            // "other" comes into being with the first row whose name is not among the ranked ones,
            // so with eight names or fewer no such line is added.
            auto& line = it != series.end() ? it->second : series["other"];
            // Gives a newly made "other" its zeros; a line that already has its full length is
            // unchanged.
            line.resize(hours.size(), 0);
            line[static_cast<std::size_t>(at)] += std::stoll(r[2]);
        }
        out["labels"] = Doc::array();
        for (long long h : hours)
            out["labels"].push_back(Hour(h));
        out["datasets"] = Doc::array();
        // The map hands the lines over in the order of their names, not of their totals.
        for (const auto& [name, line] : series)
            out["datasets"].push_back(Dataset(name, line));
    } else if (chart == "ad_revenue") {
        // A revenue report names no format: it is counted for the format whose show came
        // last before it in the same run.
        if (!run("SELECT run, seq, toUInt32(toStartOfDay(toDateTime(intDiv(wall_ms, 1000)))), "
                 "name, visitParamExtractString(params, 'text'), "
                 "toString(toDecimal128(visitParamExtractFloat(params, 'double'), 9)) "
                 "FROM default.dealer_events_firebase FINAL WHERE " +
                     Range(from, to) +
                     " AND name IN ('Ads_Analysis', 'paid_ad_impressions_new') "
                     "ORDER BY run, seq",
                 rows))
            return false;
        // Sums are whole billionths, matching the nine places the statement asks for. Days sort by
        // their text, and a day without a revenue report gets no label.
        std::map<std::string, std::map<std::string, long long>> byDay;  // day -> format -> sum
        std::set<std::string> formats;
        // State carried from row to row, which works because the statement sorts by run and then
        // seq.
        std::string currentRun, lastFormat;
        for (const auto& r : rows) {
            if (r.size() < 6)
                continue;
            // A new run forgets the format of the one before, so revenue never crosses runs. A
            // show earlier than `from` is not in the rows, so a report that depends on it counts
            // as "unknown".
            if (r[0] != currentRun) {
                currentRun = r[0];
                lastFormat = "unknown";
            }
            if (r[3] == "Ads_Analysis") {
                // With rows BANNER, 0.002, CP_REWARD, 0.003 in one run, both amounts go to BANNER,
                // since CP_REWARD is not in kFormats and does not replace it.
                if (kFormats.count(r[4]))
                    lastFormat = r[4];
                continue;
            }
            // The amount goes to the day of the report itself, even when the show before it fell
            // on the previous day.
            byDay[Day(std::stoll(r[2]))][lastFormat] += Decimal9(r[5]);
            formats.insert(lastFormat);
        }
        out["labels"] = Doc::array();
        for (const auto& [day, sums] : byDay)
            out["labels"].push_back(day);
        out["datasets"] = Doc::array();
        for (const auto& format : formats) {
            Doc data = Doc::array(), exact = Doc::array();
            for (const auto& [day, sums] : byDay) {
                const auto it = sums.find(format);
                // A format with no revenue on a day still needs a 0 there, or its later values
                // would slide under the wrong labels.
                const long long sum = it == sums.end() ? 0 : it->second;
                // The bar's height is a double and may be rounded; the text beside it keeps all
                // nine places, and the page's tooltip shows that one.
                data.push_back(Number(DecimalText(sum)));
                exact.push_back(DecimalText(sum));
            }
            Doc set = Dataset(format, std::move(data));
            set["exact"] = std::move(exact);
            out["datasets"].push_back(std::move(set));
        }
    } else if (chart == "fullscreen_ads" || chart == "rewarded") {
        // Both charts use the same counts, Ads_Analysis events grouped by their text, and differ
        // in which texts they pick and add up below.
        if (!run("SELECT visitParamExtractString(params, 'text') AS v, count() FROM (" +
                     BothTables("params", "name = 'Ads_Analysis'", from, to) + ") GROUP BY v",
                 rows))
            return false;
        // Reading a text that had no rows through [] gives 0, so the code below needs no check for
        // absent ones.
        std::map<std::string, long long> shows;
        for (const auto& r : rows)
            if (r.size() >= 2)
                shows[r[0]] += std::stoll(r[1]);
        out["datasets"] = Doc::array();
        if (chart == "fullscreen_ads") {
            // Asked for: shown, shown by a cross promotion in its place, or none to be had.
            out["labels"] = kFullScreen;
            Doc asked = Doc::array(), shown = Doc::array();
            for (const auto& format : kFullScreen) {
                // What was asked for but not shown in this format. With 10 REWARDED, 2 CP_REWARD
                // and 3 NO_REWARD, the chart has 15 asked for and 10 shown.
                long long extra = 0;
                if (format == "INTERSTITIAL")
                    extra = shows["CP_INTERSTITIAL"];
                if (format == "REWARDED")
                    extra = shows["CP_REWARD"] + shows["NO_REWARD"];
                shown.push_back(shows[format]);
                asked.push_back(shows[format] + extra);
            }
            out["datasets"].push_back(Dataset("asked for", std::move(asked)));
            out["datasets"].push_back(Dataset("shown", std::move(shown)));
        } else {
            out["labels"] = {"REWARDED", "REWARDED_INTERSTITIAL", "CP_REWARD", "NO_REWARD"};
            Doc data = Doc::array();
            // The labels are also the keys into `shows`, which keeps each bar under its own name.
            for (const auto& label : out["labels"])
                data.push_back(shows[label.get<std::string>()]);
            out["datasets"].push_back(Dataset("rewarded moments", std::move(data)));
        }
    } else if (chart == "funnel") {
        // The inner query makes one row per install, or per run when the install is empty, with a
        // flag for each step that happened. The outer sums demand all earlier steps too, so no bar
        // is higher than the one before: someone with a, b and d but not c counts in the first
        // two. The order in time is not compared.
        if (!run("SELECT sum(a), sum(a AND b), sum(a AND b AND c), sum(a AND b AND c AND d) "
                 "FROM (SELECT if(install = '', run, install) AS who, "
                 "max(name = 'PlayButtonClicked_New') AS a, max(name = 'GamePlayStarted') AS b, "
                 "max(startsWith(name, 'GamePlay_Purchased_with_Cash_Car')) AS c, "
                 "max(startsWith(name, 'GamePlay_UserSold_Car')) AS d "
                 "FROM default.dealer_events_firebase FINAL WHERE " +
                     Range(from, to) + " GROUP BY who)",
                 rows))
            return false;
        out["labels"] = {"menu Play", "gameplay started", "first purchase", "first sale"};
        Doc data = Doc::array();
        // An answer without a full row draws four zeros, so data still matches the labels.
        for (int i = 0; i < 4; ++i)
            data.push_back(rows.empty() || rows[0].size() < 4
                               ? 0.0
                               : Number(rows[0][static_cast<std::size_t>(i)]));
        out["datasets"] = Doc::array({Dataset("installs", std::move(data))});
    } else if (chart == "sessions") {
        // uniqExact counts a run once per name, however often it sent that event.
        if (!run("SELECT name, uniqExact(run) FROM default.dealer_events_firebase FINAL WHERE " +
                     Range(from, to) + " AND startsWith(name, 'Session_') GROUP BY name",
                 rows))
            return false;
        std::map<std::string, double> runs;
        for (const auto& r : rows)
            if (r.size() >= 2)
                runs[r[0]] = Number(r[1]);
        out["labels"] = Doc::array();
        Doc data = Doc::array();
        for (const auto& rung : kLadder) {
            out["labels"].push_back(rung.substr(8));
            // Going by kLadder gives a fixed order, with 0 for a rung no run reached. Other names
            // that start with "Session_" are fetched but not drawn.
            data.push_back(runs[rung]);
        }
        out["datasets"] = Doc::array({Dataset("runs that got this far", std::move(data))});
    } else {
        error = "unknown chart \"" + chart + "\"";
        return false;
    }
    // Event names come from outside, and dump would throw on bytes that are not valid UTF-8; with
    // `replace` they turn into the replacement character.
    json = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return true;
}

// The text is built on the first call, which the language makes safe between threads, and the
// returned reference stays valid until the program ends.
const std::string& Dashboard::Page() {
    // All up to the closing )HTML" is sent to the browser as it stands. The script adds 86400
    // seconds to the "to" day so that this day is included: the same day in both fields asks for
    // 24 hours. Each figure catches its own error and shows it below its canvas, so one failed
    // chart does not stop the others, and data-ready is set once all have finished.
    static const std::string page = R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Dealer analytics</title>
<style>
body { font-family: sans-serif; margin: 16px; background: #f4f4f0; color: #222; }
h1 { font-size: 20px; margin: 0 0 8px; }
form { margin-bottom: 12px; }
.grid { display: grid; grid-template-columns: repeat(2, minmax(0, 1fr)); gap: 12px; }
figure { background: #fff; margin: 0; padding: 8px 12px; border-radius: 6px;
         box-shadow: 0 1px 3px rgba(0,0,0,.15); }
figcaption { font-weight: bold; margin-bottom: 4px; }
.note { color: #666; font-size: 12px; }
.error { color: #a00; }
</style>
<script src="/dashboard/chart.js"></script></head>
<body>
<h1>Dealer analytics</h1>
<form id="range">From <input type="date" id="from"> to <input type="date" id="to">
<button type="submit">Show</button> <span class="note">(UTC days; every shard, each event once)</span></form>
<div class="grid">
<figure data-chart="events_per_hour" data-type="bar" data-stacked="1"><figcaption>Events per hour by name</figcaption><canvas></canvas></figure>
<figure data-chart="ad_revenue" data-type="bar" data-stacked="1"><figcaption>Ad revenue per format per day</figcaption><canvas></canvas><div class="note">Exact decimal sums of the revenue reports; a report counts for the format shown last before it.</div></figure>
<figure data-chart="fullscreen_ads" data-type="bar"><figcaption>Full-screen ads: asked for vs shown</figcaption><canvas></canvas><div class="note">Asked for: shown, or a cross promotion in its place, or none to be had.</div></figure>
<figure data-chart="rewarded" data-type="bar"><figcaption>Rewarded moments</figcaption><canvas></canvas><div class="note">Rewarded shows by kind, cross promotions in their place, and requests with nothing to show.</div></figure>
<figure data-chart="funnel" data-type="bar"><figcaption>Funnel: menu Play &rarr; gameplay &rarr; first purchase &rarr; first sale</figcaption><canvas></canvas></figure>
<figure data-chart="sessions" data-type="bar"><figcaption>Session-length ladder (minutes)</figcaption><canvas></canvas></figure>
</div>
<script>
const colours = ['#3366cc','#dc3912','#ff9900','#109618','#990099','#0099c6','#dd4477','#66aa00','#888888'];
const charts = {};
function day(d) { return d.toISOString().slice(0, 10); }
function seconds(text, plusDay) { return Math.floor(Date.parse(text + 'T00:00:00Z') / 1000) + (plusDay ? 86400 : 0); }
async function load() {
  const from = seconds(document.getElementById('from').value, false);
  const to = seconds(document.getElementById('to').value, true);
  document.body.removeAttribute('data-ready');
  const figures = Array.from(document.querySelectorAll('figure[data-chart]'));
  await Promise.all(figures.map(async (figure) => {
    const name = figure.dataset.chart;
    figure.removeAttribute('data-points');
    try {
      const answer = await fetch('/dashboard/data?chart=' + name + '&from=' + from + '&to=' + to);
      const data = await answer.json();
      if (!answer.ok) throw new Error(data.error || answer.status);
      let points = 0;
      data.datasets.forEach((set, i) => {
        set.backgroundColor = colours[i % colours.length];
        set.data.forEach((v) => { if (v > 0) points++; });
      });
      if (charts[name]) charts[name].destroy();
      const stacked = figure.dataset.stacked === '1';
      charts[name] = new Chart(figure.querySelector('canvas'), {
        type: figure.dataset.type, data: data,
        options: { animation: false, responsive: true,
                   scales: { x: { stacked: stacked }, y: { stacked: stacked, beginAtZero: true } },
                   plugins: { tooltip: { callbacks: { label: (c) => c.dataset.label + ': ' +
                       (c.dataset.exact ? c.dataset.exact[c.dataIndex] : c.formattedValue) } } } }
      });
      figure.dataset.points = points;
    } catch (e) {
      figure.dataset.points = 0;
      figure.dataset.error = String(e.message || e);
      const p = document.createElement('p'); p.className = 'error'; p.textContent = figure.dataset.error;
      figure.appendChild(p);
    }
  }));
  document.body.dataset.ready = '1';
}
const now = new Date();
document.getElementById('to').value = day(now);
document.getElementById('from').value = day(new Date(now.getTime() - 6 * 86400000));
document.getElementById('range').addEventListener('submit', (e) => { e.preventDefault(); load(); });
load();
</script>
</body></html>
)HTML";
    return page;
}

}  // namespace collector
