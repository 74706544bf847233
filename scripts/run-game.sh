#!/usr/bin/env bash
# Sets up, builds and runs the game headless. Arguments go to the game (see --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DBUBBLE_BUILD_TESTS=OFF >&2
exec "$root/build/app/bubble_game" "$@"
