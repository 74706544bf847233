#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, then AddressSanitizer with
# UndefinedBehaviorSanitizer, then ThreadSanitizer for the code that crosses threads.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# BUILD_JOBS bounds the tests as it bounds the builds.
jobs=${BUILD_JOBS:-$(nproc)}
# The window and frame tests hear nothing: SDL's dummy audio driver plays into nothing at the same pace.
export SDL_AUDIODRIVER=dummy

# -- shuffled whole runs: each test executable run whole in random orders (CTest's one process per
# test hides a test that leaves state behind for the next): five fixed seeds and three that move on
# with the day; a seed costs at most two seconds per executable in the normal build, more under the
# sanitizers, which take the first fixed and the first moving one. BUBBLE_SHUFFLE_SEEDS overrides the
# seeds; a failure names the executable and seed to rerun with --gtest_shuffle --gtest_random_seed=N. --
day=$((10#$(date +%j) * 3 + 5))
shuffle_seeds=${BUBBLE_SHUFFLE_SEEDS:-"1 2 3 4 5 $day $((day + 1)) $((day + 2))"}
sanitizer_seeds=${BUBBLE_SHUFFLE_SEEDS:-"1 $day"}
run_shuffled() { # run_shuffled BUILD_DIR [SEEDS]
    local dir=$1/tests
    local seeds=${2:-$shuffle_seeds}
    local logs
    logs=$(mktemp -d)
    local failed=0
    for exe in "$dir"/bubble_*_tests; do
        for seed in $seeds; do
            echo "$exe $seed"
        done
    done | xargs -P "$jobs" -L 1 sh -c 'log="$1/$(basename "$3").$4.log"
        cd "$2" && "$3" --gtest_shuffle --gtest_random_seed="$4" --gtest_brief=1 >"$log" 2>&1 && exit 0
        echo "shuffled run failed: $3 --gtest_shuffle --gtest_random_seed=$4"; tail -n 40 "$log"; exit 255' \
        sh "$logs" "$dir" || failed=1
    rm -rf "$logs"
    return $failed
}
# -- end shuffled whole runs --

# -- disk: the test trees carry line tables only (enough for every sanitizer's stack), and under CI each
# tree goes once its leg is done, since the machine's disk is shared. --
lines_only=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
done_with() { # done_with BUILD_DIR
    if [ "${CI:-}" = true ]; then rm -rf "${root:?}/$1"; fi
}
# -- end disk --

echo "== include directions"
"$root/scripts/check-includes.sh"

echo "== process state: no mutable static without a reset"
"$root/scripts/check-statics.py"

# -- function lengths: none over 120 lines (scripts/long-functions.py lists the longest) --
echo "== function lengths"
"$root/scripts/long-functions.py" --over 120 --fail-over 120
# -- end function lengths --

# -- folder split: the split folders hold no file scripts/split-folders.py would still move --
echo "== folder split"
split=$("$root/scripts/split-folders.py" --dry-run) || { echo "$split"; exit 1; }
if ! grep -qx "nothing to move" <<<"$split"; then
    grep '^move \|^remove ' <<<"$split"
    echo "scripts/split-folders.py would move the files above: move them, or keep them at the top in its tables"
    exit 1
fi
# -- end folder split --

# -- layout: every C++ file as .clang-format lays it out (scripts/format.sh fixes it) --
echo "== layout"
"$root/scripts/format.sh" --check
# -- end layout --

echo "== normal build"
"$root/scripts/build.sh" build-test -DBUBBLE_BUILD_BENCH=ON "${lines_only[@]}"
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
echo "== normal build: each test executable whole and shuffled (seeds $shuffle_seeds)"
run_shuffled "$root/build-test"
# -- benchmarks: each runs once, briefly, so none rots (the timings mean nothing here) --
echo "== benchmarks, once each"
for bench in "$root"/build-test/bench/bubble_bench_*; do
    echo "-- $(basename "$bench")"
    # A case that skips with an error still exits 0: its JSON names it.
    "$bench" --benchmark_min_time=0.001 --benchmark_format=json >"$root/build-test/bench/last-run.json"
    if grep -q '"error_occurred": true' "$root/build-test/bench/last-run.json"; then
        grep '"error_message"' "$root/build-test/bench/last-run.json"
        exit 1
    fi
done
done_with build-test
# -- end benchmarks --

echo "== address and undefined-behaviour sanitizers"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DBUBBLE_SANITIZE=ON "${lines_only[@]}"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE 'replay|long'
echo "== sanitizers: each test executable whole and shuffled (seeds $sanitizer_seeds)"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_shuffled "$root/build-asan" "$sanitizer_seeds"
done_with build-asan

echo "== thread sanitizer (engine, runtime, haptics worker, completion signals, mediation engine and formats, analytics, log watcher)"
BUILD_TARGETS="bubble_engine_tests bubble_runtime_tests bubble_game_foundation_tests bubble_game_field_tests bubble_mediation_engine_tests bubble_mediation_formats_tests bubble_analytics_tests bubble_devtools_tests" "$root/scripts/build.sh" build-tsan -DCMAKE_BUILD_TYPE=Debug -DBUBBLE_TSAN=ON "${lines_only[@]}"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp" \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L threads
done_with build-tsan

# -- fuzzing: its own block. Every fuzz target builds with clang and runs a few seconds from its seeds.
echo "== fuzz targets (clang, every parser of outside input, ${BUBBLE_FUZZ_SECONDS:-5} s each)"
fuzz_targets=$(sed -n 's/^bubble_fuzz_target(\([a-z]*\) .*/bubble_\1_fuzz/p; s/^add_executable(\(bubble_[a-z]*_fuzz\) .*/\1/p' \
  "$root/tests/fuzz/CMakeLists.txt" | tr '\n' ' ')
# The libraries are held to clang's warnings as to g++'s: -Werror here too.
BUILD_TARGETS="$fuzz_targets" "$root/scripts/build.sh" build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DBUBBLE_FUZZ=ON \
  -DBUBBLE_FUZZ_SECONDS="${BUBBLE_FUZZ_SECONDS:-5}"
ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" -L fuzz
done_with build-fuzz
# -- end of fuzzing

echo "== release build (game, tests and benchmarks build; the tests ran above)"
"$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DBUBBLE_BUILD_BENCH=ON

echo "== all tests passed"
