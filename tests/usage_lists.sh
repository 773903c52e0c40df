#!/usr/bin/env bash
# Every option the program's --help names must stand in the README's Usage
# block and in the manual page's synopsis and OPTIONS, so that none of them
# falls behind when an option is added.
set -euo pipefail
program=${1:?usage: usage_lists.sh PROGRAM SOURCE_DIR}
root=${2:?usage: usage_lists.sh PROGRAM SOURCE_DIR}
mapfile -t options < <("$program" --help | grep -o -E -- '(^|[^a-z-])--?[a-zA-Z][a-z-]*' |
  sed 's/^[^-]*//' | sort -u)
((${#options[@]} > 10)) || { echo "too few options in --help: ${options[*]}"; exit 1; }
usage=$(awk '/^## Usage/ { found = 1; next } found && /^## / { exit } found' "$root/README.md")
# The text of one section of the rendered manual page.
section() {
  MANWIDTH=1000 man -E UTF-8 -l "$root/man/wendle.1" 2>/dev/null |
    awk -v name="$1" '$0 == name { found = 1; next } found && /^[A-Z]/ { exit } found'
}
synopsis=$(section SYNOPSIS)
options_section=$(section OPTIONS)
failures=0
for option in "${options[@]}"; do
  for place in usage synopsis options_section; do
    if ! grep -q -E -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"${!place}"; then
      echo "FAIL: $option is missing from the $place"
      failures=$((failures + 1))
    fi
  done
done
echo "$((${#options[@]} - failures)) passed, $failures failed"
((failures == 0))
