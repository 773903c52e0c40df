#!/usr/bin/env bash
# Positions whose history is known, through the program as a user runs it
# (--batch at the default limits): none may be called impossible.
# - tests/data/proved_games.tsv: uniform random positions with a proof
#   game; chess.js replays every game first, so each position is proved
#   legal by a tool that is not this program.
# - tests/data/styled_games.tsv: positions of random games that favour
#   captures and promotions, with the pawn captures each side really made;
#   the captures the analysis says each side's pawns must have made can be
#   no more than those.
#
#   known_history.sh PROGRAM DATA_DIR WORK_DIR
#
# Without chess.js the games are not replayed and the test is skipped
# (status 77), except under CI, where it fails.
set -uo pipefail
program=${1:?usage: known_history.sh PROGRAM DATA_DIR WORK_DIR}
data=${2:?usage: known_history.sh PROGRAM DATA_DIR WORK_DIR}
work=${3:?usage: known_history.sh PROGRAM DATA_DIR WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)
modules=${WENDLE_NODE_MODULES:-$here/node_modules}
mkdir -p "$work"
status=0

grep -v '^#' "$data/proved_games.tsv" >"$work/proved_games"
if [[ -d $modules/chess.js ]] && command -v node >/dev/null; then
  NODE_PATH=$modules node "$here/replay_proof_games.js" "$work/proved_games" || status=1
else
  echo "known_history: chess.js is not installed in $modules"
  [[ -n ${CI:-} ]] && exit 1
  status=77
fi

# Columns of the batch output: line, fen, verdict, reasons, white's and
# black's pawn captures at least, the proof game. With --prove, so that the
# rank check of the capture sequences runs too; a limit of one position
# keeps the game search itself out of the way.
cut -f1 "$work/proved_games" >"$work/proved.fen"
"$program" --batch --prove --proof-limit 1 "$work/proved.fen" >"$work/proved.tsv" || exit 1
awk -F'\t' 'NR > 1 && $3 == "impossible" { print "impossible, though a game reaches it: " $2; bad = 1 }
            END { exit bad }' "$work/proved.tsv" || status=1

grep -v '^#' "$data/styled_games.tsv" >"$work/styled"
cut -f1 "$work/styled" >"$work/styled.fen"
"$program" --batch --prove --proof-limit 1 "$work/styled.fen" >"$work/styled.tsv" || exit 1
tail -n +2 "$work/styled.tsv" | paste - <(cut -f2,3 "$work/styled") |
  awk -F'\t' '$3 == "impossible" { print "impossible, though a game reached it: " $2; bad = 1 }
              $5 > $8 || $6 > $9 { print "more pawn captures than the game made: " $2; bad = 1 }
              END { exit bad }' || status=1
# A verdict for every line, so that none was passed over unseen.
for set in proved styled; do
  verdicts=$(($(wc -l <"$work/$set.tsv") - 1))
  lines=$(wc -l <"$work/$set.fen")
  ((verdicts == lines)) || { echo "known_history: $verdicts verdicts for $lines lines"; status=1; }
done
echo "known_history: $(wc -l <"$work/proved.fen") positions with proof games," \
  "$(wc -l <"$work/styled.fen") from styled games"
exit "$status"
