// The eight white pawns of the eight-square form and what the solver finds
// out about them: a value the caller owns and hands to the solver and then
// to the printers.
#pragma once

#include "wendle/chess_types.hpp"

namespace wendle {

inline constexpr int pawn_count = 8;

// Index i of squares, candidates and groups is always the same pawn. The
// caller fills squares (ranks 2 to 7); the solver sorts them by file, then
// by rank, and fills the rest.
struct eight_pawns {
  board_square squares[pawn_count] = {};
  // The files each pawn can have started on, pruned.
  file_set candidates[pawn_count] = {};
  // The files of the group of pawns each one shares its candidates with.
  file_set groups[pawn_count] = {};
  int capture_bound = 0;
};

} // namespace wendle
