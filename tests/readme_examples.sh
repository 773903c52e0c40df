#!/usr/bin/env bash
# Each example file the README or a page under docs/ names in a marker line
# such as "<!-- example: examples/python/screen.py -->" must stand, whole
# and unchanged, in the fenced block after that line.
set -euo pipefail
root=${1:?usage: readme_examples.sh SOURCE_DIR}
failures=0
checked=0
for page in "$root/README.md" "$root"/docs/*.md; do
  mapfile -t examples < <(sed -n 's/^<!-- example: \(.*\) -->$/\1/p' "$page")
  for example in "${examples[@]}"; do
    checked=$((checked + 1))
    shown=$(awk -v marker="<!-- example: $example -->" '
      $0 == marker { found = 1; next }
      found && /^```/ { if (inside) exit; inside = 1; next }
      inside { print }' "$page")
    if [[ $shown != "$(cat "$root/$example")" ]]; then
      echo "FAIL: the copy of $example in ${page#"$root"/} differs from the file"
      failures=$((failures + 1))
    fi
  done
done
((checked > 0)) || { echo "no example markers in the README or docs/"; exit 1; }
echo "$((checked - failures)) passed, $failures failed"
((failures == 0))
