#!/usr/bin/env bash
# The manual page must render without a single warning from man or groff,
# and its quoted examples must keep their quotes: groff takes a double
# quote in a macro's arguments for a delimiter and drops it, so a JSON
# example written plainly there renders without them.
set -euo pipefail
page=${1:?usage: man_page.sh PAGE}
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi
MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q 'Number of captures>=15'

# Wide enough that no line breaks inside an example.
rendered=$(MANWIDTH=1000 man -E UTF-8 -l "$page" 2>/dev/null)
failures=0
for shown in \
  '{"line": N, "error": "..."}' \
  '{"fen": ..., "impossible": ..., "reasons": [...],' \
  '"white": {...}, "black": {...}}' \
  '"undecided": ["capture-sequence"]' \
  '"e4":"def"' \
  "Try 'wendle --help' for more information."; do
  if ! grep -q -F -- "$shown" <<<"$rendered"; then
    echo "FAIL: the page does not render: $shown"
    failures=$((failures + 1))
  fi
done
((failures == 0)) || { echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
