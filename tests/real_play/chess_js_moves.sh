#!/usr/bin/env bash
# Writes the legal moves of every position of seeded random games, in
# coordinates and SAN, as chess.js gives them, and runs the comparison
# test of the move generator and the SAN writer on them.
#
#   chess_js_moves.sh TEST_PROGRAM WORK_DIR
#
# A missing tool skips the test (status 77), except under CI, where it fails.
set -uo pipefail
test_program=${1:?usage: chess_js_moves.sh TEST_PROGRAM WORK_DIR}
work=${2:?usage: chess_js_moves.sh TEST_PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
modules=${WENDLE_NODE_MODULES:-$here/node_modules}

missing() {
  echo "chess_js_moves: $1"
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 77
}

[[ -d $modules/chess.js ]] || missing "chess.js is not installed in $modules"
command -v node >/dev/null || missing "node is not installed"

mkdir -p "$work"
NODE_PATH=$modules node "$here/legal_move_lists.js" 16 2027 >"$work/legal_move_lists.tsv" || exit 1

WENDLE_MOVE_LISTS="$work/legal_move_lists.tsv" "$test_program"
