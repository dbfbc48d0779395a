#!/usr/bin/env bash
# A sharded ClickHouse for the collector on this machine: SHARDS clickhouse-server processes
# (Debian's package, 2 by default) on loopback ports, each with its own folders, joined in a
# `remote_servers` cluster "dealer". Every shard holds one ReplacingMergeTree table per back
# end, shard.dealer_events_<backend>, ordered by the event id, and a Distributed table over
# them, default.dealer_events_<backend>, that sends each row to the shard of its install id.
# Only the user "dealer" exists, with a password made for this cluster and kept in a file
# readable by its owner alone.
#
#   scripts/clickhouse-cluster.sh start [SHARDS]   # starts (or finds running) and prints
#   scripts/clickhouse-cluster.sh status           #   CLICKHOUSE_URL=http://127.0.0.1:PORT
#                                                  #   CLICKHOUSE_PASSWORD_FILE=PATH
#   scripts/clickhouse-cluster.sh stop             # stops every shard; the data stays
#   scripts/clickhouse-cluster.sh stop-shard K | start-shard K   # one shard (fault drills)
#
# The folders live in $DEALER_CLICKHOUSE_DIR (default /tmp/dealer-clickhouse-cluster); remove
# it after `stop` to start afresh. The ports are chosen at the first start and kept there.
set -euo pipefail
dir=${DEALER_CLICKHOUSE_DIR:-/tmp/dealer-clickhouse-cluster}
backends=(firebase engine)

die() { echo "clickhouse-cluster: $*" >&2; exit 1; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

shard_running() {
    local pid
    pid=$(cat "$dir/shard$1/pid" 2>/dev/null) || return 1
    kill -0 "$pid" 2>/dev/null
}

http_port() { echo $(($(cat "$dir/base-port") + ($1 - 1) * 10)); }
tcp_port() { echo $(($(http_port "$1") + 1)); }

query() {  # SHARD SQL
    # The password reaches curl on its standard input, never on a command line.
    printf 'user = "dealer:%s"\n' "$(cat "$dir/password")" |
        curl -sS --fail-with-body --max-time 60 -K - "http://127.0.0.1:$(http_port "$1")/" \
            --data-binary "$2"
}

print_lines() {
    echo "CLICKHOUSE_URL=http://127.0.0.1:$(http_port 1)"
    echo "CLICKHOUSE_PASSWORD_FILE=$dir/password"
}

write_config() {
    local shards=$1 k
    local hash
    hash=$(tr -d '\n' <"$dir/password" | sha256sum | cut -d' ' -f1)
    local cluster=""
    for k in $(seq "$shards"); do
        cluster+="<shard><replica><host>127.0.0.1</host><port>$(tcp_port "$k")</port>"
        cluster+="<user>dealer</user><password>$(cat "$dir/password")</password></replica></shard>"
    done
    for k in $(seq "$shards"); do
        local s="$dir/shard$k"
        mkdir -p "$s/data" "$s/tmp" "$s/log"
        cat >"$s/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
    <logger><level>warning</level><log>$s/log/server.log</log><errorlog>$s/log/error.log</errorlog></logger>
    <listen_host>127.0.0.1</listen_host>
    <http_port>$(http_port "$k")</http_port>
    <tcp_port>$(tcp_port "$k")</tcp_port>
    <path>$s/data/</path>
    <tmp_path>$s/tmp/</tmp_path>
    <users_config>$dir/users.xml</users_config>
    <default_profile>default</default_profile>
    <default_database>default</default_database>
    <mark_cache_size>5368709</mark_cache_size>
    <remote_servers><dealer>$cluster</dealer></remote_servers>
</yandex>
XML
        chmod 600 "$s/config.xml"
    done
    cat >"$dir/users.xml" <<XML
<?xml version="1.0"?>
<yandex>
    <profiles><default><insert_distributed_sync>1</insert_distributed_sync></default></profiles>
    <users>
        <dealer>
            <password_sha256_hex>$hash</password_sha256_hex>
            <networks><ip>127.0.0.1</ip><ip>::1</ip></networks>
            <profile>default</profile><quota>default</quota>
        </dealer>
    </users>
    <quotas><default></default></quotas>
</yandex>
XML
    chmod 600 "$dir/users.xml"
}

start_shard() {
    local k=$1 s="$dir/shard$1"
    shard_running "$k" && return 0
    [ -f "$s/config.xml" ] || die "shard $k is not part of the cluster in $dir"
    setsid clickhouse-server --config-file="$s/config.xml" </dev/null >"$s/log/stdout.log" 2>&1 &
    echo $! >"$s/pid"
}

wait_ready() {
    local k=$1 i
    for i in $(seq 300); do
        curl -sf --max-time 2 "http://127.0.0.1:$(http_port "$k")/ping" >/dev/null && return 0
        shard_running "$k" || break
        sleep 0.1
    done
    tail -n 20 "$dir/shard$k/log/error.log" >&2 2>/dev/null || true
    die "shard $k did not start (logs in $dir/shard$k/log)"
}

stop_shard() {
    local k=$1 pid i
    pid=$(cat "$dir/shard$k/pid" 2>/dev/null) || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        for i in $(seq 200); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    fi
    rm -f "$dir/shard$k/pid"
}

create_tables() {
    local shards=$1 k b
    local columns="id String, install String, run String, seq UInt64, t Float64, wall_ms Int64,
                   backend String, name String, params String"
    for k in $(seq "$shards"); do
        query "$k" "CREATE DATABASE IF NOT EXISTS shard" >/dev/null
        for b in "${backends[@]}"; do
            query "$k" "CREATE TABLE IF NOT EXISTS shard.dealer_events_$b ($columns)
                        ENGINE = ReplacingMergeTree() ORDER BY id" >/dev/null
            # A line without an install id (an older game) is kept with its run.
            query "$k" "CREATE TABLE IF NOT EXISTS default.dealer_events_$b AS shard.dealer_events_$b
                        ENGINE = Distributed(dealer, shard, dealer_events_$b,
                                             cityHash64(if(install = '', run, install)))" >/dev/null
        done
    done
}

command -v clickhouse-server >/dev/null ||
    die "clickhouse-server is not installed (bash scripts/install-deps.sh)"

case "${1:-}" in
start)
    shards=${2:-2}
    [[ "$shards" =~ ^[1-9][0-9]?$ ]] || die "SHARDS must be a number from 1 to 99, got \"$shards\""
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ -f "$dir/shards" ]; then
        [ "$(cat "$dir/shards")" = "$shards" ] || [ -z "${2:-}" ] ||
            die "$dir holds a cluster of $(cat "$dir/shards") shards; stop it and remove the folder first"
        shards=$(cat "$dir/shards")
    else
        base=""
        for _ in $(seq 50); do
            try=$((20000 + RANDOM % 20000))
            ok=1
            for k in $(seq "$shards"); do
                port_free $((try + (k - 1) * 10)) && port_free $((try + (k - 1) * 10 + 1)) || ok=0
            done
            [ $ok = 1 ] && { base=$try; break; }
        done
        [ -n "$base" ] || die "no free loopback ports found"
        echo "$base" >"$dir/base-port"
        (umask 077 && head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' >"$dir/password")
        echo "$shards" >"$dir/shards"
        write_config "$shards"
    fi
    for k in $(seq "$shards"); do start_shard "$k"; done
    for k in $(seq "$shards"); do wait_ready "$k"; done
    create_tables "$shards"
    print_lines
    ;;
status)
    [ -f "$dir/shards" ] || die "no cluster in $dir"
    for k in $(seq "$(cat "$dir/shards")"); do
        shard_running "$k" || die "shard $k of $dir is not running"
    done
    print_lines
    ;;
stop)
    [ -f "$dir/shards" ] || exit 0
    for k in $(seq "$(cat "$dir/shards")"); do stop_shard "$k"; done
    ;;
stop-shard)
    stop_shard "${2:?which shard}"
    ;;
start-shard)
    start_shard "${2:?which shard}"
    wait_ready "$2"
    ;;
*)
    echo "usage: $0 start [SHARDS] | status | stop | stop-shard K | start-shard K" >&2
    exit 2
    ;;
esac
