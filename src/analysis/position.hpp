// The position record and the constant facts about pawn squares that every
// part of the analysis and the reports shares.
#pragma once

#include "wendle/chess_types.hpp"

#include <array>
#include <cstddef>

namespace wendle {

// A pawn square on ranks 2 to 7: file index * 6 + (rank - 2), a2 = 0 ... h7 =
// 47, so ascending order is by file, then by rank.
using Square = int;

// A set of files: bit 0 is file a ... bit 7 is file h.
using FileSet = int;

inline constexpr int pawn_count = 8;
inline constexpr int square_count = 48;
inline constexpr FileSet all_files = 0xFF;

constexpr int file_of(Square square) {
  return square / 6;
}
constexpr int rank_of(Square square) {
  return square % 6 + 2;
}
constexpr Square square_at(int file, int rank) {
  return file * 6 + rank - 2;
}

// Number of members of a set, counted over its low eight bits. A table, not
// std::popcount, which may call into libgcc on targets without the
// instruction.
constexpr std::array<int, 256> make_set_size_table() {
  std::array<int, 256> sizes{};
  for (std::size_t members = 1; members < sizes.size(); ++members) {
    sizes[members] = sizes[members >> 1U] + static_cast<int>(members & 1U);
  }
  return sizes;
}

inline constexpr std::array<int, 256> set_size_table = make_set_size_table();

constexpr int set_size(int set) {
  return set_size_table[static_cast<std::size_t>(set & all_files)];
}

// A pawn moves one file per capture and each capture is also a step forward,
// so a pawn on rank r started at most r - 2 files away from its file.
constexpr std::array<FileSet, square_count> make_origin_table() {
  std::array<FileSet, square_count> table{};
  for (Square square = 0; square < square_count; ++square) {
    int const reach = rank_of(square) - 2;
    FileSet files = 0;
    for (int file = 0; file < 8; ++file) {
      int const distance = file > file_of(square) ? file - file_of(square)
                                                  : file_of(square) - file;
      if (distance <= reach) {
        files |= 1 << file;
      }
    }
    table[static_cast<std::size_t>(square)] = files;
  }
  return table;
}

inline constexpr std::array<FileSet, square_count> origin_table =
    make_origin_table();

constexpr FileSet origin_files(Square square) {
  return origin_table[static_cast<std::size_t>(square)];
}

static_assert(set_size(0) == 0 && set_size(0xFF) == 8 && set_size(0x1A5) == 4);
static_assert(origin_files(square_at(0, 2)) == 1);
static_assert(origin_files(square_at(0, 3)) == 3);
static_assert(origin_files(square_at(0, 4)) == 7);
static_assert(origin_files(square_at(0, 5)) == 15);
static_assert(origin_files(square_at(0, 6)) == 31);
static_assert(origin_files(square_at(0, 7)) == 63);
static_assert(origin_files(square_at(1, 7)) == 127);
static_assert(origin_files(square_at(3, 2)) == 8);
static_assert(origin_files(square_at(3, 3)) == 28);
static_assert(origin_files(square_at(3, 4)) == 62);
static_assert(origin_files(square_at(3, 5)) == 127);
static_assert(origin_files(square_at(3, 6)) == 255);
static_assert(origin_files(square_at(3, 7)) == 255);
static_assert(origin_files(square_at(7, 2)) == 128);
static_assert(origin_files(square_at(7, 3)) == 192);
static_assert(origin_files(square_at(7, 4)) == 224);
static_assert(origin_files(square_at(7, 5)) == 240);
static_assert(origin_files(square_at(7, 6)) == 248);
static_assert(origin_files(square_at(7, 7)) == 252);

// Index i of squares, candidates and groups is always the same pawn.
struct position_record {
  Square squares[pawn_count];
  FileSet candidates[pawn_count];
  FileSet groups[pawn_count];
  char board[64];
  int capture_bound;
};

// The one record of the run; zero at start.
inline position_record position{};

} // namespace wendle
