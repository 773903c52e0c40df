#!/usr/bin/env bash
# The PGN recipe (examples/pgn_positions.sh) on Debian's eco.pgn, the
# opening lines pgn-extract ships: every position of every game analysed,
# none impossible (each was reached in a game), each keyed by its game and
# ply in order. Skips (status 77) without pgn-extract, except under CI.
set -euo pipefail
program=${1:?usage: pgn_recipe.sh PROGRAM SOURCE_DIR}
root=${2:?usage: pgn_recipe.sh PROGRAM SOURCE_DIR}
eco=/usr/share/pgn-extract/eco.pgn
export PATH="$(dirname "$(readlink -f "$program")"):/usr/games:$PATH"
if ! command -v pgn-extract >/dev/null || [[ ! -f $eco ]]; then
  [[ -z ${CI:-} ]] || { echo "FAIL: pgn-extract is not installed"; exit 1; }
  echo "skipped: pgn-extract is not installed"
  exit 77
fi
output=$(sh "$root/examples/pgn_positions.sh" "$eco" --jobs 2 2>/dev/null)
awk -F'\t' '
  NR == 1 { if ($7 != "key") { print "FAIL: no key column: " $0; bad = 1 }; next }
  $3 != "possible" && $3 != "legal" { print "FAIL: " $2 " (" $7 ") is " $3 " " $4; bad = 1 }
  {
    split($7, key, " ")
    if (key[1] != "game" || key[3] != "ply") { print "FAIL: key " $7; bad = 1 }
    if (key[2] == game) { expected = ply + 1 } else if (key[2] == game + 1) { expected = 0 }
    else { print "FAIL: game " key[2] " after game " game; bad = 1 }
    if (key[4] != expected) { print "FAIL: " $7 " after ply " ply; bad = 1 }
    game = key[2]; ply = key[4]; lines++
  }
  END {
    if (lines < 20000 || game < 2000) { print "FAIL: only " lines " positions of " game " games"; bad = 1 }
    if (bad) { print "0 passed, 1 failed"; exit 1 }
    print "1 passed, 0 failed (" lines " positions of " game " games)"
  }' <<<"$output"
