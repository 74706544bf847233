# Sourced by the executable's script tests: `source GameScript.sh GAME`. Gives $game, a fresh data
# folder $data (removed at exit), `fail MESSAGE` (counts and prints a failure) and `finish` (the
# summary line and the exit status).
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [[ $failures -eq 0 ]] && echo "all passed"
    exit $((failures > 0))
}
