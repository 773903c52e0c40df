#!/usr/bin/env bash
# Per-position time of wendle.analyse_many against `wendle --batch
# --format=json`, the output closest to its dicts: the same 300,000 lines
# of real-game positions (pgn-extract's opening lines, repeated), for one
# job, two, and every core. Each pair runs five times in turn; the ratio
# quoted is the median of the pairs' ratios, Python over the program, so
# 2 or less is "at least half as fast".
#
#   bench/python_speed.sh [BUILD]    (default: build-python, configured
#                                     with -DWENDLE_PYTHON=ON; PYTHON
#                                     names the interpreter it was built
#                                     for, python3 by default)
#
# The program is timed as a whole process, the module over its loop alone
# (the lines already read). The two share the analysis; the dicts are
# made one at a time under the GIL, so the ratio grows with the cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-python}")
program=$build/wendle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/eco_corpus.sh" "$work/corpus" 300000

batch_seconds() {
  "$root/bench/batch_seconds.sh" "$program" --format=json --jobs "$1" \
    "$work/corpus"
}

module_seconds() {
  PYTHONPATH=$build/python "${PYTHON:-python3}" "$root/bench/python_speed.py" \
    "$work/corpus" "$1"
}

median() { sort -n | sed -n 3p; }

echo "positions: $(wc -l <"$work/corpus"), cores online: $(nproc)"
for jobs in $(printf '%s\n' 1 2 "$(nproc)" | sort -nu); do
  batch=() module=() ratio=()
  for _ in 1 2 3 4 5; do
    b=$(batch_seconds "$jobs")
    m=$(module_seconds "$jobs")
    batch+=("$b") module+=("$m")
    ratio+=("$(echo "scale=3; $m / $b" | bc)")
  done
  printf 'jobs %-3s --batch %s s, analyse_many %s s, ratio %s (medians of 5)\n' \
    "$jobs" "$(printf '%s\n' "${batch[@]}" | median)" \
    "$(printf '%s\n' "${module[@]}" | median)" \
    "$(printf '%s\n' "${ratio[@]}" | median)"
done
