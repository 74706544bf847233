#!/bin/sh
# A folder includes only its own layer and the layers below it, in the order of the layer picture
# in docs/architecture.md (each folder stands on the ones before it in LAYERS). Exits 1 on a breach.
set -eu
cd "$(dirname "$0")/.."
LAYERS="engine runtime game/foundation game/field game/play game/effects localisation ui mediation/engine
mediation/formats analytics store progression tutorials devtools app"
export LAYERS
find engine runtime game localisation ui mediation analytics store progression tutorials devtools app \
    \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort | python3 -c '
import os, re, sys
layers = os.environ["LAYERS"].split()
def rank(path):
    best = None
    for i, layer in enumerate(layers):
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(layers[best]):
                best = i
    return best
bad = 0
for name in sys.stdin.read().split():
    own = rank(name)
    if own is None:
        continue
    with open(name, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            m = re.match(r"\s*#\s*include\s+\"([^\"]+)\"", line)
            if not m:
                continue
            other = rank(m.group(1))
            if other is not None and other > own:
                print(f"{name}:{number}: {layers[own]} must not include {m.group(1)} ({layers[other]} is above it)")
                bad += 1
sys.exit(1 if bad else 0)
'
