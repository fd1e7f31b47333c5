#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format at the
# root). Lists the files; `clang-format -i FILE` mends them.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing (Debian package clang-format)"
    exit 1
fi
drift=()
while IFS= read -r file; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        drift+=("$file")
    fi
done < <(git ls-files '*.cpp' '*.h')
if [ ${#drift[@]} -gt 0 ]; then
    echo "these files drift from .clang-format:"
    printf '  %s\n' "${drift[@]}"
    exit 1
fi
echo "format: every file matches .clang-format"
