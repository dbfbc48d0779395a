// dealer-collector-load: simulated installs posting event batches to a collector on this
// machine for a bounded time and count, as the game does: a batch answered 429 or 503 waits
// its Retry-After and goes again unchanged, a failed connection is tried again, and every
// batch is resent until acknowledged (or a grace time after the end has passed). Prints the
// acknowledged events, their rate and the acknowledgement's latency.

#include <httplib.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Replays event lines from a template as many installs posting to one collector. LoadTemplate
// turns the file into Template values, and main deals each Install to a single worker thread,
// which builds batches, posts them and resends them. An Install is touched only by its own worker,
// so it needs no lock; the event budget, the counters and the lost flag are atomics shared by the
// workers. Latencies gather per worker and are merged before it ends, so main must join all
// workers before it sorts and prints them.
struct Template {
    std::string backend, name, params;
    double t = 0;
};

// One simulated sender. id and run stay fixed for the whole program, while seq grows by one per
// event, so run plus seq names an event uniquely.
struct Install {
    std::string id, run;
    std::uint64_t seq = 0;
    std::size_t next = 0;  // template line
};

// Gives 32 lower-case hex digits from two 64-bit draws. Each half is zero-padded to 16, so a small
// draw does not shorten the id; the 33rd char holds the terminator.
std::string Hex32(std::mt19937_64& random) {
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text;
}

// Reads one JSON object per line and skips what does not parse or is not an object. An empty path
// or an unreadable file yields no lines, and then one built-in event stands in, so the result is
// never empty and callers may take a remainder by its size.
std::vector<Template> LoadTemplate(const std::string& path) {
    std::vector<Template> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            continue;
        // params is kept as JSON text, ready to be spliced into a body without being serialised
        // again for each event.
        lines.push_back({json.value("backend", "firebase"), json.value("name", "Event"),
                         json.contains("params") ? json["params"].dump() : "[]",
                         json.value("t", 0.0)});
    }
    if (lines.empty())
        lines.push_back({"firebase", "GamePlayStarted", "[]", 1.0});
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Simulated installs posting analytics events to a collector on 127.0.0.1."};
    std::string host = "127.0.0.1", templatePath;
    int port = 8787, installs = 100, threads = 16, batch = 500;
    double seconds = 10, grace = 120;
    long long maxEvents = 10000000;
    // Without --seed each run draws new ids. A fixed seed repeats the install and run ids, and so
    // the event ids made from them.
    std::uint64_t seed = std::random_device{}();
    app.add_option("--port", port, "The collector's port on 127.0.0.1.")->required();
    app.add_option("--installs", installs, "Simulated installs (distinct install ids).");
    app.add_option("--threads", threads, "Connections posting side by side.");
    app.add_option("--batch", batch, "Events a post.");
    app.add_option("--seconds", seconds, "How long new batches are made.");
    app.add_option("--max-events", maxEvents, "At most this many events in all.");
    app.add_option("--grace", grace, "Seconds after the end a batch may still be resent.");
    app.add_option("--template", templatePath, "Event lines as the bot logs them, replayed.");
    app.add_option("--seed", seed, "Seed of the install and run ids.");
    CLI11_PARSE(app, argc, argv);
    installs = std::max(1, installs);
    // No more threads than installs: worker w starts at all[w], which must exist.
    threads = std::clamp(threads, 1, installs);

    const auto lines = LoadTemplate(templatePath);
    std::mt19937_64 random(seed);
    std::vector<Install> all(static_cast<std::size_t>(installs));
    for (auto& install : all) {
        install.id = Hex32(random);
        install.run = Hex32(random);
        // Installs start at random template lines, so they do not all send the same event at the
        // same moment.
        install.next = random() % lines.size();
    }

    std::atomic<long long> budget{maxEvents};
    std::atomic<long long> acked{0}, resent{0}, refusedLines{0}, throttled{0};
    std::mutex latencyMutex;
    std::vector<double> latencies;
    const auto start = Clock::now();
    const auto stopMaking =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Two deadlines: after stopMaking no new batch is begun, and until giveUp a batch already
    // built may still be resent.
    const auto giveUp = stopMaking + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(grace));
    std::atomic<bool> lost{false};

    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            // Each worker has its own client and keeps its connection open, so a post does not
            // normally pay for a new connection.
            httplib::Client client(host, port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5);
            client.set_read_timeout(30);
            std::vector<double> mine;
            std::size_t turn = static_cast<std::size_t>(w);
            std::string body;
            while (Clock::now() < stopMaking) {
                // fetch_sub returns the budget before the subtraction, so workers claim events
                // without a lock. With 1200 left and batches of 500, the claims are 500, 500 and
                // 200; the next one sees -300 and ends its worker.
                const long long want = std::min<long long>(batch, budget.fetch_sub(batch));
                if (want <= 0)
                    break;
                // Each install belongs to one connection, so its sequence never races.
                Install& install = all[turn];
                // Strides by the thread count, which keeps the workers' installs apart. With 10
                // installs and 4 threads, worker 1 serves 1, 5 and 9, then 13 is past the end and
                // it returns to 1.
                turn += static_cast<std::size_t>(threads);
                if (turn >= all.size())
                    turn = static_cast<std::size_t>(w);
                body.clear();
                // Wall time is read once, so all events of a batch carry the same milliseconds
                // since the epoch.
                const long long wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
                for (long long i = 0; i < want; ++i) {
                    const Template& t = lines[install.next++ % lines.size()];
                    // Numbering starts at 1 and runs on across batches. Ids are written into the
                    // body here, before the first post, so a resend carries the same ids.
                    const std::uint64_t seq = ++install.seq;
                    body += "{\"id\":\"" + install.run + "-" + std::to_string(seq) +
                            "\",\"install\":\"" + install.id + "\",\"run\":\"" + install.run +
                            "\",\"seq\":" + std::to_string(seq) + ",\"t\":" + std::to_string(t.t) +
                            ",\"wall\":" + std::to_string(wall) + ",\"backend\":\"" + t.backend +
                            "\",\"name\":\"" + t.name + "\",\"params\":" + t.params + "}\n";
                }
                // The same batch until it is acknowledged, as the game keeps its cursor.
                for (bool first = true;; first = false) {
                    // Checked before every attempt, not during one, so a post under way may
                    // overrun the deadline by its timeouts. A batch dropped here is left out of
                    // acked and makes the exit code 1.
                    if (Clock::now() > giveUp) {
                        lost = true;
                        break;
                    }
                    if (!first)
                        ++resent;
                    // Taken anew for each attempt: the latency covers only the post that
                    // succeeded, not earlier tries or waits.
                    const auto sent = Clock::now();
                    auto result = client.Post("/v1/events", body, "application/x-ndjson");
                    if (!result) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        continue;
                    }
                    if (result->status == 200) {
                        mine.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                        auto answer = nlohmann::json::parse(result->body, nullptr, false);
                        if (!answer.is_discarded())
                            refusedLines += answer.value("refusedCount", 0);
                        // Counts the whole batch, including lines the collector reports as
                        // refused; those are also summed in refusedLines.
                        acked += want;
                        break;
                    }
                    if (result->status == 429 || result->status == 503) {
                        ++throttled;
                        int wait = 1;
                        try {
                            // stoi throws on an absent header or one that is not a number, which
                            // leaves the wait at 1 second. The clamp below turns 0 into 1 and 120
                            // into 30.
                            wait = std::stoi(result->get_header_value("Retry-After"));
                        } catch (...) {
                        }
                        std::this_thread::sleep_for(std::chrono::seconds(std::clamp(wait, 1, 30)));
                        continue;
                    }
                    // Any other status is reported with the start of its body, then the same batch
                    // goes again after a short pause.
                    std::cerr << "collector-load: status " << result->status << ": "
                              << result->body.substr(0, 200) << "\n";
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            }
            // Merging once per worker keeps the lock out of the timed loop.
            std::lock_guard lock(latencyMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& worker : workers)
        worker.join();
    // Includes the time spent resending after stopMaking, so the rate can cover more than
    // --seconds.
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        if (latencies.empty())
            return 0.0;
        // Picks by rank from the sorted list: with 150 batches, p50 is index 75 and p99 is index
        // 148. The min keeps the index within the list.
        return latencies[std::min(
            latencies.size() - 1,
            static_cast<std::size_t>(p * static_cast<double>(latencies.size())))];
    };
    std::printf(
        "acked_events=%lld seconds=%.2f events_per_second=%.0f batches=%zu p50_ms=%.2f "
        "p99_ms=%.2f resent_batches=%lld throttled=%lld refused_lines=%lld gave_up=%d\n",
        acked.load(), took, static_cast<double>(acked.load()) / took, latencies.size(),
        percentile(0.5), percentile(0.99), resent.load(), throttled.load(), refusedLines.load(),
        lost ? 1 : 0);
    return lost ? 1 : 0;
}
