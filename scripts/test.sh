#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# ccache (when the build finds it): a fresh clone in another folder reuses what an earlier build
# of the same sources compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
# Every fuzz target for a short fixed time from the seed corpus (a longer run: scripts/fuzz.sh).
bash scripts/fuzz.sh 20
# The tests of code on several threads, under the thread sanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target dealer_thread_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
    ./build/tsan/dealer_thread_tests \
    --gtest_brief=1
ctest --preset ci -j "$jobs"
