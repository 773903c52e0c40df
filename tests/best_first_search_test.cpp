// The best-first search shared by the proof-game rounds and the planner's
// stages, with a goal of the test's own: the rule of 150 plies without a
// capture or a pawn move as the goal asks it kept, whatever the goal.
#include "moves/play_move.hpp"
#include "proof_game/best_first_search.hpp"
#include "proof_game/best_first_store.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace wendle {

namespace {

// White's king on square, by the king's distance there; every move looked
// at is work, as in the planner's stages.
template <bool bars_goal> struct king_walk {
  static constexpr bool counts_every_move = true;
  static constexpr bool quiet_run_bars_goal = bars_goal;

  board_square square;

  [[nodiscard]] bool reached(chess_move /*move*/,
                             board_position const& after) const {
    return (after.of(colour::white, man_kind::king) & square_bit(square)) != 0;
  }
  [[nodiscard]] static bool allows(board_position const& /*before*/,
                                   chess_move /*move*/) {
    return true;
  }
  [[nodiscard]] int estimate(board_position const& after) const {
    return piece_distance(
        man_kind::king,
        std::countr_zero(after.of(colour::white, man_kind::king)), square);
  }
  static void waiting(int /*parent*/, chess_move /*move*/,
                      board_position const& /*after*/, int /*estimate*/) {}
};

// One table for the whole file: far too large for a test's stack.
proof_game_table& shared_table() {
  static proof_game_table table;
  return table;
}

template <bool bars_goal>
int walk(board_position const& start, int quiet, chess_move* line) {
  constexpr board_square square_e2 = 12;
  king_walk<bars_goal> goal{square_e2};
  long nodes = 0;
  best_first_search<king_walk<bars_goal>> search(
      {&shared_table(), 100000, most_proof_plies, 1}, goal, nodes);
  return search.search({start, 0, quiet}, line);
}

// Ke1-e2 at once, unless the goal bars the move that brings the quiet run
// to 150: then a pawn move first, a black move, and the king's.
TEST(best_first_search, keeps_the_quiet_run_short_of_150_where_the_goal_asks) {
  fen_reading const reading = read_fen("7k/8/8/8/8/8/P7/4K3 w - -");
  ASSERT_TRUE(reading.ok());
  board_position const start = reading.position;
  struct row {
    char const* what;
    bool bars_goal;
    int quiet; // at the start
    int plies;
  };
  for (row const& each : std::array<row, 3>{{
           {"barred at 150", true, 149, 3},
           {"left to the caller's check of the rules", false, 149, 1},
           {"short of 150", true, 148, 1},
       }}) {
    std::array<chess_move, most_proof_plies> line{};
    int const plies = each.bars_goal
                          ? walk<true>(start, each.quiet, line.data())
                          : walk<false>(start, each.quiet, line.data());
    ASSERT_EQ(plies, each.plies) << each.what;
    if (plies > 1) {
      EXPECT_TRUE(resets_quiet(start, line[0])) << each.what;
    }
  }
}

} // namespace

} // namespace wendle
