#!/usr/bin/env bash
# format.sh [--check]: lays out every C++ file of the tree by .clang-format. With --check it
# changes nothing, lists the files that differ and exits 1 when there are any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}
check=0
case "${1:-}" in
--check) check=1 ;;
"") ;;
*) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
if ! command -v "$format" >/dev/null; then
    echo "format.sh: $format is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi
files=$(git ls-files -- '*.h' '*.cpp')
if [ "$check" = 0 ]; then
    printf '%s\n' $files | xargs -r -P "$(nproc)" -n 20 "$format" -i --style=file
    exit 0
fi
differ=$(printf '%s\n' $files | xargs -r -P "$(nproc)" -I{} sh -c \
    '"$0" --style=file "$1" | cmp -s - "$1" || echo "$1"' "$format" {} | sort)
if [ -n "$differ" ]; then
    echo "$differ"
    echo "format.sh: $(printf '%s\n' "$differ" | wc -l) files differ from .clang-format; run scripts/format.sh" >&2
    exit 1
fi
