// The stage goals' shared tests (stage_rules.hpp).

#include "planner/stage_rules.hpp"

#include "core/attacks.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "planner/pawn_files.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace wendle {

// With no legal moves at all, in mate or stalemate, the list is empty and the answer is false.
bool has_quiet_answer(board_position const& position) {
  move_list moves;
  generate_legal_moves(position, moves);
  return std::any_of(moves.begin(), moves.end(), [](chess_move move) {
    return !move.is_capture() && !move.is_promotion();
  });
}

// A step that gives check may leave the other side only captures or
// promotions to answer it, which the next stage may not make.
bool makes_step(chess_move move, board_position const& after,
                capture_state const& next, int landing, step_checks given) {
  // The side to move in after is the one that did not move, so its opponent is the mover: a black
  // man landing on board rank 3 counts as rank 6 and fails a landing of 5.
  return (move.is_capture() || move.is_promotion()) &&
         capture_state_of(after) == next &&
         relative_rank(opponent_of(after.side_to_move),
                       board_rank(move.to())) <= landing &&
         (!in_check(after) ||
          (given == step_checks::answerable && has_quiet_answer(after)));
}

bool within_limits(board_position const& before, chess_move move,
                   pawn_places const& furthest) {
  // The place is looked up in before, while the pawn still stands on its from square. The move
  // must be a pawn's, as step_goal::allows makes sure first.
  return relative_rank(before.side_to_move, board_rank(move.to())) <=
         furthest[static_cast<std::size_t>(board_file(move.from()))]
                 [static_cast<std::size_t>(place_on_file(before, move.from()))];
}

square_set checking_pawns(board_position const& target) {
  colour const checked = target.side_to_move;
  square_set const king = target.of(checked, man_kind::king);
  // Without a king, countr_zero would give the width of the set, which is no square.
  if (king == 0) {
    return 0;
  }
  colour const other = opponent_of(checked);
  return attackers_of(target, std::countr_zero(king), other) &
         target.of(other, man_kind::pawn);
}

} // namespace wendle
