#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the plug-in in Release and installs
# "Zelvor Plate.vst3" into ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/debian-packages.sh build

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"
cmake --install build/release --prefix "$HOME/.vst3" --component vst3

echo "Installed into $HOME/.vst3"
