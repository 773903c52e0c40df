// The legal moves of the side to move.
#pragma once

#include "moves/move_list.hpp"
#include "wendle/board_position.hpp"

namespace wendle {

// Every legal move of the side to move, put into moves (emptied first):
// every move that leaves its own king unattacked, castling and en passant
// included, and a pawn's move to the last rank as four promotions. For a
// board where the side to move has exactly one king (none is generated
// otherwise). Castling needs the right, the king and that rook on their
// home squares, the squares between them empty, and the king neither in
// check nor passing over or arriving on an attacked square. An en-passant
// capture needs the en-passant square on the rank a double step of the
// other side passes over, empty, with that side's pawn beyond it.
void generate_legal_moves(board_position const& position, move_list& moves);

// Whether the side to move's king is attacked (false without one king).
bool in_check(board_position const& position);

} // namespace wendle
