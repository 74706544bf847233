#!/usr/bin/env bash
# SeasonRecordTest.sh GAME: a damaged "season.save" does not stop the game; it stays byte for byte as
# it was while a level is played, and no debug line reaches the player's output.
source "$(dirname "$0")/GameScript.sh" "$1"
root=$work
printf 'not a season record\x00\xff' >"$data/season.save"
cp "$data/season.save" "$root/before"
if ! "$game" --accept-privacy --data-dir "$data" --levels 1 >"$root/out" 2>"$root/err"; then
    echo "FAIL: the run failed: $(cat "$root/err")"
    exit 1
fi
failures=0
cmp -s "$root/before" "$data/season.save" || { echo "FAIL: season.save changed"; failures=1; }
grep -q '^level 1: ' "$root/out" || { echo "FAIL: no level was played: $(tail -n 3 "$root/out")"; failures=1; }
[[ ! -s $root/err ]] || { echo "FAIL: the run wrote to stderr: $(cat "$root/err")"; failures=1; }
exit $failures
