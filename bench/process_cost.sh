#!/usr/bin/env bash
# Instructions of one whole run of the example, counted by callgrind, against
# the floor: a C program linked the same way (dynamically, against the C
# library only) that writes the same bytes with a single write(2) and exits.
#
#   bench/process_cost.sh [PROGRAM]      (default: build/wendle)
#
# Both run under one fixed, minimal environment (env -i with PATH alone):
# the dynamic loader's work grows with the environment, and it is most of
# the floor, so the ratio moves with every variable the caller has set.
#
# Prints both counts and their ratio; exits 1 if the ratio is above 1.15.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
expected=$root/tests/golden/usage_example.out
example=(a2 b2 b4 b5 b6 c7 d6 e4)
bound=1.15

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" "${example[@]}" | cmp -s - "$expected" ||
  { echo "process_cost: $program does not print the expected output" >&2; exit 2; }

{
  echo '#include <unistd.h>'
  printf 'static const char output[] = "'
  od -An -v -tx1 "$expected" | tr -s ' \n' ' ' | sed 's/ *$//; s/ /\\x/g'
  echo '";'
  echo 'int main(void) { write(1, output, sizeof output - 1); return 0; }'
} >"$work/floor.c"
cc -O2 -o "$work/floor" "$work/floor.c"
"$work/floor" | cmp -s - "$expected" ||
  { echo "process_cost: the floor does not print the expected output" >&2; exit 2; }

floor_count=$(callgrind_count "the floor" "$work/floor")
wendle_count=$(callgrind_count wendle "$program" "${example[@]}")
ratio=$(awk -v w="$wendle_count" -v f="$floor_count" 'BEGIN { printf "%.3f", w / f }')
echo "floor:  $floor_count instructions"
echo "wendle: $wendle_count instructions"
echo "ratio:  $ratio (bound $bound)"
awk -v r="$ratio" -v b="$bound" 'BEGIN { exit !(r <= b) }'
