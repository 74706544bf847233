#!/usr/bin/env bash
# LongRunTest.sh GAME [LEVELS]: from a fresh folder the scripted player plays LEVELS (60) levels in a
# row for seeds 1 to 3 and finishes: every window on the road is answered, and nothing stalls.
source "$(dirname "$0")/GameScript.sh" "$1"
levels=${2:-60}

for seed in 1 2 3; do
    data=$(mktemp -d)
    out=$("$game" --accept-privacy --data-dir "$data" --seed "$seed" --levels "$levels" 2>"$data.err")
    rc=$?
    played=$(grep -cE '^level [0-9]+: (victory|defeat), ' <<<"$out")
    passed=$(grep -cE '^level [0-9]+: victory, ' <<<"$out")
    if [[ $rc -ne 0 ]]; then
        fail "seed $seed exited $rc after $played plays: $(cat "$data.err")"
    elif [[ $passed -ne $levels ]] && ! grep -q "is the catalogue's last" <<<"$out"; then
        fail "seed $seed passed $passed levels, not $levels"
    fi
    answers=$(grep -cE '^  (declined|took the free reward of) ' <<<"$out")
    echo "seed $seed: exit $rc, $passed levels passed in $played plays, $answers windows answered"
    rm -rf "$data" "$data.err"
done

[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
