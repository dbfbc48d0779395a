#!/usr/bin/env bash
# Every event the game logs is in the warehouse exactly once after deduplication, though the
# game is killed (kill -9) while it uploads and the collector's answer once comes after the
# game stopped waiting (so the game sends that batch again). A sharded ClickHouse of its own
# (scripts/clickhouse-cluster.sh), the collector, and a delaying relay between game and
# collector, all on 127.0.0.1.
#
#   bash tests/collector/exactly_once.sh BUILD_DIR
#
# Exit 0 when it holds, 1 when not, 77 (a SKIP line) when clickhouse-server can't start here.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/cluster-helpers.sh"
if ! command -v clickhouse-server >/dev/null; then
    echo "SKIP: clickhouse-server is not installed (bash scripts/install-deps.sh)"
    exit 77
fi
work=$(mktemp -d /tmp/dealer-once.XXXXXX)
export DEALER_CLICKHOUSE_DIR=$work/cluster
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    bash "$repo/scripts/clickhouse-cluster.sh" stop >/dev/null 2>&1 || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
if ! lines=$(bash "$repo/scripts/clickhouse-cluster.sh" start 2 2>"$work/cluster.err"); then
    cat "$work/cluster.err"
    echo "SKIP: clickhouse-server could not be started here"
    exit 77
fi
eval "$lines"
http_port=${CLICKHOUSE_URL##*:}
collector_port=$(free_port)
relay_port=$(free_port)

"$build/dealer-collector" --listen "127.0.0.1:$collector_port" --clickhouse "$CLICKHOUSE_URL" \
    --user dealer --password-file "$CLICKHOUSE_PASSWORD_FILE" --spool "$work/spool.sqlite" \
    >"$work/collector.log" 2>&1 &
pids+=($!)

# The relay hands every batch on at once but holds the first answer for 4 s: longer than the
# game waits (2 s here), so the game gives up on a batch the collector has kept.
cat >"$work/relay.py" <<'PY'
import http.server, sys, threading, time, urllib.error, urllib.request
target, port = sys.argv[1], int(sys.argv[2])
held = threading.Lock()
first = [True]
class Relay(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        request = urllib.request.Request(target + self.path, data=body, method="POST",
                                         headers={"Content-Type": "application/x-ndjson"})
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                status, headers, data = answer.status, answer.headers, answer.read()
        except urllib.error.HTTPError as e:
            status, headers, data = e.code, e.headers, e.read()
        with held:
            hold, first[0] = first[0], False
        if hold:
            time.sleep(4)
        try:
            self.send_response(status)
            if headers.get("Retry-After"):
                self.send_header("Retry-After", headers.get("Retry-After"))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass  # the game stopped waiting
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(("127.0.0.1", port), Relay).serve_forever()
PY
python3 "$work/relay.py" "http://127.0.0.1:$collector_port" "$relay_port" &
pids+=($!)
for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$collector_port/healthz" >/dev/null &&
        (exec 3<>"/dev/tcp/127.0.0.1/$relay_port") 2>/dev/null && break
    sleep 0.05
done

prefs=$work/game/p.sqlite
mkdir -p "$work/game"
play() {  # CYCLES [KILL_AFTER_SECONDS]
    "$build/dealer" --headless --bot "$1" --bot-ads --prefs "$prefs" \
        --analytics-upload "http://127.0.0.1:$relay_port" --analytics-upload-timeout 2 \
        >>"$work/game.log" 2>&1 &
    local game=$!
    if [ -n "${2:-}" ]; then
        sleep "$2"
        kill -9 "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
        echo "game killed after ${2}s while uploading"
    else
        wait "$game" || { echo "the last game run failed:"; tail "$work/game.log"; exit 1; }
    fi
}
play 200       # its first batch is the one whose answer comes too late: sent again
play 200 2.3
play 200 1.1
play 20        # catches up at exit; a second run catches up whatever the first left
play 5

timeouts=$(grep -c "Analytics upload to the collector failed: .*timed out" "$work/game.log" || true)
echo "uploads the game stopped waiting for: $timeouts"
if [ "$timeouts" -lt 1 ]; then
    echo "exactly once: FAILED: the held answer never outlasted the game's patience"
    exit 1
fi
logged=$(cat "$prefs".events/*.jsonl | wc -l)
distinct=$(cat "$prefs".events/*.jsonl | sed 's/^{"id":"\([^"]*\)".*/\1/' | sort -u | wc -l)
for _ in $(seq 600); do
    spooled=$(curl -sf "http://127.0.0.1:$collector_port/metrics" |
        awk '$1 == "dealer_collector_spool_events" { print $2 }')
    [ "$spooled" = "0" ] && break
    sleep 0.1
done
read -r count unique < <(query "SELECT count(), uniqExact(id) FROM default.dealer_events_firebase FINAL FORMAT TSV")
raw=$(query "SELECT count() FROM default.dealer_events_firebase")
echo "logged $logged events ($distinct ids); warehouse after deduplication: $count rows," \
    "$unique ids; $raw rows before it"
# A game that stamps its lines with an install id also makes every id unique: then every
# logged line must be there. An older game repeats ids across relaunches in one second, and
# the warehouse can only hold each id once.
if grep -q '"install":"' "$prefs".events/*.jsonl && [ "$logged" -ne "$distinct" ]; then
    echo "exactly once: FAILED: the game logged $logged events under $distinct ids"
    exit 1
fi
if [ "$count" -ne "$distinct" ] || [ "$unique" -ne "$distinct" ]; then
    echo "exactly once: FAILED"
    exit 1
fi
[ "$raw" -gt "$count" ] || echo "note: no batch was sent twice this time"
echo "exactly once: every logged event is in the warehouse once"
