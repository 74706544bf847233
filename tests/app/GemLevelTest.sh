#!/usr/bin/env bash
# GemLevelTest.sh GAME: a fresh folder played to level 8, the first gem level: its treasure spotlight
# is tapped there and nowhere before, the level is won on its gems, and the victory window leads on.
source "$(dirname "$0")/GameScript.sh" "$1"
if ! "$game" --accept-privacy --data-dir "$data" --levels 8 >"$data/out" 2>"$data/err"; then
    fail "the run failed: $(tail -3 "$data/err")"
fi
python3 - "$data/out" <<'PY' || fail "see above"
import sys
out = open(sys.argv[1], encoding="utf-8").read().splitlines()
failures = []
start = next((i for i, l in enumerate(out) if "offers level 8" in l), None)
won = next((i for i, l in enumerate(out) if l.startswith("level 8: victory")), None)
if start is None or won is None:
    failures.append("level 8 was not offered and won")
else:
    taps = [i for i, l in enumerate(out) if l == "  tutorial UIMask: tap the button"]
    if len(taps) != 1 or not start < taps[0] < won:
        failures.append(f"the treasure spotlight was tapped at lines {taps}, not once in level 8 (lines {start}-{won})")
    gems = next((i for i in range(start, won) if out[i] == '  "Gems Completed!"'), None)
    if gems is None:
        failures.append("level 8 was not won on its gems")
    elif "window opened UI-VictoryDialog" not in out[gems:won]:
        failures.append("no victory window after level 8's gems")
    if any(l == '  "Gems Completed!"' for l in out[:start]):
        failures.append("a level before 8 collected gems")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY
finish
