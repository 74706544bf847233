#!/usr/bin/env bash
# GameClockTest.sh GAME: stored times never go back. The headless clock runs ahead of real time with
# the frames, so a second run in the same folder starts from the latest time the first recorded;
# a damaged clock file, or one years ahead, is ignored with one line and the system time is used.
source "$(dirname "$0")/GameScript.sh" "$@"

calls="$data/sdk_calls.jsonl"
clock="$data/latest_time.txt"
db="$data/lib_ad_mediation_v2.db"
utc() { grep -o '"utc_ms":[0-9]*' | cut -d: -f2; }
sql() { sqlite3 "$db" "$1" 2>/dev/null; }
has_sqlite=0
command -v sqlite3 >/dev/null && has_sqlite=1

"$game" --accept-privacy --data-dir "$data" --seed 2 --levels 3 >/dev/null || fail "the first run failed"
first_lines=$(wc -l <"$calls")
first_latest=$(utc <"$calls" | sort -n | tail -n 1)
[[ -n $first_latest ]] || fail "the first run stamped no call"
[[ $(cat "$clock" 2>/dev/null) -ge $first_latest ]] || fail "$clock does not hold the first run's latest time"
if ((has_sqlite)); then
    first_fill_id=$(sql 'select max(id) from AdFillRecord')
    first_fill=$(sql 'select max(timestamp) from AdFillRecord')
fi

"$game" --data-dir "$data" --seed 2 --levels 3 >/dev/null || fail "the second run failed"
second_earliest=$(tail -n +"$((first_lines + 1))" "$calls" | utc | sort -n | head -n 1)
[[ -n $second_earliest ]] || fail "the second run stamped no call"
[[ $second_earliest -ge $first_latest ]] ||
    fail "the second run's calls start at $second_earliest, before the first run's last $first_latest"
if ((has_sqlite)) && [[ -n $first_fill_id ]]; then
    earlier=$(sql "select count(*) from AdFillRecord where id > $first_fill_id and timestamp < $first_fill")
    [[ $earlier == 0 ]] || fail "$earlier fill records of the second run are older than the first run's last"
fi

expect_ignored() {
    local what=$1 err rc start now
    err=$("$game" --data-dir "$data" --seed 2 2>&1 >/dev/null)
    rc=$?
    [[ $rc -eq 0 ]] || fail "a run with a $what clock file exited $rc: $err"
    [[ $(grep -c 'latest_time.txt' <<<"$err") -eq 1 ]] || fail "a $what clock file was not reported in one line: $err"
    grep -q 'the clock starts at the system time' <<<"$err" || fail "a $what clock file: $err"
    now=$(($(date +%s) * 1000))
    start=$(tail -n 1 "$calls" | utc)
    # The run's stamps are on the system time: within a day of it, not years ahead.
    (( start - now < 86400000 )) || fail "a run with a $what clock file stamped $start, far after the system time $now"
}

printf 'not a time\n' >"$clock"
expect_ignored damaged
printf '%s\n' "$(( ($(date +%s) + 5 * 365 * 86400) * 1000 ))" >"$clock"
expect_ignored "years ahead"

finish
