#!/usr/bin/env bash
# The WebAssembly module against the native program on a sample: every
# line through batch mode as JSON Lines, the module under Node
# (web/tools/batch.js) and the program with --jobs 1, side by side, one
# core each. The two outputs must be the same bytes; prints each one's
# CPU seconds and their ratio (the module's bound: 1.3 times), then the
# page's load to its first verdict in headless Chromium (bound: 1 s).
#
#   bench/wasm_uniform.sh [PROGRAM [MODULE [FILE]]]
#       (defaults: build/wendle, build-wasm/web/wendle.js, the shared
#       uniform sample; build both with cd web && npm run build)
#
# Exits 1 when the outputs differ or a bound is not met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/wendle}")
module=$(realpath "${2:-$root/build-wasm/web/wendle.js}")
file=${3:-$root/../shared/data/uniform10k.tsv}
[[ -r $file ]] || { echo "wasm_uniform: cannot read $file" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The FEN column alone: batch mode would take a reference verdict after a
# tab for EPD operations of the line.
cut -f1 "$file" >"$work/input"
lines=$(grep -c . "$work/input")

# CPU seconds (user and system) of a command, into a file.
timed() {
  local into=$1
  shift
  /usr/bin/time -f '%U %S' -o "$into" "$@"
}
timed "$work/native.time" "$program" --batch --format=json --jobs 1 \
  "$work/input" >"$work/native.jsonl" &
native=$!
WENDLE_MODULE=$module timed "$work/wasm.time" node "$root/web/tools/batch.js" \
  --format=json "$work/input" >"$work/wasm.jsonl" &
wasm=$!
wait "$native"
wait "$wasm"

status=0
if cmp -s "$work/native.jsonl" "$work/wasm.jsonl"; then
  echo "JSON Lines of $lines lines: the same bytes"
else
  echo "JSON Lines of $lines lines: DIFFERENT, first at:"
  cmp "$work/native.jsonl" "$work/wasm.jsonl" || true
  status=1
fi
seconds() { awk '{ printf "%.2f", $1 + $2 }' "$1"; }
native_seconds=$(seconds "$work/native.time")
wasm_seconds=$(seconds "$work/wasm.time")
ratio=$(awk -v w="$wasm_seconds" -v n="$native_seconds" 'BEGIN { printf "%.3f", w / n }')
echo "CPU seconds: native $native_seconds, module under Node $wasm_seconds: ratio $ratio (bound 1.3)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }' || status=1

first=$(cd "$root/web" && node tools/first_verdict.js 5)
echo "$first (bound 1000)"
median=${first##* }
((median < 1000)) || status=1
exit "$status"
