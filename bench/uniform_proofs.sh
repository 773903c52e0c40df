#!/usr/bin/env bash
# Proof games for the lines of a uniform sample that the reference's
# capture model leaves possible (most of them are illegal for reasons no
# proof-game search settles: a king attacked twice at once, say): how
# many get a game at the limit, and the time the search spends on those
# that do not. Runs `--batch --prove` on JOBS threads (all cores by
# default); the lines left without a game are then run again on their
# own, so that their share of the time is measured, not guessed. Every
# game found is replayed by chess.js, when it is installed; one that does
# not replay fails the run.
#
#   bench/uniform_proofs.sh [BUILD_DIR [FILE [JOBS [LIMIT]]]]
#     (default: build ../shared/data/uniform10k.tsv all-cores the default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/figures.sh"
build=$(realpath "${1:-$root/build}")
file=${2:-$root/../shared/data/uniform10k.tsv}
jobs=${3:-$(nproc)}
limit=${4:-}
[[ -r $file ]] || { echo "uniform_proofs: cannot read $file" >&2; exit 2; }
cmake --build "$build" --target wendle >/dev/null
wendle=$build/wendle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=(--batch --prove --jobs "$jobs")
[[ -z $limit ]] || options+=(--proof-limit "$limit")

awk -F '\t' '$2 == "possible" { print $1 }' "$file" >"$work/possible.fen"
lines=$(wc -l <"$work/possible.fen")
need_count "possible lines" "$lines"

# CPU seconds (user and system, all threads) and wall seconds of a run.
timed() {
  local out=$1
  shift
  local TIMEFORMAT='%U %S %R'
  { time "$@" >"$out" 2>"$work/errors"; } 2>"$work/time"
  awk '{ printf "%.1f %.1f\n", $1 + $2, $3 }' "$work/time"
}

read -r cpu wall < <(timed "$work/all.tsv" "$wendle" "${options[@]}" "$work/possible.fen")
proved=$(awk -F '\t' '$3 == "legal"' "$work/all.tsv" | wc -l)
awk -F '\t' '!/^#/ && $3 != "legal" && $3 != "impossible" { print $2 }' \
  "$work/all.tsv" >"$work/left.fen"
left=$(wc -l <"$work/left.fen")
impossible=$((lines - proved - left))
echo "$lines lines possible in the reference's capture model; $jobs jobs"
echo "  proof game: $proved ($(awk -v a="$proved" -v b="$lines" 'BEGIN { printf "%.1f", 100 * a / b }') %)"
echo "  impossible on other grounds (no search run): $impossible"
echo "  possible, no game at the limit: $left"
echo "  the whole run: ${cpu} s CPU, ${wall} s wall"
if ((left > 0)); then
  read -r left_cpu left_wall < <(timed "$work/left.tsv" "$wendle" "${options[@]}" "$work/left.fen")
  echo "  the $left without a game, run alone: ${left_cpu} s CPU" \
    "($(awk -v a="$left_cpu" -v b="$left" 'BEGIN { printf "%.3f", a / b }') s a line), ${left_wall} s wall"
fi

modules=${WENDLE_NODE_MODULES:-$root/tests/real_play/node_modules}
awk -F '\t' '$3 == "legal" { print $2 "\t" $NF }' "$work/all.tsv" >"$work/games"
if [[ -d $modules/chess.js ]] && command -v node >/dev/null; then
  if [[ -s $work/games ]]; then
    NODE_PATH=$modules node "$root/tests/real_play/replay_proof_games.js" "$work/games"
  fi
else
  echo "uniform_proofs: chess.js or node missing, the games were not replayed"
fi
