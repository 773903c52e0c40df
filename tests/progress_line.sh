#!/usr/bin/env bash
# --progress on a terminal (script(1) gives the program one): for regular
# files, whose size is known, the share done and at the end 100 %; for a
# pipe, whose size is not, the counts alone. Skips (status 77) without
# script.
set -euo pipefail
program=${1:?usage: progress_line.sh PROGRAM SAMPLE}
sample=${2:?usage: progress_line.sh PROGRAM SAMPLE}
command -v script >/dev/null || { echo "skipped: no script(1)"; exit 77; }
shown() {
  script -qec "$1" /dev/null | tr '\r' '\n' | sed 's/\x1b\[K//g' | grep '^wendle: '
}
failures=0
file=$(shown "'$program' --batch --progress --no-capture-search --jobs 2 '$sample' '$sample' >/dev/null")
if ! grep -q -E '^wendle: [0-9]+ positions, [0-9]+ a second, 100% done$' <<<"$file" ||
  grep -q -E '% done, [0-9hms]+ left' <<<"$(tail -n 1 <<<"$file")"; then
  printf 'FAIL: regular files:\n%s\n' "$file"
  failures=$((failures + 1))
fi
piped=$(shown "cat '$sample' | '$program' --batch --progress --no-capture-search --jobs 2 >/dev/null")
if grep -q 'done' <<<"$piped" || ! grep -q -E '^wendle: [0-9]+ positions' <<<"$piped"; then
  printf 'FAIL: a pipe:\n%s\n' "$piped"
  failures=$((failures + 1))
fi
echo "$((2 - failures)) passed, $failures failed"
((failures == 0))
