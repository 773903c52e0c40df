// The goal of a piece-capture stage: a capture the sequence leaves to
// pieces (plan_stages.hpp), a piece of one side taking a man of the other
// side's class, estimated by the route of the nearest pair, with each pawn
// kept within its limits on the way.
#pragma once

#include "moves/chess_move.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_routes.hpp"
#include "planner/stage_rules.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

namespace wendle {

class piece_capture_goal {
public:
  // A capture by a piece of side of a man of the other side's class, with
  // next the state it leads to.
  piece_capture_goal(bound_target const& target, colour side, piece_class taken,
                     capture_state const& next, step_checks given);

  // As step_goal's.
  int estimate(board_position const& now);
  [[nodiscard]] bool reached(chess_move move,
                             board_position const& after) const;
  [[nodiscard]] bool allows(board_position const& before,
                            chess_move move) const;

private:
  step_checks checks_;
  colour side_;
  piece_class taken_;
  capture_state next_;
  // The furthest rank (in its side's count) each pawn, by file and place,
  // may be pushed to.
  pawn_places furthest_;
  route_cache routes_;
};

} // namespace wendle
