#!/usr/bin/env bash
# Runs the program under valgrind's memcheck on good positions, impossible
# ones, each kind of bad argument and the option forms: no memory error,
# nothing left on the heap, and no allocation beyond one buffer, and for a
# position's analysis (--fen) the capture search's table.
set -uo pipefail
program=${1:?usage: memcheck.sh PROGRAM}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0
total=0

check() {
  local expected=$1
  shift
  total=$((total + 1))
  valgrind --error-exitcode=1 --leak-check=full --log-file="$log" \
    "$program" "$@" >/dev/null
  local status=$?
  local allocs most=1
  [[ ${1-} == --fen ]] && most=2
  allocs=$(sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' "$log" | tr -d ,)
  if [[ $status != "$expected" ]] || ! grep -q 'ERROR SUMMARY: 0 errors' "$log" ||
    ! grep -q 'in use at exit: 0 bytes' "$log" || ((allocs > most)); then
    echo "FAIL (status $status, want $expected; $allocs allocs): wendle $*"
    cat "$log"
    failures=$((failures + 1))
  else
    echo "ok: wendle $*"
  fi
}

check 0 a2 b2 b4 b5 b6 c7 d6 e4
check 0 h7 h6 h5 h4 h3 h2 a7 a6
check 0 d7 d7 d7 d7 e7 e7 e7 e7
check 0 a7 a6 a5 a4 a3 a2 b2 c2
check 0 c3 g2 g3 g7 g2 c6 g4 c2
check 0 a2 c5 e4 f5 g2 g6 h2 h3
check 255
check 255 a2 b2 c2 d2 e2 f2 g2
check 255 a2 b2 c2 d2 e2 f2 g2 h2 h3
check 255 '' b2 c2 d2 e2 f2 g2 h2
check 255 a b2 c2 d2 e2 f2 g2 h2
check 255 A2 b2 c2 d2 e2 f2 g2 h2
check 255 a2 b2 c2 d2 e2 f2 g2 h9
check 255 "$(printf '\xe9')2" b2 c2 d2 e2 f2 g2 h2
check 255 '%s%n%s%n' b2 c2 d2 e2 f2 g2 h2
check 255 "$(head -c 100000 /dev/zero | tr '\0' x)" b2 c2 d2 e2 f2 g2 h2
check 0 --fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1
check 0 --fen 'KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6' --json
check 0 --fen 4k3/8/8/8/8/P7/PP6/4K3 w
check 255 --fen 8/8/8/8/8/8/8/K5k
check 255 --fen
check 255 --bogus
check 0 --help
check 0 --version

echo "$((total - failures)) passed, $failures failed"
((failures == 0))
