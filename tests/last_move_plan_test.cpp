// The planner's last move fixed beforehand: what the moves taken back from
// a target say its last move must have been, checked against games whose
// last move is known, and games through a fixed last move, replayed move
// by move.

#include "fen_position.hpp"
#include "planner/last_move_plan.hpp"
#include "proof_replay.hpp"
#include "random_game.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace wendle {

namespace {

proof_game_table& shared_table() {
  static proof_game_table table;
  return table;
}

TEST(last_move_plan, tells_what_the_last_move_must_have_been) {
  struct case_of {
    char const* fen;
    last_move_need need;
  };
  for (case_of const& line : {
           // The pawn on b7 checks: it came from b6 or took on b7.
           case_of{"k7/1P6/8/8/8/8/8/4K3 b - -",
                   last_move_need::pawn_move_or_capture},
           // With b6 held, it can only have taken.
           case_of{"k7/1P6/1p6/8/8/8/8/4K3 b - -",
                   last_move_need::capture_or_promotion},
           // A rook that checks from the back rank may have come from
           // anywhere on it; the knight's check from g6 came from its
           // squares round it.
           case_of{"4k3/8/8/8/8/8/8/R3K2r w - -", last_move_need::any_move},
           case_of{"7k/8/6N1/8/8/8/8/4K3 b - -", last_move_need::any_move},
           // A double step is the only last move an en-passant square
           // allows, left to the home stage.
           case_of{"4k3/8/8/8/3pP3/8/8/4K3 b - e3", last_move_need::any_move},
           // A capture or a pawn move alone, by the rook on c6 that checks.
           case_of{"k1qr3r/1n2q3/K1rqNN2/N2NB1N1/4R1rb/1Rb5/1Bnppq2/1N6 w - -",
                   last_move_need::capture_or_promotion},
       }) {
    EXPECT_EQ(needed_last_move(position_of(line.fen)), line.need) << line.fen;
  }
}

// On games whose last move is known, the need never rules that move out:
// a quiet piece move is met only where any move may have been last, a
// quiet pawn move never where a capture or promotion must have been.
TEST(last_move_plan, never_rules_out_the_last_move_of_a_game) {
  random_draws draws{8861};
  int pawn_or_capture = 0;
  int capture_only = 0;
  for (int game = 0; game < 120; ++game) {
    auto const positions = random_game(draws, 220);
    for (std::size_t ply = 1; ply < positions.size(); ++ply) {
      board_position const& before = positions[ply - 1];
      board_position const& after = positions[ply];
      colour const mover = before.side_to_move;
      bool const captured =
          count_of(after.occupied()) < count_of(before.occupied());
      bool const pawn_moved =
          after.of(mover, man_kind::pawn) != before.of(mover, man_kind::pawn);
      bool const promoted = count_of(after.of(mover, man_kind::pawn)) <
                            count_of(before.of(mover, man_kind::pawn));
      switch (needed_last_move(after)) {
      case last_move_need::any_move:
        break;
      case last_move_need::pawn_move_or_capture:
        ++pawn_or_capture;
        EXPECT_TRUE(captured || pawn_moved) << fen_of(after);
        break;
      case last_move_need::capture_or_promotion:
        ++capture_only;
        EXPECT_TRUE(captured || promoted) << fen_of(after);
        break;
      }
    }
  }
  EXPECT_GT(pawn_or_capture, 0);
  EXPECT_GT(capture_only, 0);
}

// Lines of a uniform sample whose last move must be a capture: the plan by
// stages alone, whose last stage captures nothing, never ends on them.
TEST(last_move_plan, proves_targets_whose_last_move_must_be_a_capture) {
  for (std::string const fen : {
           "k1qr3r/1n2q3/K1rqNN2/N2NB1N1/4R1rb/1Rb5/1Bnppq2/1N6 w - -",
       }) {
    board_position const target = position_of(fen);
    ASSERT_EQ(needed_last_move(target), last_move_need::capture_or_promotion);
    proof_game const game =
        find_proof_game({target, default_proof_limit, &shared_table()});
    expect_proof_of(game, target, fen);
    ASSERT_GT(game.plies, 0);
    // The game's last move lands on a man: a capture.
    replayed const done = replay(game);
    chess_move const last =
        done.moves[static_cast<std::size_t>(game.plies - 1)];
    EXPECT_TRUE(last.is_capture()) << fen;
  }
}

} // namespace

} // namespace wendle
