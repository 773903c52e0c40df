#!/usr/bin/env bash
# The capture search's work on positions that need it: bench/deep_play.fen
# (positions of seeded random legal games, played by chess.js, with twelve
# or more men taken) and 2,000 random positions from
# bench/random_positions.py. Prints, for each set, the verdicts and the
# mean and worst states expanded a position, at the default work limit.
#
#   bench/search_work.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/random_positions.py" 2000 5 >"$work/random_positions.fen"
cmake --build "$build" --target wendle_search_work >/dev/null
"$build/wendle_search_work" "$root/bench/deep_play.fen" "$work/random_positions.fen"
