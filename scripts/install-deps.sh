#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when one is missing. The
# collector's tests use clickhouse-server and -client (the warehouse), prometheus (promtool
# checks the metrics), libjs-chart.js (the dashboard's charts) and chromium (the dashboard
# loaded in a real browser).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev
          fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev libcurl4-openssl-dev libcli11-dev xvfb xauth
          libsdl2-image-dev libcpp-httplib-dev clang libclang-rt-14-dev python3-pil
          dpkg-dev help2man desktop-file-utils appstream lintian ccache
          clickhouse-server clickhouse-client prometheus libjs-chart.js chromium curl time)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
