#!/usr/bin/env bash
# GuideFlagsMigrationTest.sh GAME: flags an older build stored as integers of their own ("ReviveFree",
# "CLOUD_guide") are folded into the guide flag words by one run, and the old keys are gone.
source "$(dirname "$0")/GameScript.sh" "$1"
root=$work
cat >"$data/playerprefs.json" <<'JSON'
{
 "entries": {
  "CLOUD_guide": {"int": 1},
  "ReviveFree": {"int": 1}
 },
 "format": 1
}
JSON
if ! "$game" --accept-privacy --data-dir "$data" --levels 1 >"$root/out" 2>"$root/err"; then
    echo "FAIL: the run failed: $(cat "$root/err")"
    exit 1
fi
python3 - "$data/playerprefs.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))["entries"]
failures = []
# ReviveFree is bit 0x20000000 of word 1, the cloud machine's guide bit 0x1.
if entries.get("GuideFlags_2") != {"int": 536870913}:
    failures.append(f"GuideFlags_2 is {entries.get('GuideFlags_2')}, not 536870913")
for old in ("ReviveFree", "CLOUD_guide"):
    if old in entries:
        failures.append(f"the old key {old} is still stored")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
PY
