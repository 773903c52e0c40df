#!/usr/bin/env bash
# Whether the proof games depend on the position and the limit alone: two
# programs (say a g++/libstdc++ build and a clang/libc++ build of the same
# commit) through --batch --prove --format=json on the lines of a sample
# that the first one's analysis leaves open, each at --jobs 1 and at
# --jobs JOBS. Every output must be the same byte for byte: a program's
# own two runs, and the two programs' runs at --jobs 1. A game that
# depends on the standard library's sort or heap, on the order threads
# take lines in or on what a thread's table held before shows up here.
#
#   bench/same_games.sh FIRST_PROGRAM SECOND_PROGRAM [FILE [LIMIT [LINES [JOBS]]]]
#       (defaults: the shared uniform sample, proof limit 2000000, the
#        first 300 open lines, 4 threads)
#
# Prints one line a comparison, "same" or "differs" with the count of
# differing lines and the first of them, and exits 1 when any differs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($# >= 2)) || {
  echo "usage: same_games.sh FIRST_PROGRAM SECOND_PROGRAM [FILE [LIMIT [LINES [JOBS]]]]" >&2
  exit 2
}
first=$(realpath "$1")
second=$(realpath "$2")
file=${3:-$root/../shared/data/uniform10k.tsv}
limit=${4:-2000000}
lines=${5:-300}
jobs=${6:-4}
[[ -r $file ]] || { echo "same_games: cannot read $file" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sample's own lines may carry a reference verdict after a tab.
cut -f1 "$file" >"$work/fens"
"$first" --batch --jobs "$jobs" "$work/fens" >"$work/verdicts.tsv" || true
awk -F'\t' -v most="$lines" 'NR > 1 && $3 != "impossible" && $3 != "error" &&
  n++ < most { print $2 }' "$work/verdicts.tsv" >"$work/open"
open=$(wc -l <"$work/open")
((open > 0)) || { echo "same_games: no open line in $file" >&2; exit 2; }
echo "$open open lines of $file, proof limit $limit"

# prove NAME PROGRAM JOBS: the program's games on the open lines.
prove() {
  "$2" --batch --prove --format=json --proof-limit "$limit" --jobs "$3" \
    "$work/open" >"$work/$1" 2>&1 || true
}
prove first.1 "$first" 1
prove first.n "$first" "$jobs"
prove second.1 "$second" 1
prove second.n "$second" "$jobs"

different=0
# compare TITLE A B: the two outputs line by line.
compare() {
  local title=$1 count
  if cmp -s "$work/$2" "$work/$3"; then
    echo "$title: same ($(wc -l <"$work/$2") lines, $(grep -c '"legal":true' "$work/$2") games)"
    return
  fi
  different=1
  count=$(paste -d '\n' "$work/$2" "$work/$3" |
    awk 'NR % 2 { kept = $0; next } $0 != kept { ++n } END { print n + 0 }')
  echo "$title: differs on $count lines"
  diff "$work/$2" "$work/$3" | head -2 | cut -c1-200
}
compare "first program, --jobs 1 against --jobs $jobs" first.1 first.n
compare "second program, --jobs 1 against --jobs $jobs" second.1 second.n
compare "first program against second, --jobs 1" first.1 second.1
exit "$different"
