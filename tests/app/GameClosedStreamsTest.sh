#!/usr/bin/env bash
# GameClosedStreamsTest.sh GAME: a game started with standard streams closed plays as usual, and its
# lines go nowhere rather than into the first files it opens (the folder's lock, the call log, a save).
source "$(dirname "$0")/GameScript.sh" "$@"

# Fragments of the lines a run prints on its streams.
game_lines='start-up \[|first scene|progress saved|progress NOT saved|privacy dialog accepted|^level [0-9]+: |bubble_game: '

# closed NAME REDIRECTIONS: one won level from a fresh folder with those streams closed.
closed() {
    local name=$1 redirections=$2 folder=$data/$1 rc
    eval "\"\$game\" --accept-privacy --data-dir \"\$folder\" --seed 3 $redirections"
    rc=$?
    [[ $rc -eq 0 ]] || fail "$name: exited $rc"
    [[ -s $folder/ObjectFiles/levelRecord.bytes ]] || fail "$name: the won level was not saved"
    local holding
    holding=$(grep -rlaE "$game_lines" "$folder")
    [[ -z $holding ]] || fail "$name: game lines went into $holding"
}

closed stdout '>&-'
closed stderr '2>&- >"$data/stderr.out"'
[[ $(tail -n 1 "$data/stderr.out") == "progress saved in $data/stderr" ]] ||
    fail "stderr closed: the output did not end with where it saved: $(tail -n 1 "$data/stderr.out")"
closed all '<&- >&- 2>&-'

finish
