#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds the example program
# against the installed package twice, through find_package and through
# pkg-config; both must analyse a position as the program does.
set -euo pipefail
build=${1:?usage: package_check.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: package_check.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null

fen='rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w'
expected_json=$("$work/prefix/bin/wendle" --fen "$fen" --json)

check() {
  local program=$1 status=0 output
  output=$("$program" "$fen") || status=$?
  [[ $status == 1 ]] || { echo "FAIL: $program exited $status"; exit 1; }
  [[ $(head -n 1 <<<"$output") == impossible ]] || { echo "FAIL: $output"; exit 1; }
  [[ $(tail -n 1 <<<"$output") == "$expected_json" ]] || { echo "FAIL: JSON differs"; exit 1; }
  output=$("$program" '8/8/8/8/8/8/8/K5k') && status=0 || status=$?
  [[ $status == 2 && $output == "bad FEN: placement field, rank 1: 7 files, not 8" ]] ||
    { echo "FAIL: bad FEN gave $status: $output"; exit 1; }
}

cmake -S "$source/examples/check_fen" -B "$work/cmake-build" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
check "$work/cmake-build/check_fen"

if command -v pkg-config >/dev/null; then
  # shellcheck disable=SC2046 # the flags are meant to split
  c++ -o "$work/check_fen_pc" "$source/examples/check_fen/check_fen.cpp" \
    $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs wendle)
  check "$work/check_fen_pc"
fi
echo "1 passed, 0 failed"
