# Sourced by the executable's script tests: `source GameScript.sh GAME`. Gives $game, two fresh
# folders, $data for the game's data and $work for anything else, removed at exit by
# `remove_folders` (a script with an EXIT trap of its own calls it there), `fail MESSAGE` (counts
# and prints a failure) and `finish` (the summary line and the exit status).
set -uo pipefail
game=$1
data=$(mktemp -d)
work=$(mktemp -d)
script_folders=("$data" "$work")
remove_folders() { rm -rf "${script_folders[@]}"; }
trap remove_folders EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [[ $failures -eq 0 ]] && echo "all passed"
    exit $((failures > 0))
}
