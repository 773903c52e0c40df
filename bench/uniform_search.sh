#!/usr/bin/env bash
# The analysis on a sample with a reference's verdicts, line by line on one
# thread: the share of lines it decides, the CPU time a line takes (median,
# mean, 99th percentile, worst, total) and its verdicts against the
# reference's. FILE is the committed tests/data/uniform2k.tsv by default;
# the whole shared sample is ../shared/data/uniform10k.tsv. Options after
# FILE go to the program: --search-only runs the capture search alone,
# without the start-rank rule, as the reference does; --lines N takes the
# first N lines; --slowest N PATH writes the N lines that took the most CPU
# time to PATH (bench/hard_scaling.sh takes them as its SAMPLE).
#
#   bench/uniform_search.sh [BUILD_DIR [FILE [--search-only] [--lines N]
#       [--slowest N PATH]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
file=${2:-$root/tests/data/uniform2k.tsv}
shift $(($# < 2 ? $# : 2))
cmake --build "$build" --target wendle_uniform_verdicts >/dev/null
"$build/wendle_uniform_verdicts" "$@" "$file"
