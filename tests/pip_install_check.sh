#!/usr/bin/env bash
# The Python package as a user installs it from a clean checkout, offline:
# `pip install --no-build-isolation --no-index` into a fresh venv that sees
# Debian's setuptools, wheel and pybind11, then the module's whole test
# suite against what was installed, run from outside the source tree.
#
#   tests/pip_install_check.sh SOURCE_DIR PYTHON PROGRAM
#       (PROGRAM: a built wendle, which the tests compare the module with;
#       CMAKE_BUILD_PARALLEL_LEVEL sets the compiler jobs)
set -euo pipefail
source=$(realpath "${1:?usage: pip_install_check.sh SOURCE_DIR PYTHON PROGRAM}")
python=${2:?usage: pip_install_check.sh SOURCE_DIR PYTHON PROGRAM}
program=$(realpath "${3:?usage: pip_install_check.sh SOURCE_DIR PYTHON PROGRAM}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# What a fresh clone holds: the tracked files and any new ones not ignored,
# and none of the build folders.
mkdir "$work/source"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --no-recursion -T - -cf - | tar -xf - -C "$work/source"
"$python" -m venv --system-site-packages "$work/venv"
(cd "$work" && "$work/venv/bin/pip" install --no-build-isolation --no-index \
  --no-cache-dir "$work/source") >"$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; fail "pip install"; }

venv_python=$work/venv/bin/python
unset PYTHONPATH
location=$(cd / && "$venv_python" -c 'import wendle; print(wendle.__file__)')
[[ $location == "$work/venv/lib/"*/wendle/__init__.py ]] ||
  fail "wendle imported from $location, not from the venv"
version=$(sed -n 's/^project(wendle VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
installed=$("$work/venv/bin/pip" show wendle | sed -n 's/^Version: //p')
[[ $installed == "$version" ]] || fail "pip installed version $installed, not $version"
(cd "$source/tests/python" && WENDLE_PROGRAM=$program "$venv_python" -m unittest -q test_wendle) ||
  fail "the module's tests against the installed package"
echo "1 passed, 0 failed"
