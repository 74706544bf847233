#!/usr/bin/env bash
# DevtoolsTapTest.sh GAME: the developer overlay opened from the command line. The taps print in
# order, the pictures taken while the panel is open show its dark page, the player then plays, the
# log console's pictures show the run's lines, and a caption the overlay does not show ends the run
# with status 1.
source "$(dirname "$0")/GameScript.sh" "$1"
root=$(cd "$(dirname "$0")/../.." && pwd)
frames=$work

out=$("$game" --accept-privacy --data-dir "$data" --devtools-tap FPS --devtools-tap 开发环境 --frames "$frames") ||
    fail "the tapped run failed"
taps=$(grep '^devtools tap ' <<<"$out")
[[ $taps == $'devtools tap FPS\ndevtools tap 开发环境' ]] || fail "the taps did not print in order: $taps"
grep -qE '^level 1: (victory|defeat)' <<<"$out" || fail "the player did not play after the taps"

# Some picture shows the page's opaque background inside the expanded window, below its tabs' box
# (design point 300, 520; the console's taller page has its list there).
python3 - "$frames" "$root" <<'PY' || fail "no picture shows the overlay's page"
import sys
from pathlib import Path
sys.path.insert(0, str(Path(sys.argv[2]) / "tools"))
from generate_art import png_pixels
scale = (1080 - 20) / 480
x, y = int(300 * scale), int(520 * scale + (1920 - 960 * scale) / 2)
for shot in sorted(Path(sys.argv[1]).glob("*.png")):
    width, height, pixels = png_pixels(shot.read_bytes())
    i = (y * width + x) * 4
    if all(abs(a - b) <= 3 for a, b in zip(pixels[i:i + 3], (20, 23, 31))):
        sys.exit(0)
sys.exit(1)
PY

# The cheat page's coins reach playerprefs.json as the game's own do: a run with the tap ends 100
# coins above the same run without it.
gold() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["entries"].get("goldAmout", {}).get("int", 0))' "$1/playerprefs.json"; }
plain=$(mktemp -d)
cheat=$(mktemp -d)
trap 'rm -rf "$data" "$frames" "$plain" "$cheat"' EXIT
"$game" --accept-privacy --data-dir "$plain" --levels 1 >/dev/null || fail "the plain run failed"
"$game" --accept-privacy --data-dir "$cheat" --levels 1 --devtools-tap FPS --devtools-tap 调试面板 \
    --devtools-tap 金币+100 --devtools-tap 返回 >/dev/null || fail "the cheat run failed"
(( $(gold "$cheat") == $(gold "$plain") + 100 )) || fail "the coins cheat left $(gold "$cheat"), not $(gold "$plain") + 100"

# The board page on the first level: an empty cell's button names its cell.
board=$(mktemp -d)
trap 'rm -rf "$data" "$frames" "$plain" "$cheat" "$board"' EXIT
out=$("$game" --accept-privacy --data-dir "$board" --levels 1 --devtools-tap FPS --devtools-tap 泡泡树 --devtools-tap '~') ||
    fail "the board run failed"
grep -qE '^devtools alert Info 空泡泡:[0-9]+$' <<<"$out" || fail "no empty-cell alert: $(grep devtools <<<"$out")"

# The log console shows the run's lines: some picture with the console's page (design point 5, 295)
# has white text in its list's first row (the taps are lines of the run, at the Debug level).
rm -rf "$frames" && mkdir "$frames"
"$game" --accept-privacy --data-dir "$data" --devtools-tap FPS --devtools-tap 系统日志 --frames "$frames" >/dev/null ||
    fail "the console run failed"
python3 - "$frames" "$root" <<'PY' || fail "no picture shows a line in the log console"
import sys
from pathlib import Path
sys.path.insert(0, str(Path(sys.argv[2]) / "tools"))
from generate_art import png_pixels
scale = (1080 - 20) / 480
offset = (1920 - 960 * scale) / 2
def index(width, x, y):
    return (int(y * scale + offset) * width + int(x * scale)) * 4
for shot in sorted(Path(sys.argv[1]).glob("*.png")):
    width, height, pixels = png_pixels(shot.read_bytes())
    i = index(width, 5, 295)
    if not all(abs(a - b) <= 3 for a, b in zip(pixels[i:i + 3], (20, 23, 31))):
        continue
    white = sum(all(c > 200 for c in pixels[index(width, x, y):index(width, x, y) + 3])
                for y in range(288, 303) for x in range(10, 250))
    if white >= 50:
        sys.exit(0)
sys.exit(1)
PY

err=$("$game" --data-dir "$data" --devtools-tap 没有这个 2>&1 >/dev/null)
rc=$?
[[ $rc -eq 1 ]] || fail "a missing control exited $rc, not 1"
[[ $err == *"--devtools-tap 没有这个"* ]] || fail "a missing control was not named: $err"

exit $((failures > 0))
