// Which files each pawn of one colour can have started on, and the fewest
// captures its pawns can have made, over all assignments of distinct origin
// files.
#pragma once

#include "analysis/position.hpp"
#include "position/board_position.hpp"

#include <array>
#include <cstdint>

inline constexpr int most_pawn_squares = 48; // ranks 2 to 7, every file

struct pawn_origins {
  int count = 0; // pawns on ranks 2 to 7
  // In file-then-rank order, index for index.
  std::array<std::int8_t, most_pawn_squares> squares{};
  std::array<std::uint8_t, most_pawn_squares> files{};
  // Whether distinct origin files can be handed to all of them.
  bool assignable = false;
  // The least total file change over those assignments; 0 when there is
  // none.
  int captures = 0;
};

// A pawn on rank r has made at most r - 2 captures if white, 7 - r if
// black, one file each. The pawn on pinned (no_square for none) has just
// made its double step and so is still on its own file. Where an
// assignment exists each pawn's files are those some assignment gives it;
// where none does, they are its reach.
pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square pinned);
