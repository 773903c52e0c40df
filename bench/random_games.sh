#!/usr/bin/env bash
# Batch mode on every position of seeded random legal games, played by
# chess.js (tests/real_play/random_games.js) in eight parts of 138 games,
# seeds SEED to SEED + 7, joined in order: some 200,000 lines, in which the
# positions that cost the capture search much come in runs, from one game.
#
#   bench/random_games.sh [PROGRAM] [LINES] [SEED]
#       (defaults: build/wendle, every line, 1)
#
# Prints the number of lines whose verdict is possible? (the search stopped
# at its limit); the instructions a position under callgrind with --jobs 1,
# with the capture search and without it (--no-capture-search), an empty
# run subtracted, and their ratio, counted on the first LINES lines only
# when LINES is given (callgrind on every line takes long); and the ratio
# of the wall time of --jobs 1 to that of --jobs 8 on the file as it comes,
# medians of five runs each in turn, and beside it the machine's own
# inflation (together_seconds in figures.sh) on the first eighth. Needs
# node and chess.js (see "Running the tests" in the README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
counted=${2:-}
seed=${3:-1}
games=138
parts=8
modules=${WENDLE_NODE_MODULES:-$root/tests/real_play/node_modules}
[[ -d $modules/chess.js ]] || {
  echo "random_games: chess.js is not installed in $modules" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The parts are played at once: chess.js takes minutes for the whole.
for ((part = 1; part <= parts; ++part)); do
  NODE_PATH=$modules node "$root/tests/real_play/random_games.js" "$games" "$((seed + part - 1))" \
    >"$work/part.$part" &
done
wait
for ((part = 1; part <= parts; ++part)); do
  cat "$work/part.$part"
done >"$work/games"
positions=$(grep -c -v '^$' "$work/games")
if [[ -n $counted ]]; then
  head -n "$counted" "$work/games" >"$work/counted"
else
  cp "$work/games" "$work/counted"
fi
counted_positions=$(grep -c -v '^$' "$work/counted")

"$program" --batch --jobs 8 "$work/games" >"$work/verdicts" || (($? == 1))
stopped=$(awk -F '\t' '$3 == "possible?"' "$work/verdicts" | wc -l)

count() {
  callgrind_count "$1" "$program" --batch --jobs 1 "${@:2}"
}

need_count "positions counted" "$counted_positions"
empty=$(count "an empty run" /dev/null)
searched=$(count "the positions with the search" "$work/counted")
plain=$(count "the positions without the search" --no-capture-search "$work/counted")
per_searched=$(((searched - empty) / counted_positions))
per_plain=$(((plain - empty) / counted_positions))

seconds() {
  "$root/bench/batch_seconds.sh" "$program" --jobs "$1" "$work/games"
}

median() { sort -n | sed -n 3p; }

# The first eighth of the file, for the machine's inflation (see
# together_seconds).
head -n $((($(wc -l <"$work/games") + 7) / 8)) "$work/games" >"$work/part"
one=() many=() alone=() crowd=()
for _ in 1 2 3 4 5; do
  one+=("$(seconds 1)")
  many+=("$(seconds 8)")
  alone+=("$("$root/bench/batch_seconds.sh" "$program" --jobs 1 "$work/part")")
  crowd+=("$(together_seconds "$program" "$work/part" 8)")
done
one_median=$(printf '%s\n' "${one[@]}" | median)
many_median=$(printf '%s\n' "${many[@]}" | median)
alone_median=$(printf '%s\n' "${alone[@]}" | median)
crowd_median=$(printf '%s\n' "${crowd[@]}" | median)
need_number "--jobs 1 seconds" "$one_median"
need_number "--jobs 8 seconds" "$many_median"
need_number "the part alone" "$alone_median"
need_number "the parts at once" "$crowd_median"
inflation=$(echo "scale=2; $crowd_median / $alone_median" | bc)

echo "positions: $positions of $((games * parts)) games (seeds $seed to $((seed + parts - 1))), cores online: $(nproc)"
echo "possible? (the search stopped at its limit): $stopped"
echo "instructions a position, --jobs 1, on $counted_positions positions: $per_searched with the capture search, $per_plain without, $(echo "scale=2; $per_searched / $per_plain" | bc) times as many"
echo "--jobs 1:       ${one_median} s (median of 5)"
echo "--jobs 8:       ${many_median} s (median of 5)"
echo "ratio: $(echo "scale=2; $one_median / $many_median" | bc)"
echo "machine: a --jobs 1 run on the first eighth of the lines took ${alone_median} s alone and ${crowd_median} s as one of 8 at once (medians of 5): inflation $inflation, so about $(echo "scale=1; 8 / $inflation" | bc) is the best ratio it allows"
