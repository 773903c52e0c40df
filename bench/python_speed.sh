#!/usr/bin/env bash
# The Python package against the program on the same 1,000,000 lines of
# real-game positions (pgn-extract's opening lines, repeated), each pair
# run side by side in turn, five times; the ratio quoted is the median of
# the pairs' ratios, Python's wall time over the program's:
# - analyse_many against `--batch --format=json`, the output closest to its
#   dicts, for one job (bound 2), two, and every core;
# - verdicts against `--batch --format=tsv`, for one job and eight (bound
#   2 at eight: at least half the program's speed), and verdicts reading
#   the open file itself at eight;
# - the machine's own inflation: a --jobs 1 run on an eighth of the lines
#   alone, then eight of them at once (medians of three); how much longer
#   those take is what the shared machine loses when eight cores work.
#
#   bench/python_speed.sh [BUILD]    (default: build-python, configured
#                                     with -DWENDLE_PYTHON=ON; PYTHON
#                                     names the interpreter it was built
#                                     for, /usr/bin/python3 by default)
#
# The program is timed as a whole process, the module over its loop alone
# (the lines already read) but for verdicts over the file. Exits 1 when a
# bound is not met, 2 when a time cannot be read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-python}")
program=$build/wendle
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/eco_corpus.sh" "$work/corpus" 1000000
lines=$(wc -l <"$work/corpus")

# A time must be a positive number of seconds: a script that cannot read
# one fails rather than quote nothing.
checked() {
  if ! [[ $1 =~ ^[0-9]*\.?[0-9]+$ ]] || [[ $(echo "$1 > 0" | bc) != 1 ]]; then
    echo "python_speed: not a time: '$1' ($2)" >&2
    exit 2
  fi
  echo "$1"
}

batch_seconds() { # FORMAT JOBS [FILE]
  checked "$("$root/bench/batch_seconds.sh" "$program" --format="$1" --jobs "$2" \
    "${3:-$work/corpus}")" "--batch --format=$1 --jobs $2"
}

module_seconds() { # FORM JOBS
  checked "$(PYTHONPATH=$build/python "$python" "$root/bench/python_speed.py" \
    "$work/corpus" "$1" "$2")" "$1 jobs=$2"
}

median5() { sort -n | sed -n 3p; }
median3() { sort -n | sed -n 2p; }

failed=0
# PROGRAM_FORMAT MODULE_FORM JOBS BOUND (- for none)
compare() {
  local format=$1 form=$2 jobs=$3 bound=$4 b m batch=() module=() ratio=()
  for _ in 1 2 3 4 5; do
    b=$(batch_seconds "$format" "$jobs")
    m=$(module_seconds "$form" "$jobs")
    batch+=("$b") module+=("$m")
    ratio+=("$(echo "scale=3; $m / $b" | bc)")
  done
  local median
  median=$(printf '%s\n' "${ratio[@]}" | median5)
  printf '%-13s jobs %-3s --batch --format=%s %s s, %s %s s, ratio %s' \
    "$form" "$jobs" "$format" "$(printf '%s\n' "${batch[@]}" | median5)" \
    "$form" "$(printf '%s\n' "${module[@]}" | median5)" "$median"
  if [[ $bound != - ]]; then
    if (($(echo "$median <= $bound" | bc))); then
      printf ' (bound %s: met)' "$bound"
    else
      printf ' (bound %s: NOT MET)' "$bound"
      failed=1
    fi
  fi
  printf '\n'
}

# Wall seconds of each of eight one-thread runs on an eighth of the lines
# started at once, their mean.
part=$work/part
head -n $(((lines + 7) / 8)) "$work/corpus" >"$part"
together() {
  local run pids=()
  for run in 0 1 2 3 4 5 6 7; do
    batch_seconds tsv 1 "$part" >"$work/together.$run" &
    pids+=($!)
  done
  for run in "${pids[@]}"; do
    wait "$run" || exit 2
  done
  cat "$work/together".* | awk '{ sum += $1 } END { printf "%.3f\n", sum / NR }'
}

echo "positions: $lines, cores online: $(nproc), load average: $(cut -d ' ' -f 1-3 /proc/loadavg)"
compare json analyse_many 1 2
compare json analyse_many 2 -
compare json analyse_many "$(nproc)" -
compare tsv verdicts 1 -
compare tsv verdicts 8 2
compare tsv verdicts-file 8 -
alone=() crowd=()
for _ in 1 2 3; do
  alone+=("$(batch_seconds tsv 1 "$part")")
  crowd+=("$(together)")
done
alone_median=$(printf '%s\n' "${alone[@]}" | median3)
crowd_median=$(printf '%s\n' "${crowd[@]}" | median3)
echo "machine: a --jobs 1 run on $(wc -l <"$part") lines took ${alone_median} s alone and ${crowd_median} s as one of 8 at once (medians of 3): inflation $(echo "scale=2; $crowd_median / $alone_median" | bc)"
exit "$failed"
