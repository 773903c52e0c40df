#!/usr/bin/env bash
# Installing into a fresh prefix yields the program, its manual page and
# the licence. Staged under DESTDIR, so that nothing is written outside the
# scratch folder, a Python module configured for the interpreter's own
# directory included.
set -euo pipefail
build=${1:?usage: install_check.sh BUILD_DIR}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /wendle >/dev/null
prefix=$stage/wendle
test -x "$prefix/bin/wendle"
test -f "$prefix/share/man/man1/wendle.1"
grep -q '^MIT License' "$prefix/share/doc/wendle/LICENSE"
"$prefix/bin/wendle" a2 b2 c2 d2 e2 f2 g2 h2 | head -n 1 | grep -qx 'Number of captures>=0'

# The installed library is the analysis alone: it never ends the process
# and holds none of the program's command line.
library=$(find "$prefix" -name libwendle.a)
test -f "$library"
ends=$(nm -u "$library" | awk '$1 == "U" { print $2 }' |
  grep -x -E 'exit|_exit|_Exit|quick_exit|abort|getopt|getopt_long' || true)
if [[ -n $ends ]]; then
  echo "libwendle.a calls: $ends"
  exit 1
fi
front_end=$(nm -C --defined-only "$library" | grep -E ' (run_wendle|read_command_line|run_batch|run_fen_form|run_eight_squares)\(' || true)
if [[ -n $front_end ]]; then
  echo "libwendle.a holds the front end: $front_end"
  exit 1
fi
# Below C++20 the installed headers stop at their one message, whichever
# is included, and report nothing from inside the library.
for header in wendle.hpp read_fen.hpp proof_game.hpp; do
  old=$(printf '#include <wendle/%s>\nint main() { return 0; }\n' "$header" |
    "${CXX:-c++}" -std=c++17 -I"$prefix/include" -x c++ - -fsyntax-only 2>&1 || true)
  first=$(grep -m 1 'error:' <<<"$old" || true)
  if [[ $first != *"the wendle headers need C++20"* ]] ||
    (($(grep -c 'error:' <<<"$old") > 2)); then
    printf 'wendle/%s below C++20 gave:\n%s\n' "$header" "$old"
    exit 1
  fi
done
echo "1 passed, 0 failed"
