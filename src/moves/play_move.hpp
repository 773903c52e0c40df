// Playing a move: the position after it, made as a copy.
//
// Copy-make, not make and unmake: a position is twelve sets and three
// small fields, about a hundred bytes, which a copy moves in a few vector
// stores, while taking a move back would need the man it took, the
// castling rights and the en-passant square it lost kept beside it anyway.
// A search keeps the positions of its line on its stack.
#pragma once

#include "moves/chess_move.hpp"
#include "wendle/board_position.hpp"

namespace wendle {

// The kind of the side's man on square; man_kind::pawn if none stands
// there, so ask only of a square the side holds.
man_kind man_on(board_position const& position, colour side,
                board_square square);

// The position after move, a move of the side to move generated for this
// position: the other side to move, castling rights lost by a king or a
// rook leaving its square or a rook being taken on it, and after a double
// step the square passed over as the en-passant square, whether or not a
// pawn can take there (the FEN standard's convention; some programs write
// it only when an en-passant capture is legal).
board_position position_after(board_position const& position, chess_move move);

} // namespace wendle
