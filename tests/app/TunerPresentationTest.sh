#!/usr/bin/env bash
# TunerPresentationTest.sh TUNER: the tuner's plays end without stepping their closing presentation;
# every result (the guides' levels, victories, defeats, a gem level, a coin level) is the same as with it.
set -uo pipefail
tuner=$1
failures=0
for args in "--from 1 --to 4 --seeds 2" "--from 7 --to 9 --seeds 4" "--from 14 --to 14 --seeds 2" "--from 100 --to 101 --seeds 4 --bullets 20" "--from 1000001 --to 1000002 --seeds 2"; do
    # shellcheck disable=SC2086
    fast=$("$tuner" measure $args) || { echo "FAIL: measure $args exited $?"; failures=$((failures + 1)); continue; }
    # shellcheck disable=SC2086
    slow=$("$tuner" measure $args --closing-presentation) || { echo "FAIL: measure $args --closing-presentation"; failures=$((failures + 1)); continue; }
    if [[ "$fast" != "$slow" ]]; then
        echo "FAIL: measure $args plays differently with the closing presentation:"
        diff <(echo "$slow") <(echo "$fast")
        failures=$((failures + 1))
    fi
    if ! grep -q '"victory":true' <<<"$fast"; then
        echo "FAIL: measure $args wins nothing"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo "all passed"
exit $((failures > 0))
