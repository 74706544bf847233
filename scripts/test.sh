#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build, then AddressSanitizer with
# UndefinedBehaviorSanitizer, then ThreadSanitizer for the code that crosses threads.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
# The window and frame tests hear nothing: SDL's dummy audio driver plays into nothing at the same pace.
export SDL_AUDIODRIVER=dummy

echo "== include directions"
"$root/scripts/check-includes.sh"

# -- layout: every C++ file as .clang-format lays it out (scripts/format.sh fixes it) --
echo "== layout"
"$root/scripts/format.sh" --check
# -- end layout --

echo "== normal build"
"$root/scripts/build.sh" build-test -DBUBBLE_BUILD_BENCH=ON
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"

echo "== address and undefined-behaviour sanitizers"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DBUBBLE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE replay

echo "== thread sanitizer (engine, runtime, haptics worker, completion signals, mediation engine and formats, analytics)"
BUILD_TARGETS="bubble_engine_tests bubble_runtime_tests bubble_game_foundation_tests bubble_game_field_tests bubble_mediation_engine_tests bubble_mediation_formats_tests bubble_analytics_tests" "$root/scripts/build.sh" build-tsan -DCMAKE_BUILD_TYPE=Debug -DBUBBLE_TSAN=ON
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp" \
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L threads

echo "== release build (game, tests and benchmarks build; the tests ran above)"
"$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DBUBBLE_BUILD_BENCH=ON

echo "== all tests passed"
