#pragma once

namespace wendle {

// Draws the diagram, rank 8 first, each pawn marked by its origin file where
// only one is left and by "O" otherwise; fills the board grid as it goes.
void print_board();

// Writes the FEN piece-placement field of the grid that print_board filled,
// with a white king on a1 and a black king on h1.
void print_fen();

} // namespace wendle
