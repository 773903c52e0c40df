#!/usr/bin/env bash
# Peak resident memory of batch mode, JSON on JOBS threads, over LINES lines
# of real-game positions (pgn-extract's opening lines, repeated) and over
# four times as many: memory is bounded by the jobs, not by the input, so
# the two peaks should be alike.
#
#   bench/batch_memory.sh [PROGRAM] [LINES] [JOBS]
#       (defaults: build/wendle, 1000000, 15)
#
# The peak is the kernel's (getrusage of the finished child, read by
# Python's resource module), in MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/figures.sh
source "$root/bench/figures.sh"
program=$(realpath "${1:-$root/build/wendle}")
lines=${2:-1000000}
jobs=${3:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/eco_corpus.sh" "$work/corpus" "$lines"
for _ in 1 2 3 4; do
  cat "$work/corpus"
done >"$work/corpus4"

# peak FILE: the MiB the program's run over FILE held at most.
peak() {
  python3 -c '
import resource, subprocess, sys
status = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode
if status not in (0, 1):
    sys.exit(f"batch_memory: the program failed with status {status}")
print(f"{resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024:.1f}")
' "$program" --batch --format=json --jobs "$jobs" "$1"
}

small=$(peak "$work/corpus")
large=$(peak "$work/corpus4")
need_number "the peak over $lines lines" "$small"
need_number "the peak over four times as many" "$large"
echo "jobs $jobs, JSON: $(wc -l <"$work/corpus") lines peaked at $small MiB resident, $(wc -l <"$work/corpus4") lines at $large MiB"
