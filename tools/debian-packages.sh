#!/usr/bin/env bash
# Installs Debian 12 packages; does nothing when they are all present.
#   debian-packages.sh build   what building and installing the plug-in need
#   debian-packages.sh test    that, and what the tests, the hardening stages
#                              (clang, libFuzzer; the arm64 cross compiler and
#                              qemu's user-mode emulators) and the benchmarks need
# Used by tools/install.sh (build) and tools/test.sh (test).
set -euo pipefail

build_packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source
)

test_packages=(
    googletest libgtest-dev
    xvfb xauth libxtst-dev
    clang libclang-rt-14-dev
    g++-aarch64-linux-gnu qemu-user
    libbenchmark-dev dragonfly-reverb-lv2 valgrind
)

case "${1:-}" in
    build) packages=("${build_packages[@]}") ;;
    test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
