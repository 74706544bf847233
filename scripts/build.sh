#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds one build tree. A relative DIR is inside the
# checkout, an absolute one is used as given. BUILD_TARGETS (names, space-separated) builds only those;
# BUILD_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${1:-}" ]; then
    echo "usage: scripts/build.sh DIR [cmake options...]" >&2
    exit 2
fi
dir=$1; shift
case $dir in
  /*) tree=$dir ;;
  *) tree=$root/$dir ;;
esac
cmake -S "$root" -B "$tree" -G Ninja "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$tree" --parallel "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
