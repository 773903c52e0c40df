#!/usr/bin/env bash
# Whether two builds of the program say the same thing, byte for byte, on
# a sample of positions: batch mode as TSV and as JSON, each with and
# without --prove, and the text report with --explain of every line whose
# verdict is not impossible (the capture sequence printed in full). For a
# change that must not change any output: build the commit before in one
# folder and the change in another, then
#
#   bench/same_outputs.sh [--quick] OLD_PROGRAM NEW_PROGRAM [FILE [JOBS]]
#       (defaults: the shared uniform sample, every online processor)
#
# --quick leaves out the --prove runs, which take minutes. Prints a line a
# run: "same", or "DIFFERENT" with how many lines of each output differ,
# followed by the first few of them (as diff prints them); every run is
# made and reported whatever the ones before it gave. Exits 1 when any run
# differs, 0 when none does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
if [[ ${1:-} == --quick ]]; then
  quick=1
  shift
fi
(($# >= 2)) || {
  echo "usage: same_outputs.sh [--quick] OLD_PROGRAM NEW_PROGRAM [FILE [JOBS]]" >&2
  exit 2
}
old=$(realpath "$1")
new=$(realpath "$2")
file=${3:-$root/../shared/data/uniform10k.tsv}
jobs=${4:-$(nproc)}
[[ -r $file ]] || { echo "same_outputs: cannot read $file" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sample's own lines may carry a reference verdict after a tab.
cut -f1 "$file" >"$work/fens"
different=0
shown=8 # the differing lines printed a run

# report NAME WHAT: whether old.NAME and new.NAME are the same; WHAT says
# what a same one held. The diff goes to a file first: piped to head, it
# would end the script at the first run that differs (pipefail, SIGPIPE).
report() {
  local name=$1 what=$2 removed added
  if cmp -s "$work/old.$name" "$work/new.$name"; then
    echo "$name: same ($what)"
    return
  fi
  diff "$work/old.$name" "$work/new.$name" >"$work/diff.$name" || true
  removed=$(grep -c '^<' "$work/diff.$name" || true)
  added=$(grep -c '^>' "$work/diff.$name" || true)
  echo "$name: DIFFERENT ($removed lines of the old output, $added of the new)"
  head -n "$shown" "$work/diff.$name"
  different=1
}

# compare NAME ARGS...: both programs on the same arguments.
compare() {
  local name=$1
  shift
  "$old" "$@" >"$work/old.$name" 2>&1 || true
  "$new" "$@" >"$work/new.$name" 2>&1 || true
  report "$name" "$(wc -l <"$work/old.$name") lines"
}

compare tsv --batch --jobs "$jobs" "$work/fens"
compare json --batch --format=json --jobs "$jobs" "$work/fens"
# Every line the analysis leaves open, one --explain report after another.
awk -F'\t' 'NR > 1 && $3 != "impossible" { print $2 }' "$work/old.tsv" >"$work/open"
: >"$work/old.explain"
: >"$work/new.explain"
while IFS= read -r fen; do
  "$old" --fen "$fen" --explain >>"$work/old.explain" 2>&1 || true
  "$new" --fen "$fen" --explain >>"$work/new.explain" 2>&1 || true
done <"$work/open"
report explain "$(wc -l <"$work/open") positions"
if ((quick == 0)); then
  compare prove-tsv --batch --prove --jobs "$jobs" "$work/fens"
  compare prove-json --batch --prove --format=json --jobs "$jobs" "$work/fens"
fi
exit "$different"
