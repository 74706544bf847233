#!/usr/bin/env bash
# BoosterTutorialsTest.sh GAME: a fresh folder played to level 19 runs the first three levels' shot
# tutorials to their ends, meets the nectar and laser guides (levels 14 and 19), introduces the first
# new element in its window on level 6, and keeps the introductions in the guide flags.
source "$(dirname "$0")/GameScript.sh" "$1"
if ! "$game" --accept-privacy --data-dir "$data" --levels 19 >"$data/out" 2>"$data/err"; then
    fail "the run failed: $(tail -3 "$data/err")"
fi
taps=$(grep -c "^  tutorial SkillGuide: tap the booster$" "$data/out")
[[ $taps -eq 2 ]] || fail "the booster spotlight was tapped $taps times, not twice"
python3 - "$data" <<'PY' || fail "see above"
import json, sys
folder = sys.argv[1]
failures = []
starts = set()
ends = {}
for line in open(f"{folder}/sdk_calls.jsonl", encoding="utf-8"):
    call = json.loads(line)
    if call.get("sdk") == "analytics" and call.get("name") == "tutorial_start":
        params = dict(call["params"])
        starts.add((params.get("which"), params.get("levelid")))
    if call.get("sdk") == "analytics" and call.get("name") == "tutorial_end":
        params = dict(call["params"])
        ends.setdefault(params.get("which"), []).append(params.get("duration_in_milli"))
# The finger's drag lasts at least its 550 ms before the player's own shot ends the gesture guides.
for which, least in (("core_shoot", 550), ("core_wall", 550), ("core_switch", 0)):
    if not any(w == which for w, _ in starts):
        failures.append(f"no tutorial_start for {which}")
    if not ends.get(which) or min(ends[which]) < least:
        failures.append(f"tutorial_end for {which}: {ends.get(which)} (at least {least} ms)")
for wanted in (("tool_rainbow", 13), ("tool_lightning", 18)):
    if wanted not in starts:
        failures.append(f"no tutorial_start for {wanted[0]} on levelid {wanted[1]}")
# The element window between level 6's start window and its result.
out = open(f"{folder}/out", encoding="utf-8").read().splitlines()
start = next((i for i, l in enumerate(out) if "offers level 6" in l), None)
end = next((i for i, l in enumerate(out) if l.startswith("level 6: victory")), None)
if start is None or end is None or "window opened UI_SpecialGuideNew" not in out[start:end]:
    failures.append("level 6 opened no UI_SpecialGuideNew")
flags = json.load(open(f"{folder}/playerprefs.json"))["entries"].get("GuideFlags", {}).get("int", 0)
for bit in (0x4, 0x1000, 0x10, 0x20):
    if flags & bit != bit:
        failures.append(f"GuideFlags {flags:#x} lacks {bit:#x}")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY
finish
