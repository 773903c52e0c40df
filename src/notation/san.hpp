// Standard algebraic notation (SAN) of a move, as game scores print it.
#pragma once

#include "moves/chess_move.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// Writes move, a legal move of position, in SAN: "Nbd7", "R1e2", "Qh4e1"
// where another man of its kind could go to the same square (the file
// where that tells them apart, else the rank, else both), "exd6" for a
// pawn's capture (en passant too), "e8=Q", "O-O" and "O-O-O", and "+"
// after a check, "#" after a mate. At most 7 characters ("Qh4xe1+",
// "exd8=Q#").
void write_san(board_position const& position, chess_move move,
               text_buffer& out);

} // namespace wendle
