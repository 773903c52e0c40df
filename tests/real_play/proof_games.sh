#!/usr/bin/env bash
# The search's proof games replayed by chess.js: the test program finds
# and writes them, replay_proof_games.js plays them through.
#
#   proof_games.sh TEST_PROGRAM WORK_DIR
#
# A missing tool skips the test (status 77), except under CI, where it fails.
set -uo pipefail
test_program=${1:?usage: proof_games.sh TEST_PROGRAM WORK_DIR}
work=${2:?usage: proof_games.sh TEST_PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
modules=${WENDLE_NODE_MODULES:-$here/node_modules}

missing() {
  echo "proof_games: $1"
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 77
}

[[ -d $modules/chess.js ]] || missing "chess.js is not installed in $modules"
command -v node >/dev/null || missing "node is not installed"

mkdir -p "$work"
games="$work/proof_games.tsv"
rm -f "$games"
WENDLE_PROOF_GAMES="$games" "$test_program" || exit 1
NODE_PATH=$modules node "$here/replay_proof_games.js" "$games"
