#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with address and undefined behaviour
# sanitizers) and runs each for SECONDS seconds (default 20), starting from a seed corpus of
# the game's own files: data/ (documents) and scenarios/ (scripts).
#
#   scripts/fuzz.sh            # what CI runs: 20 s a target
#   scripts/fuzz.sh 3600       # an hour a target
#   scripts/fuzz.sh 600 fuzz_offer_parser
#
# New inputs that reach new code are kept in build/fuzz/corpus/<target>/ (so a longer run goes
# on where the last one stopped); a crash leaves its input in build/fuzz/crashes/ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
# Every target that fuzz/CMakeLists.txt declares, unless some are named.
[ ${#targets[@]} -eq 0 ] &&
    mapfile -t targets < <(sed -n 's/^dealer_fuzzer(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

# One target at a time on each core.
run() {
    local t=$1 corpus=build/fuzz/corpus/$1
    mkdir -p "$corpus"
    # The first folder receives new inputs; the seed folders are only read (a target may have
    # seeds of its own under fuzz/seeds/<target without fuzz_>).
    seeds=(data scenarios)
    [ -d "fuzz/seeds/${t#fuzz_}" ] && seeds+=("fuzz/seeds/${t#fuzz_}")
    "build/fuzz/fuzz/$t" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="build/fuzz/crashes/$t-" \
        -print_final_stats=1 2>"build/fuzz/$t.log"
    echo $? >"build/fuzz/$t.status"
}
mkdir -p build/fuzz/crashes
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    echo "== $t for ${seconds}s"
    rm -f "build/fuzz/$t.status"
    run "$t" &
done
wait
failed=0
for t in "${targets[@]}"; do
    if [ "$(cat "build/fuzz/$t.status" 2>/dev/null)" = 0 ]; then
        echo "$t: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$t.log" || echo ran)"
    else
        tail -n 60 "build/fuzz/$t.log"
        echo "$t: FAILED (input in build/fuzz/crashes/)"
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzing: every target ran ${seconds}s without a crash"
