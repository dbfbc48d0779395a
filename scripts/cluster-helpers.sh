# Shell helpers for the scripts and tests that run the collector beside a local ClickHouse
# cluster (scripts/clickhouse-cluster.sh). Sourced, not run.

# A loopback port nobody listens on.
free_port() {
    local p
    for _ in $(seq 100); do
        p=$((20000 + RANDOM % 40000))
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return 0; }
    done
    return 1
}

# Runs SQL on the cluster's shard at $CLICKHOUSE_URL as user dealer. The password reaches curl
# on its standard input, never on a command line.
query() {
    printf 'user = "dealer:%s"\n' "$(cat "$CLICKHOUSE_PASSWORD_FILE")" |
        curl -sS --fail-with-body -K - "$CLICKHOUSE_URL/" --data-binary "$1"
}
