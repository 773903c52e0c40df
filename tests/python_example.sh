#!/usr/bin/env bash
# The Python example of docs/python.md on three positions: one impossible, one
# possible, and the FenError it shows at the end.
set -euo pipefail
python=${1:?usage: python_example.sh PYTHON SCRIPT}
script=${2:?usage: python_example.sh PYTHON SCRIPT}
output=$(printf '%s\n' 'rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w' \
  '8/8/8/8/8/8/8/K6k' | "$python" "$script")
expected='rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w -> pawn-captures
not a FEN: placement field, rank 1: 7 files, not 8'
if [[ $output != "$expected" ]]; then
  printf 'got:\n%s\n' "$output"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
