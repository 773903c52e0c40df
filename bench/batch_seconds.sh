#!/usr/bin/env bash
# Wall seconds of one batch run, its output thrown away; status 1 (some
# position impossible) is a finished run like 0.
#
#   bench/batch_seconds.sh PROGRAM ARG...   (runs PROGRAM --batch ARG...)
set -euo pipefail
program=${1:?usage: batch_seconds.sh PROGRAM ARG...}
shift
start=$(date +%s.%N)
"$program" --batch "$@" >/dev/null || (($? == 1))
end=$(date +%s.%N)
echo "$end - $start" | bc
