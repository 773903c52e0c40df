#!/usr/bin/env bash
# Instructions per position of batch mode on positions from real games:
# every position of the opening lines Debian's pgn-extract ships, repeated
# to some 300,000 lines. callgrind counts a whole run with --jobs 1 on the
# corpus and on an empty input; the difference over the number of lines is
# the cost of reading, analysing and writing one position.
#
#   bench/batch_cost.sh [PROGRAM]      (default: build/wendle)
#
# Prints the figure for TSV (the default format), for TSV with neither the
# capture search nor taking the last move back (--no-capture-search
# --no-retractions), for TSV without taking the last move back alone, and
# for JSON; exits 1 if TSV without both is above 3,000 instructions a
# position, if the whole analysis makes TSV more than 4 times as costly, or
# if taking the last move back makes it more than 1.5 times as costly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
bound=3000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/eco_corpus.sh" "$work/corpus" 295000
lines=$(wc -l <"$work/corpus")

count() {
  callgrind_count "$1" "$program" --batch --jobs 1 "${@:2}"
}

need_count "corpus lines" "$lines"
empty=$(count "an empty run" /dev/null)
tsv=$(count TSV "$work/corpus")
plain=$(count "TSV without the search and the last move" --no-capture-search --no-retractions "$work/corpus")
unretracted=$(count "TSV without the last move" --no-retractions "$work/corpus")
json=$(count JSON --format=json "$work/corpus")
per_tsv=$(((tsv - empty) / lines))
per_json=$(((json - empty) / lines))
per_plain=$(((plain - empty) / lines))
need_count "TSV without the search and the last move, a position" "$per_plain"
ratio=$(echo "scale=2; $per_tsv / $per_plain" | bc)
per_unretracted=$(((unretracted - empty) / lines))
retraction_ratio=$(echo "scale=3; $per_tsv / $per_unretracted" | bc)
echo "corpus: $lines positions from pgn-extract's opening lines"
echo "empty run: $empty instructions"
echo "tsv without the capture search and the last move: $per_plain instructions a position (bound $bound)"
echo "tsv:  $per_tsv instructions a position, $ratio times as many (bound 4)"
echo "tsv without taking the last move back: $per_unretracted instructions a position, so $retraction_ratio times as many with it (bound 1.5)"
echo "json: $per_json instructions a position"
((per_plain <= bound)) && ((per_tsv <= 4 * per_plain)) &&
  ((2 * per_tsv <= 3 * per_unretracted))
