#!/usr/bin/env bash
# GameReplayTest.sh GAME: a play recorded through the remote configuration's "step_level_max",
# exported from the call log as "data.json" and replayed by the executable ends as it ended; a
# missing, damaged or unknown replay exits non-zero with one line naming the file.
source "$(dirname "$0")/GameScript.sh" "$1"
server_pid=
trap '[[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null; remove_folders' EXIT

# One line on stderr naming the file, and a non-zero exit. Warnings the libraries print while the game
# boots (an analytics queue not yet served, say, which depends on timing) are not the fault's report.
expect_fault() {
    local what=$1 file=$2 rc
    shift 2
    err=$("$game" "$@" 2>&1 >/dev/null)
    rc=$?
    err=$(printf '%s\n' "$err" | grep -v '^\[warning\] ')
    [[ $rc -ne 0 ]] || fail "$what: exited 0"
    [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && $err == *"$file"* ]] || fail "$what: not one line naming $file: $err"
}

command -v python3 >/dev/null || { echo "python3 missing: skipped"; exit 0; }
mkdir "$work/served" "$work/data"
echo '{"step_level_max": 3, "move_level_max": 2}' >"$work/served/config.json"
(cd "$work/served" && exec python3 -c '
import http.server, socketserver
server = socketserver.TCPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
print(server.server_address[1], flush=True)
server.serve_forever()' >"$work/port" 2>/dev/null) &
server_pid=$!
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")/config.json"

data=$work/data
played=$("$game" --accept-privacy --data-dir "$data" --seed 3 --levels 2 --remote-config "$url" | grep -E '^level [0-9]+: ')
first=$(printf '%s\n' "$played" | head -1)
[[ $first == "level 1: victory"* ]] || fail "the recorded run did not win level 1: $played"
calls=$data/sdk_calls.jsonl
grep -q '"call":"logEvent","name":"step_1","params":\[\["info","1#' "$calls" || fail "level 1 sent no step_1"
grep -q '"call":"logEvent","name":"step_1","params":\[\["info","2#' "$calls" || fail "level 2 sent no step_1"
grep -q '"call":"logEvent","name":"move","params":\[\["key1_key5","1,2,' "$calls" || fail "level 2 sent no move"
recorded=$(grep -c '"call":"logEvent","name":"step_1"' "$calls")

out=$("$game" --data-dir "$data" --export-replay) || fail "--export-replay failed"
[[ $out == "exported $recorded recorded shots to $data/data.json" ]] || fail "--export-replay said: $out"
uuid_of() {
    python3 -c '
import json, sys
for event in json.load(open(sys.argv[1])):
    for p in event["event_params"]:
        if p["key"] == "info" and p["value"]["string_value"].startswith(sys.argv[2] + "#"):
            print(p["value"]["string_value"].split("#")[2]); sys.exit()' "$data/data.json" "$1"
}
# Level 1 replays on the seed's own draws; level 2 came after them, so its recorded bullets
# stand in for the draws.
for level in 1 2; do
    uuid=$(uuid_of $level)
    [[ ${#uuid} -eq 32 ]] || { fail "no recorded level $level in data.json"; continue; }
    expected=$(printf '%s\n' "$played" | sed -n "${level}p")
    replayed=$("$game" --accept-privacy --data-dir "$data" --seed 3 --replay "$uuid" | grep -E '^level [0-9]+: ')
    [[ $replayed == "$expected" ]] || fail "the replay of level $level ended '$replayed', the play '$expected'"
done
[[ $(grep -c '"call":"logEvent","name":"step_1"' "$calls") -eq $recorded ]] || fail "the replay was recorded again"

# Two levels on, a level's end shows the day's second interstitial and then offers "UI-NoAdsWindow".
# The replay starts once the map's guides are done, so no level-start window is left over the
# replayed level, covering that offer.
cp -r "$data" "$work/later"
"$game" --accept-privacy --data-dir "$work/later" --seed 3 --levels 2 >/dev/null || fail "levels 3 and 4 were not played"
replayed=$("$game" --accept-privacy --data-dir "$work/later" --seed 3 --replay "$(uuid_of 1)" | grep -E '^level [0-9]+: |^  declined ')
[[ $replayed == *"declined UI-NoAdsWindow"* ]] || fail "the later replay was not offered UI-NoAdsWindow: $replayed"
[[ ${replayed##*$'\n'} == "$first" ]] || fail "the later replay of level 1 ended '$replayed', the play '$first'"

expect_fault "an unknown uuid" data.json --data-dir "$data" --replay 0123456789abcdef0123456789abcdef
mkdir "$work/fresh"
expect_fault "no dump" data.json --data-dir "$work/fresh" --replay "$uuid"
expect_fault "no call log" sdk_calls.jsonl --data-dir "$work/fresh" --export-replay
# A call log without a recorded shot exports nothing and says so.
mkdir "$work/unrecorded"
grep -v '"name":"step_1"' "$calls" | head -n 20 >"$work/unrecorded/sdk_calls.jsonl"
expect_fault "nothing recorded" sdk_calls.jsonl --data-dir "$work/unrecorded" --export-replay
[[ $err == *"nothing was recorded"* ]] || fail "nothing recorded: not said: $err"
[[ ! -e $work/unrecorded/data.json ]] || fail "nothing recorded: a dump was written"
printf '[{"event_params": [' >"$work/fresh/data.json"
expect_fault "a malformed dump" data.json --data-dir "$work/fresh" --replay "$uuid"
python3 -c '
import json, sys
events = json.load(open(sys.argv[1]))
for event in events:
    for p in event["event_params"]:
        if p["key"] == "Command_0":
            p["value"]["string_value"] = "AAU="  # a touch of 5 points with none of them
json.dump(events, open(sys.argv[2], "w"))' "$data/data.json" "$work/fresh/data.json"
expect_fault "a damaged payload" data.json --data-dir "$work/fresh" --replay "$uuid"
# A level the catalogue does not have is not loaded.
cp -r "$data" "$work/far"
echo '[{"event_params": [{"key": "info", "value": {"string_value": "99999#A#far#1#1#1#0"}},
 {"key": "Command_0", "value": {"string_value": "Bg=="}}]}]' >"$work/far/data.json"
expect_fault "a level outside the catalogue" data.json --accept-privacy --data-dir "$work/far" --replay far
err=$("$game" --replay "$uuid" --window 2>&1 >/dev/null)
[[ $? -eq 2 ]] || fail "--replay with --window did not exit 2: $err"

[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
