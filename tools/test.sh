#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the plug-in and its tests, and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/debian-packages.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=ON
cmake --build build/test --parallel "$(nproc)"

# Tests never touch the user's own folders: HOME points at a scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config"

cd build/test
xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
