// Which files each pawn of one colour can have started on, and the fewest
// captures its pawns can have made, over all assignments of distinct origin
// files.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"

#include <array>
#include <cstdint>

namespace wendle {

inline constexpr int most_pawn_squares = 48; // ranks 2 to 7, every file

using pawn_file_sets = std::array<std::uint8_t, most_pawn_squares>;

// What the verdict needs of one colour's pawns on ranks 2 to 7.
struct pawn_origins {
  square_set pawns = 0;
  colour side = colour::white;
  board_square just_stepped = no_square; // the pawn that has just stepped two
  int count = 0;
  // Whether distinct origin files can be handed to all of them.
  bool assignable = false;
  // The least total file change over those assignments; 0 when there is
  // none.
  int captures = 0;
};

// The same pawns one by one, in file-then-rank order, index for index.
struct origin_listing {
  int count = 0;
  std::array<std::int8_t, most_pawn_squares> squares{};
  pawn_file_sets reach{}; // the files within each pawn's reach
  // The files some assignment of distinct files gives each pawn, or its
  // reach where no assignment exists.
  pawn_file_sets files{};
};

// A pawn on rank r has made at most r - 2 captures if white, 7 - r if
// black, one file each. The pawn on just_stepped (no_square for none) has just
// made its double step and so is still on its own file.
pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square just_stepped);

// The same, which also lists each pawn's reach and origin files, from the
// one matching it judges them by. Apart from the verdict's, as only the
// reports that list origins need it.
pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square just_stepped,
                               origin_listing& listing);

// The listing of origins found before.
origin_listing list_origins(pawn_origins const& origins);

} // namespace wendle
