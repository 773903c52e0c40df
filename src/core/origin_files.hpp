// The files a white pawn can have started on, seen from the square it
// stands on. Black pawns run the other way: a black pawn on rank r reaches
// as far as a white one on rank 9 - r.
#pragma once

#include "wendle/chess_types.hpp"

#include <array>
#include <cstddef>

namespace wendle {

// A pawn moves one file per capture and each capture is also a step forward,
// so a pawn on rank r started at most r - 2 files away from its file. No
// white pawn stands on rank 1 or 8: those squares reach no file.
constexpr by_square<file_set> make_origin_table() {
  by_square<file_set> table{};
  for (board_square square = board_square_at(0, 2);
       square < board_square_at(0, 8); ++square) {
    int const reach = board_rank(square) - 2;
    int const home = board_file(square);
    for (int file = 0; file < 8; ++file) {
      int const distance = file > home ? file - home : home - file;
      table[square] |= distance <= reach ? file_bit(file) : file_set{0};
    }
  }
  return table;
}

inline constexpr by_square<file_set> origin_table = make_origin_table();

constexpr file_set origin_files(board_square square) {
  return origin_table[square];
}

// Each file's column up the ranks, as the reach widens by one file a rank.
static_assert(origin_files(board_square_at(0, 2)) == 1);
static_assert(origin_files(board_square_at(0, 3)) == 3);
static_assert(origin_files(board_square_at(0, 4)) == 7);
static_assert(origin_files(board_square_at(0, 5)) == 15);
static_assert(origin_files(board_square_at(0, 6)) == 31);
static_assert(origin_files(board_square_at(0, 7)) == 63);
static_assert(origin_files(board_square_at(1, 7)) == 127);
static_assert(origin_files(board_square_at(3, 2)) == 8);
static_assert(origin_files(board_square_at(3, 3)) == 28);
static_assert(origin_files(board_square_at(3, 4)) == 62);
static_assert(origin_files(board_square_at(3, 5)) == 127);
static_assert(origin_files(board_square_at(3, 6)) == 255);
static_assert(origin_files(board_square_at(3, 7)) == 255);
static_assert(origin_files(board_square_at(7, 2)) == 128);
static_assert(origin_files(board_square_at(7, 3)) == 192);
static_assert(origin_files(board_square_at(7, 4)) == 224);
static_assert(origin_files(board_square_at(7, 5)) == 240);
static_assert(origin_files(board_square_at(7, 6)) == 248);
static_assert(origin_files(board_square_at(7, 7)) == 252);
static_assert(origin_files(board_square_at(4, 1)) == 0 &&
              origin_files(board_square_at(4, 8)) == 0);

} // namespace wendle
