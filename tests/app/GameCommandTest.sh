#!/usr/bin/env bash
# GameCommandTest.sh GAME: the game's command line. Bad options and values exit 2 with one line
# on stderr; a run plays the player's level and saves it, so a run after a victory plays the next.
source "$(dirname "$0")/GameScript.sh" "$@"

expect_usage_error() {
    local err rc
    err=$("$game" "$@" 2>&1 >/dev/null)
    rc=$?
    [[ $rc -eq 2 ]] || fail "'$*' exited $rc, not 2"
    [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && -n $err ]] || fail "'$*' did not say one line: $err"
}

# An option given an empty or odd value is a mistake, not a request for the default.
expect_usage_error --frames ""
expect_usage_error --screenshot ""
expect_usage_error --buy ""
expect_usage_error --window-scale nan
expect_usage_error --levels 0x10
expect_usage_error --levels +2
expect_usage_error --seed 0x10
expect_usage_error --screenshot /nonexistent-folder/shot.png
if "$game" --help | grep -q -- --devtools-tap; then
    expect_usage_error --devtools-tap ""
fi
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
expect_usage_error --seed ""
expect_usage_error --ads sdk
expect_usage_error --ad-consent maybe
expect_usage_error --spin --buy coins_small
expect_usage_error --remote-config none

help=$("$game" --help) || fail "--help failed"
for option in --data-dir --levels --seed --show --accept-privacy --language --ads --ad-consent --window --autoplay --frames --screenshot; do
    [[ $help == *"$option"* ]] || fail "--help does not list $option"
done

first=$("$game" --accept-privacy --data-dir "$data" --seed 3) || fail "the first run failed"
line=$(grep -E '^level [0-9]+: (victory|defeat), score [0-9]+, [0-3] stars?, [0-9]+ bullets? used, [0-9]+ boosters? used$' <<<"$first")
[[ -n $line ]] || fail "the first run printed no result: $(tail -n 3 <<<"$first")"
[[ $line == "level 1: "* ]] || fail "the first run did not play level 1: $line"
grep -q 'window opened UI-PrivacyDialog$' <<<"$first" || fail "the first run showed no privacy window"
grep -q 'privacy dialog accepted (--accept-privacy)$' <<<"$first" || fail "--accept-privacy did not accept the window"
grep -q '^start-up \[ *[0-9]*%\] ad mediation Initialized (.*Applovin.*)$' <<<"$first" ||
    fail "the ad library did not reach Initialized: $(grep 'ad mediation' <<<"$first")"
profile="$data/ObjectFiles/analysis_user_profile.json"
grep -q '^{"activeDays":1,"lastActiveDays":[0-9]*,"firstOpenTime":[0-9]*,' "$profile" 2>/dev/null ||
    fail "the first run wrote no analytics profile"
second=$("$game" --data-dir "$data" --seed 3 --show) || fail "the second run failed"
if [[ $line == *victory* ]]; then
    grep -q '^level 2: ' <<<"$second" || fail "after a victory the second run did not play level 2: $(grep "^level [0-9]*:" <<<"$second")"
else
    grep -q '^level 1: ' <<<"$second" || fail "after a defeat the second run did not play level 1 again: $(grep "^level [0-9]*:" <<<"$second")"
fi
grep -q 'shot 1:' <<<"$second" || fail "--show printed no board"

# What the SDKs were handed: the boot's events with their standard parameters, numbered across both runs.
calls="$data/sdk_calls.jsonl"
grep -q '"sdk":"analytics","call":"logEvent","name":"analysis_referrer","params":\[\["referrer_0",.*\["lib_net_status","WIFI"\],\["lib_event_timestamp",[0-9]*\]\]}$' "$calls" 2>/dev/null ||
    fail "sdk_calls.jsonl holds no boot event with its standard parameters"
# The ad library's first-open and consent events reach the analytics SDK.
grep -q '"name":"lib_ad_fot","params":\[\["first_install_time",' "$calls" 2>/dev/null ||
    fail "sdk_calls.jsonl holds no lib_ad_fot event"
grep -q '"name":"UMP_SDK_init"' "$calls" 2>/dev/null || fail "sdk_calls.jsonl holds no UMP_SDK_init event"
denied=$(mktemp -d)
out=$("$game" --accept-privacy --data-dir "$denied" --ad-consent denied) || fail "the run without ad consent failed"
rm -rf "$denied"
! grep -q 'ad mediation Initializ' <<<"$out" || fail "the ad library started without consent"
grep -q '^level 1: ' <<<"$out" || fail "the run without ad consent did not play"
grep -o '^{"seq":[0-9]*' "$calls" | cut -d: -f2 | awk 'NR != $1 { bad = 1 } END { exit bad || NR < 20 }' ||
    fail "sdk_calls.jsonl is not numbered 1, 2, ... across the two runs"

# The Android path over the networks' stand-ins boots and plays as the simulated one does.
network_data=$(mktemp -d)
network=$("$game" --accept-privacy --data-dir "$network_data" --seed 3 --ads network) ||
    fail "the run with --ads network failed"
grep -qE '^level 1: ' <<<"$network" || fail "the run with --ads network did not play"
rm -rf "$network_data"

# The same seed in a fresh folder repeats the first run; after its victory the map opens the next
# level's start window by itself, and the player only taps its play button.
again_data=$(mktemp -d)
played=$("$game" --accept-privacy --data-dir "$again_data" --seed 3 --levels 2)
rm -rf "$again_data"
again=$(grep -E '^level [0-9]+: ' <<<"$played" | head -n 1)
[[ $again == "$line" ]] || fail "the same seed played differently: '$again' after '$line'"
if [[ $line == *victory* ]]; then
    grep -q '^  level map: "UI_Start" opened by itself, offers level 2$' <<<"$played" ||
        fail "after a victory the map did not open UI_Start by itself: $(grep 'level map' <<<"$played")"
    grep -q '^level 2: ' <<<"$played" || fail "the start window that opened by itself did not lead to level 2"
fi

# The experiment groups are reported; with a remote-configuration server its values decide the
# remote experiment ("AD_Test": "7a" on the shipped default, "7b" as served).
grep -q '"name":"join_exp","params":\[\["current_group","7a"\]' "$calls" ||
    fail "sdk_calls.jsonl holds no join_exp of the remote experiment on the defaults"
if command -v python3 >/dev/null; then
    served=$(mktemp -d)
    # A served core event made of the start's experiment reports (a derived event).
    cat >"$served/config.json" <<'JSON'
{"ad_test_group": "b", "step_level_max": 5,
 "core_event_config": "[{\"event_name\":\"core_join\",\"event_group\":[{\"event_name\":\"join_exp\",\"send_threshold\":1}]}]"}
JSON
    (cd "$served" && exec python3 -c '
import http.server, socketserver, sys
server = socketserver.TCPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
print(server.server_address[1], flush=True)
server.serve_forever()' >"$served/port" 2>/dev/null) &
    server_pid=$!
    for _ in $(seq 50); do [[ -s $served/port ]] && break; sleep 0.1; done
    port=$(cat "$served/port")
    served_data=$(mktemp -d)
    "$game" --accept-privacy --data-dir "$served_data" --remote-config "http://127.0.0.1:$port/config.json" >/dev/null ||
        fail "the run with a remote-configuration server failed"
    grep -q '"name":"join_exp","params":\[\["current_group","7b"\]' "$served_data/sdk_calls.jsonl" ||
        fail "the served value did not decide the remote experiment"
    grep -q '"sdk":"analytics","call":"logEvent","name":"core_join","params":\[\["join_exp",1\],\["lib_net_status"' \
        "$served_data/sdk_calls.jsonl" || fail "sdk_calls.jsonl holds no core event derived from the served declaration"
    grep -q '"StartDateTimeString":"' "$served_data/CoreEventRecord" || fail "the core-event progress was not stored"
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    rm -rf "$served" "$served_data"
fi
expect_usage_error --remote-config ftp://example

# The store sells on this machine: --buy goes through the simulated store's sheet and its test card,
# and the saved profile holds what was granted.
store_data=$(mktemp -d)
bought=$("$game" --accept-privacy --data-dir "$store_data" --buy bundle_small) || fail "--buy bundle_small failed"
grep -q '^purchase complete$' <<<"$bought" || fail "--buy did not complete: $bought"
grep -q '^after: coins 2000, bombs 2, nectar 2, lasers 2, rockets 2' <<<"$bought" || fail "--buy granted other goods: $bought"
grep -A1 '"goldAmout"' "$store_data/playerprefs.json" | grep -q '"int": 2000' || fail "the saved profile does not hold the bought coins"
again=$("$game" --accept-privacy --data-dir "$store_data" --buy coins_small) || fail "a second --buy failed"
grep -q '^before: coins 2000,' <<<"$again" || fail "the second run did not start from the saved purchase: $again"
grep -q '^after: coins 2500,' <<<"$again" || fail "the second purchase was not added: $again"
[[ ! -e $store_data/store_pending_grant.json ]] || fail "a pending grant was left after the purchases"
# A one-time good is sold once: the second --buy charges nothing.
"$game" --data-dir "$store_data" --buy removepopupads | grep -q '^purchases 3$' || fail "--buy removepopupads was not the third purchase"
err=$("$game" --data-dir "$store_data" --buy removepopupads 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "--buy of an owned one-time good exited $rc, not 1"
[[ $err == "bubble_game: --buy: removepopupads is sold once and this player owns it; nothing was charged" ]] ||
    fail "--buy of an owned one-time good said: $err"
grep -A1 '"purchaseCount"' "$store_data/playerprefs.json" | grep -q '"int": 3' || fail "the owned good was charged again"
err=$("$game" --accept-privacy --data-dir "$store_data" --buy no_such_goods 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 2 ]] || fail "--buy of an unknown good exited $rc, not 2"
[[ $(grep -c 'bubble_game: --buy' <<<"$err") -eq 1 ]] || fail "--buy of an unknown good did not say one line: $err"
rm -rf "$store_data"

# Without a terminal and without --accept-privacy the privacy window waits: status 3, one hint.
unasked=$(mktemp -d)
out=$("$game" --data-dir "$unasked" 2>"$unasked.err" </dev/null)
rc=$?
[[ $rc -eq 3 ]] || fail "an unanswered privacy window exited $rc, not 3"
grep -q 'window opened UI-PrivacyDialog$' <<<"$out" || fail "the unanswered run showed no privacy window"
grep -q 'Run it again with --accept-privacy' "$unasked.err" || fail "the unanswered run did not say how to accept: $(cat "$unasked.err")"
grep -q '"Privacy"' "$unasked/playerprefs.json" 2>/dev/null && fail "the unanswered run stored an acceptance"
rm -rf "$unasked" "$unasked.err"

# Output that cannot be written (a full device, a reader that went away) fails the run with one line.
out_data=$(mktemp -d)
err=$("$game" --accept-privacy --data-dir "$out_data" 2>&1 >/dev/full)
rc=$?
[[ $rc -eq 1 ]] || fail "a run writing to a full device exited $rc, not 1"
[[ $(grep -c '^bubble_game: the results could not be written to the standard output' <<<"$err") -eq 1 ]] ||
    fail "a run writing to a full device did not say so in one line: $err"
"$game" --accept-privacy --data-dir "$out_data" 2>"$out_data.err" | head -n 1 >/dev/null
statuses=("${PIPESTATUS[@]}")
[[ ${statuses[0]} -eq 1 ]] || fail "a run whose reader went away exited ${statuses[0]}, not 1"
grep -q '^bubble_game: the results could not be written to the standard output' "$out_data.err" ||
    fail "a run whose reader went away did not say so: $(cat "$out_data.err")"
rm -rf "$out_data" "$out_data.err"

# The data folder's fallbacks: an empty BUBBLE_DATA_DIR counts as none, so $HOME's folder serves;
# with no HOME either the game refuses (status 4) rather than writing where it was started.
home=$(mktemp -d)
(cd "$home" && env -u XDG_DATA_HOME HOME="$home" BUBBLE_DATA_DIR= "$game" --accept-privacy >/dev/null 2>&1) ||
    fail "a run with an empty BUBBLE_DATA_DIR failed"
[[ -s $home/.local/share/bubble/ObjectFiles/levelRecord.bytes ]] ||
    fail "an empty BUBBLE_DATA_DIR did not save in \$HOME/.local/share/bubble"
rm -rf "$home/.local"
err=$(cd "$home" && env -u XDG_DATA_HOME -u HOME -u BUBBLE_DATA_DIR "$game" --accept-privacy 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 4 ]] || fail "a run with no data folder named exited $rc, not 4"
[[ $(wc -l <<<"$err") -eq 1 && $err == *"no data folder"* ]] || fail "a run with no data folder named did not say one line: $err"
[[ -z $(ls -A "$home") ]] || fail "a run with no data folder named wrote where it was started: $(ls -A "$home")"
# A relative root in the environment would move the folder with the directory the game starts in.
for variable in BUBBLE_DATA_DIR XDG_DATA_HOME HOME; do
    err=$(cd "$home" && env -u XDG_DATA_HOME -u BUBBLE_DATA_DIR HOME=/nonexistent "$variable=rel" "$game" --accept-privacy 2>&1 >/dev/null)
    rc=$?
    [[ $rc -eq 4 ]] || fail "a run with a relative $variable exited $rc, not 4"
    [[ $(wc -l <<<"$err") -eq 1 && $err == *"$variable is not an absolute path (rel)"* ]] ||
        fail "a run with a relative $variable did not say one line naming it: $err"
    [[ -z $(ls -A "$home") ]] || fail "a run with a relative $variable wrote where it was started: $(ls -A "$home")"
done
# The option is held to the same rule.
err=$(cd "$home" && "$game" --accept-privacy --data-dir rel 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 4 ]] || fail "a run with a relative --data-dir exited $rc, not 4"
[[ $(wc -l <<<"$err") -eq 1 && $err == *"--data-dir is not an absolute path (rel)"* ]] ||
    fail "a run with a relative --data-dir did not say one line naming it: $err"
[[ -z $(ls -A "$home") ]] || fail "a run with a relative --data-dir wrote where it was started: $(ls -A "$home")"
rm -rf "$home"

# A data folder too long for the files it keeps is refused before anything is played or made.
long_root=$(mktemp -d)
long_dir=$long_root/$(printf 'a%.0s' {1..200})/$(printf 'b%.0s' {1..200})/$(printf 'c%.0s' {1..120})
err=$("$game" --accept-privacy --data-dir "$long_dir" 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 4 ]] || fail "a data folder of ${#long_dir} bytes exited $rc, not 4"
[[ $(wc -l <<<"$err") -eq 1 && $err =~ "its path is too long (${#long_dir} bytes; every file of the folder can be written only under a path of at most "[0-9]+" bytes)" ]] ||
    fail "a data folder of ${#long_dir} bytes did not say one line with the longest path: $err"
[[ -z $(ls -A "$long_root") ]] || fail "the refused data folder was made"
rm -rf "$long_root"

# A window with no display to show it in stops at once.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$game" --window --accept-privacy \
    --data-dir "$data" 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "--window without a display exited $rc, not 1"
[[ $(wc -l <<<"$err") -eq 1 && $err == "bubble_game: no display for a window: "* ]] ||
    fail "--window without a display did not say one line: $err"

# A language variable the game does not know is said once, and the game plays in English.
lang_data=$(mktemp -d)
err=$(BUBBLE_LANGUAGE=xx "$game" --accept-privacy --data-dir "$lang_data" 2>&1 >/dev/null) ||
    fail "a run with BUBBLE_LANGUAGE=xx failed: $err"
[[ $err == "bubble_game: warning: BUBBLE_LANGUAGE wants one of "*", not 'xx'; the game plays in English" ]] ||
    fail "BUBBLE_LANGUAGE=xx did not say one warning line: $err"
rm -rf "$lang_data"

finish
