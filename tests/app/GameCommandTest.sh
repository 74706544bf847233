#!/usr/bin/env bash
# GameCommandTest.sh GAME: the game's command line. Bad options and values exit 2 with one line
# on stderr; a run plays the player's level and saves it, so a run after a victory plays the next.
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_usage_error() {
    local err rc
    err=$("$game" "$@" 2>&1 >/dev/null)
    rc=$?
    [[ $rc -eq 2 ]] || fail "'$*' exited $rc, not 2"
    [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && -n $err ]] || fail "'$*' did not say one line: $err"
}

expect_usage_error --levels 0
expect_usage_error --levels two
expect_usage_error --levels
expect_usage_error --seed -1
expect_usage_error --seed 4294967296
expect_usage_error --frames
expect_usage_error --frame-every 0
expect_usage_error --autoplay
expect_usage_error --bogus
expect_usage_error --data-dir ""

help=$("$game" --help) || fail "--help failed"
for option in --data-dir --levels --seed --show --accept-privacy --language --window --autoplay --frames --screenshot; do
    [[ $help == *"$option"* ]] || fail "--help does not list $option"
done

first=$("$game" --accept-privacy --data-dir "$data" --seed 3) || fail "the first run failed"
line=$(grep -E '^level [0-9]+: (victory|defeat), score [0-9]+, [0-3] stars?, [0-9]+ bullets? used$' <<<"$first")
[[ -n $line ]] || fail "the first run printed no result: $(tail -n 3 <<<"$first")"
[[ $line == "level 1: "* ]] || fail "the first run did not play level 1: $line"
second=$("$game" --data-dir "$data" --seed 3 --show) || fail "the second run failed"
if [[ $line == *victory* ]]; then
    grep -q '^level 2: ' <<<"$second" || fail "after a victory the second run did not play level 2: $(grep "^level [0-9]*:" <<<"$second")"
else
    grep -q '^level 1: ' <<<"$second" || fail "after a defeat the second run did not play level 1 again: $(grep "^level [0-9]*:" <<<"$second")"
fi
grep -q 'shot 1:' <<<"$second" || fail "--show printed no board"

# The same seed in a fresh folder repeats the first run.
again_data=$(mktemp -d)
again=$("$game" --accept-privacy --data-dir "$again_data" --seed 3 | grep -E '^level [0-9]+: ')
rm -rf "$again_data"
[[ $again == "$line" ]] || fail "the same seed played differently: '$again' after '$line'"

[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
