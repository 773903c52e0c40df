#pragma once

#include "eight_squares/eight_pawns.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// Draws the diagram, rank 8 first, each pawn marked by its origin file where
// only one is left and by "O" otherwise.
void write_diagram(eight_pawns const& pawns, text_buffer& out);

// Writes the FEN piece-placement field of the pawns, with a white king on a1
// and a black king on h1.
void write_fen(eight_pawns const& pawns, text_buffer& out);

} // namespace wendle
