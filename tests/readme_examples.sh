#!/usr/bin/env bash
# Each example file the README names in a marker line such as
# "<!-- example: examples/python/screen.py -->" must stand, whole and
# unchanged, in the fenced block after that line.
set -euo pipefail
root=${1:?usage: readme_examples.sh SOURCE_DIR}
failures=0
mapfile -t examples < <(sed -n 's/^<!-- example: \(.*\) -->$/\1/p' "$root/README.md")
((${#examples[@]} > 0)) || { echo "no example markers in the README"; exit 1; }
for example in "${examples[@]}"; do
  shown=$(awk -v marker="<!-- example: $example -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$root/README.md")
  if [[ $shown != "$(cat "$root/$example")" ]]; then
    echo "FAIL: the README's copy of $example differs from the file"
    failures=$((failures + 1))
  fi
done
echo "$((${#examples[@]} - failures)) passed, $failures failed"
((failures == 0))
