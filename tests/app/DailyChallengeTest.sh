#!/usr/bin/env bash
# DailyChallengeTest.sh GAME: below top level 13 --challenge refuses; the return to the map that reaches
# it offers the start window once, closed; --challenge then plays today's coin level from the home
# bar, the calendar stamps the day and opens the month's first box, and the level-start window follows;
# a second --challenge that day refuses.
# On the way the daily tasks unlock (their window opens once) and pay their first tasks.
source "$(dirname "$0")/GameScript.sh" "$1"

err=$("$game" --accept-privacy --data-dir "$data" --challenge 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "--challenge below top level 13 exited $rc, not 1"
[[ $(grep -c . <<<"$err") -eq 1 ]] && grep -q 'daily challenge opens at top level 13' <<<"$err" ||
    fail "--challenge below top level 13 said: $err"

out=$("$game" --accept-privacy --data-dir "$data" --levels 14) || fail "--levels 14 failed"
[[ $(grep -c '^window opened UI-DailyChallengeStartDialog$' <<<"$out") -eq 1 ]] ||
    fail "the start window was not offered exactly once: $(grep DailyChallenge <<<"$out")"
grep -A1 '^window opened UI-DailyChallengeStartDialog$' <<<"$out" | grep -q '^  declined UI-DailyChallengeStartDialog$' ||
    fail "the player did not close the start window"

[[ $(grep -c '^window opened UI-TaskDialog$' <<<"$out") -eq 1 ]] ||
    fail "the task window did not open exactly once: $(grep -c 'UI-TaskDialog' <<<"$out")"
grep -q '^window opened UI-GetRewardTask$' <<<"$out" || fail "no filled task was paid"
python3 - "$data" <<'PY' || fail "the task record or its page view is missing"
import datetime, json, sys
folder = sys.argv[1]
record = json.load(open(f"{folder}/ObjectFiles/taskuserdata.json"))
today = (datetime.date.today() - datetime.date(1970, 1, 1)).days
# The headless clock runs ahead of the wall clock, and a run may cross midnight.
ok = record.get("isUnLock") is True and today - 1 <= record.get("currentDay", -10) <= today + 1
ok = ok and any('"daily_task_pv"' in line for line in open(f"{folder}/sdk_calls.jsonl", encoding="utf-8"))
print(json.dumps(record)) if not ok else None
sys.exit(0 if ok else 1)
PY

out=$("$game" --data-dir "$data" --challenge) || fail "--challenge failed: $out"
after=$(sed -n '/^level 1000001: victory/,$p' <<<"$out")
[[ -n $after ]] || fail "no coin level result: $out"
grep -q '^window opened UI-DailyChallengeDialog$' <<<"$after" || fail "the calendar did not open after the win"
grep -q '^window opened UI-GetBoxTask$' <<<"$after" || fail "the month's first box did not open"
[[ $(sed -n '/^window opened UI-GetBoxTask$/,$p' <<<"$after" | grep -c '^window opened UI_Start$') -ge 1 ]] ||
    fail "the level-start window did not follow the box"

record=$(cat "$data/ObjectFiles/challenge_info.json")
today=$(grep -o '"Year":[0-9]*,"Month":[0-9]*,"DayList":\[[0-9]*\]' <<<"$record" | head -1)
[[ -n $today ]] || fail "challenge_info.json holds no won day: $record"
grep -q '"completeAllCount":1' <<<"$record" || fail "completeAllCount is not 1: $record"
grep -q '"openBoxCount":1' <<<"$record" || fail "openBoxCount is not 1: $record"
grep -A1 '"need_daily_calendar_guide"' "$data/playerprefs.json" | grep -q '"string": ""' ||
    fail "need_daily_calendar_guide was not emptied"
for event in daily_challenge_popup_pv daily_challenge_popup_done daily_challenge_home_touch daily_challenge_info_pv \
    daily_challenge_info_done daily_challenge_level_pv daily_challenge_success_pv daily_challenge_reward_get; do
    grep -q "\"name\":\"$event\"" "$data/sdk_calls.jsonl" || fail "no $event in sdk_calls.jsonl"
done

# A second challenge on the day it was won plays nothing.
err=$("$game" --data-dir "$data" --challenge 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "--challenge on a finished day exited $rc, not 1"
[[ $err == "bubble_game: today's challenge is done; the next opens at 00:00" ]] ||
    fail "--challenge on a finished day said: $err"

[[ $failures -eq 0 ]] && echo "daily challenge: ok"
exit $((failures > 0))
