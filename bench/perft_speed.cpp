// perft speed of the legal move generator: the published positions at
// their deepest published depth, each run several times; prints the
// nodes, the median wall time and the nodes a second, and exits 1 if a
// count differs from the published one.
//
//   wendle_perft_speed [RUNS]      (default: 21)
#include "moves/perft.hpp"
#include "wendle/read_fen.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

using namespace wendle;

namespace {

// Each count is the exact number of leaf nodes at that depth, so a run is right only when it
// matches to the node.
struct published {
  std::string_view fen;
  int depth;
  std::uint64_t nodes;
};

constexpr std::array<published, 3> positions{{
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4'865'609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4,
     4'085'603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674'624},
}};

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
  long const asked = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 21;
  // The lower bound keeps times from being empty when the median is taken. Text that is not a
  // number parses as 0 and so gives one run; 5000 gives 1000.
  int const runs = static_cast<int>(std::clamp(asked, 1L, 1000L));
  int status = 0;
  double total_seconds = 0;
  std::uint64_t total_nodes = 0;
  for (published const& entry : positions) {
    board_position const position = read_fen(entry.fen).position;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
      double const start = seconds_now();
      std::uint64_t const nodes = perft(position, entry.depth);
      // The clock is read again before the count is compared, so printing a mismatch is never
      // timed.
      times.push_back(seconds_now() - start);
      if (nodes != entry.nodes) {
        std::printf("perft_speed: %llu nodes, not %llu, for %.*s\n",
                    static_cast<unsigned long long>(nodes),
                    static_cast<unsigned long long>(entry.nodes),
                    static_cast<int>(entry.fen.size()), entry.fen.data());
        // A wrong count does not stop the benchmark: the other runs and positions still follow,
        // and the status is returned at the end.
        status = 1;
      }
    }
    std::sort(times.begin(), times.end());
    // With 21 runs this is index 10, the middle one; with an even number, say 4, it is index 2,
    // the upper of the middle two.
    double const median = times[times.size() / 2];
    // The totals add one median and one published count a position, however many runs there were,
    // so the last line's rate weighs positions by their time.
    total_seconds += median;
    total_nodes += entry.nodes;
    std::printf("depth %d  %10llu nodes  %8.4f s  %6.1f M nodes/s  %.*s\n",
                entry.depth, static_cast<unsigned long long>(entry.nodes),
                median, static_cast<double>(entry.nodes) / median * 1e-6,
                static_cast<int>(entry.fen.size()), entry.fen.data());
  }
  std::printf("all      %10llu nodes  %8.4f s  %6.1f M nodes/s\n",
              static_cast<unsigned long long>(total_nodes), total_seconds,
              static_cast<double>(total_nodes) / total_seconds * 1e-6);
  return status;
}
