#!/usr/bin/env bash
# Writes positions from real games to FILE: every position of the opening
# lines Debian's pgn-extract ships, one a line, repeated until there are at
# least LINES of them.
#
#   bench/eco_corpus.sh FILE LINES
set -euo pipefail
file=${1:?usage: eco_corpus.sh FILE LINES}
wanted=${2:?usage: eco_corpus.sh FILE LINES}
pgn_extract=/usr/games/pgn-extract
eco=/usr/share/pgn-extract/eco.pgn
[[ -x $pgn_extract && -f $eco ]] ||
  { echo "eco_corpus: pgn-extract is not installed" >&2; exit 2; }
lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
"$pgn_extract" -s -Wepd "$eco" 2>/dev/null | grep -v '^$' >"$lines"
: >"$file"
while (($(wc -l <"$file") < wanted)); do
  cat "$lines" >>"$file"
done
