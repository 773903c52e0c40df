#!/usr/bin/env bash
# Uniform positions that have a proof game, each game replayed by chess.js
# and then the position analysed: a position a game reaches must never be
# called impossible.
#
#   proved_lines.sh WENDLE LINES_FILE WORK_DIR
#
# LINES_FILE holds "FEN<TAB>MOVETEXT" lines (tests/data/README.md). A
# missing tool skips the test (status 77), except under CI, where it fails.
set -uo pipefail
wendle=${1:?usage: proved_lines.sh WENDLE LINES_FILE WORK_DIR}
lines=${2:?usage: proved_lines.sh WENDLE LINES_FILE WORK_DIR}
work=${3:?usage: proved_lines.sh WENDLE LINES_FILE WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
modules=${WENDLE_NODE_MODULES:-$here/node_modules}

missing() {
  echo "proved_lines: $1"
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 77
}

[[ -d $modules/chess.js ]] || missing "chess.js is not installed in $modules"
command -v node >/dev/null || missing "node is not installed"

mkdir -p "$work"
NODE_PATH=$modules node "$here/replay_proof_games.js" "$lines" || exit 1
cut -f1 "$lines" >"$work/proved_lines.fen"
"$wendle" --batch --jobs 4 "$work/proved_lines.fen" >"$work/proved_lines.out" || exit 1
called=$(awk -F'\t' '$3 == "impossible"' "$work/proved_lines.out")
if [[ -n $called ]]; then
  echo "proved_lines: positions with a proof game called impossible:"
  echo "$called"
  exit 1
fi
count=$(grep -vc '^#' "$work/proved_lines.out")
expected=$(wc -l <"$lines")
((count == expected)) || { echo "proved_lines: $count verdicts for $expected lines"; exit 1; }
echo "proved_lines: $count positions with a proof game, none impossible"
