#!/usr/bin/env bash
# The game's upload of EVENTS events (default 1,000,000) through the collector into a sharded
# ClickHouse, timed until the collector's spool is empty (every row in the warehouse), beside
# clickhouse-client inserting the same rows into the same tables. Loopback only; everything
# lives in a temporary folder removed at the end.
#
#   scripts/upload-bench.sh [EVENTS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
. "$repo/scripts/cluster-helpers.sh"
events=${1:-1000000}
build=${2:-}
command -v clickhouse-server >/dev/null || { echo "SKIP: clickhouse-server is not installed"; exit 77; }
if [ -z "$build" ]; then
    build=build/release
    cmake --preset release >/dev/null
    cmake --build --preset release --target dealer-collector dealer-upload-bench >/dev/null
fi
work=$(mktemp -d /tmp/dealer-upload.XXXXXX)
export DEALER_CLICKHOUSE_DIR=$work/cluster
collector=""
cleanup() {
    [ -n "$collector" ] && kill "$collector" 2>/dev/null || true
    bash "$repo/scripts/clickhouse-cluster.sh" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
eval "$(bash scripts/clickhouse-cluster.sh start 2)"
password=$(cat "$CLICKHOUSE_PASSWORD_FILE")
http_port=${CLICKHOUSE_URL##*:}
port=$(free_port)
"$build/dealer-collector" --listen "127.0.0.1:$port" --clickhouse "$CLICKHOUSE_URL" --user dealer \
    --password-file "$CLICKHOUSE_PASSWORD_FILE" --spool "$work/spool.sqlite" \
    --install-rate 1e7 --install-burst 1e7 >"$work/collector.log" 2>&1 &
collector=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.05; done

echo "== the game's uploader: $events events -> collector -> ClickHouse"
t0=$(date +%s.%N)
"$build/dealer-upload-bench" --folder "$work/events" --url "http://127.0.0.1:$port" \
    --events "$events" | tee "$work/upload.out" | sed 's/^/uploader: /'
for _ in $(seq 6000); do
    [ "$(curl -sf "http://127.0.0.1:$port/metrics" | awk '$1 == "dealer_collector_spool_events" { print $2 }')" = 0 ] && break
    sleep 0.05
done
t1=$(date +%s.%N)
upload_seconds=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$work/upload.out")
# The log is written before the timer starts: the time to the warehouse is the uploader's time
# plus the drain after its last acknowledgement.
logging=$(awk -v a="$t0" -v b="$t1" -v u="$upload_seconds" 'BEGIN { print (b - a) - u }')
rows=$(query "SELECT count() FROM default.dealer_events_firebase FINAL")
echo "in the warehouse: $rows rows"
query "SELECT * FROM default.dealer_events_firebase FORMAT JSONEachRow" >"$work/rows.json"
kill "$collector"; wait "$collector" 2>/dev/null || true; collector=""
cat >"$work/client.xml" <<XML
<config><user>dealer</user><password>$password</password></config>
XML
chmod 600 "$work/client.xml"
c0=$(date +%s.%N)
clickhouse-client --config-file="$work/client.xml" --port $((http_port + 1)) \
    --query "INSERT INTO default.dealer_events_firebase FORMAT JSONEachRow" <"$work/rows.json"
c1=$(date +%s.%N)
awk -v n="$rows" -v a="$t0" -v b="$t1" -v l="$logging" -v c0="$c0" -v c1="$c1" 'BEGIN {
    game = n / (b - a - l); client = n / (c1 - c0)
    printf "game -> collector -> ClickHouse: %.0f rows/s\n", game
    printf "clickhouse-client, same rows, same tables: %.0f rows/s\n", client
    printf "ratio: %.2f\n", game / client }'
