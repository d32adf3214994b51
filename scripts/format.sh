#!/usr/bin/env bash
# Formats the C++ sources with Debian's clang-format and the tree's .clang-format.
#   scripts/format.sh           rewrites every tracked source in place
#   scripts/format.sh --check   changes nothing; lists the files that are not formatted and fails
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
install_packages format

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [[ "${1:-}" == --check ]]; then
    unformatted=()
    for f in "${files[@]}"; do
        clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
    done
    if ((${#unformatted[@]})); then
        echo "format: ${#unformatted[@]} files differ from .clang-format (scripts/format.sh mends them):"
        printf '  %s\n' "${unformatted[@]}"
        exit 1
    fi
    echo "format: ${#files[@]} files formatted"
else
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
fi
