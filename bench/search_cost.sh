#!/usr/bin/env bash
# Instructions of whole batch runs (--jobs 1, callgrind, under one fixed,
# minimal environment) on inputs where the capture search does the work:
# bench/deep_play.fen (positions of random games with many men taken),
# bench/hard_positions.fen and the first LINES lines of a uniform sample.
# Given two programs, it counts both, input by input, and prints the
# second's count as a ratio of the first's: for a change that must not
# make the search costlier, a build of the commit before against the
# change's. The uniform lines take some minutes under callgrind.
#
#   bench/search_cost.sh PROGRAM [OTHER_PROGRAM] [LINES [FILE]]
#       (defaults: 1000 lines of ../shared/data/uniform10k.tsv)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
first=$(realpath "$1")
second=${2:+$(realpath "$2")}
lines=${3:-1000}
file=${4:-$root/../shared/data/uniform10k.tsv}
[[ -r $file ]] || { echo "search_cost: cannot read $file" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -n "$lines" "$file" | cut -f1 >"$work/uniform"

for input in "$root/bench/deep_play.fen" "$root/bench/hard_positions.fen" "$work/uniform"; do
  name=$(basename "$input")
  [[ $input == "$work/uniform" ]] && name="uniform ($lines lines)"
  one=$(callgrind_count "$name" "$first" --batch --jobs 1 "$input")
  if [[ -n $second ]]; then
    two=$(callgrind_count "$name" "$second" --batch --jobs 1 "$input")
    echo "$name: $one against $two instructions, ratio $(echo "scale=4; $two / $one" | bc)"
  else
    echo "$name: $one instructions"
  fi
done
