# Sourced by the benchmark scripts: a figure they cannot read ends the
# script with a message and status 2, where an empty one would have passed
# every bound as zero.

# need_count WHAT VALUE: VALUE is a whole number above zero.
need_count() {
  [[ $2 =~ ^[0-9]+$ && $2 =~ [1-9] ]] ||
    { echo "$(basename "$0"): no figure for $1 (read '$2')" >&2; exit 2; }
}

# need_number WHAT VALUE: VALUE is a decimal number.
need_number() {
  [[ $2 =~ ^[0-9]*\.?[0-9]+$ ]] ||
    { echo "$(basename "$0"): no figure for $1 (read '$2')" >&2; exit 2; }
}

# callgrind_count WHAT COMMAND...: the instructions callgrind counts in a
# whole run of COMMAND, under one fixed, minimal environment (the dynamic
# loader's work grows with the environment).
callgrind_count() {
  local what=$1 counted
  shift
  counted=$(env -i PATH=/usr/bin:/bin valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
  need_count "$what" "$counted"
  echo "$counted"
}

# together_seconds PROGRAM FILE N: the mean wall seconds of N --jobs 1
# batch runs of PROGRAM over FILE started at once. Against one such run
# alone, it is the machine's own inflation when N cores work: the best
# ratio of --jobs 1 to --jobs N it allows is about N over it.
together_seconds() {
  local program=$1 file=$2 count=$3 run times
  times=$(mktemp -d)
  for ((run = 0; run < count; ++run)); do
    "$(dirname "${BASH_SOURCE[0]}")/batch_seconds.sh" "$program" --jobs 1 "$file" >"$times/$run" &
  done
  wait
  cat "$times"/* | awk '{ sum += $1 } END { printf "%.3f\n", sum / NR }'
  rm -rf "$times"
}
