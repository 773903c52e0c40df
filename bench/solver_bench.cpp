// Time of one solve_captures call from a freshly stored position. For
// reference only: instruction counts (bench/solver_cost.sh) are what
// docs/performance.md quotes, since wall time on shared machines is noisy.
#include "eight_squares/solve_captures.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iterator>

using namespace wendle;

namespace {

using squares = std::array<board_square, pawn_count>;

constexpr board_square at(char file, int rank) {
  return board_square_at(file - 'a', rank);
}

// The benchmark loop advances the state, so it cannot be const.
// cppcheck-suppress constParameterCallback
void solve_from(benchmark::State& state, squares const& typed) {
  for ([[maybe_unused]] auto const iteration : state) {
    eight_pawns pawns;
    std::copy(typed.begin(), typed.end(), std::begin(pawns.squares));
    benchmark::DoNotOptimize(solve_captures(pawns));
    benchmark::ClobberMemory();
  }
}

} // namespace

BENCHMARK_CAPTURE(solve_from, usage_example,
                  squares{at('a', 2), at('b', 2), at('b', 4), at('b', 5),
                          at('b', 6), at('c', 7), at('d', 6), at('e', 4)});
BENCHMARK_CAPTURE(solve_from, two_sweeps,
                  squares{at('h', 7), at('h', 6), at('h', 5), at('h', 4),
                          at('h', 3), at('h', 2), at('a', 7), at('a', 6)});
BENCHMARK_CAPTURE(solve_from, impossible_at_first_subset,
                  squares{at('a', 2), at('a', 2), at('c', 2), at('d', 2),
                          at('e', 2), at('f', 2), at('g', 2), at('h', 2)});
BENCHMARK_CAPTURE(solve_from, impossible_at_late_subset,
                  squares{at('a', 2), at('a', 3), at('b', 2), at('c', 2),
                          at('d', 2), at('e', 2), at('f', 2), at('h', 7)});

BENCHMARK_MAIN();
