#!/usr/bin/env bash
# Every proof game the program's expected outputs show (the golden files'
# "proof game:" lines, TSV proof_game columns and JSON proof_game members)
# replayed by chess.js with replay_proof_games.js, against the position
# printed beside it: a golden file that holds a game that does not replay
# would make the tests hold the program to a wrong game.
#
#   printed_proof_games.sh GOLDEN_DIR WORK_DIR
#
# A missing tool skips the test (status 77), except under CI, where it fails.
set -uo pipefail
goldens=${1:?usage: printed_proof_games.sh GOLDEN_DIR WORK_DIR}
work=${2:?usage: printed_proof_games.sh GOLDEN_DIR WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
modules=${WENDLE_NODE_MODULES:-$here/node_modules}

missing() {
  echo "printed_proof_games: $1"
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 77
}

[[ -d $modules/chess.js ]] || missing "chess.js is not installed in $modules"
command -v node >/dev/null || missing "node is not installed"

mkdir -p "$work"
games="$work/printed_proof_games.tsv"
: >"$games"
shopt -s nullglob
for file in "$goldens"/*; do
  case $file in
  *.out)
    # The game against the position it says it ends on and against the
    # report's own fen line.
    awk '/^proof game: [0-9]/ { game = substr($0, 13) }
         /^final fen: / && game != "" { print substr($0, 12) "\t" game }
         /^fen: / && game != "" { print substr($0, 6) "\t" game; game = "" }' \
      "$file" >>"$games"
    ;;
  *.tsv)
    awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "proof_game") column = i }
                 column && $3 == "legal" { print $2 "\t" $column }' "$file" >>"$games"
    ;;
  *.json | *.jsonl)
    sed -n 's/.*"fen":"\([^"]*\)".*"proof_game":"\([^"]*\)".*/\1\t\2/p' "$file" >>"$games"
    ;;
  esac
done
echo "$(wc -l <"$games") printed proof games found in $goldens"
NODE_PATH=$modules node "$here/replay_proof_games.js" "$games"
