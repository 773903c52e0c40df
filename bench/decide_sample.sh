#!/usr/bin/env bash
# How much of a sample the program decides: every line through
# --batch --prove at the default limits, as a user runs it. FILE holds a
# FEN a line, optionally a tab and a reference's verdict (as
# ../shared/data/uniform10k.tsv does: "impossible" there is a proof by a
# complete search of the capture model). Prints the verdicts, the lines
# left open (neither impossible nor legal), those of them the reference
# proves impossible, and the run's wall and CPU seconds. Every game found
# is replayed by chess.js, when it is installed; one that does not replay
# fails the run, and so does a line called impossible that KNOWN, the TSV
# output of another run (of another build, say), proves legal by a game.
# (The reference's "possible" proves nothing: it knows the capture model
# alone, and the program proves many of those lines impossible otherwise.)
#
#   bench/decide_sample.sh [BUILD_DIR [FILE [JOBS [KNOWN]]]]
#     (defaults: build, the shared sample, every online processor)
#   WENDLE_KEEP=OUT.tsv keeps this run's output there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
file=${2:-$root/../shared/data/uniform10k.tsv}
jobs=${3:-$(nproc)}
known=${4:-}
[[ -r $file ]] || { echo "decide_sample: cannot read $file" >&2; exit 1; }
[[ -z $known || -r $known ]] || { echo "decide_sample: cannot read $known" >&2; exit 1; }
cmake --build "$build" --target wendle >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cut -f1 "$file" >"$work/fens"
# The reference's verdict a line, or "-" where the file has none.
awk -F'\t' '{ print (NF > 1 ? $2 : "-") }' "$file" >"$work/reference"
TIMEFORMAT='%R %U %S'
took=$({ time "$build/wendle" --batch --prove --jobs "$jobs" "$work/fens" >"$work/out.tsv"; } 2>&1)
read -r wall cpu < <(awk '{ printf "%.1f %.1f\n", $1, $2 + $3 }' <<<"$took")
[[ -z ${WENDLE_KEEP:-} ]] || cp "$work/out.tsv" "$WENDLE_KEEP"
# Columns of the output: line, fen, verdict, reasons, captures a side,
# proof game; the header left out.
tail -n +2 "$work/out.tsv" | paste - "$work/reference" >"$work/joined"
echo "$(wc -l <"$work/fens") lines of $file, --batch --prove on $jobs threads"
awk -F'\t' '{ ++count[$3] } END { for (v in count) printf "  %s %d\n", v, count[v] }' \
  "$work/joined" | sort
open=$(awk -F'\t' '$3 != "impossible" && $3 != "legal"' "$work/joined" | wc -l)
open_proved=$(awk -F'\t' '$3 != "impossible" && $3 != "legal" && $NF == "impossible"' \
  "$work/joined" | wc -l)
echo "open (neither impossible nor legal): $open"
echo "open that the reference proves impossible: $open_proved"
echo "the whole run: $wall s wall, $cpu s CPU"
status=0
against=0
if [[ -n $known ]]; then
  awk -F'\t' 'NR > 1 && $3 == "legal" { print $2 }' "$known" | sort -u >"$work/known_legal"
  awk -F'\t' '$3 == "impossible" { print $2 }' "$work/joined" | sort -u >"$work/impossible"
  against=$((against + $(comm -12 "$work/known_legal" "$work/impossible" | wc -l)))
fi
echo "impossible where a known game says legal: $against"
((against == 0)) || status=1
modules=${WENDLE_NODE_MODULES:-$root/tests/real_play/node_modules}
awk -F'\t' '$3 == "legal" { print $2 "\t" $7 }' "$work/joined" >"$work/games"
if [[ -d $modules/chess.js ]] && command -v node >/dev/null; then
  if [[ -s $work/games ]]; then
    NODE_PATH=$modules node "$root/tests/real_play/replay_proof_games.js" "$work/games" ||
      status=1
  fi
else
  echo "decide_sample: chess.js or node missing, the games were not replayed"
fi
exit "$status"
