#!/usr/bin/env bash
# WindowMousePlayTest.sh GAME: the scripted player plays levels 1-15 in real windows under virtual X
# displays, every tap and drag a mouse event of the window: the first tutorials, level 4's
# interstitial page closed by its close control, the first gem level's spotlight, level 14's nectar
# spotlight, and boosters armed by a click on their bar button and fired. One window plays at the
# game's pace, so three play five levels each side by side: from a fresh folder, and from folders
# whose first five and ten levels were passed headless. Needs xvfb-run (Debian's xvfb).
set -euo pipefail
game=$1
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
window() { # window NAME: plays five levels in the folder NAME, its lines in NAME.txt
    # The X client libraries keep allocations to the end of the process; they are not the game's leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$game" --window --autoplay --window-scale 0.5 --accept-privacy --data-dir "$work/$1" --levels 5 \
        >"$work/$1.txt" 2>&1
}
expect() {
    grep -qE -- "$2" "$work/$1.txt" || { echo "missing in $1: $2"; cat "$work/$1.txt"; exit 1; }
}

"$game" --accept-privacy --data-dir "$work/sixth" --levels 5 >/dev/null 2>&1
"$game" --accept-privacy --data-dir "$work/eleventh" --levels 10 >/dev/null 2>&1
# Apart in time: two displays picked at the same moment could be the same one.
for name in first sixth eleventh; do
    window "$name" &
    pids+=($!)
    sleep 2
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { cat "$work"/*.txt; exit 1; }
done
pids=()

expect first "^  tutorial GestureGuide: drag and release$"
expect first "^  tutorial SwitchBulletGuide: tap the next bullet$"
expect first "^ad show: Interstitial"
expect first "^ad close: Interstitial"
expect sixth "^  tutorial UIMask: tap the button$"
expect eleventh "^  tutorial SkillGuide: tap the booster$"
for level in 1 2 3 4 5; do expect first "^level $level: victory"; done
for level in 6 7 8 9 10; do expect sixth "^level $level: victory"; done
for level in 11 12 13 14 15; do expect eleventh "^level $level: victory"; done
# A booster counts as used only when its bar button's click armed it and it was fired.
grep -qE "^level [0-9]+: victory, .*, [1-9][0-9]* boosters? used$" "$work"/*.txt ||
    { echo "no booster was armed by its button and fired"; cat "$work"/*.txt; exit 1; }
echo "levels 1-15 played by mouse events"
