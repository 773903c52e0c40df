#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds against the installed
# package as someone else's project would:
# - a consumer that includes every installed header, each in a file of its
#   own (so that each stands alone), through find_package with the
#   compiler's default standard: the target must carry the C++20 it needs;
# - the example program twice, through find_package and through
#   pkg-config; both must analyse a position as the program does.
# The install is staged under DESTDIR, so that a build configured to put
# the Python module in the interpreter's own directory writes nothing
# outside the scratch folder either.
set -euo pipefail
build=${1:?usage: package_check.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: package_check.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/stage cmake --install "$build" --prefix /wendle >/dev/null
prefix=$work/stage/wendle

fail() {
  echo "FAIL: $*"
  exit 1
}

mapfile -t headers < <(cd "$prefix/include" && find wendle -name '*.hpp' | sort)
((${#headers[@]} >= 10)) || fail "only ${#headers[@]} headers installed"
mkdir "$work/consumer"
units=()
for header in "${headers[@]}"; do
  unit=$(basename "$header" .hpp).cpp
  printf '#include <%s>\n' "$header" >"$work/consumer/$unit"
  units+=("$unit")
done
# The consumer names its own colour, reason and count_of at global scope,
# as any program may: the package's names must keep to their namespace.
cat >"$work/consumer/main.cpp" <<'EOF'
enum class colour { red, green };
struct reason {};
int count_of(int items) { return items; }

#include <wendle/wendle.hpp>

int main() {
  wendle::board_position const position =
      wendle::read_fen("8/8/8/8/8/8/8/K6k").position;
  return wendle::analyse_position(position).impossible() || count_of(0) != 0
             ? 1
             : 0;
}
EOF
# No CMAKE_CXX_STANDARD and no compile features of its own.
cat >"$work/consumer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(every_header LANGUAGES CXX)
find_package(wendle 2 CONFIG REQUIRED)
add_executable(every_header main.cpp ${units[*]})
target_link_libraries(every_header PRIVATE wendle::wendle)
EOF
cmake -S "$work/consumer" -B "$work/consumer-build" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer-build" >"$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "a consumer of every header does not build"; }
"$work/consumer-build/every_header" || fail "the consumer of every header"

fen='rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w'
expected_json=$("$prefix/bin/wendle" --fen "$fen" --json)

check() {
  local program=$1 status=0 output
  output=$("$program" "$fen") || status=$?
  [[ $status == 1 ]] || fail "$program exited $status"
  [[ $(head -n 1 <<<"$output") == impossible ]] || fail "$output"
  [[ $(tail -n 1 <<<"$output") == "$expected_json" ]] || fail "JSON differs"
  output=$("$program" '8/8/8/8/8/8/8/K5k') && status=0 || status=$?
  [[ $status == 2 && $output == "bad FEN: placement field, rank 1: 7 files, not 8" ]] ||
    fail "bad FEN gave $status: $output"
}

cmake -S "$source/examples/check_fen" -B "$work/cmake-build" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
check "$work/cmake-build/check_fen"

if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  cflags=$(pkg-config --cflags wendle)
  # A -std flag there would override the consumer's own choice.
  [[ $cflags != *-std=* ]] || fail "pkg-config's Cflags force a standard: $cflags"
  standard=$(pkg-config --variable=cxx_standard wendle)
  [[ $standard == 20 ]] || fail "pkg-config gives the standard as '$standard'"
  # shellcheck disable=SC2046 # the flags are meant to split
  c++ -std=c++"$standard" -o "$work/check_fen_pc" \
    "$source/examples/check_fen/check_fen.cpp" $(pkg-config --cflags --libs wendle)
  check "$work/check_fen_pc"
fi
echo "1 passed, 0 failed"
