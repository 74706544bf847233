#!/usr/bin/env bash
# GameSameSeedTest.sh GAME: the same seed plays the same game. Two fresh folders whose clocks start
# at different milliseconds of seconds of either parity (game seconds round halves to the even one)
# run thirty levels; apart from the real time the start-up steps took and the folder's name, they
# print the same lines: the same levels, scores and shots, the same ads at the same cool-downs,
# the same windows.
source "$(dirname "$0")/GameScript.sh" "$@"

# Tomorrow at noon, local time, so no run crosses a day.
noon=$(date -d 'tomorrow 12:00' +%s)
play() {
    local folder="$data/$1"
    mkdir -p "$folder"
    printf '%s\n' "$((noon * 1000 + $2))" >"$folder/latest_time.txt"
    "$game" --accept-privacy --data-dir "$folder" --levels 30 --seed 3 >"$data/$1.out" 2>"$data/$1.err" ||
        fail "the run in $1 failed: $(tail -n 3 "$data/$1.err")"
    sed -E -e 's/ \([0-9.]+ ms\)$//' -e "s|$folder|FOLDER|" "$data/$1.out"
}
first=$(play first 123)
second=$(play second 1877)
grep -q '^level 30: victory' <<<"$first" || fail "the first run did not win level 30: $(grep '^level' <<<"$first" | tail -n 2)"
grep -q '^ad interstitial OutOfMoves: not due (cool-down' <<<"$first" || fail "the run shows no cool-down to compare"
differences=$(diff <(echo "$first") <(echo "$second"))
[[ -z $differences ]] || fail "the same seed played differently:
$(head -n 20 <<<"$differences")"

finish
