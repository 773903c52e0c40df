#!/usr/bin/env bash
# The manual page must render without a single warning from man or groff.
set -euo pipefail
page=${1:?usage: man_page.sh PAGE}
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi
MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q 'Number of captures>=15'
echo "1 passed, 0 failed"
