#!/usr/bin/env bash
# Installing into a fresh prefix yields the program and its manual page.
set -euo pipefail
build=${1:?usage: install_check.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/wendle"
test -f "$prefix/share/man/man1/wendle.1"
"$prefix/bin/wendle" a2 b2 c2 d2 e2 f2 g2 h2 | head -n 1 | grep -qx 'Number of captures>=0'
echo "1 passed, 0 failed"
