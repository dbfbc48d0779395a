#!/usr/bin/env bash
# The dashboard in a real browser: a bot run with every advertisement switch on uploads to the
# collector in front of a sharded ClickHouse; headless Chromium loads /dashboard, and every
# chart must have data (each chart's figure says how many non-zero points it drew, in its
# data-points attribute, once its data came). A screenshot is saved too.
#
#   bash tests/collector/dashboard_chromium.sh BUILD_DIR [SCREENSHOT.png]
#
# Exit 0 when every chart has data, 1 when not, 77 (a SKIP line) without Chromium or
# clickhouse-server.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
shot=${2:-}
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/scripts/cluster-helpers.sh"
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ] || ! command -v clickhouse-server >/dev/null; then
    echo "SKIP: needs chromium and clickhouse-server (bash scripts/install-deps.sh)"
    exit 77
fi
work=$(mktemp -d /tmp/dealer-dashboard.XXXXXX)
export DEALER_CLICKHOUSE_DIR=$work/cluster
collector=""
cleanup() {
    [ -n "$collector" ] && kill "$collector" 2>/dev/null || true
    bash "$repo/scripts/clickhouse-cluster.sh" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
if ! lines=$(bash "$repo/scripts/clickhouse-cluster.sh" start 2 2>"$work/cluster.err"); then
    cat "$work/cluster.err"
    echo "SKIP: clickhouse-server could not be started here"
    exit 77
fi
eval "$lines"
port=$(free_port)
"$build/dealer-collector" --listen "127.0.0.1:$port" --clickhouse "$CLICKHOUSE_URL" \
    --user dealer --password-file "$CLICKHOUSE_PASSWORD_FILE" --spool "$work/spool.sqlite" \
    >"$work/collector.log" 2>&1 &
collector=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.05; done

"$build/dealer" --headless --bot 120 --bot-ads --prefs "$work/game/p.sqlite" \
    --analytics-upload "http://127.0.0.1:$port" >"$work/game.log" 2>&1 ||
    { tail "$work/game.log"; exit 1; }
for _ in $(seq 200); do
    [ "$(curl -sf "http://127.0.0.1:$port/metrics" | awk '$1 == "dealer_collector_spool_events" { print $2 }')" = 0 ] && break
    sleep 0.05
done

url="http://127.0.0.1:$port/dashboard"
flags=(--headless --no-sandbox --disable-gpu --no-first-run --disable-extensions
       --user-data-dir="$work/profile" --virtual-time-budget=20000 --window-size=1400,1320)
timeout 120 "$browser" "${flags[@]}" --dump-dom "$url" >"$work/dom.html" 2>"$work/chromium.log" ||
    { tail "$work/chromium.log"; exit 1; }
if [ -n "$shot" ]; then
    timeout 120 "$browser" "${flags[@]}" --screenshot="$shot" "$url" >/dev/null 2>&1 ||
        { echo "no screenshot"; exit 1; }
    echo "screenshot: $shot"
fi
grep -q 'data-ready="1"' "$work/dom.html" || { echo "the page never finished loading"; exit 1; }
failed=0
for chart in events_per_hour ad_revenue fullscreen_ads rewarded funnel sessions; do
    points=$(grep -o "data-chart=\"$chart\"[^>]*" "$work/dom.html" | sed -n 's/.*data-points="\([0-9]*\)".*/\1/p')
    echo "$chart: ${points:-no} points"
    if [ -z "$points" ] || [ "$points" -eq 0 ]; then
        grep -o "data-chart=\"$chart\"[^>]*" "$work/dom.html" | sed -n 's/.*data-error="\([^"]*\)".*/  error: \1/p'
        failed=1
    fi
done
[ $failed = 0 ] || { echo "dashboard: FAILED: a chart has no data"; exit 1; }
echo "dashboard: every chart has data"
