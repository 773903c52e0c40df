// A placing stage's goal (placing_goal.hpp).

#include "planner/placing_goal.hpp"

#include "moves/legal_moves.hpp"
#include "moves/play_move.hpp"
#include "planner/pawn_files.hpp"
#include "planner/plan_routes.hpp"
#include "planner/stage_rules.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace wendle {

placing_goal::placing_goal(bound_target const& target, wanted_man const* wanted,
                           int count, square_set placed, placed_men how)
    : target_(&target), wanted_count_(std::min(count, most_wanted)),
      placed_(placed), placed_men_(how),
      last_pushes_(checking_pawns(target.position)) {
  std::copy(wanted, wanted + wanted_count_, wanted_.begin());
}

square_set placing_goal::placed_left(board_position const& now) const {
  square_set held = 0;
  for (colour const side : both_colours) {
    for (int index = 0; index < kind_count; ++index) {
      auto const man = static_cast<man_kind>(index);
      held |= now.of(side, man) & target_->position.of(side, man);
    }
  }
  return placed_ & ~held;
}

// A pawn goes only up its file, so the nearest pawn below the square
// (in its side's count) with no pawn between; a piece by its route round
// the pawns and the men already placed, which do not move again.
int placing_goal::placing_moves(board_position const& now,
                                wanted_man const& wanted) const {
  auto const square =
      static_cast<board_square>(static_cast<std::uint8_t>(wanted.man.square));
  if ((now.of(wanted.side, wanted.man.kind) & square_bit(square)) != 0) {
    return 0;
  }
  square_set const movable = now.of(wanted.side, wanted.man.kind) & ~placed_;
  if (wanted.man.kind == man_kind::pawn) {
    int const step = pawn_direction(wanted.side);
    // Each man on the way costs a move to clear it.
    int in_way = 0;
    for (int pushes = 1;; ++pushes) {
      board_square const from = square - pushes * step;
      if (from < 0 || from > 63 || (back_ranks & square_bit(from)) != 0 ||
          (all_pawns(now) & square_bit(from)) != 0) {
        return (movable & square_bit(from)) != 0 ? pushes + in_way
                                                 : unreachable_plies;
      }
      in_way += (now.occupied() & square_bit(from + step)) != 0 ? 1 : 0;
    }
  }
  square_set const walls = all_pawns(now) | placed_;
  if (wanted.man.kind == man_kind::bishop) {
    // Only a bishop of the square's colour can get there.
    bool const light = is_light_square(square);
    return blocked_route_moves(
        man_kind::bishop, movable & (light ? light_squares : ~light_squares),
        square, {walls, now.occupied() & ~walls});
  }
  return blocked_route_moves(wanted.man.kind, movable, square,
                             {walls, now.occupied() & ~walls});
}

int placing_goal::estimate(board_position const& now) const {
  int moves = 0;
  for (int index = 0; index < wanted_count_; ++index) {
    moves += placing_moves(now, wanted_[static_cast<std::size_t>(index)]);
  }
  // A placed man that stepped aside takes a move to step back at least.
  moves += count_of(placed_left(now));
  return std::min(moves, unreachable_plies);
}

// Every man placed before is on his square at the end (the move that
// places the last man may move none of them, any more than the moves on
// the way), and no check is left that only a capture answers: the stages
// after this one make none.
bool placing_goal::reached(chess_move move, board_position const& after) const {
  return !move.is_capture() && !move.is_promotion() &&
         placed_left(after) == 0 &&
         std::all_of(wanted_.begin(), wanted_.begin() + wanted_count_,
                     [&](wanted_man const& wanted) {
                       return (after.of(wanted.side, wanted.man.kind) &
                               square_bit(wanted.man.square)) != 0;
                     }) &&
         (!in_check(after) || has_quiet_answer(after));
}

// No stage captures or promotes on its way, a pawn that checks in the
// target gets there by the last move alone, and no man placed moves but
// as the stage lets him: castling would move a rook that may have been
// placed, and a placed pawn that moved could never step back.
bool placing_goal::allows(board_position const& before, chess_move move) const {
  man_kind const moved = man_on(before, before.side_to_move, move.from());
  if (move.is_capture() || move.is_promotion() || move.is_castling() ||
      ((placed_ & square_bit(move.from())) != 0 &&
       (placed_men_ == placed_men::fixed || moved == man_kind::pawn))) {
    return false;
  }
  return !pushes_checking_pawn(moved, move, last_pushes_);
}

} // namespace wendle
