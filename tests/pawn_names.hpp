// Squares and file sets of the eight-square form as the tests write them.
#pragma once

#include "eight_squares/eight_pawns.hpp"

#include <array>
#include <string>
#include <string_view>

namespace wendle {

inline board_square square_named(std::string_view name) {
  return board_square_at(name[0] - 'a', name[1] - '0');
}

inline std::string square_name(board_square square) {
  return {file_letter(board_file(square)),
          static_cast<char>('0' + board_rank(square))};
}

// The letters of a set's files, "cde" for c, d and e.
inline std::string file_letters(file_set files) {
  std::string letters;
  for (int file = 0; file < 8; ++file) {
    if (has_file(files, file)) {
      letters += file_letter(file);
    }
  }
  return letters;
}

inline eight_pawns
pawns_on(std::array<std::string_view, pawn_count> const& names) {
  eight_pawns pawns;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    pawns.squares[pawn] = square_named(names[static_cast<std::size_t>(pawn)]);
  }
  return pawns;
}

} // namespace wendle
