#!/usr/bin/env bash
# Uploads a headless run's analytics events to a real ClickHouse on 127.0.0.1 and prints what
# arrived. Installs clickhouse-server (Debian) when missing; everything else lives in a
# temporary folder that is removed at the end.
#
#   bash scripts/clickhouse-upload.sh [SCENARIO]   (default: scenarios/analytics_events.scn)
set -euo pipefail
cd "$(dirname "$0")/.."
scenario=${1:-scenarios/analytics_events.scn}

if ! command -v clickhouse-server >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clickhouse-server clickhouse-client
fi
cmake --preset release >/dev/null
cmake --build --preset release --target dealer >/dev/null

work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
mkdir -p "$work/data" "$work/tmp"
cat >"$work/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
    <logger><level>warning</level><log>$work/server.log</log><errorlog>$work/error.log</errorlog></logger>
    <listen_host>127.0.0.1</listen_host>
    <http_port>$port</http_port>
    <tcp_port>$((port + 1))</tcp_port>
    <path>$work/data/</path>
    <tmp_path>$work/tmp/</tmp_path>
    <users_config>$work/users.xml</users_config>
    <default_profile>default</default_profile>
    <default_database>default</default_database>
    <mark_cache_size>5368709</mark_cache_size>
</yandex>
XML
cat >"$work/users.xml" <<'XML'
<?xml version="1.0"?>
<yandex>
    <profiles><default></default></profiles>
    <users><default><password></password><networks><ip>127.0.0.1</ip></networks>
        <profile>default</profile><quota>default</quota></default></users>
    <quotas><default></default></quotas>
</yandex>
XML
clickhouse-server --config-file="$work/config.xml" >"$work/stdout.log" 2>&1 &
server=$!
url="http://127.0.0.1:$port"
for _ in $(seq 100); do
    curl -sf "$url/ping" >/dev/null && break
    sleep 0.2
done
query() { curl -sf "$url/" --data-binary "$1"; }

# One table per back end; a row sent twice (same id) is dropped when read with FINAL.
for backend in firebase engine; do
    query "CREATE TABLE dealer_events_$backend (id String, run String, seq UInt64, t Float64,
           wall_ms Int64, backend String, name String, params String)
           ENGINE = ReplacingMergeTree() ORDER BY id"
done

echo "== $scenario, uploading to $url"
./build/release/dealer --headless --scenario "$scenario" --prefs "$work/prefs.sqlite" \
    --analytics-upload "$url" --analytics-upload-to-warehouse
echo "== logged beside the store"
for backend in firebase engine; do
    lines=$( (cat "$work/prefs.sqlite.events/$backend"-*.jsonl 2>/dev/null || true) | wc -l)
    echo "$backend: $lines lines"
done
echo "== in ClickHouse"
for backend in firebase engine; do
    echo "-- dealer_events_$backend: rows, distinct ids"
    query "SELECT count(), uniqExact(id) FROM dealer_events_$backend FINAL"
    query "SELECT name, count() FROM dealer_events_$backend FINAL GROUP BY name ORDER BY name"
done
