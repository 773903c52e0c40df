#!/usr/bin/env bash
# Wall-time ratio of batch mode on one thread against N threads: the same
# million-line input of real-game positions (pgn-extract's opening lines,
# repeated), each run five times in turn, the median of each taken.
#
#   bench/batch_scaling.sh [PROGRAM] [N]     (defaults: build/wendle, 8)
#
# Times are the machine's and vary with its load; the ratio is what to
# quote. Meaningful only on a machine with at least N free cores.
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
  "$root/bench/batch_seconds.sh" "$program" --jobs "$1" "$work/corpus"
}

median() { sort -n | sed -n 3p; }

one=() many=()
for _ in 1 2 3 4 5; do
  one+=("$(seconds 1)")
  many+=("$(seconds "$jobs")")
done
one_median=$(printf '%s\n' "${one[@]}" | median)
many_median=$(printf '%s\n' "${many[@]}" | median)
need_number "--jobs 1 seconds" "$one_median"
need_number "--jobs $jobs seconds" "$many_median"
echo "positions: $(wc -l <"$work/corpus"), cores online: $(nproc)"
echo "--jobs 1:       ${one_median} s (median of 5)"
echo "--jobs $jobs:       ${many_median} s (median of 5)"
echo "ratio: $(echo "scale=2; $one_median / $many_median" | bc)"
