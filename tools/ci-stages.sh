#!/usr/bin/env bash
# The hardening stages that tools/test.sh runs after the normal tests:
#   asan  the whole build and all tests again, with AddressSanitizer and
#         UndefinedBehaviorSanitizer (build/asan)
#   tsan  the concurrency test with ThreadSanitizer (build/tsan)
#   fuzz  each libFuzzer target for a bounded time from its committed corpus
#         (build/fuzz, clang)
# Usage: tools/ci-stages.sh [asan|tsan|fuzz ...] (all three by default).
# Every sanitizer report stops the program and fails its stage. Each stage
# prints one line "stage <name>: N passed, N failed" for tools/test.sh to count.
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

# Reads "N% tests passed, F tests failed out of T" from a CTest log.
report_ctest() {
    local stage=$1 log=$2 summary failed total
    summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
    if [ -z "$summary" ]; then
        report "$stage" 0 1
        return
    fi
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")
    report "$stage" $((total - failed)) "$failed"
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

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(asan tsan fuzz)

for stage in "${stages[@]}"; do
    start=$SECONDS
    "stage_$stage"
    echo "=== $stage took $((SECONDS - start)) s"
done
