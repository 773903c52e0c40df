#!/usr/bin/env bash
# The program loads the C library alone: every other shared library costs a
# whole run more in dynamic loading than the analysis itself.
set -euo pipefail
program=${1:?usage: needed_libraries.sh PROGRAM}
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
if [[ $needed != "libc.so.6 " ]]; then
  echo "needs: $needed"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
