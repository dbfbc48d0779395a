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
# Every target fuzz/CMakeLists.txt declares, unless some are named.
[ ${#targets[@]} -eq 0 ] &&
    mapfile -t targets < <(sed -n 's/^dealer_fuzzer(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build/fuzz/crashes
for t in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$t
    mkdir -p "$corpus"
    echo "== $t for ${seconds}s"
    # The first folder receives new inputs; the seed folders are only read.
    "build/fuzz/fuzz/$t" "$corpus" data scenarios -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="build/fuzz/crashes/$t-" \
        -print_final_stats=1 2>"build/fuzz/$t.log" || {
        tail -n 60 "build/fuzz/$t.log"
        echo "$t: FAILED (input in build/fuzz/crashes/)"
        exit 1
    }
    grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$t.log" || true
done
echo "fuzzing: every target ran ${seconds}s without a crash"
