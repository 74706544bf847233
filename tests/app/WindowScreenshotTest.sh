#!/usr/bin/env bash
# WindowScreenshotTest.sh GAME: plays in a real window under a virtual X display and checks the
# window's screenshot by its properties (the bubbles' colours at their seats, a background that is
# not flat). Needs xvfb-run (Debian's xvfb).
source "$(dirname "$0")/GameScript.sh" "$1"
set -e
here=$(cd "$(dirname "$0")" && pwd)
# The X client libraries keep allocations to the end of the process; they are not the game's leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --window --autoplay --window-scale 0.5 --accept-privacy --data-dir "$work/data" \
    --screenshot "$work/shot.png" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
python3 "$here/check_screenshot.py" "$work/shot.png"
# The offscreen pictures pass the same check, without a display.
SDL_VIDEODRIVER=dummy "$game" --accept-privacy --data-dir "$work/data2" --frames "$work/frames" \
    --frame-every 100 --screenshot "$work/offscreen.png" >/dev/null
python3 "$here/check_screenshot.py" "$work/offscreen.png"
ls "$work/frames"/frame_*.png >/dev/null
# A window asked larger than the display is made to fit it, and says so.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --window --autoplay --window-scale 2 --accept-privacy --data-dir "$work/data3" \
    --screenshot "$work/fitted.png" >"$work/fitted.txt" 2>&1 || { cat "$work/fitted.txt"; exit 1; }
grep -q "^the window of 2160x3840 is made 576x1024 to fit the display's usable 1280x1024$" "$work/fitted.txt" ||
    { echo "no line about the fitted window"; exit 1; }
python3 - "$work/fitted.png" <<'PY'
import struct, sys
header = open(sys.argv[1], "rb").read(24)
size = struct.unpack(">II", header[16:24])
sys.exit(0 if size == (576, 1024) else "the fitted window is %dx%d" % size)
PY
