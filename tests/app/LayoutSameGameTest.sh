#!/usr/bin/env bash
# LayoutSameGameTest.sh GAME TUNER: one seed plays one game wherever memory lands. Each run is made
# twice, once with address randomisation off and once with it on and the allocator set to place and
# reuse blocks differently (no per-thread cache, large blocks mapped apart, fresh blocks filled);
# the plays' result lines and frame counts and the game's printed lines must be the same.
source "$(dirname "$0")/GameScript.sh" "$@"
tuner=$2

fixed() {
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        setarch "$(uname -m)" -R "$@"
    else
        "$@"
    fi
}
moved() {
    GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=4096:glibc.malloc.top_pad=1048576:glibc.malloc.perturb=165 "$@"
}

# Plays in one process, one after the other: what a play leaves behind is part of the next one's start.
measure() {
    local layout=$1 from=$2 to=$3
    "$layout" "$tuner" measure --from "$from" --to "$to" --seeds 2 2>"$data/tuner.err" ||
        fail "the tuner ($layout, levels $from-$to) failed: $(tail -n 3 "$data/tuner.err")"
}
for range in "1 30" "196 210"; do
    read -r from to <<<"$range"
    first=$(measure fixed "$from" "$to")
    second=$(measure moved "$from" "$to")
    grep -q '"frames":[1-9]' <<<"$first" || fail "levels $from-$to: no frame counts to compare"
    differences=$(diff <(echo "$first") <(echo "$second"))
    [[ -z $differences ]] || fail "levels $from-$to played differently in two memory layouts:
$(head -n 10 <<<"$differences")"
done

# Both start at the same moment, tomorrow at noon, so only the layout differs.
noon=$(date -d 'tomorrow 12:00' +%s)
play() {
    local layout=$1 folder="$data/$1"
    mkdir -p "$folder"
    printf '%s\n' "$((noon * 1000 + 250))" >"$folder/latest_time.txt"
    "$layout" "$game" --accept-privacy --data-dir "$folder" --levels 12 --seed 2 >"$data/$1.out" 2>"$data/$1.err" ||
        fail "the game ($layout) failed: $(tail -n 3 "$data/$1.err")"
    sed -E -e 's/ \([0-9.]+ ms\)$//' -e "s|$folder|FOLDER|" "$data/$1.out"
}
first=$(play fixed)
second=$(play moved)
grep -q '^level 12: victory' <<<"$first" || fail "the game did not win level 12: $(grep '^level' <<<"$first" | tail -n 2)"
differences=$(diff <(echo "$first") <(echo "$second"))
[[ -z $differences ]] || fail "the game played differently in two memory layouts:
$(head -n 10 <<<"$differences")"

finish
