#!/usr/bin/env bash
# The headless trade bot as a whole process: how many times faster than real time it plays
# (virtual seconds played over wall seconds), the time per cycle and the peak resident
# memory, for 100, 1,000 and 30,000 cycles (flat: the time of a cycle from 100 to 1,000 and
# from 1,000 to 30,000 cycles, the start-up left out, and the memory within 10 %),
# and with every advertisement switch on (--bot 300 --bot-ads) beside --bot 300. The
# in-process reference, BM_TradeBotCycle (one cycle without the process around it), is run
# first. Each figure is the median of RUNS runs, the commands taking turns.
#
#   bash scripts/bench-bot.sh [BUILD_DIR]      (default build/release; a folder holding
#                                              dealer, dealer_bench and data/ also does)
#   RUNS=5 LONG=30000 bash scripts/bench-bot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
long=${LONG:-30000}

[ -d "$build" ] || cmake --preset release
# A folder that is not a build folder (other binaries to compare) is used as it is.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target dealer dealer_bench >/dev/null 2>&1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

"$build/dealer_bench" --benchmark_filter='^BM_TradeBotCycle' --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true >"$work/bench.txt" 2>/dev/null
# The median's row when there are repetitions, else the one row; "8.015k/s" is 8015.
reference=$(awk '/^BM_TradeBotCycle/ && ($1 ~ /_median$/ || $1 !~ /_(mean|median|stddev|cv)$/) {
    for (i = 1; i <= NF; ++i) if ($i ~ /^xRealTime=/) { v = $i; sub("xRealTime=", "", v); sub("/s", "", v)
        if (v ~ /k$/) { sub("k", "", v); v *= 1000 } x = v } } END { printf "%.0f", x }' "$work/bench.txt")
echo "BM_TradeBotCycle (in process, median of $runs): ${reference} x real time"

# One run: prints "WALL_SECONDS PLAYED_SECONDS PEAK_RSS_MIB CPU_SECONDS".
run() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$build/dealer" --headless "$@" >"$work/out" 2>&1 ||
        { echo "dealer $* failed:" >&2; tail -3 "$work/out" >&2; exit 1; }
    local played
    played=$(awk '/^bot: played / {print $3}' "$work/out")
    awk -v p="$played" '{printf "%s %s %.1f %.2f\n", $1, p, $2 / 1024, $3 + $4}' "$work/time"
}

declare -A wall played rss cpu
configs=("--bot 100" "--bot 1000" "--bot $long" "--bot 300" "--bot 300 --bot-ads")
for i in $(seq "$runs"); do
    for c in "${configs[@]}"; do
        # shellcheck disable=SC2086
        read -r w p m u < <(run $c)
        wall[$c]+="$w "
        played[$c]+="$p "
        rss[$c]+="$m "
        cpu[$c]+="$u "
    done
done

# Both clocks: the wall clock, and the CPU time, which a busy machine disturbs far less.
declare -A med_wall med_cpu x_real x_cpu mem
for c in "${configs[@]}"; do
    w=$(echo "${wall[$c]}" | tr ' ' '\n' | grep . | median)
    u=$(echo "${cpu[$c]}" | tr ' ' '\n' | grep . | median)
    p=$(echo "${played[$c]}" | tr ' ' '\n' | grep . | median)
    m=$(echo "${rss[$c]}" | tr ' ' '\n' | grep . | median)
    med_wall[$c]=$w
    med_cpu[$c]=$u
    x_real[$c]=$(awk -v w="$w" -v p="$p" 'BEGIN {printf "%.0f", p / w}')
    x_cpu[$c]=$(awk -v w="$u" -v p="$p" 'BEGIN {printf "%.0f", p / w}')
    mem[$c]=$m
    printf '%-38s %7.2f s wall %7.2f s CPU, %6s x real time (%6s on CPU), %s MiB peak\n' \
        "dealer --headless $c" "$w" "$u" "${x_real[$c]}" "${x_cpu[$c]}" "$m"
done
awk -v a="${x_real[--bot 1000]}" -v r="$reference" \
    'BEGIN {printf "--bot 1000: %s x real time, %.2f of the in-process cycle (goal >= 8,000x)\n", a, a / r}'
awk -v w1="${med_wall[--bot 100]}" -v w2="${med_wall[--bot 1000]}" -v w3="${med_wall[--bot $long]}" \
    -v c1="${med_cpu[--bot 100]}" -v c2="${med_cpu[--bot 1000]}" -v c3="${med_cpu[--bot $long]}" \
    -v m1="${mem[--bot 100]}" -v m3="${mem[--bot $long]}" -v n="$long" \
    'BEGIN {
        early = 1000 * (w2 - w1) / 900; late = 1000 * (w3 - w2) / (n - 1000)
        printf "time per cycle: %.3f ms from 100 to 1,000 cycles, %.3f ms from 1,000 to %d (%.2fx)\n", early, late, n, late / early
        early = 1000 * (c2 - c1) / 900; late = 1000 * (c3 - c2) / (n - 1000)
        printf "CPU per cycle: %.3f ms from 100 to 1,000 cycles, %.3f ms from 1,000 to %d (%.2fx)\n", early, late, n, late / early
        printf "peak memory: %.1f MiB at 100 cycles, %.1f MiB at %d (%.2fx; goal: both within 10 %%)\n", m1, m3, n, m3 / m1
    }'
awk -v x="${x_real[--bot 300 --bot-ads]}" -v m="${mem[--bot 300 --bot-ads]}" -v pm="${mem[--bot 300]}" \
    'BEGIN {printf "--bot 300 --bot-ads: %s x real time, %s MiB beside %s MiB without ads (goal >= 5,000x, <= 30 MiB)\n", x, m, pm}'
