#!/usr/bin/env bash
# The desktop game's idle cost under Xvfb beside an empty SDL2 window loop with the same
# renderer flags and pacing (tools/IdleWindow.cpp): the game stands in the town, started
# with --scene GamePlay in a 1280x720 window, and nothing touches it. Each run measures the
# CPU of SECONDS seconds after WARMUP seconds (user + system time of the process over the
# wall clock, from /proc) and the resident memory at the end; the programs take turns
# RUNS times, and the medians and their ratio and difference are printed.
# A second, fairer reference runs beside them: the same window loop that also draws one
# texture, one triangle and one rectangle each frame ("dealer_idle_window SECONDS draw"),
# since under Mesa's software GL (llvmpipe) drawing anything at all costs memory (shaders
# compiled by LLVM) that an empty loop never pays. The goal's ratio and difference stay
# against the empty loop.
#
#   bash scripts/bench-desktop-idle.sh [BUILD_DIR]      (default build/release; a folder
#                                       holding dealer, dealer_idle_window and data/ also does)
#   RUNS=5 SECONDS_MEASURED=10 WARMUP=3 bash scripts/bench-desktop-idle.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}
seconds=${SECONDS_MEASURED:-10}
warmup=${WARMUP:-3}

[ -d "$build" ] || cmake --preset release
# A folder that is not a build folder (other binaries to compare) is used as it is.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target dealer dealer_idle_window >/dev/null 2>&1
fi
command -v Xvfb >/dev/null || bash scripts/install-deps.sh

work=$(mktemp -d)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

ticks=$(getconf CLK_TCK)
# Prints "CPU_PERCENT RSS_MIB" of one run of the command.
measure() {
    "$@" >"$work/out.log" 2>&1 &
    local pid=$!
    sleep "$warmup"
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    local t0
    t0=$(date +%s.%N)
    sleep "$seconds"
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    local t1
    t1=$(date +%s.%N)
    local rss
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v rss="$rss" \
        'BEGIN { printf "%.1f %.1f\n", 100 * (b - a) / hz / (t1 - t0), rss / 1024 }'
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

frames=$(((warmup + seconds + 30) * 60))
: >"$work/game" && : >"$work/ref" && : >"$work/draw"
for i in $(seq "$runs"); do
    game=$(measure "$build/dealer" --scene GamePlay --window 1280x720 --prefs "$work/prefs.sqlite" \
        --frames "$frames")
    ref=$(measure "$build/dealer_idle_window" $((warmup + seconds + 30)))
    draw=$(measure "$build/dealer_idle_window" $((warmup + seconds + 30)) draw)
    echo "run $i: game ${game% *} % CPU, ${game#* } MiB; SDL2 window loop ${ref% *} % CPU, ${ref#* } MiB;" \
        "drawing ${draw% *} % CPU, ${draw#* } MiB"
    echo "$game" >>"$work/game"
    echo "$ref" >>"$work/ref"
    echo "$draw" >>"$work/draw"
done
gc=$(cut -d' ' -f1 "$work/game" | median)
gm=$(cut -d' ' -f2 "$work/game" | median)
rc=$(cut -d' ' -f1 "$work/ref" | median)
rm=$(cut -d' ' -f2 "$work/ref" | median)
dc=$(cut -d' ' -f1 "$work/draw" | median)
dm=$(cut -d' ' -f2 "$work/draw" | median)
echo "medians of $runs: game idle in the town ${gc} % CPU, ${gm} MiB;" \
    "SDL2 window loop ${rc} % CPU, ${rm} MiB"
awk -v gc="$gc" -v rc="$rc" -v gm="$gm" -v rm="$rm" \
    'BEGIN { printf "CPU %.2fx the window loop (goal <= 2x), memory %+.1f MiB (goal <= +25 MiB)\n", gc / rc, gm - rm }'
echo "SDL2 window loop drawing a texture, a triangle and a rectangle each frame: ${dc} % CPU, ${dm} MiB"
awk -v gc="$gc" -v dc="$dc" -v gm="$gm" -v dm="$dm" \
    'BEGIN { printf "against the drawing window loop: CPU %.2fx, memory %+.1f MiB\n", gc / dc, gm - dm }'
