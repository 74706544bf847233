#!/usr/bin/env bash
# LongRunTest.sh GAME [LEVELS]: from a fresh folder the scripted player plays LEVELS (60) levels in a
# row for seeds 1 to 3 and finishes: every window on the road is answered, and nothing stalls. The
# three seeds play side by side, each in its own folder.
source "$(dirname "$0")/GameScript.sh" "$1"
levels=${2:-60}

run() { # run SEED: the run's output, exit status and standard error under $work/SEED
    mkdir -p "$work/$1/data"
    "$game" --accept-privacy --data-dir "$work/$1/data" --seed "$1" --levels "$levels" >"$work/$1/out" 2>"$work/$1/err"
    echo $? >"$work/$1/rc"
}

for seed in 1 2 3; do
    run "$seed" &
done
wait

for seed in 1 2 3; do
    out=$(cat "$work/$seed/out")
    rc=$(cat "$work/$seed/rc")
    played=$(grep -cE '^level [0-9]+: (victory|defeat), ' <<<"$out")
    passed=$(grep -cE '^level [0-9]+: victory, ' <<<"$out")
    if [[ $rc -ne 0 ]]; then
        fail "seed $seed exited $rc after $played plays: $(tail -3 "$work/$seed/err")"
    elif [[ $passed -ne $levels ]] && ! grep -q "is the catalogue's last" <<<"$out"; then
        fail "seed $seed passed $passed levels, not $levels"
    fi
    answers=$(grep -cE '^  (declined|took the free reward of) ' <<<"$out")
    echo "seed $seed: exit $rc, $passed levels passed in $played plays, $answers windows answered"
done

finish
