#!/usr/bin/env bash
# Builds the Debian package from the release build and checks it as the distribution would
# (desktop-file-validate, appstreamcli validate, lintian). Leaves in build/release/:
#   dealer_<version>_<arch>.deb      the package: apt install ./build/release/dealer_*.deb
#   screenshots/screens-*.png         the game's own screenshots, which the software centre's
#                                     entry names, for the homepage
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake --preset release >/dev/null
# Only what the package holds (the release build's tests and benchmarks are not needed).
cmake --build --preset release -j "$jobs" \
    --target dealer dealer_icon dealer_manual dealer_changelog
build=build/release
rm -f "$build"/dealer_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/dealer_*.deb)

rm -rf "$build/screenshots" && mkdir -p "$build/screenshots"
(cd "$build/screenshots" &&
    ../dealer --headless --scenario ../../../scenarios/screens.scn >run.log 2>&1) ||
    { cat "$build/screenshots/run.log" >&2; exit 1; }

id=$(sed -n 's/^set(DEALER_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
desktop-file-validate "packaging/$id.desktop"
appstreamcli validate --no-net "$build/$id.metainfo.xml"
for shot in $(sed -n 's#.*/\(screens-[a-z-]*\.png\)</image>.*#\1#p' "$build/$id.metainfo.xml"); do
    [ -s "$build/screenshots/$shot" ] || { echo "no screenshot $shot for the metainfo" >&2; exit 1; }
done
echo "lintian:"
lintian --fail-on error --display-info "$deb"
echo "Built $deb"
