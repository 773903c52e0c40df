#!/usr/bin/env bash
# The screening example of docs/python.md on a comment, a blank line, an
# impossible position, a line that is not a FEN and one more impossible
# position after it: the bad line is reported with its number on standard
# error, and the screening goes on to the end.
set -euo pipefail
python=${1:?usage: python_example.sh PYTHON SCRIPT}
script=${2:?usage: python_example.sh PYTHON SCRIPT}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
output=$(printf '%s\n' '# positions to screen' '' \
  'rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w' \
  '8/8/8/8/8/8/8/K5k' \
  '8/8/8/8/8/8/8/K6k w' \
  'KK1k4/8/8/8/8/8/8/8 w' | "$python" "$script" 2>"$errors") || status=$?
expected='rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w -> pawn-captures
KK1k4/8/8/8/8/8/8/8 w -> kings'
expected_errors='line 4: not a FEN: placement field, rank 1: 7 files, not 8'
if [[ $output != "$expected" || $(<"$errors") != "$expected_errors" || $status != 1 ]]; then
  printf 'got (status %s):\n%s\nand on standard error:\n%s\n' "$status" "$output" "$(<"$errors")"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
