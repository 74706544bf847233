#!/usr/bin/env bash
# WindowMousePlayTest.sh GAME: the scripted player plays in a real window under a virtual X display,
# every tap and drag a mouse event of the window: the first five levels, through level 4's
# interstitial page closed by its close control, and level 14's nectar spotlight from a folder
# planted at top level 13. Needs xvfb-run (Debian's xvfb).
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
window() {
    # The X client libraries keep allocations to the end of the process; they are not the game's leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$game" --window --autoplay --window-scale 0.5 --accept-privacy "$@"
}
expect() {
    grep -qF -- "$2" "$1" || { echo "missing in $1: $2"; cat "$1"; exit 1; }
}

window --data-dir "$work/first" --levels 5 >"$work/first.txt" 2>&1 || { cat "$work/first.txt"; exit 1; }
expect "$work/first.txt" "  tutorial GestureGuide: drag and release"
expect "$work/first.txt" "  tutorial SwitchBulletGuide: tap the next bullet"
expect "$work/first.txt" "ad show: Interstitial"
expect "$work/first.txt" "ad close: Interstitial"
expect "$work/first.txt" "level 4: victory"
expect "$work/first.txt" "level 5: victory"

"$game" --accept-privacy --data-dir "$work/planted" --levels 13 >/dev/null 2>&1
window --data-dir "$work/planted" --levels 1 >"$work/planted.txt" 2>&1 || { cat "$work/planted.txt"; exit 1; }
expect "$work/planted.txt" "  tutorial SkillGuide: tap the booster"
expect "$work/planted.txt" "level 14: victory"
echo "levels 1-5 and 14 played by mouse events"
