#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh" clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (${#bad[@]} files):"
    printf '  %s\n' "${bad[@]}"
    echo "Fix: clang-format -i ${bad[*]}"
    exit 1
fi
echo "Formatting: all ${#files[@]} files conform."
