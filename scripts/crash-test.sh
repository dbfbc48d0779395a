#!/usr/bin/env bash
# The long crash test: runs the headless trade bot on one preference file after another and
# kills it with SIGKILL at random moments, 1000 times (or KILLS), checking after every kill
# that the file is whole (SQLite's integrity check) and that its cash equals the start cash
# plus the sales less the purchases the file records. Prints every damaged store
# ("DAMAGED ..."), every half-trade ("HALF-TRADE ...") and every committed trade gone
# ("BACKWARDS ..."), then one line of figures. Exit status 0 when there were none.
#
#   bash scripts/crash-test.sh            # 1000 kills on a release build
#   KILLS=200 PRESET=ci bash scripts/crash-test.sh
#
# The CI test (ctest: BotCrashTest) is the same check with 250 kills.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target dealer dealer_tests >/dev/null
DEALER_CRASH_KILLS=${KILLS:-1000} "./build/$preset/dealer_tests" \
    --gtest_filter='BotCrashTest.*' --gtest_brief=1 |
    grep -E '^(DAMAGED|HALF-TRADE|BACKWARDS|crash test:)|FAILED'
exit "${PIPESTATUS[0]}"
