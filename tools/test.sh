#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the plug-in and its tests, and runs them;
# then runs the hardening stages of tools/ci-stages.sh (sanitizers, the
# concurrency test under ThreadSanitizer, fuzzing, portability).
# ZELVOR_QUICK_TESTS=1 skips those stages. Ends with one line counting every test and stage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/debian-packages.sh test

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=ON
cmake --build build/test --parallel "$(nproc)"

# Tests never touch the user's own folders: HOME points at a scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config"

tests_log="$scratch/tests.log"
stages_log="$scratch/stages.log"
: >"$stages_log"

(cd build/test && xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600) 2>&1 | tee "$tests_log" || true

if [ "${ZELVOR_QUICK_TESTS:-0}" != 1 ]; then
    bash tools/ci-stages.sh 2>&1 | tee "$stages_log"
fi

# The normal tests count one each (CTest's summary: "N% tests passed, F tests
# failed out of T"); each stage adds its own "stage <name>: N passed, N failed".
read -r failed total < <(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$tests_log" | tail -n 1) || true
failed=${failed:-1}
passed=$(( ${total:-0} - failed ))

while read -r stage_passed stage_failed; do
    passed=$((passed + stage_passed))
    failed=$((failed + stage_failed))
done < <(sed -nE 's/^stage [a-z]+: ([0-9]+) passed, ([0-9]+) failed$/\1 \2/p' "$stages_log")

echo
echo "Total: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
