#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
# Every fuzz target for a short fixed time from the seed corpus (a longer run: scripts/fuzz.sh).
bash scripts/fuzz.sh 20
ctest --preset ci -j "$jobs"
