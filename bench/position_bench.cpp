// Time of each stage of batch mode on positions from real play: reading a
// FEN, analysing the position, and writing its TSV and JSON lines. For
// comparison on one machine only; bench/batch_cost.sh counts instructions.
#include "cli/batch_line.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

using namespace wendle;

namespace {

// Openings and middle games as pgn-extract writes them, EPD operations and
// all, and one position with doubled pawns that takes the search.
constexpr std::array<std::string_view, 6> positions{
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 c0 -; c1 *;",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - c0 -;",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - c0 -;",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2Q1RK1 w - - 0 10",
    "2r2rk1/pp3ppp/2n1p3/3p4/3P4/P1P1PN2/5PPP/R4RK1 b - - 0 18",
    "8/5pk1/6p1/p1p4p/P1P2P1P/6P1/6K1/8 w - - 0 41",
};

std::vector<fen_reading> read_all() {
  std::vector<fen_reading> readings(positions.size());
  std::transform(positions.begin(), positions.end(), readings.begin(),
                 [](std::string_view fen) { return read_fen(fen); });
  return readings;
}

// The benchmark loops advance the state, so it cannot be const.
// cppcheck-suppress constParameterCallback
void read(benchmark::State& state) {
  for ([[maybe_unused]] auto const iteration : state) {
    for (std::string_view const fen : positions) {
      benchmark::DoNotOptimize(read_fen(fen));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<long>(positions.size()));
}

// cppcheck-suppress constParameterCallback
void analyse(benchmark::State& state) {
  std::vector<fen_reading> const readings = read_all();
  for ([[maybe_unused]] auto const iteration : state) {
    for (fen_reading const& reading : readings) {
      benchmark::DoNotOptimize(analyse_position(reading.position));
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<long>(positions.size()));
}

// cppcheck-suppress constParameterCallback
void format(benchmark::State& state, batch_format chosen) {
  std::vector<fen_reading> const readings = read_all();
  std::vector<position_analysis> analyses(readings.size());
  std::vector<position_evidence> evidence(readings.size());
  for (std::size_t index = 0; index < readings.size(); ++index) {
    analyses[index] =
        analyse_position(readings[index].position, {}, evidence[index]);
  }
  std::array<char, 8192> storage{};
  for ([[maybe_unused]] auto const iteration : state) {
    for (std::size_t index = 0; index < readings.size(); ++index) {
      text_buffer out(storage.data(), storage.size());
      if (chosen == batch_format::tsv) {
        write_tsv_line({positions[index], 1, false}, {}, false,
                       readings[index].fields, analyses[index], out);
      } else {
        write_json_line({positions[index], 1, false}, {}, false,
                        readings[index].fields, analyses[index],
                        evidence[index], out);
      }
      benchmark::DoNotOptimize(storage.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<long>(positions.size()));
}

} // namespace

BENCHMARK(read);
BENCHMARK(analyse);
BENCHMARK_CAPTURE(format, tsv, batch_format::tsv);
BENCHMARK_CAPTURE(format, json, batch_format::json);

BENCHMARK_MAIN();
