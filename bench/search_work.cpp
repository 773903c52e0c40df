// The capture search's work on a set of positions: for the positions it
// runs on, how many it finds a sequence for, rules out, or leaves
// undecided, and the mean and the worst number of states it expands.
//
//   wendle_search_work FILE...
#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace wendle;

int main(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    std::ifstream input(argv[index]);
    if (!input) {
      static_cast<void>(
          std::fprintf(stderr, "search_work: cannot read %s\n", argv[index]));
      return 2;
    }
    // The capture search's table, as the program keeps one a thread.
    auto const table = std::make_unique<capture_search_table>();
    analysis_settings settings;
    settings.table = table.get();
    long searched = 0;
    long impossible = 0;
    long undecided = 0;
    long total = 0;
    long worst = 0;
    for (std::string line; std::getline(input, line);) {
      fen_reading const reading = read_fen(line);
      if (!reading.ok()) {
        continue;
      }
      position_analysis const analysis =
          analyse_position(reading.position, settings);
      if (analysis.search_nodes == 0) {
        continue; // ruled out before the search
      }
      ++searched;
      impossible += analysis.has(reason::capture_sequence) ? 1 : 0;
      undecided += analysis.left_open(reason::capture_sequence) ? 1 : 0;
      total += analysis.search_nodes;
      worst = std::max(worst, analysis.search_nodes);
    }
    std::printf("%s: %ld positions searched: %ld found, %ld impossible, %ld "
                "undecided; states per position: mean %.1f, worst %ld\n",
                argv[index], searched, searched - impossible - undecided,
                impossible, undecided,
                searched == 0 ? 0.0
                              : static_cast<double>(total) /
                                    static_cast<double>(searched),
                worst);
  }
  return 0;
}
