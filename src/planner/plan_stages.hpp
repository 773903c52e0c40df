// The goals of the planner's stages. A step stage ends with the capture or
// promotion that turns the board's plan_state into the next one of the
// capture sequence; on the way to it no other capture or promotion is
// made, as each would change the state for good (no move undoes a capture
// or a promotion) and leave the sequence. The last stage brings the men
// home with the state as the target's, so it makes neither either.
//
// One class for the three kinds of stage, told apart by a field, not by
// virtual functions: the program links the C library alone, and a class
// with virtual functions would pull in the C++ runtime's type information.
#pragma once

#include "moves/chess_move.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_ranks.hpp"
#include "planner/plan_routes.hpp"
#include "proof_game/guide_plies.hpp"

#include <array>

namespace wendle {

// The squares of the target's pawns that check the king of the side to
// move: each got there by the game's last move.
square_set checking_pawns(board_position const& target);

class stage_goal {
public:
  // Whether the capture or promotion that ends a step may give check:
  // never, or where the other side can answer it by a move that neither
  // captures nor promotes (the only moves the next stage may make).
  enum class checks : std::uint8_t { none, answerable };

  // A step of the sequence, with next the state it leads to; later: the
  // steps after it (later_count of them), which the moves on the way must
  // not rule out; ranks, where not null, the furthest ranks that leave the
  // sequence playable (ranks_fit), which the step's pawns keep as well.
  // The pawns a later step moves are held back to furthest_rank's rank, a
  // guess that keeps lines closed for the steps after it and finds more
  // games, or, where ranks are given, may be left to the ranks alone.
  enum class later_pawns : std::uint8_t { held_back, within_ranks };
  static stage_goal of_step(bound_target const& target,
                            capture_step const& step, plan_state const& before,
                            plan_state const& next, capture_step const* later,
                            int later_count, checks given,
                            step_limits const* ranks = nullptr,
                            later_pawns pawns = later_pawns::held_back);
  // A capture by a piece of side of a man of the other side's class.
  static stage_goal of_piece_capture(bound_target const& target, colour side,
                                     piece_class taken, plan_state const& next,
                                     checks given);
  // How the home stage estimates: by the proof-game search's guide alone,
  // or with a toll for each king shut out of its square.
  enum class estimates : std::uint8_t { guide, guide_and_shut_kings };
  // The target itself.
  static stage_goal of_home(bound_target const& target,
                            estimates how = estimates::guide);
  // Men of the target (at most two, one a side) brought to their squares,
  // with the men on the squares of placed kept where they stand.
  struct wanted_man {
    colour side;
    bound_target::target_man man;
  };
  // The men placed stay on their squares, or their pieces may step aside
  // as long as each is back on its square when the stage ends (a pawn
  // placed never moves: it could not step back).
  enum class placed_men : std::uint8_t { fixed, step_aside };
  static stage_goal of_placing(bound_target const& target,
                               wanted_man const* wanted, int count,
                               square_set placed,
                               placed_men how = placed_men::fixed);

  // The plies still needed as far as the goal sees, unreachable_plies
  // where it sees none; an estimate, not a bound.
  int estimate(board_position const& now);
  // Whether the position after a move is the goal.
  [[nodiscard]] bool reached(chess_move move,
                             board_position const& after) const;
  // Whether a move that is not the goal may be made on the way to it.
  [[nodiscard]] bool allows(board_position const& before,
                            chess_move move) const;

private:
  enum class kind : std::uint8_t { step, piece_capture, home, place };

  explicit stage_goal(bound_target const& target)
      : target_(&target), guide_(target) {}

  // The moves of the step's pawn, standing at square, and of the men it
  // needs.
  int moves_from(board_position const& now, board_square square);
  // Whether a move of a man of the kind moves a man placed by the stages
  // before (placed_) that must stay where it is.
  [[nodiscard]] bool moves_placed_man(man_kind moved, chess_move move) const;
  // The squares of placed_ that do not hold their target man.
  [[nodiscard]] square_set placed_left(board_position const& now) const;
  // The moves of the nearest man that may go to the wanted man's square.
  [[nodiscard]] int placing_moves(board_position const& now,
                                  wanted_man const& wanted) const;

  bound_target const* target_;
  guide_plies guide_;
  kind kind_ = kind::step;
  checks checks_ = checks::none;
  capture_step step_{};
  plan_state next_{};
  capture_step const* later_ = nullptr;
  int later_count_ = 0;
  std::array<wanted_man, 2> wanted_{};
  int wanted_count_ = 0;
  square_set placed_ = 0;
  placed_men placed_men_ = placed_men::fixed;
  // The target's squares of the pawns that give check there (home and
  // placing stages): a pawn goes there only by the game's last move.
  square_set last_pushes_ = 0;
  // The furthest rank (in its side's count) each pawn at the stage's start,
  // by file and place, may be pushed to; 8 for a step's own pawns where no
  // ranks are given.
  pawn_places furthest_{};
  // The furthest rank the step's pawn may take on: 8 where a later step
  // moves it again.
  int landing_furthest_ = 8;
  estimates estimates_ = estimates::guide;
  route_cache routes_;
};

} // namespace wendle
