#!/usr/bin/env bash
# The proof-game search on the lines a reference search calls possible in
# a sample of uniformly random positions (../shared/data/uniform10k.tsv by
# default: FEN, a tab, the reference's verdict), through the program as a
# user runs it: --batch --prove on JOBS threads at the default proof limit.
# Prints how many lines the analysis leaves open, how many get a proof game
# (the verdict legal), the wall time of the whole run, the plies of the
# games found, and then, in a second run on the lines left without a game,
# the time those take. Every game found is replayed by chess.js, when it is
# installed; one that does not replay fails the run.
#
#   bench/proof_uniform.sh [BUILD_DIR [FILE [JOBS]]]   (default: build, the
#                          shared sample, every online processor)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
file=${2:-$root/../shared/data/uniform10k.tsv}
jobs=${3:-$(nproc)}
[[ -r $file ]] || { echo "proof_uniform: cannot read $file" >&2; exit 1; }
cmake --build "$build" --target wendle >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -F'\t' '$2 == "possible" { print $1 }' "$file" >"$work/possible"
# Bash's own timing: wall, then user and system CPU seconds.
TIMEFORMAT='%R %U %S'
timed_batch() { # INPUT OUTPUT: prints "WALL CPU" seconds
  local took
  took=$({ time "$build/wendle" --batch --prove --jobs "$jobs" "$1" >"$2"; } 2>&1)
  awk '{ printf "%.1f %.1f\n", $1, $2 + $3 }' <<<"$took"
}
read -r wall cpu < <(timed_batch "$work/possible" "$work/all.tsv")
# Columns: line, fen, verdict, reasons, captures a side, proof game.
awk -F'\t' 'NR > 1 && $3 != "impossible"' "$work/all.tsv" >"$work/open.tsv"
awk -F'\t' '$3 == "legal" { print $2 "\t" $7 }' "$work/open.tsv" >"$work/games"
awk -F'\t' '$3 != "legal" { print $2 }' "$work/open.tsv" >"$work/unproved"
lines=$(wc -l <"$work/possible")
open=$(wc -l <"$work/open.tsv")
legal=$(wc -l <"$work/games")
unproved=$(wc -l <"$work/unproved")
echo "lines the reference calls possible: $lines; not impossible here: $open"
echo "proof game (legal): $legal; none found: $unproved"
echo "the whole run on $jobs threads: $wall s wall, $cpu s CPU"
if ((legal > 0)); then
  # Plies of each game: its SAN moves, the move numbers left out.
  awk -F'\t' '{ n = 0; k = split($2, word, " ")
                 for (i = 1; i <= k; ++i) if (word[i] !~ /^[0-9]+\.$/) ++n
                 total += n; if (NR == 1 || n < least) least = n
                 if (n > most) most = n }
               END { printf "plies of the games found: mean %.1f, least %d, most %d\n",
                     total / NR, least, most }' "$work/games"
fi
if ((unproved > 0)); then
  read -r wall cpu < <(timed_batch "$work/unproved" "$work/again.tsv")
  echo "the $unproved lines without a game again, alone: $wall s wall, $cpu s CPU" \
    "($(echo "scale=3; $cpu / $unproved" | bc) s CPU a line)"
fi
modules=${WENDLE_NODE_MODULES:-$root/tests/real_play/node_modules}
if [[ -d $modules/chess.js ]] && command -v node >/dev/null; then
  if [[ -s $work/games ]]; then
    NODE_PATH=$modules node "$root/tests/real_play/replay_proof_games.js" "$work/games"
  fi
else
  echo "proof_uniform: chess.js or node missing, the games were not replayed"
fi
