// The proof-game search on positions from random games: seeded games from
// the standard start, each move chosen uniformly among the legal ones, the
// game stopped with probability 1 % after each move (or where no move is
// left), the position at the stop the target. Prints how many get a game
// at the limit, the distribution of the time a position, and the proof
// games' lengths against the random games' own; writes each game found,
// "TARGET FEN<TAB>MOVETEXT", to GAMES_FILE for chess.js to replay, and
// each target missed, "TARGET FEN<TAB>GAME PLIES", to MISSED_FILE if named.
//
//   wendle_proof_game_bench POSITIONS SEED LIMIT GAMES_FILE [MISSED_FILE]
#include "../tests/random_game.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/text_buffer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <vector>

using namespace wendle;

namespace {

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) +
         1e-9 * static_cast<double>(now.tv_nsec);
}

// One target's result. proof_plies is meaningful only where found is set, and print_lengths reads
// it only there.
struct sample {
  int game_plies = 0;
  bool found = false;
  int proof_plies = 0;
  double seconds = 0;
  long nodes = 0;
};

// A random game's end: a ply at a time, stopping after each with chance
// 1 in 100, or where no move is left.
board_position random_stop(random_draws& draws, int& plies) {
  // Every game takes its numbers from the one generator main seeds, so a target depends on the
  // seed and on all the games before it. The search is not given the generator, so changing LIMIT
  // leaves the targets as they were.
  board_position position = standard_start();
  plies = 0;
  for (;;) {
    move_list moves;
    generate_legal_moves(position, moves);
    // This must come before the draw, which needs at least one move to choose from. It is where a
    // game ends in mate or stalemate.
    if (moves.count == 0) {
      return position;
    }
    position = position_after(
        position, *(moves.begin() +
                    draws.below(static_cast<std::uint32_t>(moves.size()))));
    ++plies;
    // The draw follows the move, so a game is at least one ply long and the standard start itself
    // is not a target by a stop at ply 0. One value in 100 ends the game, which makes the mean
    // length about 100 plies where no game runs out of moves.
    if (draws.below(100) == 0) {
      return position;
    }
  }
}

// The values come by copy, so sorting them leaves the caller's list in its order. They must not be
// empty, as size() - 1 would wrap round; main guarantees this by refusing a POSITIONS below 1.
double quantile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  // Share 0 maps to the smallest value and share 1 to the largest, with the nearest index between.
  // For 100 values, 0.99 gives 98.01, so index 98; 0.5 gives 49.5, which lround takes away from
  // zero to index 50.
  auto const index = static_cast<std::size_t>(
      std::lround(share * static_cast<double>(values.size() - 1)));
  return values[index];
}

void print_lengths(std::vector<sample> const& samples) {
  struct bucket {
    int low;
    int high;
  };
  // Both bounds are inclusive and the ranges meet without gaps, so a game of 10 plies counts in
  // the first and one of 11 in the second. Changing a bound means changing its neighbour's too.
  constexpr std::array<bucket, 7> buckets{{{1, 10},
                                           {11, 20},
                                           {21, 30},
                                           {31, 50},
                                           {51, 100},
                                           {101, 200},
                                           {201, 100000}}};
  std::printf("game plies   positions  proved  mean game plies  mean proof "
              "plies (proved)\n");
  for (bucket const& range : buckets) {
    int count = 0;
    int proved = 0;
    long game_total = 0;
    long proof_total = 0;
    // Kept apart from game_total so that the mean proof length can be set against the mean of the
    // same games, not of all the games in the range.
    long proved_game_total = 0;
    for (sample const& one : samples) {
      if (one.game_plies < range.low || one.game_plies > range.high) {
        continue;
      }
      ++count;
      game_total += one.game_plies;
      if (one.found) {
        ++proved;
        proof_total += one.proof_plies;
        proved_game_total += one.game_plies;
      }
    }
    // An empty range prints no row, which also avoids dividing by zero below.
    if (count == 0) {
      continue;
    }
    // The last range has no real upper end: its 100000 is printed as 9999, so that row reads
    // 201-9999 though longer games count in it too.
    std::printf("%4d-%-6d %9d %7d %16.1f", range.low,
                range.high == 100000 ? 9999 : range.high, count, proved,
                static_cast<double>(game_total) / count);
    if (proved > 0) {
      std::printf("  %6.1f (their games %.1f)",
                  static_cast<double>(proof_total) / proved,
                  static_cast<double>(proved_game_total) / proved);
    }
    std::printf("\n");
  }
}

} // namespace

// A whole decimal argument, or -1.
long whole_number(char const* text) {
  char* end = nullptr;
  long const value = std::strtol(text, &end, 10);
  // The first test refuses text with no digits, the second refuses anything after them, such as
  // 12x. A negative number comes back as it is, so callers must test the range and not just for
  // -1.
  return end != text && *end == 0 ? value : -1;
}

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    (void)std::fputs("usage: wendle_proof_game_bench POSITIONS SEED LIMIT "
                     "GAMES_FILE [MISSED_FILE]\n",
                     stderr);
    return 2;
  }
  long const positions = whole_number(argv[1]);
  long const seed = whole_number(argv[2]);
  long const limit = whole_number(argv[3]);
  if (positions <= 0 || seed <= 0 || seed > 0xFFFFFFFFL || limit <= 0) {
    (void)std::fputs("wendle_proof_game_bench: POSITIONS, SEED (below 2^32) "
                     "and LIMIT must be positive whole numbers\n",
                     stderr);
    return 2;
  }
  random_draws draws{static_cast<std::uint32_t>(seed)};
  std::FILE* const games = std::fopen(argv[4], "w");
  if (games == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  std::FILE* const missed = argc == 6 ? std::fopen(argv[5], "w") : nullptr;
  if (argc == 6 && missed == nullptr) {
    std::perror(argv[5]);
    return 1;
  }
  static proof_game_table table;
  // The planner's capture searches keep their failed states here, as the
  // program's do.
  static capture_search_table search_table;
  std::vector<sample> samples;
  std::vector<double> times;
  for (long index = 0; index < positions; ++index) {
    sample one;
    board_position const target = random_stop(draws, one.game_plies);
    double const began = seconds_now();
    proof_game const game = find_proof_game(
        {target, limit, &table, most_proof_plies, &search_table});
    one.seconds = seconds_now() - began;
    one.nodes = game.nodes;
    one.found = game.outcome == proof_outcome::found;
    one.proof_plies = game.plies;
    samples.push_back(one);
    times.push_back(one.seconds);
    if (!one.found && missed != nullptr) {
      std::array<char, 128> storage{};
      text_buffer line(storage.data(), storage.size());
      write_fen_fields(target, line);
      (void)std::fprintf(missed, "%.*s\t%d\n", static_cast<int>(line.size()),
                         line.text().data(), one.game_plies);
    }
    if (one.found) {
      std::array<char, 128 + std::size_t{12} * most_proof_plies> storage{};
      text_buffer line(storage.data(), storage.size());
      write_fen_fields(target, line);
      line.put('\t');
      write_proof_game_pgn(game, line);
      line.put('\n');
      if (std::fwrite(line.text().data(), 1, line.size(), games) !=
          line.size()) {
        std::perror(argv[4]);
        return 1;
      }
    }
  }
  if (missed != nullptr && std::fclose(missed) != 0) {
    std::perror(argv[5]);
    return 1;
  }
  if (std::fclose(games) != 0) {
    std::perror(argv[4]);
    return 1;
  }
  long const found = std::count_if(samples.begin(), samples.end(),
                                   [](sample const& one) { return one.found; });
  double const total = std::accumulate(times.begin(), times.end(), 0.0);
  std::printf("positions %ld, limit %ld: proof game for %ld (%.1f %%)\n",
              positions, limit, found,
              100.0 * static_cast<double>(found) /
                  static_cast<double>(positions));
  std::printf("seconds a position: mean %.3f, median %.3f, 90th %.3f, 99th "
              "%.3f, max %.3f; total %.1f\n",
              total / static_cast<double>(positions), quantile(times, 0.5),
              quantile(times, 0.9), quantile(times, 0.99), quantile(times, 1.0),
              total);
  print_lengths(samples);
  return 0;
}
