// The pawns of a board by file, both sides' together, each by its place
// among its file's pawns from rank 1 upward: the capture model's view of
// a file (capture_model/capture_model.hpp) on a board, which the stage
// goals go by.
#pragma once

#include "wendle/board_position.hpp"

#include <bit>

namespace wendle {

inline square_set all_pawns(board_position const& board) {
  return board.of(colour::white, man_kind::pawn) |
         board.of(colour::black, man_kind::pawn);
}

inline square_set pawns_on_file(board_position const& board, int file) {
  square_set const column = square_set{0x0101010101010101U}
                            << static_cast<unsigned>(file);
  return all_pawns(board) & column;
}

// A place among a file's pawns, from rank 1 upward.
struct file_place {
  int file;
  int place;
};

// The square of the pawn at the place; no_square.
inline board_square pawn_at_place(board_position const& board,
                                  file_place where) {
  square_set pawns = pawns_on_file(board, where.file);
  for (int skipped = 0; skipped < where.place && pawns != 0; ++skipped) {
    pawns &= pawns - 1;
  }
  return pawns == 0 ? no_square : std::countr_zero(pawns);
}

// The place among its file's pawns of the pawn on square.
inline int place_on_file(board_position const& board, board_square square) {
  return count_of(pawns_on_file(board, board_file(square)) &
                  (square_bit(square) - 1));
}

} // namespace wendle
