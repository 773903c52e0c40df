#!/usr/bin/env bash
# Instructions spent inside solve_captures for single positions, counted by
# callgrind on the built program with collection switched on for the solver
# alone (start-up and printing are left out).
#
#   bench/solver_cost.sh [PROGRAM]      (default: build/wendle)
#
# Exits 1 if any position costs 20,000 instructions or more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/wendle}")
bound=20000

positions=(
  "h7 h6 h5 h4 h3 h2 a7 a6" # two full sweeps, reductions feeding each other
  "a2 b2 c2 d2 e2 f2 g2 g3" # two sweeps, every subset tight in the second
  "a2 b2 b4 b5 b6 c7 d6 e4" # the usage example, two sweeps
  "d7 d7 d7 d7 e7 e7 e7 e7" # one sweep, no reduction
  "a2 a3 b2 c2 d2 e2 f2 h7" # -1 after 129 subsets
  "a2 a2 c2 d2 e2 f2 g2 h2" # -1 at the first subset
)

status=0
for position in "${positions[@]}"; do
  # shellcheck disable=SC2086 # the squares are meant to split
  count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --toggle-collect='wendle::solve_captures(*)' "$program" $position 2>&1 >/dev/null |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
  [[ $count =~ ^[0-9]+$ ]] || { echo "solver_cost: no figure for $position (read '$count')" >&2; exit 2; }
  printf '%-25s %7d instructions\n' "$position" "$count"
  ((count < bound)) || status=1
  # Nothing counted means the solver was not found by name.
  ((count > 0)) || { echo "solver_cost: wendle::solve_captures was not counted" >&2; status=1; }
done
exit "$status"
