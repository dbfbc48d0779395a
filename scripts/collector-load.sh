#!/usr/bin/env bash
# Load and faults for the collector, on this machine only (127.0.0.1): a sharded ClickHouse of
# its own (scripts/clickhouse-cluster.sh in a temporary folder), the collector in front of it
# and simulated installs (distinct install ids, replaying the events a bot run logged).
#
#  1. clean load for SECONDS: accepted events/s, the acknowledgement's p50/p99, the collector's
#     RSS; then clickhouse-client inserting the same rows into the same tables (the limit);
#  2. the same load with the collector killed (kill -9) and restarted twice and one shard
#     stopped and started once;
#  3. every acknowledged event is in the warehouse exactly once (count() and uniqExact(id)
#     with FINAL, across the shards).
#
#   scripts/collector-load.sh [--short] [--build DIR] [--installs N] [--seconds S]
#
# --short (what CI runs): a few seconds, a few thousand events, one collector kill.
# Exit 0 when nothing acknowledged was lost or doubled, 1 otherwise, 77 when clickhouse-server
# cannot be started here.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
. "$repo/scripts/cluster-helpers.sh"
short=0
build=""
installs=200
seconds=10
while [ $# -gt 0 ]; do
    case "$1" in
    --short) short=1 ;;
    --build) build=$2; shift ;;
    --installs) installs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    *) echo "usage: $0 [--short] [--build DIR] [--installs N] [--seconds S]" >&2; exit 2 ;;
    esac
    shift
done
rate=100000
if [ $short = 1 ]; then
    # Slow enough (100 events/s an install) that the kill lands in the middle of the load.
    installs=20
    seconds=2
    rate=100
fi
if ! command -v clickhouse-server >/dev/null || ! command -v clickhouse-client >/dev/null; then
    echo "SKIP: clickhouse-server is not installed (bash scripts/install-deps.sh)"
    exit 77
fi
if [ -z "$build" ]; then
    build=build/release
    cmake --preset release >/dev/null
    cmake --build --preset release --target dealer dealer-collector dealer-collector-load >/dev/null
fi

work=$(mktemp -d /tmp/dealer-load.XXXXXX)
export DEALER_CLICKHOUSE_DIR=$work/cluster
collector_pid=""
cleanup() {
    [ -n "$collector_pid" ] && kill -9 "$collector_pid" 2>/dev/null || true
    bash "$repo/scripts/clickhouse-cluster.sh" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

if ! lines=$(bash scripts/clickhouse-cluster.sh start 2 2>"$work/cluster.err"); then
    cat "$work/cluster.err" >&2
    echo "SKIP: clickhouse-server could not be started here"
    exit 77
fi
eval "$lines"
password=$(cat "$CLICKHOUSE_PASSWORD_FILE")
http_port=${CLICKHOUSE_URL##*:}
tcp_port=$((http_port + 1))
cat >"$work/client.xml" <<XML
<config><user>dealer</user><password>$password</password></config>
XML
chmod 600 "$work/client.xml"

# Events as the bot logs them, replayed by every simulated install.
"$build/dealer" --headless --bot 30 --bot-ads --prefs "$work/bot/p.sqlite" >/dev/null 2>&1
cat "$work"/bot/p.sqlite.events/*.jsonl >"$work/template.jsonl"

port=$(free_port)
start_collector() {
    local attempt
    for attempt in 1 2 3 4 5; do
        "$build/dealer-collector" --listen "127.0.0.1:$port" --clickhouse "$CLICKHOUSE_URL" \
            --user dealer --password-file "$CLICKHOUSE_PASSWORD_FILE" \
            --spool "$work/spool.sqlite" --install-rate "$rate" --install-burst "$rate" \
            --threads 64 --retry-max-ms 2000 >>"$work/collector.log" 2>&1 &
        collector_pid=$!
        for _ in $(seq 100); do
            curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && return 0
            kill -0 "$collector_pid" 2>/dev/null || break
            sleep 0.05
        done
        sleep 0.2  # the port of a killed collector may be held a moment longer
    done
    echo "the collector did not start:" >&2
    tail "$work/collector.log" >&2
    exit 1
}
spool_events() {
    curl -sf "http://127.0.0.1:$port/metrics" | awk '$1 == "dealer_collector_spool_events" { print $2 }'
}
drain() {
    for _ in $(seq 1200); do
        [ "$(spool_events)" = "0" ] && return 0
        sleep 0.1
    done
    echo "the spool did not drain" >&2
    exit 1
}
load() {  # SECONDS MAX_EVENTS SEED
    "$build/dealer-collector-load" --port "$port" --installs "$installs" --threads 12 \
        --batch 500 --seconds "$1" --max-events "$2" --template "$work/template.jsonl" --seed "$3"
}
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

start_collector
max_clean=$([ $short = 1 ] && echo 3000 || echo 50000000)
echo "== clean load: $installs installs for ${seconds}s"
rss_peak=0
(
    while kill -0 "$collector_pid" 2>/dev/null; do
        ps -o rss= -p "$collector_pid" 2>/dev/null || true
        sleep 0.2
    done
) >"$work/rss" &
rss_watch=$!
clean=$(load "$seconds" "$max_clean" 1)
drain
kill "$rss_watch" 2>/dev/null || true
rss_peak=$(sort -n "$work/rss" | tail -1)
acked_clean=$(field acked_events "$clean")
echo "accepted: $(field events_per_second "$clean") events/s ($acked_clean events," \
    "$(field refused_lines "$clean") lines refused)," \
    "ack p50 $(field p50_ms "$clean") ms, p99 $(field p99_ms "$clean") ms," \
    "collector RSS peak $((rss_peak / 1024)) MiB"

# The limit: clickhouse-client inserting the same rows into the same tables.
query "SELECT * FROM default.dealer_events_firebase FORMAT JSONEachRow" >"$work/rows.json"
rows=$(wc -l <"$work/rows.json")
t0=$(date +%s.%N)
clickhouse-client --config-file="$work/client.xml" --port "$tcp_port" \
    --query "INSERT INTO default.dealer_events_firebase FORMAT JSONEachRow" <"$work/rows.json"
t1=$(date +%s.%N)
client_rate=$(awk -v n="$rows" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", n / (b - a) }')
ratio=$(awk -v c="$(field events_per_second "$clean")" -v l="$client_rate" \
    'BEGIN { printf "%.2f", c / l }')
echo "clickhouse-client: $client_rate rows/s ($rows rows); collector / clickhouse-client = $ratio"

echo "== the same load with faults"
fault_seconds=$([ $short = 1 ] && echo 3 || echo "$seconds")
max_faults=$([ $short = 1 ] && echo 4000 || echo 50000000)
load "$fault_seconds" "$max_faults" 2 >"$work/faults.out" &
load_pid=$!
step=$(awk -v s="$fault_seconds" 'BEGIN { printf "%.2f", s / 5 }')
kills=$([ $short = 1 ] && echo 1 || echo 2)
for k in $(seq "$kills"); do
    sleep "$step"
    kill -9 "$collector_pid"
    wait "$collector_pid" 2>/dev/null || true
    echo "collector killed ($k)"
    sleep 0.3
    start_collector
done
if [ $short = 0 ]; then
    sleep "$step"
    bash scripts/clickhouse-cluster.sh stop-shard 2
    echo "shard 2 stopped"
    sleep "$step"
    bash scripts/clickhouse-cluster.sh start-shard 2
    echo "shard 2 started"
fi
wait "$load_pid" || true
faults=$(cat "$work/faults.out")
drain
acked_faults=$(field acked_events "$faults")
echo "under faults: $(field events_per_second "$faults") events/s ($acked_faults events)," \
    "ack p50 $(field p50_ms "$faults") ms, p99 $(field p99_ms "$faults") ms," \
    "$(field resent_batches "$faults") batches resent, gave up: $(field gave_up "$faults")"

echo "== exactly once"
expected=$((acked_clean + acked_faults))
read -r count unique < <(query "SELECT count(), uniqExact(id) FROM default.dealer_events_firebase FINAL FORMAT TSV")
raw=$(query "SELECT count() FROM default.dealer_events_firebase")
echo "acknowledged $expected; in the warehouse after deduplication $count rows, $unique ids" \
    "($raw rows before it)"
lost=$((expected - unique))
dup=$((count - unique))
echo "lost $lost, duplicates $dup"
if [ "$lost" -ne 0 ] || [ "$dup" -ne 0 ] || [ "$count" -ne "$expected" ] ||
    [ "$(field gave_up "$faults")" != "0" ]; then
    echo "collector-load: FAILED"
    exit 1
fi
echo "collector-load: every acknowledged event is in the warehouse exactly once"
