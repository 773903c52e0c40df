// What the stage goals share (plan_stages.hpp): how a step or
// piece-capture stage tells its capture or promotion is made and keeps its
// pawns within their limits on the way, and the pawns the home and placing
// stages leave for the game's last move.
#pragma once

#include "moves/chess_move.hpp"
#include "planner/plan_model.hpp"
#include "wendle/board_position.hpp"

#include <cstdint>

namespace wendle {

// Whether the capture or promotion that ends a step may give check:
// never, or where the other side can answer it by a move that neither
// captures nor promotes (the only moves the next stage may make).
enum class step_checks : std::uint8_t { none, answerable };

// Whether the side to move has a legal move that neither captures nor
// promotes.
bool has_quiet_answer(board_position const& position);

// Whether move, which leads to after, makes a step that leads to next: a
// capture or promotion that leaves the board's state next, with the man
// that moved on a rank no further than landing (in its side's count) and
// no check left but as given allows.
bool makes_step(chess_move move, board_position const& after,
                capture_state const& next, int landing, step_checks given);

// Whether a pawn move from before stays within furthest, the furthest rank
// (in its side's count) of each pawn by file and place.
bool within_limits(board_position const& before, chess_move move,
                   pawn_places const& furthest);

// The squares of the target's pawns that check the king of the side to
// move: each got there by the game's last move.
square_set checking_pawns(board_position const& target);

// Whether a move of a man of the kind moved puts a pawn on one of
// last_pushes (checking_pawns), which the home and placing stages allow no
// move but the one that reaches the target (reached comes first). A pawn
// that checks the king in the target gave that check by the game's last
// move: on its square sooner, it would check the king at home, which must
// then leave and cannot step back into check, or keep the king out, and no
// move of these stages takes it away again.
inline bool pushes_checking_pawn(man_kind moved, chess_move move,
                                 square_set last_pushes) {
  return moved == man_kind::pawn && (last_pushes & square_bit(move.to())) != 0;
}

} // namespace wendle
