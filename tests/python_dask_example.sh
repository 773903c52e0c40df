#!/usr/bin/env bash
# The Dask example of docs/python.md on some 76,000 lines (more than one block, so
# more than one task) with two worker processes: its output must be what
# the program's batch verdicts say of the same lines, in input order.
#
#   tests/python_dask_example.sh PYTHON SCRIPT PROGRAM
# Skips (status 77) where Dask is not installed, except under CI.
set -euo pipefail
usage="usage: python_dask_example.sh PYTHON SCRIPT PROGRAM"
python=${1:?$usage}
script=${2:?$usage}
program=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
if ! "$python" -c 'import dask.bag' 2>/dev/null; then
  [[ -z ${CI:-} ]] || { echo "FAIL: Dask is not installed (python3-dask)"; exit 1; }
  echo "skipped: Dask is not installed (python3-dask)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  printf '# positions of the verdict table, and lines that are not FENs\n\n'
  grep -v '^#' "$here/verdict_cases.tsv" | cut -f 2
  printf '8/8\n8/8/8/8/8/8/8/K5k w\n'
} >"$work/cases"
for _ in $(seq 1000); do cat "$work/cases"; done >"$work/input"
(($(wc -c <"$work/input") > 2 * 1024 * 1024)) || { echo "FAIL: input too small for three blocks"; exit 1; }

"$python" "$script" "$work/input" 2 >"$work/output"
# Impossible: the FEN as written and the reasons; an error: the line and
# the message without the program's "FEN " before it.
"$program" --batch "$work/input" | awk -F '\t' '
  $3 == "impossible" { reasons = $4; gsub(/,/, ", ", reasons); print $2 " -> " reasons }
  $3 == "error" { message = $4; sub(/^FEN /, "", message); print $2 " -> not a FEN: " message }
' >"$work/expected" || (($? == 1))
lines=$(wc -l <"$work/expected")
((lines > 40000)) || { echo "FAIL: only $lines lines expected"; exit 1; }
if ! cmp -s "$work/output" "$work/expected"; then
  diff "$work/expected" "$work/output" | head -n 20
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
