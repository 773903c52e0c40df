// The goal of a step stage: the capture or promotion that makes one step
// of the capture sequence (plan_stages.hpp), estimated by the moves it
// needs before it (step_moves.hpp), with each pawn kept within its limits
// on the way and no later step lost.
#pragma once

#include "capture_search/sequence_ranks.hpp"
#include "moves/chess_move.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_routes.hpp"
#include "planner/stage_rules.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

#include <cstdint>

namespace wendle {

class step_goal {
public:
  // A step of the sequence, with next the state it leads to; later: the
  // steps after it (later_count of them), which the moves on the way must
  // not rule out; ranks, where not null, the furthest ranks that leave the
  // sequence playable (ranks_fit), which the step's pawns keep as well.
  // The pawns a later step moves are held back to furthest_rank's rank, a
  // guess that keeps lines closed for the steps after it and finds more
  // games, or, where ranks are given, may be left to the ranks alone.
  enum class later_pawns : std::uint8_t { held_back, within_ranks };
  step_goal(bound_target const& target, capture_step const& step,
            capture_state const& before, capture_state const& next,
            capture_step const* later, int later_count, step_checks given,
            step_limits const* ranks = nullptr,
            later_pawns pawns = later_pawns::held_back);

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
  // The moves of the step's pawn, standing at square, and of the men it
  // needs.
  int moves_from(board_position const& now, board_square square);

  step_checks checks_;
  capture_step step_;
  capture_state next_;
  capture_step const* later_;
  int later_count_;
  // The furthest rank (in its side's count) each pawn at the stage's start,
  // by file and place, may be pushed to; 8 for a step's own pawns where no
  // ranks are given.
  pawn_places furthest_{};
  // The furthest rank the step's pawn may take on: 8 where a later step
  // moves it again.
  int landing_furthest_ = 8;
  route_cache routes_;
};

} // namespace wendle
