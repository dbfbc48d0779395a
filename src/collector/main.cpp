// dealer-collector: takes the games' analytics events over HTTP, keeps them in a spool and
// writes them to the warehouse; serves its metrics and the studio's dashboard.

#include <signal.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "collector/CollectorMetrics.h"
#include "collector/CollectorServer.h"
#include "collector/CollectorSettings.h"
#include "collector/Spool.h"
#include "collector/WarehouseWriter.h"
#include "platform/core/Log.h"

namespace {

// The first line of a file holding a password; false when it can't be read.
bool ReadSecret(const std::string& path, std::string& secret) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::getline(in, secret);
    // A file with Windows line ends leaves a \r behind getline. Trailing spaces go too, so a
    // password can't end in one.
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    // An empty file also counts as read and gives an empty secret.
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "dealer-collector: accepts the game's analytics events (POST /v1/events), keeps them\n"
        "in a SQLite spool and writes them to ClickHouse; GET /metrics, /healthz, /dashboard."};
    app.get_formatter()->column_width(34);
    // The options write straight into these settings, so an option that is not given leaves the
    // default in place.
    collector::CollectorSettings s;
    std::string listen = "127.0.0.1:8787", passwordFile, dashboardPasswordFile;
    // Parsed as plain numbers and turned into durations once they have been checked further down.
    long long firstRetryMs = 200, maxRetryMs = 30000;
    app.add_option("--listen", listen, "Address and port to serve on (default 127.0.0.1:8787).")
        ->type_name("HOST:PORT");
    app.add_option("--clickhouse", s.warehouse.url, "The warehouse's HTTP interface.")
        ->type_name("URL")
        ->required();
    app.add_option("--spool", s.spoolPath, "The spool database (made when missing).")
        ->type_name("FILE")
        ->required();
    app.add_option("--user", s.warehouse.user, "The warehouse user.")->type_name("NAME");
    app.add_option("--password-file", passwordFile, "The warehouse user's password, first line.")
        ->type_name("FILE");
    app.add_option("--max-batch-bytes", s.maxBatchBytes,
                   "Largest request body, also once unpacked (default 4 MiB).")
        ->type_name("BYTES");
    app.add_option("--max-spool-bytes", s.maxSpoolBytes,
                   "Spool size from which batches are answered 503 (default 1 GiB).")
        ->type_name("BYTES");
    app.add_option("--retry-after", s.retryAfterSeconds, "Seconds a 503 asks to wait (default 5).")
        ->type_name("SECONDS");
    app.add_option("--install-rate", s.installRate,
                   "Events a second an install may send (default 1000) ...")
        ->type_name("N");
    app.add_option("--install-burst", s.installBurst, "... and at once (default 20000).")
        ->type_name("N");
    app.add_option("--threads", s.threads, "Connections served at once (default 32).")
        ->type_name("N");
    app.add_option("--insert-rows", s.writer.batchRows,
                   "Rows of one warehouse insert, at most (default 200000).")
        ->type_name("N");
    app.add_option("--insert-timeout", s.writer.timeoutSeconds,
                   "Seconds a warehouse insert may take (default 60).")
        ->type_name("SECONDS");
    app.add_option("--retry-first-ms", firstRetryMs, "First wait after a failed insert (200).")
        ->type_name("MS");
    app.add_option("--retry-max-ms", maxRetryMs, "Longest wait between inserts (30000).")
        ->type_name("MS");
    app.add_flag("--dashboard-from-anywhere", s.dashboardFromAnywhere,
                 "Serve the dashboard to other machines too (else loopback only).");
    app.add_option("--dashboard-password-file", dashboardPasswordFile,
                   "Ask for this password (user \"dashboard\") on the dashboard.")
        ->type_name("FILE");
    app.add_option("--chart-js", s.chartJsPath, "Chart.js file to serve (Debian's by default).")
        ->type_name("FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error text. A request for help ends with 0, any other parse
        // error with 2, the status of the other start-up failures below.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // The last colon divides host and port, so a host with colons of its own stays whole: ::1:8787
    // gives ::1 and 8787.
    const auto colon = listen.rfind(':');
    try {
        // A missing port, text that stoi can't read and a number out of range all end in the one
        // message below.
        if (colon == std::string::npos)
            throw std::invalid_argument("no port");
        s.host = listen.substr(0, colon);
        s.port = std::stoi(listen.substr(colon + 1));
        if (s.port < 0 || s.port > 65535)
            throw std::out_of_range("port");
    } catch (const std::exception&) {
        std::cerr << "dealer-collector: --listen expects HOST:PORT, got \"" << listen << "\"\n";
        return 2;
    }
    // Without the option the password stays as it is in the settings; a file that was named but
    // can't be read ends the start, rather than going on without the password.
    if (!passwordFile.empty() && !ReadSecret(passwordFile, s.warehouse.password)) {
        std::cerr << "dealer-collector: cannot read the password file " << passwordFile << "\n";
        return 2;
    }
    if (!dashboardPasswordFile.empty() && !ReadSecret(dashboardPasswordFile, s.dashboardPassword)) {
        std::cerr << "dealer-collector: cannot read the password file " << dashboardPasswordFile
                  << "\n";
        return 2;
    }
    // A first wait of zero or less becomes 1 ms, because doubling zero stays zero.
    s.writer.firstRetry = std::chrono::milliseconds(std::max(1LL, firstRetryMs));
    // A longest wait below the first one is raised to it: 500 and 100 give 500 for both.
    s.writer.maxRetry = std::chrono::milliseconds(std::max(firstRetryMs, maxRetryMs));
    {
        std::string error;
        // This client is thrown away; only the form of the address is tested, so the collector
        // starts while the warehouse is down. Without the test, a bad address would surface only
        // as a log line of the writer's thread, which then ends while the spool keeps filling.
        if (!collector::WarehouseClient::Connect(s.warehouse, 1, &error)) {
            std::cerr << "dealer-collector: --clickhouse: " << error << "\n";
            return 2;
        }
    }

    // SIGINT and SIGTERM end the serving loop from a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the signal mask, so the signals must be blocked before the first thread
    // starts, which happens in Spool::Open. Otherwise a signal could reach a thread that doesn't
    // block it and end the process, instead of waiting for sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then returns an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    // Opening also starts the committer thread and counts the entries an earlier run left behind.
    auto spool = collector::Spool::Open(s.spoolPath, &error);
    if (!spool) {
        std::cerr << "dealer-collector: " << error << "\n";
        return 2;
    }
    // The order of these objects matters, since they are destroyed in reverse: the server goes
    // first, then the writer, whose thread is joined while the metrics and the spool it uses still
    // exist.
    collector::CollectorMetrics metrics;
    // The writer's thread runs from here on, so leftover entries can go out even before the port
    // is bound.
    collector::WarehouseWriter writer(*spool, s.warehouse, s.writer, metrics);
    collector::CollectorServer server(s, *spool, writer, metrics);
    if (!server.Bind(&error)) {
        std::cerr << "dealer-collector: " << error << "\n";
        return 2;
    }
    // The port is asked of the server after Bind, not taken from the settings.
    eng::Log::Info("dealer-collector: listening on " + s.host + ":" +
                   std::to_string(server.Port()) + ", spool " + s.spoolPath + " (" +
                   std::to_string(spool->Events()) + " events waiting), warehouse " +
                   s.warehouse.url);
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    });
    // Detached because Serve might return without a signal, and a join would then hang in sigwait.
    stopper.detach();
    // Blocks this thread until the server stops.
    server.Serve();
    // The writer is still running here, so the count may yet fall before the process ends. What
    // remains is in the database and is picked up at the next start with the same spool file.
    eng::Log::Info("dealer-collector: stopped; " + std::to_string(spool->Events()) +
                   " events wait in the spool");
    return 0;
}
