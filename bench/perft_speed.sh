#!/usr/bin/env bash
# perft speed of the legal move generator (src/moves/): nodes a second on
# the published positions, the median of RUNS runs each, and, when
# valgrind is there, the instructions callgrind counts inside perft over
# one run of them all, a node. perft counts the last ply's moves without
# playing them, as is usual, so a node there costs little.
#
#   bench/perft_speed.sh [BUILD_DIR] [RUNS]      (default: build 21)
#
# Exits 1 if a count differs from the published one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
runs=${2:-21}
cmake --build "$build" --target wendle_perft_speed >/dev/null
"$build/wendle_perft_speed" "$runs"
if command -v valgrind >/dev/null; then
  count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --toggle-collect='wendle::perft(*' "$build/wendle_perft_speed" 1 2>&1 >/dev/null |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
  ((count > 0)) || { echo "perft_speed: perft was not counted" >&2; exit 1; }
  nodes=$((4865609 + 4085603 + 674624))
  echo "callgrind: $count instructions inside perft, $((count / nodes)) a node"
fi
