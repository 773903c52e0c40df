#!/usr/bin/env bash
# The proof-game search on 1,000 positions from seeded random games (each
# move uniform among the legal ones, the game stopped with probability 1 %
# after each move), one position after another on one core: how many get a
# proof game at the limit, the time a position, and the proof games'
# lengths against the games' own. Every game found is then replayed by
# chess.js, when it is installed; one that does not replay fails the run.
#
#   bench/proof_games.sh [BUILD_DIR] [POSITIONS] [SEED] [LIMIT]
#                         (default: build 1000 2021 the library's default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
positions=${2:-1000}
seed=${3:-2021}
limit=${4:-$(sed -n 's/.*default_proof_limit = \([0-9]*\);.*/\1/p' \
  "$root/include/wendle/proof_game.hpp")}
[[ -n $limit ]] || { echo "proof_games: no default limit found" >&2; exit 1; }
cmake --build "$build" --target wendle_proof_game_bench >/dev/null
games=$(mktemp)
trap 'rm -f "$games"' EXIT
"$build/wendle_proof_game_bench" "$positions" "$seed" "$limit" "$games"
modules=${WENDLE_NODE_MODULES:-$root/tests/real_play/node_modules}
if [[ -d $modules/chess.js ]] && command -v node >/dev/null; then
  if [[ -s $games ]]; then
    NODE_PATH=$modules node "$root/tests/real_play/replay_proof_games.js" "$games"
  fi
else
  echo "proof_games: chess.js or node missing, the games were not replayed"
fi
