#!/usr/bin/env bash
# `cmake --install` with -DWENDLE_PYTHON_INSTALL=ON puts the package in
# its directory (the interpreter's platlib by default): staged under
# DESTDIR, the module's whole test suite runs against what was installed.
#
#   tests/python_install_check.sh BUILD_DIR PYTHON INSTALL_DIR PROGRAM
set -euo pipefail
usage="usage: python_install_check.sh BUILD_DIR PYTHON INSTALL_DIR PROGRAM"
build=${1:?$usage}
python=${2:?$usage}
directory=${3:?$usage}
program=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --component python >/dev/null
# A relative directory is under the prefix.
[[ $directory == /* ]] ||
  directory=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/$directory
installed=$stage$directory
for file in __init__.py __init__.pyi __main__.py py.typed; do
  [[ -f $installed/wendle/$file ]] || { echo "FAIL: $file not installed"; exit 1; }
done
location=$(cd / && PYTHONPATH=$installed "$python" -c 'import wendle; print(wendle.__file__)')
[[ $location == "$installed/wendle/__init__.py" ]] ||
  { echo "FAIL: wendle imported from $location"; exit 1; }
(cd "$here/python" && PYTHONPATH=$installed WENDLE_PROGRAM=$program "$python" -m unittest -q test_wendle)
echo "1 passed, 0 failed"
