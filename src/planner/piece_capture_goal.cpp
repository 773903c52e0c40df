// A piece-capture stage's goal (piece_capture_goal.hpp).

#include "planner/piece_capture_goal.hpp"

#include "moves/play_move.hpp"
#include "planner/pawn_limits.hpp"
#include "planner/step_moves.hpp"

namespace wendle {

piece_capture_goal::piece_capture_goal(bound_target const& target, colour side,
                                       piece_class taken,
                                       capture_state const& next,
                                       step_checks given)
    : checks_(given), side_(side), taken_(taken), next_(next),
      furthest_(pawn_limits(next, target.position, nullptr, 0)) {}

int piece_capture_goal::estimate(board_position const& now) {
  return nearest_capture(routes_, now, side_, taken_);
}

// A piece takes, so no rank bounds where the capture is made.
bool piece_capture_goal::reached(chess_move move,
                                 board_position const& after) const {
  return makes_step(move, after, next_, 8, checks_);
}

// No stage captures or promotes on its way, and no pawn goes past its
// limit, as no move takes it back.
bool piece_capture_goal::allows(board_position const& before,
                                chess_move move) const {
  if (move.is_capture() || move.is_promotion()) {
    return false;
  }
  return man_on(before, before.side_to_move, move.from()) != man_kind::pawn ||
         within_limits(before, move, furthest_);
}

} // namespace wendle
