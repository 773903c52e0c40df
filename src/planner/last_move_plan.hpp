// The game's last move fixed beforehand, for targets whose last move can
// only have been a capture, a promotion or a pawn move: a plan to the
// position before one such move, then the move. The stages of a plan
// (plan_game.cpp) end in a home stage that makes neither a capture nor a
// promotion, so where the last move must be one of those, no plan of
// theirs ends on the target, however much work it is given.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/proof_search.hpp"

#include <cstdint>

namespace wendle {

// What the target's last move must have been, as far as the moves taken
// back from it tell: any move; a capture, a promotion or a pawn move (no
// piece can have moved there quietly, nor a king castled); or a capture or
// a promotion alone.
enum class last_move_need : std::uint8_t {
  any_move,
  pawn_move_or_capture,
  capture_or_promotion,
};
last_move_need needed_last_move(board_position const& target);

// A game to the target whose last move is one of the moves taken back
// from it, its plies returned, or -1: for each such move in turn (those
// whose earlier position is nearest the start first), a game to the
// position before it from plan_before, then the move. Each try has half
// the work left, the last all of it. A game returned keeps the rules and
// ends on the target, as a game_planner's must.
int plan_through_last_move(plan_request const& request,
                           bound_target const& target, std::int64_t& nodes,
                           chess_move* line, game_planner plan_before);

} // namespace wendle
