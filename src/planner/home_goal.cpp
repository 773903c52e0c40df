// The home stage's goal (home_goal.hpp).

#include "planner/home_goal.hpp"

#include "core/attacks.hpp"
#include "moves/play_move.hpp"
#include "planner/pawn_files.hpp"
#include "planner/stage_rules.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <numeric>

namespace wendle {

namespace {

// The toll in plies of a king shut out of its square (king_shut_out): a
// man that shuts it out steps away and back, a move each way, with the
// other side's moves between; the toll steers the search round such boards
// without ruling them out.
constexpr int shut_king_toll = 8;

// Whether the side's king, away from its target square, is shut out of it
// by the men that stand on their own target squares (and the pawns) and by
// the squares the other side's such men attack. The home stage makes no
// capture, so one of those men must step away and back first: moves the
// guide does not see, as it counts each man's route alone.
bool king_shut_out(board_position const& now, board_position const& target,
                   colour side) {
  square_set const king = now.of(side, man_kind::king);
  square_set const goal = target.of(side, man_kind::king);
  if (king == 0 || goal == 0 || (king & goal) != 0) {
    return false;
  }
  constexpr std::array<man_kind, 4> pieces{man_kind::queen, man_kind::rook,
                                           man_kind::bishop, man_kind::knight};
  square_set const home = std::accumulate(
      pieces.begin(), pieces.end(), all_pawns(now),
      [&](square_set men, man_kind kind) {
        return men |
               (now.of(colour::white, kind) & target.of(colour::white, kind)) |
               (now.of(colour::black, kind) & target.of(colour::black, kind));
      });
  colour const other = opponent_of(side);
  square_set const guards = home & now.all_of(other);
  square_set reached = king;
  for (square_set frontier = king; frontier != 0;) {
    square_set next = 0;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      next |= king_moves[static_cast<std::size_t>(std::countr_zero(left))];
    }
    next &= ~reached & ~home;
    if ((next & goal) != 0) {
      return false;
    }
    reached |= next;
    frontier = 0;
    for (square_set left = next; left != 0; left &= left - 1) {
      board_square const square = std::countr_zero(left);
      if ((attackers_of(now, square, other) & guards) == 0) {
        frontier |= square_bit(square);
      }
    }
  }
  return true;
}

} // namespace

home_goal::home_goal(bound_target const& target, estimates how)
    : target_(&target), guide_(target), estimates_(how),
      last_pushes_(checking_pawns(target.position)) {}

int home_goal::estimate(board_position const& now) {
  int const guide = guide_(now);
  if (guide >= unreachable_plies) {
    return guide;
  }
  if (estimates_ == estimates::guide) {
    return guide;
  }
  int const shut =
      (king_shut_out(now, target_->position, colour::white) ? 1 : 0) +
      (king_shut_out(now, target_->position, colour::black) ? 1 : 0);
  return std::min(guide + shut_king_toll * shut, unreachable_plies);
}

// No stage captures or promotes on its way, and a pawn that checks in the
// target gets there by the last move alone.
bool home_goal::allows(board_position const& before, chess_move move) const {
  if (move.is_capture() || move.is_promotion()) {
    return false;
  }
  return !pushes_checking_pawn(man_on(before, before.side_to_move, move.from()),
                               move, last_pushes_);
}

} // namespace wendle
