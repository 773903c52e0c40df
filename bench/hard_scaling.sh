#!/usr/bin/env bash
# Wall-time ratio of batch mode on one thread against N threads on a small
# file of costly lines: positions on which the capture search works long,
# most of them to its limit, and fewer than a chunk's 1,024 lines, so that
# handing out whole chunks alone would leave them all to one thread.
#
#   bench/hard_scaling.sh [PROGRAM] [N] [SAMPLE] [LINES]
#       (defaults: build/wendle, 8, the committed bench/hard_positions.fen,
#       200)
#
# The input is the first LINES lines of SAMPLE that `PROGRAM --batch
# --no-capture-search` calls possible, so those that reach the search.
# SAMPLE's lines begin with a FEN, and a tab and more may follow, as in the
# shared uniform sample (uniform10k.tsv: bench/hard_positions.fen is what
# this makes of it, from its first 1,575 lines).
#
# Three rounds, each --jobs 1 then --jobs N on the input, and the machine's
# own inflation: one --jobs 1 run on a part of 1/N of the input alone, then
# N of them at once; how much longer those take is what the shared machine
# loses when N cores work at once, so N / inflation is about the best ratio
# it allows. Medians are printed. Times vary with the load; quote ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
jobs=${2:-8}
sample=${3:-$root/bench/hard_positions.fen}
wanted=${4:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cut -f 1 "$sample" >"$work/fens"
"$program" --batch --no-capture-search "$work/fens" >"$work/plain" || (($? == 1))
# awk stops by itself: head closing the pipe early would fail the script.
awk -F '\t' -v wanted="$wanted" \
  '$3 == "possible" && count < wanted { print $2; ++count }' \
  "$work/plain" >"$work/input"
lines=$(wc -l <"$work/input")
((lines > 0)) || { echo "hard_scaling: no line of $sample reaches the search" >&2; exit 1; }
part_lines=$(((lines + jobs - 1) / jobs))
head -n "$part_lines" "$work/input" >"$work/part"

seconds() {
  "$root/bench/batch_seconds.sh" "$program" --jobs "$1" "$2"
}


median() { sort -n | sed -n 2p; }

one=() many=() alone=() crowd=()
for _ in 1 2 3; do
  one+=("$(seconds 1 "$work/input")")
  many+=("$(seconds "$jobs" "$work/input")")
  alone+=("$(seconds 1 "$work/part")")
  crowd+=("$(together_seconds "$program" "$work/part" "$jobs")")
done
one_median=$(printf '%s\n' "${one[@]}" | median)
many_median=$(printf '%s\n' "${many[@]}" | median)
alone_median=$(printf '%s\n' "${alone[@]}" | median)
crowd_median=$(printf '%s\n' "${crowd[@]}" | median)
for figure in one_median many_median alone_median crowd_median; do
  need_number "$figure" "${!figure}"
done
inflation=$(echo "scale=2; $crowd_median / $alone_median" | bc)
stopped=$("$program" --batch --jobs "$jobs" "$work/input" |
  awk -F '\t' '$3 == "possible?"' | wc -l) || true
echo "positions: $lines reaching the search ($stopped of them stopping at its limit), cores online: $(nproc)"
echo "--jobs 1:       ${one_median} s (median of 3)"
echo "--jobs $jobs:       ${many_median} s (median of 3)"
echo "ratio: $(echo "scale=2; $one_median / $many_median" | bc)"
echo "machine: a --jobs 1 run on $part_lines of the lines took ${alone_median} s alone and ${crowd_median} s as one of $jobs at once (medians of 3): inflation $inflation, so about $(echo "scale=1; $jobs / $inflation" | bc) is the best ratio it allows"
