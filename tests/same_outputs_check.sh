#!/usr/bin/env bash
# bench/same_outputs.sh on two stand-ins for the program that print a
# batch line and a report a position, the second differing from the first
# on chosen positions: every run is reported whatever the runs before it
# gave, each with the count of lines that differ, and the status is 1 when
# any run differs, 0 when none does. The stand-ins take no time.
set -euo pipefail
root=${1:?usage: same_outputs_check.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for line in $(seq 1 10); do echo "fen$line"; done >"$work/sample"

# stand_in NAME CHANGED: a program whose batch line and report of the
# positions numbered in CHANGED (" 2 5 ") differ from the others'.
stand_in() {
  cat >"$work/$1" <<EOF
#!/usr/bin/env bash
changed="$2"
if [[ \$1 == --fen ]]; then
  number=\${2#fen}
  [[ \$changed == *" \$number "* ]] && echo "report of \$2, otherwise" || echo "report of \$2"
  exit 0
fi
format=tsv
[[ " \$* " == *" --format=json "* ]] && format=json
[[ \$format == tsv ]] && printf 'line\tfen\tverdict\n'
number=0
while IFS= read -r fen; do
  number=\$((number + 1))
  verdict=possible
  [[ \$changed == *" \$number "* ]] && verdict=undecided
  printf '%s %s\t%s\t%s\n' "\$format" "\$number" "\$fen" "\$verdict"
done <"\${@: -1}"
EOF
  chmod +x "$work/$1"
}
stand_in old " "
stand_in same " "
stand_in other " 2 5 7 "

failures=0
# check WHAT STATUS PATTERN... : the run's status and that its output has
# a line matching each pattern.
check() {
  local what=$1 wanted=$2 status=0 output
  shift 2
  output=$("$root/bench/same_outputs.sh" "${arguments[@]}" 2>&1) || status=$?
  local fault=""
  ((status == wanted)) || fault="status $status, not $wanted"
  for pattern in "$@"; do
    grep -q -E -- "$pattern" <<<"$output" ||
      fault="${fault:+$fault; }no line like '$pattern'"
  done
  if [[ -n $fault ]]; then
    printf 'FAIL: %s: %s\n%s\n' "$what" "$fault" "$output"
    failures=$((failures + 1))
  fi
}

arguments=("$work/old" "$work/same" "$work/sample" 1)
check "equal outputs" 0 '^tsv: same \(11 lines\)$' '^json: same \(10 lines\)$' \
  '^explain: same \(10 positions\)$' '^prove-tsv: same' '^prove-json: same'
arguments=(--quick "$work/old" "$work/other" "$work/sample" 1)
check "--quick, outputs that differ in three lines" 1 \
  '^tsv: DIFFERENT \(3 lines of the old output, 3 of the new\)$' \
  '^json: DIFFERENT \(3 lines' '^explain: DIFFERENT \(3 lines' \
  $'^< tsv 2	fen2	possible$' '^> report of fen5, otherwise$'
arguments=("$work/old" "$work/other" "$work/sample" 1)
check "outputs that differ, with the proof runs" 1 '^prove-tsv: DIFFERENT' \
  '^prove-json: DIFFERENT \(3 lines of the old output, 3 of the new\)$'
echo "$((3 - failures)) passed, $failures failed"
((failures == 0))
