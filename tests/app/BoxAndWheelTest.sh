#!/usr/bin/env bash
# BoxAndWheelTest.sh GAME: the victory treasure box opens on the map after the first box level and the
# map previews the next box; the second box ends in the rating window; from top level 20 --spin takes
# the day's free spin, then the advertised one, and a third is refused.
source "$(dirname "$0")/GameScript.sh" "$1"

pref() { grep -A1 "\"$1\"" "$data/playerprefs.json" | sed -n 's/.*"int": \(-\?[0-9]*\).*/\1/p'; }

out=$("$game" --accept-privacy --data-dir "$data" --levels 10) || fail "--levels 10 failed"
grep -A2 '^level 9: victory' <<<"$out" | grep -q '^window closed UI-VictoryDialog$' || fail "level 9 was not won: $out"
sed -n '/^level 9: victory/,/^level 10:/p' <<<"$out" | grep -q '^window opened UI-GetBox$' ||
    fail "the map did not open the box after the first box level"
sed -n '/^window closed UI-GetBox$/,/^level 10:/p' <<<"$out" | grep -q '^  level map: previews the box of level 14$' ||
    fail "the map did not preview the next box after the box closed"
[[ $(pref boxcount) == 1 ]] || fail "\"boxcount\" is $(pref boxcount), not 1"
[[ $(pref OpenBoxLevel) == 0 ]] || fail "\"OpenBoxLevel\" is $(pref OpenBoxLevel), not 0"
grep -q '"name":"coin_get","params":\[\["scene","treasure_1x"\],\["amount",10\]' "$data/sdk_calls.jsonl" ||
    fail "no coin_get of the box's 10 coins in treasure_1x"

err=$("$game" --data-dir "$data" --spin 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "--spin below top level 20 exited $rc, not 1"
grep -q '^bubble_game: --spin: the lucky wheel opens from top level 20; this player.s is 10$' <<<"$err" ||
    fail "--spin below top level 20 said: $err"

out=$("$game" --data-dir "$data" --levels 5) || fail "--levels 5 to the second box failed"
sed -n '/^level 14: victory/,$p' <<<"$out" | grep -A3 '^window closed UI-GetBox$' | grep -q '^window opened UI-MarkGameDialog$' ||
    fail "the second box did not open the rating window"

out=$("$game" --data-dir "$data" --levels 5) || fail "--levels 5 to top level 20 failed"
# A preference file that cannot be replaced: the prize's line says it was not saved, no stored count is
# claimed, and the run fails.
stuck=$work/spin-stuck
cp -a "$data" "$stuck"
rm -f "$stuck/.lock"
if chattr +i "$stuck/playerprefs.json" 2>/dev/null; then
    spin=$("$game" --data-dir "$stuck" --spin 2>"$work/spin-stuck.err")
    rc=$?
    chattr -i "$stuck/playerprefs.json"
    [[ $rc -eq 1 ]] || fail "a --spin whose save fails exited $rc, not 1"
    grep -q '^lucky wheel: won [0-9]* [a-z]*, not saved: playerprefs.json (.*)$' <<<"$spin" ||
        fail "a --spin whose save fails did not say so: $spin"
    [[ $spin != *'"TurnTableCount"'* ]] || fail "a --spin whose save fails claimed a stored count: $spin"
    [[ $(tail -n 1 "$work/spin-stuck.err") == "bubble_game: progress NOT saved in $stuck: "*"playerprefs.json ("* ]] ||
        fail "a --spin whose save fails did not end naming the file: $(tail -n 1 "$work/spin-stuck.err")"
else
    echo "skipped: no immutable files here"
fi
spin=$("$game" --data-dir "$data" --spin) || fail "the first --spin failed"
grep -q '^lucky wheel: spin 1 of today, free$' <<<"$spin" || fail "the first spin was not the free one: $spin"
grep -q '^lucky wheel: won [0-9]* [a-z]*$' <<<"$spin" || fail "the first spin printed no prize: $spin"
[[ $(pref TurnTableCount) == 1 ]] || fail "\"TurnTableCount\" is $(pref TurnTableCount) after one spin"
[[ $(pref TurnTableDay) == $(($(cat "$data/latest_time.txt") / 86400000)) ]] ||
    fail "\"TurnTableDay\" $(pref TurnTableDay) is not the run's UTC day"
grep -q '"name":"\(coin\|tool\)_get","params":\[\["scene","spin_1"\]' "$data/sdk_calls.jsonl" || fail "the free spin reported no spin_1 prize"
spin=$("$game" --data-dir "$data" --spin) || fail "the second --spin failed"
grep -q '^lucky wheel: spin 2 of today, after a rewarded ad$' <<<"$spin" || fail "the second spin was not the advertised one: $spin"
grep -q '^ad reward TurnTable: earned$' <<<"$spin" || fail "the second spin watched no advertisement: $spin"
[[ $(pref TurnTableCount) == 2 ]] || fail "\"TurnTableCount\" is $(pref TurnTableCount) after two spins"
err=$("$game" --data-dir "$data" --spin 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "a third --spin exited $rc, not 1"
[[ $(grep -c "^bubble_game: --spin: today's 2 spins are taken$" <<<"$err") -eq 1 ]] || fail "a third --spin said: $err"

[[ $failures -eq 0 ]] || exit 1
echo "box and wheel: all checks passed"
