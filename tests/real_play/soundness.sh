#!/usr/bin/env bash
# Builds the positions with a known history and runs the soundness test on
# them: every position of the opening lines Debian's pgn-extract ships, and
# seeded random legal games played by chess.js.
#
#   soundness.sh TEST_PROGRAM WORK_DIR
#
# A missing tool skips the test (status 77), except under CI, where it fails.
set -uo pipefail
test_program=${1:?usage: soundness.sh TEST_PROGRAM WORK_DIR}
work=${2:?usage: soundness.sh TEST_PROGRAM WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
pgn_extract=/usr/games/pgn-extract
eco=/usr/share/pgn-extract/eco.pgn
modules=${WENDLE_NODE_MODULES:-$here/node_modules}

missing() {
  echo "soundness: $1"
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 77
}

[[ -x $pgn_extract && -f $eco ]] || missing "pgn-extract is not installed"
[[ -d $modules/chess.js ]] || missing "chess.js is not installed in $modules"
command -v node >/dev/null || missing "node is not installed"

mkdir -p "$work"
"$pgn_extract" -s -Wepd -o "$work/eco.epd" "$eco" || exit 1
NODE_PATH=$modules node "$here/random_games.js" 150 2027 >"$work/random_games.fen" || exit 1

WENDLE_REAL_PLAY_FILES="$work/eco.epd:$work/random_games.fen" "$test_program"
