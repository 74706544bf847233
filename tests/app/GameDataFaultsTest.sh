#!/usr/bin/env bash
# GameDataFaultsTest.sh GAME: the player's data under faults. A second game on a folder, or a folder
# the game cannot use, is refused before play with one line; a damaged record file keeps what parses,
# is set aside and said once; a save that fails makes the run fail and says what was not saved.
source "$(dirname "$0")/GameScript.sh" "$1"
root=$work
cleanup() {
    chattr -R -i "$root" 2>/dev/null
    chmod -R u+w "$root" 2>/dev/null
    remove_folders
}
trap cleanup EXIT

# run NAME ARGS...: runs the game, leaving its status in $rc, its output in $out and $err.
run() {
    local name=$1
    shift
    "$game" "$@" >"$root/$name.out" 2>"$root/$name.err"
    rc=$?
    out=$(cat "$root/$name.out")
    err=$(cat "$root/$name.err")
}

# expect_refused NAME FOLDER FRAGMENT: exit 4, nothing played, one line naming the folder and the reason.
expect_refused() {
    local name=$1 folder=$2 fragment=$3
    run "$name" --accept-privacy --data-dir "$folder"
    [[ $rc -eq 4 ]] || fail "$name: exited $rc, not 4"
    [[ -z $out ]] || fail "$name: played or printed: $(head -n 2 <<<"$out")"
    [[ $(wc -l <<<"$err") -eq 1 && $err == *"$folder"* && $err == *"$fragment"* ]] ||
        fail "$name: not one line naming the folder and '$fragment': $err"
}

# A normal run prints no debug lines and saves.
data=$root/data
run first --accept-privacy --data-dir "$data" --seed 3
[[ $rc -eq 0 ]] || fail "a normal run exited $rc: $err"
[[ -z $err ]] || fail "a normal run wrote to stderr: $err"
[[ $(tail -n 1 <<<"$out") == "progress saved in $data" ]] || fail "a normal run did not end with where it saved"
grep -q '^level 1: victory' <<<"$out" || fail "the first run did not win level 1: $(grep '^level' <<<"$out")"
# The folder after one won level, every record written, is the start of the cases at the end.
base=$root/base
cp -a "$data" "$base"
rm -f "$base/.lock"

# A second game on a folder in use.
# The holder becomes the sleeping process itself, so killing it frees the lock.
(exec 9>>"$data/.lock" && flock 9 && exec sleep 20) &
holder=$!
for _ in $(seq 50); do
    flock -n "$data/.lock" true 2>/dev/null || break
    sleep 0.1
done
expect_refused second "$data" "is in use by another game"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

# Folders the game cannot use.
touch "$root/file"
expect_refused file "$root/file" "it is a file, not a folder"
expect_refused under-file "$root/file/data" "is a file, not a folder"
long=$root
while [[ ${#long} -lt 4100 ]]; do long=$long/$(printf 'n%.0s' $(seq 200)); done
expect_refused too-long "$long" "its path is too long"
mkdir "$root/locked"
if [[ $(id -u) -ne 0 ]]; then
    chmod a-w "$root/locked"
    expect_refused not-writable "$root/locked" "the game cannot write into it"
elif chattr +i "$root/locked" 2>/dev/null; then
    expect_refused not-writable "$root/locked" "the game cannot write into it"
    chattr -i "$root/locked"
else
    echo "skipped: no way to make a folder unwritable here"
fi

# Scratch files a killed run left are cleared at start; ours are the only ones written.
touch "$data/ObjectFiles/levelRecord.bytes.partial-999999-0" "$data/playerprefs.json.partial-1-2"
# A damaged record file: what parses is kept, the file is set aside, said once.
record=$data/ObjectFiles/levelRecord.bytes
won=$(($(stat -c %s "$record") / 21))
[[ $won -eq 1 ]] || fail "expected one won level before the damage, found $won"
printf '\x05\x00\x00' >>"$record"
cp "$record" "$root/damaged.bytes"
run damaged --data-dir "$data" --seed 3
[[ $rc -eq 0 ]] || fail "the run after damage exited $rc: $err"
[[ $err == *"$record is damaged (it ends inside the length of record 2); kept 1 level record; the damaged file is kept as $record.corrupt"* ]] ||
    fail "the damage was not said: $err"
cmp -s "$record.corrupt" "$root/damaged.bytes" || fail "the damaged file was not kept whole"
grep -q '^level 2: ' <<<"$out" || fail "the kept record was lost: $(grep '^level' <<<"$out")"
[[ -z $(find "$data" -name '*.partial-*') ]] || fail "stale scratch files stayed: $(find "$data" -name '*.partial-*')"
run again --data-dir "$data" --seed 3
[[ $err != *"is damaged"* ]] || fail "the damage was said again: $err"
# A second damage keeps its own copy beside the first one's.
printf '\x05\x00\x00' >>"$record"
run damaged-again --data-dir "$data" --seed 3
[[ $err == *"the damaged file is kept as $record.corrupt.1"* ]] || fail "the second damage was not kept apart: $err"
cmp -s "$record.corrupt" "$root/damaged.bytes" || fail "the second damage replaced the first one's copy"

# fresh NAME: a copy of the base folder in $case.
fresh() {
    case=$root/$1
    rm -rf "$case"
    cp -a "$base" "$case"
}

# A folder in place of a record file is moved aside with its line, and the run saves a new record.
for file in CoreEventRecord UserValueRecord K_Storage_IAPRecord K_Storage_MixRecord _puton.save \
    android_package.json latest_time.txt lib_ad_mediation_v2.db sdk_calls.jsonl playerprefs.json \
    Preferences/backup_preference.prefs; do
    fresh "blocked-${file//\//-}"
    rm -rf "${case:?}/$file"
    mkdir -p "$case/$file/inner"
    run "blocked-${file//\//-}" --data-dir "$case" --seed 3 --accept-privacy
    [[ $rc -eq 0 && $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
        fail "a folder in place of $file blocked the run: $rc $(tail -n 1 <<<"$err")"
    [[ -d $case/$file.corrupt/inner && ! -d $case/$file ]] || fail "the folder in place of $file was not moved aside"
    [[ $err == *"$case/$file"*"(it is not a file)"*"$case/$file.corrupt"* ]] ||
        fail "the folder in place of $file was not said: $err"
done

# Garbage in the analytics records: each is set aside with its line, and fresh ones are written.
fresh garbage
for file in CoreEventRecord UserValueRecord K_Storage_IAPRecord K_Storage_MixRecord; do
    printf '{"StartDateTimeString": garbage' >"$case/$file"
done
run garbage --data-dir "$case" --seed 3
[[ $rc -eq 0 ]] || fail "the run over damaged analytics records exited $rc: $err"
for file in CoreEventRecord UserValueRecord K_Storage_IAPRecord K_Storage_MixRecord; do
    [[ $err == *"$case/$file is damaged ("*"the damaged file is kept as $case/$file.corrupt"* ]] ||
        fail "the damaged $file was not said: $err"
    [[ $(cat "$case/$file.corrupt" 2>/dev/null) == '{"StartDateTimeString": garbage' ]] ||
        fail "the damaged $file was not kept whole"
done

# Garbage in the install records and the fill history: the same, and the run saves.
fresh install-garbage
for file in android_package.json _puton.save lib_ad_mediation_v2.db; do
    printf 'garbage' >"$case/$file"
done
run install-garbage --data-dir "$case" --seed 3
[[ $rc -eq 0 && $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
    fail "the run over damaged install records did not save: $rc $(tail -n 1 <<<"$err")"
for file in android_package.json _puton.save lib_ad_mediation_v2.db; do
    [[ $err == *"$case/$file is damaged ("*"the damaged file is kept as $case/$file.corrupt"* ]] ||
        fail "the damaged $file was not said: $err"
    [[ $(cat "$case/$file.corrupt" 2>/dev/null) == garbage ]] || fail "the damaged $file was not kept whole"
done

# A folder left where the level records' scratch copy goes is moved aside at start; saves go on.
fresh blocked-tmp
mkdir -p "$case/ObjectFiles/levelRecord.bytes.tmp/inner"
run blocked-tmp --data-dir "$case" --seed 3
[[ $rc -eq 0 && $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
    fail "a folder at levelRecord.bytes.tmp blocked the save: $rc $(tail -n 1 <<<"$err")"
[[ -d $case/ObjectFiles/levelRecord.bytes.tmp.corrupt/inner && ! -e $case/ObjectFiles/levelRecord.bytes.tmp ]] ||
    fail "the folder at levelRecord.bytes.tmp was not moved aside"
[[ $err == *"levelRecord.bytes.tmp is damaged (it is not a file)"*"kept as $case/ObjectFiles/levelRecord.bytes.tmp.corrupt"* ]] ||
    fail "the folder at levelRecord.bytes.tmp was not said: $err"

# An empty record file: nothing kept, the first level again.
empty=$root/empty
run empty-first --accept-privacy --data-dir "$empty" --seed 3
: >"$empty/ObjectFiles/levelRecord.bytes"
run empty --data-dir "$empty" --seed 3
[[ $err == *"is damaged (it is empty); kept 0 level records; the damaged file is kept as"* ]] || fail "the empty file was not said: $err"
grep -q '^level 1: ' <<<"$out" || fail "an empty record file did not start again at level 1"

# A folder where the record file goes is moved aside as the scratch copy's is; the won level is saved.
fresh blocked-record
rm -f "$case/ObjectFiles/levelRecord.bytes"
mkdir -p "$case/ObjectFiles/levelRecord.bytes/inner"
run blocked-record --data-dir "$case" --seed 3
[[ $rc -eq 0 && $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
    fail "a folder at levelRecord.bytes blocked the save: $rc $(tail -n 1 <<<"$err")"
[[ -d $case/ObjectFiles/levelRecord.bytes.corrupt/inner && -f $case/ObjectFiles/levelRecord.bytes ]] ||
    fail "the folder at levelRecord.bytes was not moved aside"
[[ $err == *"levelRecord.bytes is damaged (it is not a file)"*"kept as $case/ObjectFiles/levelRecord.bytes.corrupt"* ]] ||
    fail "the folder at levelRecord.bytes was not said: $err"
grep -q '^level 1: ' <<<"$out" || fail "without its records the run did not start at level 1: $(grep '^level' <<<"$out")"
run blocked-record-again --data-dir "$case" --seed 3
grep -q '^level 2: ' <<<"$out" || fail "the level won after the move was not kept: $(grep '^level' <<<"$out")"

# A record file that cannot be replaced (immutable), where the system allows it: the won level is not saved.
stuck=$root/stuck
mkdir -p "$stuck/ObjectFiles"
: >"$stuck/ObjectFiles/levelRecord.bytes"
if chattr +i "$stuck/ObjectFiles/levelRecord.bytes" 2>/dev/null; then
    run immutable --accept-privacy --data-dir "$stuck" --seed 3
    chattr -i "$stuck/ObjectFiles/levelRecord.bytes"
    [[ $rc -ne 0 && $(tail -n 1 <<<"$err") == "bubble_game: progress NOT saved in $stuck: ObjectFiles/levelRecord.bytes ("* ]] ||
        fail "an immutable record file did not fail the run: $rc $(tail -n 1 <<<"$err")"
fi

# A folder at the pending-grant record is moved aside with its line, and --buy completes.
fresh buy-blocked-record
mkdir -p "$case/store_pending_grant.json/inner"
run buy-blocked-record --data-dir "$case" --buy coins_small
[[ $rc -eq 0 && $out == *$'\npurchase complete\n'* ]] || fail "a folder at the pending-grant record blocked --buy: $rc $err"
[[ -d $case/store_pending_grant.json.corrupt/inner && ! -e $case/store_pending_grant.json ]] ||
    fail "the folder at the pending-grant record was not moved aside"
[[ $err == *"$case/store_pending_grant.json"*"(it is not a file)"*"$case/store_pending_grant.json.corrupt"* ]] ||
    fail "the folder at the pending-grant record was not said: $err"

# A preference file that cannot be replaced: --buy is paid and recorded but claims no holdings and
# fails; the next start with room grants it once.
fresh buy-immutable
if chattr +i "$case/playerprefs.json" 2>/dev/null; then
    run buy-immutable --data-dir "$case" --buy coins_small
    chattr -i "$case/playerprefs.json"
    coins=$(sed -n 's/^before: coins \([0-9]*\),.*/\1/p' <<<"$out")
    [[ $rc -eq 1 && $out != *"purchase complete"* && $out != *"after: "* ]] ||
        fail "--buy over an immutable preference file: exited $rc or claimed it: $out"
    grep -q '^purchase paid, not saved: playerprefs.json (.*); its record grants it at the next start$' <<<"$out" ||
        fail "--buy over an immutable preference file did not say what was not saved: $out"
    [[ -f $case/store_pending_grant.json ]] || fail "--buy over an immutable preference file kept no record"
    run buy-immutable-restart --data-dir "$case" --buy coins_small
    [[ $rc -eq 0 && -n $coins ]] || fail "the start after an unsaved grant exited $rc: $err"
    grep -q "^before: coins $((coins + 500))," <<<"$out" || fail "the unsaved grant was not granted once: $out"
    [[ ! -e $case/store_pending_grant.json ]] || fail "the granted record stayed"
else
    echo "skipped: no immutable files here"
fi

# A level record that cannot be replaced (immutable) or read: no result line claims the level won,
# the run stops at that level with exit 1, and the file is as it was.
for fault in immutable unreadable; do
    fresh "record-$fault"
    record=$case/ObjectFiles/levelRecord.bytes
    cp "$record" "$root/record-$fault.before"
    if [[ $fault == immutable ]]; then
        chattr +i "$record" 2>/dev/null || { echo "skipped: no immutable files here"; continue; }
    elif [[ $(id -u) -ne 0 ]]; then
        chmod 000 "$record"
    else
        echo "skipped: root reads every file (the unit tests inject the unreadable record)"
        continue
    fi
    run "record-$fault" --data-dir "$case" --seed 3 --levels 3
    chattr -i "$record" 2>/dev/null
    chmod 644 "$record"
    [[ $rc -eq 1 && $out != *"progress saved"* ]] || fail "a $fault record: exited $rc or said it saved"
    [[ $out != *"victory, score"* ]] || fail "a $fault record: a victory was claimed: $(grep '^level' <<<"$out")"
    grep -q '^level 2: victory, not saved: ObjectFiles/levelRecord.bytes (' <<<"$out" ||
        fail "a $fault record: the level's line does not say it was not saved: $(grep '^level' <<<"$out")"
    [[ $(grep '^level ' <<<"$out" | tail -n 1) == "level 2: victory, not saved: "* ]] ||
        fail "a $fault record: the run went on: $(grep '^level' <<<"$out")"
    [[ $(tail -n 1 <<<"$err") == "bubble_game: progress NOT saved in $case: ObjectFiles/levelRecord.bytes ("* ]] ||
        fail "a $fault record: the last line does not name it: $(tail -n 1 <<<"$err")"
    cmp -s "$record" "$root/record-$fault.before" || fail "a $fault record: the file changed"
done

# A preference file the game may not read is kept in place and fails the run (mode 000 stops only
# a user that is not root; the unit tests inject the fault for root).
if [[ $(id -u) -ne 0 ]]; then
    for file in playerprefs.json Preferences/backup_preference.prefs latest_time.txt; do
        fresh "unreadable-${file//\//-}"
        cp "$case/$file" "$root/unreadable.before"
        chmod 000 "$case/$file"
        run "unreadable-${file//\//-}" --data-dir "$case" --seed 3 --accept-privacy
        chmod 644 "$case/$file"
        [[ $rc -eq 1 && $out != *"progress saved"* ]] || fail "an unreadable $file: exited $rc or said it saved"
        [[ $(tail -n 1 <<<"$err") == "bubble_game: progress NOT saved in $case: "*"$file ("* ]] ||
            fail "an unreadable $file: the last line does not name it: $(tail -n 1 <<<"$err")"
        cmp -s "$case/$file" "$root/unreadable.before" || fail "an unreadable $file was changed"
        [[ ! -e $case/$file.corrupt ]] || fail "an unreadable $file was taken for damaged"
    done
fi

# Frames into a folder the game cannot write into: the first failed picture ends the run with its
# reason, and no empty picture is left. A folder that cannot be made is refused before play.
frames=$root/frames
mkdir "$frames"
if [[ $(id -u) -ne 0 ]]; then
    chmod a-w "$frames"
elif ! chattr +i "$frames" 2>/dev/null; then
    frames=
    echo "skipped: no way to make a folder unwritable here"
fi
if [[ -n $frames ]]; then
    fresh frames-unwritable
    SDL_AUDIODRIVER=dummy run frames-unwritable --data-dir "$case" --seed 3 --frames "$frames"
    chattr -i "$frames" 2>/dev/null
    chmod u+w "$frames"
    [[ $rc -eq 1 && $out != *"progress saved"* ]] || fail "frames into an unwritable folder: exited $rc or said it saved"
    [[ $(grep -c 'was not written' <<<"$err") -le 2 ]] || fail "frames into an unwritable folder: more than one failure said"
    [[ $(grep -c '^bubble_game: ' <<<"$err") -eq 1 && $err == *"bubble_game: the frame $frames/frame_"*".png was not written: "* ]] ||
        fail "frames into an unwritable folder: the first failure is not said with its reason: $err"
    [[ -z $(ls -A "$frames") ]] || fail "frames into an unwritable folder left files: $(ls -A "$frames")"
fi
fresh frames-unmakeable
SDL_AUDIODRIVER=dummy run frames-unmakeable --data-dir "$case" --seed 3 --frames "$root/file/frames"
[[ $rc -eq 2 && -z $out ]] || fail "an unmakeable frames folder: exited $rc or played"
[[ $(wc -l <<<"$err") -eq 1 && $err == *"--frames"*"$root/file/frames"* ]] ||
    fail "an unmakeable frames folder: not one line naming it: $err"

# A screenshot whose picture or list cannot be replaced at the end fails the run naming that file,
# after the line on the progress, and leaves the old picture and the old list, a pair as they were.
shot=$root/old-shot.png
for stuck in "$shot" "$shot.json"; do
    printf 'the picture before' >"$shot"
    printf 'the list before' >"$shot.json"
    chattr +i "$stuck" 2>/dev/null || { echo "skipped: no immutable files here"; break; }
    name=screenshot-immutable-${stuck##*.}
    fresh "$name"
    SDL_AUDIODRIVER=dummy run "$name" --data-dir "$case" --seed 3 --screenshot "$shot"
    chattr -i "$stuck"
    [[ $rc -eq 1 ]] || fail "a screenshot over an immutable $stuck: exited $rc"
    [[ $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
        fail "a screenshot over an immutable $stuck: the progress was not told: $(tail -n 1 <<<"$out")"
    [[ $(tail -n 1 <<<"$err") == "bubble_game: the screenshot $shot was not written: $stuck: "* ]] ||
        fail "a screenshot over an immutable $stuck: the last line does not name it: $(tail -n 1 <<<"$err")"
    [[ $(cat "$shot") == 'the picture before' && $(cat "$shot.json") == 'the list before' ]] ||
        fail "a failed screenshot over an immutable $stuck did not leave the old pair"
    [[ -z $(find "$root" -maxdepth 1 -name 'old-shot.png.*' ! -name 'old-shot.png.json') ]] ||
        fail "a failed screenshot left scratch files: $(ls "$root" | grep old-shot)"
done

# A screenshot whose file cannot be written fails the run with the reason.
if [[ -w /dev/full ]]; then
    fresh screenshot-full
    run screenshot-full --data-dir "$case" --seed 3 --screenshot /dev/full
    [[ $rc -eq 1 && $(tail -n 1 <<<"$out") == "progress saved in $case" ]] ||
        fail "a screenshot into /dev/full: exited $rc or did not tell the progress: $(tail -n 1 <<<"$out")"
    [[ $(tail -n 1 <<<"$err") == "bubble_game: the screenshot /dev/full was not written: "*"No space left on device" ]] ||
        fail "a screenshot into /dev/full: the last line does not give the reason: $(tail -n 1 <<<"$err")"
fi

[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
