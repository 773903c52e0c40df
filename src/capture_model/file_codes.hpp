// A file of the capture model as one byte: its pawns' colours from rank 1
// upward, bit place set for black, and one bit above the last pawn. Small
// helpers to read and change one, and the tables the search's bounds read,
// all worked out at compile time.
#pragma once

#include "wendle/chess_types.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace wendle {

namespace file_code {

// Ranks 2 to 7: no file ever holds more than six pawns.
inline constexpr int most_pawns = 6;
inline constexpr int code_count = 1 << (most_pawns + 1);

constexpr int length(unsigned code) {
  return static_cast<int>(std::bit_width(code)) - 1;
}
// 1 for black, 0 for white.
constexpr unsigned colour_at(unsigned code, int place) {
  return (code >> static_cast<unsigned>(place)) & 1U;
}
constexpr unsigned black_bits(unsigned code) {
  return code & ((1U << static_cast<unsigned>(length(code))) - 1U);
}
// The search reads these counts from a table.
constexpr int count_blacks(unsigned code) {
  return count_of(square_set{black_bits(code)});
}

struct pawn_count {
  std::uint8_t whites = 0;
  std::uint8_t blacks = 0;
};

constexpr std::array<pawn_count, code_count> make_pawn_counts() {
  std::array<pawn_count, code_count> table{};
  for (unsigned code = 1; code < code_count; ++code) {
    int const blacks = count_blacks(code);
    table[code] = {static_cast<std::uint8_t>(length(code) - blacks),
                   static_cast<std::uint8_t>(blacks)};
  }
  return table;
}

inline constexpr std::array<pawn_count, code_count> pawn_counts =
    make_pawn_counts();

static_assert(pawn_counts[0b110].whites == 1 && pawn_counts[0b110].blacks == 1);
// A file with the pawn at place taken out, with a pawn of the colour (1 for
// black) put in at place, and with the pawn at place of the other colour.
constexpr unsigned removed(int place, unsigned code) {
  auto const index = static_cast<unsigned>(place);
  unsigned const low = code & ((1U << index) - 1U);
  return low | ((code >> (index + 1U)) << index);
}
constexpr unsigned inserted(int place, unsigned code, unsigned black) {
  auto const index = static_cast<unsigned>(place);
  unsigned const low = code & ((1U << index) - 1U);
  return low | (black << index) | ((code >> index) << (index + 1U));
}
constexpr unsigned recoloured(int place, unsigned code) {
  return code ^ (1U << static_cast<unsigned>(place));
}

static_assert(length(1) == 0 && length(0b110) == 2);
static_assert(removed(0, 0b110) == 0b11 && removed(1, 0b110) == 0b10);
static_assert(inserted(0, 0b110, 1) == 0b1101 &&
              inserted(2, 0b110, 0) == 0b1010);
static_assert(recoloured(0, 0b110) == 0b111);

// How many pawns of two files can be matched in order and colour: the
// longest common subsequence counting whites only, blacks only, and all.
struct file_match {
  std::uint8_t whites = 0;
  std::uint8_t blacks = 0;
  std::uint8_t both = 0;
};

// The longest common subsequences of one file with every other, by the
// usual table, one column for each pawn of the other file: a file's column
// extends that of the file without its last pawn, which has a smaller code.
// A row of the table a constant expression, to stay within every
// compiler's limit on the work of one.
using match_row = std::array<file_match, code_count>;

constexpr match_row make_match_row(unsigned from) {
  match_row table{};
  if (from == 0) {
    return table; // no file has code 0
  }
  int const from_length = length(from);
  using cell = std::array<int, 3>; // whites, blacks, both
  std::array<std::array<cell, most_pawns + 1>, code_count> columns{};
  for (unsigned to = 2; to < code_count; ++to) {
    int const to_length = length(to);
    unsigned const top = static_cast<unsigned>(to_length) - 1U;
    unsigned const shorter = (to & ((1U << top) - 1U)) | (1U << top);
    unsigned const colour = colour_at(to, to_length - 1);
    auto const& before = columns[shorter];
    auto& column = columns[to];
    std::array<int, 3> const weight{colour == 0 ? 1 : 0, colour != 0 ? 1 : 0,
                                    1};
    for (int i = 1; i <= from_length; ++i) {
      auto const row = static_cast<std::size_t>(i);
      bool const same = colour_at(from, i - 1) == colour;
      for (std::size_t kind = 0; kind < 3; ++kind) {
        int value = std::max(column[row - 1][kind], before[row][kind]);
        if (same) {
          value = std::max(value, before[row - 1][kind] + weight[kind]);
        }
        column[row][kind] = value;
      }
    }
    cell const& last = column[static_cast<std::size_t>(from_length)];
    table[to] = {static_cast<std::uint8_t>(last[0]),
                 static_cast<std::uint8_t>(last[1]),
                 static_cast<std::uint8_t>(last[2])};
  }
  return table;
}

template <unsigned From>
inline constexpr match_row match_row_of = make_match_row(From);

template <std::size_t... From>
constexpr std::array<match_row const*, code_count>
rows_of(std::index_sequence<From...> /*files*/) {
  return {&match_row_of<From>...};
}

inline constexpr std::array<match_row const*, code_count> match_rows =
    rows_of(std::make_index_sequence<code_count>());

constexpr file_match const& match(unsigned from, unsigned onto) {
  return (*match_rows[from])[onto];
}

// P p against p P: one pawn of each colour can stay, not both.
static_assert(match(0b110, 0b101).whites == 1 &&
              match(0b110, 0b101).blacks == 1 && match(0b110, 0b101).both == 1);

// nearest_steps[files][file]: how many files lie between file and the
// nearest of the files (a bit each), 0 when it is one of them; 8 when
// there are none.
constexpr std::array<std::array<std::uint8_t, 8>, 256> make_nearest_steps() {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (unsigned files = 0; files < 256; ++files) {
    for (int file = 0; file < 8; ++file) {
      int best = 8;
      for (int other = 0; other < 8; ++other) {
        if ((files >> static_cast<unsigned>(other) & 1U) != 0) {
          best = std::min(best, other > file ? other - file : file - other);
        }
      }
      table[files][static_cast<std::size_t>(file)] =
          static_cast<std::uint8_t>(best);
    }
  }
  return table;
}

inline constexpr std::array<std::array<std::uint8_t, 8>, 256> nearest_steps =
    make_nearest_steps();

static_assert(nearest_steps[0b1][0] == 0 && nearest_steps[0b1][3] == 3 &&
              nearest_steps[0b1000'0001][4] == 3 && nearest_steps[0][4] == 8);

// entry_steps[files][file]: the fewest captures that bring to file a pawn
// standing on one of the files (a bit each), for a pawn that is not on it
// already; one that is must leave and come back, two captures at least.
// 8 where no file has one. The nearest other file, or two for its own.
inline constexpr int no_entry = 8;

constexpr std::array<std::array<std::uint8_t, 8>, 256> make_entry_steps() {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (unsigned files = 0; files < 256; ++files) {
    for (unsigned file = 0; file < 8; ++file) {
      unsigned const bit = 1U << file;
      table[files][file] =
          (files & bit) == 0
              ? nearest_steps[files][file]
              : std::min<std::uint8_t>(2, nearest_steps[files & ~bit][file]);
    }
  }
  return table;
}

inline constexpr std::array<std::array<std::uint8_t, 8>, 256> entry_steps =
    make_entry_steps();

static_assert(entry_steps[0b1][0] == 2 && entry_steps[0b1][3] == 3 &&
              entry_steps[0b11][0] == 1 && entry_steps[0][4] == no_entry);

} // namespace file_code

} // namespace wendle
