#!/usr/bin/env bash
# The hardening stages that tools/test.sh runs after the normal tests:
#   asan  the whole build and all tests again, with AddressSanitizer and
#         UndefinedBehaviorSanitizer (build/asan)
#   tsan  the concurrency test with ThreadSanitizer (build/tsan)
#   fuzz  each libFuzzer target for a bounded time from its committed corpus
#         (build/fuzz, clang)
#   portability
#         the engine, processor, resources and AAX tests cross-built for 64-bit
#         ARM and run under qemu-aarch64 (build/arm64); the engine and processor
#         tests built with plain floats instead of SSE2 (build/floats), and those
#         of the normal build (build/test) under qemu-x86_64, a slow machine
# Usage: tools/ci-stages.sh [asan|tsan|fuzz|portability ...] (all by default).
# Every sanitizer report stops the program and fails its stage. Each stage
# prints one line "stage <name>: N passed, N failed" for tools/test.sh to count;
# the portability stage first prints "portability <step>: N passed, N failed"
# for each of its steps (aarch64, floats, slow).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc)

# Like the normal tests, the stages never touch the user's own folders.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config"
fuzz_seconds=${ZELVOR_FUZZ_SECONDS:-60}

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tools/sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# Prints the stage's closing line from the numbers passed and failed.
report() {
    echo "stage $1: $2 passed, $3 failed"
}

# Prints "passed failed" from the summary "N% tests passed, F tests failed out
# of T" of a CTest log; a log without one counts as one failure.
ctest_counts() {
    local summary failed total
    summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$1" | tail -n 1)
    if [ -z "$summary" ]; then
        echo 0 1
        return
    fi
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")
    echo $((total - failed)) "$failed"
}

# The stage's closing line from a CTest log.
report_ctest() {
    local counts
    read -r -a counts < <(ctest_counts "$2")
    report "$1" "${counts[@]}"
}

stage_asan() {
    local log=build/asan-ctest.log
    echo "=== AddressSanitizer and UndefinedBehaviorSanitizer: all tests"
    if ! cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZELVOR_SANITIZERS=address,undefined -DZELVOR_BUILD_TESTS=ON \
        || ! cmake --build build/asan --parallel "$jobs"; then
        report asan 0 1
        return
    fi
    (cd build/asan && xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
        ctest --output-on-failure --parallel "$jobs" --timeout 1800) 2>&1 | tee "$log"
    report_ctest asan "$log"
}

stage_tsan() {
    echo "=== ThreadSanitizer: concurrency test"
    if ! cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZELVOR_SANITIZERS=thread -DZELVOR_BUILD_TESTS=ON \
        || ! cmake --build build/tsan --parallel "$jobs" --target zelvor_concurrency_tests; then
        report tsan 0 1
        return
    fi
    if build/tsan/tests/zelvor_concurrency_tests; then
        report tsan 1 0
    else
        report tsan 0 1
    fi
}

stage_fuzz() {
    local targets=(state preset text) passed=0 failed=0 target pids=() out dictionary
    echo "=== libFuzzer: ${fuzz_seconds} s per target"
    if ! cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DZELVOR_SANITIZERS=address,undefined -DZELVOR_BUILD_FUZZERS=ON -DZELVOR_BUILD_TESTS=OFF \
        || ! cmake --build build/fuzz --parallel "$jobs" --target "${targets[@]/#/zelvor_fuzz_}"; then
        report fuzz 0 ${#targets[@]}
        return
    fi

    out=build/fuzz/runs
    rm -rf "$out"
    # The targets run side by side; new inputs go to a scratch corpus, so the
    # committed one only seeds the run. Crashing inputs land in $out. A fixed
    # seed keeps CI's runs repeatable; ZELVOR_FUZZ_SEED explores elsewhere.
    for target in "${targets[@]}"; do
        mkdir -p "$out/$target/corpus"
        dictionary=()
        [ "$target" = text ] || dictionary=(-dict=tests/fuzz/xml.dict)
        build/fuzz/tests/fuzz/zelvor_fuzz_$target "${dictionary[@]}" \
            -seed="${ZELVOR_FUZZ_SEED:-1}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
            -print_final_stats=1 -artifact_prefix="$out/$target/" \
            "$out/$target/corpus" "tests/fuzz/corpus/$target" >"$out/$target/log" 2>&1 &
        pids+=($!)
    done

    for index in "${!targets[@]}"; do
        target=${targets[$index]}
        if wait "${pids[$index]}"; then
            passed=$((passed + 1))
            echo "fuzz $target: $(grep -E '^stat::number_of_executed_units' "$out/$target/log" | awk '{print $2}') runs, no finding"
        else
            failed=$((failed + 1))
            echo "fuzz $target: FAILED; its log follows"
            tail -n 80 "$out/$target/log"
        fi
    done
    report fuzz "$passed" "$failed"
}

# Prints a step's line and adds its numbers to the portability stage's.
portability_report() {
    echo "portability $1: $2 passed, $3 failed"
    portability_passed=$((portability_passed + $2))
    portability_failed=$((portability_failed + $3))
}

portability_report_ctest() {
    local counts
    read -r -a counts < <(ctest_counts "$2")
    portability_report "$1" "${counts[@]}"
}

# What the arm64 test programs and the AAX module need to build, link and run:
# the -dev packages of what they compile and link against (headers, link
# libraries, pkg-config files, GoogleTest's CMake package) and the run-time
# closure of their libraries (readelf -d): libc, libstdc++, freetype with
# brotli, libpng, libjpeg, zlib. JUCE loads X11 only to open a window, so X11's
# headers suffice. Listed by hand: apt's own closure would add libc6-dev, whose
# headers must not come before the cross compiler's.
arm64_packages=(
    libc6 libgcc-s1 libstdc++6
    zlib1g zlib1g-dev libpng16-16 libpng-dev libjpeg62-turbo libjpeg62-turbo-dev
    libbrotli1 libbrotli-dev libfreetype6 libfreetype-dev
    x11proto-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxrender-dev
    libgtest-dev
)

# Fetches the arm64 packages afresh and unpacks them into build/arm64/sysroot.
# apt reads the machine's sources but keeps its package lists, state and
# downloads in build/arm64/apt, so the machine's own apt and dpkg state stay
# untouched and nothing arm64 is installed.
arm64_sysroot() {
    local dir=$root/build/arm64 package link
    local apt=(apt-get -q -o APT::Architecture=arm64 -o APT::Architectures::=arm64 -o Acquire::Languages=none
        -o Dir::State="$dir/apt" -o Dir::State::status="$dir/apt/status" -o Dir::Cache="$dir/apt/cache"
        -o APT::Sandbox::User=root)
    rm -rf "$dir/apt/debs"
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/debs"
    touch "$dir/apt/status"
    "${apt[@]}" update || return 1
    (cd "$dir/apt/debs" && "${apt[@]}" download "${arm64_packages[@]}") || return 1

    # Unpacked again only when a package changed, so that the build stays up to date.
    if [ -d "$dir/sysroot" ] && [ "$(ls "$dir/apt/debs")" = "$(cat "$dir/sysroot.packages" 2>/dev/null)" ]; then
        return 0
    fi
    rm -rf "$dir/sysroot" "$dir/sysroot.packages"
    for package in "$dir"/apt/debs/*.deb; do
        dpkg -x "$package" "$dir/sysroot" || return 1
    done
    # Absolute links (libz.so) would point into the build machine.
    find "$dir/sysroot" -type l -lname '/*' | while read -r link; do
        ln -sfnr "$dir/sysroot$(readlink "$link")" "$link"
    done
    ls "$dir/apt/debs" >"$dir/sysroot.packages"
}

portability_aarch64() {
    local log=build/arm64-ctest.log juce_dir start=$SECONDS
    echo "--- 64-bit ARM: cross build, tests under qemu-aarch64"
    if ! arm64_sysroot; then
        portability_report aarch64 0 1
        return
    fi
    echo "--- arm64 packages took $((SECONDS - start)) s"
    # JUCE's modules and juceaide are the build machine's.
    juce_dir=$(dpkg-query -L juce-modules-source | sed -n 's|/JUCEConfig\.cmake$||p')
    if ! cmake -S . -B build/arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
            --toolchain "$root/cmake/aarch64-linux-gnu.cmake" -DZELVOR_ARM64_ROOT="$root/build/arm64/sysroot" \
            -DJUCE_DIR="$juce_dir" -DZELVOR_BUILD_TESTS=ON \
        || ! cmake --build build/arm64 --parallel "$jobs" \
            --target zelvor_engine_tests zelvor_processor_tests zelvor_resources_tests zelvor_aax_tests; then
        portability_report aarch64 0 1
        return
    fi
    (cd build/arm64 && ctest --output-on-failure --parallel "$jobs" --timeout 1800 \
        -L '^(engine|processor|resources|aax)$') 2>&1 | tee "$log"
    portability_report_ctest aarch64 "$log"
}

portability_floats() {
    local log=build/floats-ctest.log
    echo "--- Plain floats: JUCE_USE_SIMD=0"
    if ! cmake -S . -B build/floats -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-DJUCE_USE_SIMD=0 \
            -DZELVOR_BUILD_TESTS=ON \
        || ! cmake --build build/floats --parallel "$jobs" --target zelvor_engine_tests zelvor_processor_tests; then
        portability_report floats 0 1
        return
    fi
    (cd build/floats && ctest --output-on-failure --parallel "$jobs" --timeout 600 -L '^(engine|processor)$') 2>&1 \
        | tee "$log"
    portability_report_ctest floats "$log"
}

# Prints "passed failed" from a GoogleTest program's log; a log without the
# closing summary (the program crashed or hung) counts one more failure.
gtest_counts() {
    local passed failed
    passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\.$/\1/p' "$1" | tail -n 1)
    failed=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:$/\1/p' "$1" | tail -n 1)
    if ! grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$1"; then
        failed=$((${failed:-0} + 1))
    fi
    echo "${passed:-0}" "${failed:-0}"
}

portability_slow() {
    local program pids=() passed=0 failed=0 counts
    echo "--- A slow machine: the normal build's tests under qemu-x86_64"
    # The normal build as tools/test.sh configures it, when this stage runs alone.
    if ! { [ -f build/test/CMakeCache.txt ] \
            || cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVOR_BUILD_TESTS=ON; } \
        || ! cmake --build build/test --parallel "$jobs" --target zelvor_engine_tests zelvor_processor_tests; then
        portability_report slow 0 1
        return
    fi
    # One emulated process per program, side by side; each runs its tests in turn.
    mkdir -p build/slow
    for program in engine processor; do
        timeout 3600 qemu-x86_64 build/test/tests/zelvor_${program}_tests >build/slow/$program.log 2>&1 &
        pids+=($!)
    done
    wait "${pids[@]}"
    for program in engine processor; do
        read -r -a counts < <(gtest_counts build/slow/$program.log)
        passed=$((passed + counts[0]))
        failed=$((failed + counts[1]))
        [ "${counts[1]}" -eq 0 ] || { echo "slow $program: FAILED; its log follows"; tail -n 80 build/slow/$program.log; }
    done
    portability_report slow "$passed" "$failed"
}

stage_portability() {
    local step start
    echo "=== Portability: 64-bit ARM, plain floats, a slow machine"
    portability_passed=0
    portability_failed=0
    for step in aarch64 floats slow; do
        start=$SECONDS
        "portability_$step"
        echo "--- $step took $((SECONDS - start)) s"
    done
    report portability "$portability_passed" "$portability_failed"
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(asan tsan fuzz portability)

for stage in "${stages[@]}"; do
    start=$SECONDS
    "stage_$stage"
    echo "=== $stage took $((SECONDS - start)) s"
done
