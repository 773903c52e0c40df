#!/usr/bin/env bash
# Wall-time ratio of batch mode on one thread against N threads: the same
# million-line input of real-game positions (pgn-extract's opening lines,
# repeated), each run five times in turn, the median of each taken.
#
#   bench/batch_scaling.sh [PROGRAM] [N]     (defaults: build/wendle, 8)
#
# Times are the machine's and vary with its load; the ratio is what to
# quote. Meaningful only on a machine with at least N free cores. The
# machine's own inflation goes beside it: one --jobs 1 run on 1/N of the
# input alone, then N of them at once (medians of three); how much longer
# those take is what the machine loses when N cores work, so N / inflation
# is about the best ratio it allows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
jobs=${2:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/eco_corpus.sh" "$work/corpus" 930000

seconds() {
  "$root/bench/batch_seconds.sh" "$program" --jobs "$1" "${2:-$work/corpus}"
}

median() { sort -n | sed -n 3p; }
median3() { sort -n | sed -n 2p; }

lines=$(wc -l <"$work/corpus")
head -n $(((lines + jobs - 1) / jobs)) "$work/corpus" >"$work/part"

one=() many=()
for _ in 1 2 3 4 5; do
  one+=("$(seconds 1)")
  many+=("$(seconds "$jobs")")
done
one_median=$(printf '%s\n' "${one[@]}" | median)
many_median=$(printf '%s\n' "${many[@]}" | median)
need_number "--jobs 1 seconds" "$one_median"
need_number "--jobs $jobs seconds" "$many_median"
alone=() crowd=()
for _ in 1 2 3; do
  alone+=("$(seconds 1 "$work/part")")
  crowd+=("$(together_seconds "$program" "$work/part" "$jobs")")
done
alone_median=$(printf '%s\n' "${alone[@]}" | median3)
crowd_median=$(printf '%s\n' "${crowd[@]}" | median3)
need_number "the part alone" "$alone_median"
need_number "the parts at once" "$crowd_median"
inflation=$(echo "scale=2; $crowd_median / $alone_median" | bc)
echo "positions: $lines, cores online: $(nproc)"
echo "--jobs 1:       ${one_median} s (median of 5)"
echo "--jobs $jobs:       ${many_median} s (median of 5)"
echo "ratio: $(echo "scale=2; $one_median / $many_median" | bc)"
echo "machine: a --jobs 1 run on $(wc -l <"$work/part") of the lines took ${alone_median} s alone and ${crowd_median} s as one of $jobs at once (medians of 3): inflation $inflation, so about $(echo "scale=1; $jobs / $inflation" | bc) is the best ratio it allows"
