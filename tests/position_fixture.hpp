#pragma once

#include "analysis/position.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace wendle {

// The record is program-wide, so every case starts from a zeroed one.
class position_fixture : public ::testing::Test {
protected:
  void SetUp() override { position = position_record{}; }
};

inline Square square_named(std::string_view name) {
  return square_at(name[0] - 'a', name[1] - '0');
}

inline std::string square_name(Square square) {
  return {file_letter(file_of(square)),
          static_cast<char>('0' + rank_of(square))};
}

// The letters of a set's files, "cde" for c, d and e.
inline std::string file_letters(FileSet files) {
  std::string letters;
  for (int file = 0; file < 8; ++file) {
    if ((files & (1 << file)) != 0) {
      letters += file_letter(file);
    }
  }
  return letters;
}

inline void place_pawns(std::array<std::string_view, pawn_count> const& names) {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    position.squares[pawn] =
        square_named(names[static_cast<std::size_t>(pawn)]);
  }
}

} // namespace wendle
