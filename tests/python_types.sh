#!/usr/bin/env bash
# The package's type stub as a type checker reads it: mypy --strict over
# tests/python/typed_use.py (good uses, and misuses each marked with the
# error it must give) and the Python example of docs/python.md; mypy finds the
# built package, its py.typed and its stub through PYTHONPATH.
#
#   tests/python_types.sh PYTHON CACHE_DIR FILE...
# Skips (status 77) where mypy is not installed, except under CI.
set -euo pipefail
python=${1:?usage: python_types.sh PYTHON CACHE_DIR FILE...}
cache=${2:?usage: python_types.sh PYTHON CACHE_DIR FILE...}
shift 2
if ! "$python" -m mypy --version >/dev/null 2>&1; then
  [[ -z ${CI:-} ]] || { echo "FAIL: mypy is not installed (python3-mypy)"; exit 1; }
  echo "skipped: mypy is not installed (python3-mypy)"
  exit 77
fi
"$python" -m mypy --strict --cache-dir "$cache" "$@"
echo "1 passed, 0 failed"
