// The vocabulary every part of Wendle speaks: colours, men, squares, files
// and sets of squares, with the small verbs on them. Tables are built at
// compile time and checked beside their definitions.
#pragma once

#include "wendle/language_check.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace wendle {

enum class colour : std::uint8_t { white, black };

inline constexpr std::array<colour, 2> both_colours{colour::white,
                                                    colour::black};

constexpr colour opponent_of(colour side) {
  return side == colour::white ? colour::black : colour::white;
}

constexpr int index_of(colour side) {
  return side == colour::white ? 0 : 1;
}

// The kinds of men, the king first and the pawn last, in the order the
// position's sets are kept.
enum class man_kind : std::uint8_t { king, queen, rook, bishop, knight, pawn };

inline constexpr int kind_count = 6;

// The kind's place in man_kind's order, the king's 0 and the pawn's 5.
constexpr int index_of(man_kind kind) {
  return static_cast<int>(kind);
}

// The kind at that place.
constexpr man_kind kind_at(int index) {
  return static_cast<man_kind>(index);
}

static_assert(index_of(man_kind::pawn) == kind_count - 1 &&
              kind_at(1) == man_kind::queen);

// A square of the whole board: a1 = 0, b1 = 1 ... h8 = 63.
using board_square = int;

inline constexpr board_square no_square = -1;

// Files are 0 (a) to 7 (h), ranks 1 to 8 as a player names them.
constexpr int board_file(board_square square) {
  return square & 7;
}
constexpr int board_rank(board_square square) {
  return (square >> 3) + 1;
}
constexpr board_square board_square_at(int file, int rank) {
  return (rank - 1) * 8 + file;
}
constexpr char file_letter(int file) {
  return static_cast<char>('a' + file);
}

static_assert(board_square_at(4, 2) == 12 && board_file(12) == 4 &&
              board_rank(12) == 2 && file_letter(7) == 'h');

// The rank as the side's own player counts it: rank 2 is white's second
// rank and black's seventh.
constexpr int relative_rank(colour side, int rank) {
  return side == colour::white ? rank : 9 - rank;
}

// The step a pawn of the side makes forward, in board squares.
constexpr int pawn_direction(colour side) {
  return side == colour::white ? 8 : -8;
}

static_assert(relative_rank(colour::black, 7) == 2 &&
              board_square_at(4, 2) + pawn_direction(colour::white) ==
                  board_square_at(4, 3));

// A set of board squares, bit n for square n.
using square_set = std::uint64_t;

constexpr square_set square_bit(board_square square) {
  return square_set{1} << static_cast<unsigned>(square);
}

// The number of squares in a set. Bit counting by halves, not
// std::popcount: without the instruction the compiler calls libgcc for it,
// and the program links the C library alone.
constexpr int count_of(square_set squares) {
  squares -= (squares >> 1U) & 0x5555555555555555U;
  squares =
      (squares & 0x3333333333333333U) + ((squares >> 2U) & 0x3333333333333333U);
  squares = (squares + (squares >> 4U)) & 0x0F0F0F0F0F0F0F0FU;
  return static_cast<int>((squares * 0x0101010101010101U) >> 56U);
}

static_assert(count_of(square_set{0}) == 0 && count_of(~square_set{0}) == 64 &&
              count_of(0x8000000000000001U) == 2);

// Whether a set holds two squares or more, without counting: clearing the
// lowest leaves some behind.
constexpr bool more_than_one(square_set squares) {
  return (squares & (squares - 1)) != 0;
}

// Whether a set holds exactly one square.
constexpr bool just_one(square_set squares) {
  return squares != 0 && !more_than_one(squares);
}

static_assert(!more_than_one(0) && !more_than_one(0x80) &&
              more_than_one(0x81) && just_one(0x80) && !just_one(0) &&
              !just_one(0x81));

// A set of files, bit n for file n: a = bit 0 ... h = bit 7. Its own type,
// not a square_set, so that count_of picks the count made for eight bits.
using file_set = std::uint8_t;

inline constexpr file_set all_files = 0xFF;

constexpr file_set file_bit(int file) {
  return static_cast<file_set>(1U << static_cast<unsigned>(file));
}

constexpr bool has_file(file_set files, int file) {
  return (files & file_bit(file)) != 0;
}

// The file of the set's lowest bit; 8 for the empty set.
constexpr int lowest_file(file_set files) {
  return std::countr_zero(files);
}

static_assert(file_bit(0) == 1 && file_bit(7) == 0x80 && has_file(0x24, 2) &&
              !has_file(0x24, 3) && lowest_file(0x24) == 2 &&
              lowest_file(file_set{0}) == 8);

// The number of files in each of the 256 sets: one load per count, where
// the halving steps of the square_set count take a dozen; the eight-square
// solver counts two sets for each of its 255 subsets. Entries are ints so
// that a count is compared straight from the table.
constexpr std::array<int, 256> make_file_counts() {
  std::array<int, 256> counts{};
  for (std::size_t members = 1; members < counts.size(); ++members) {
    counts[members] = counts[members >> 1U] + static_cast<int>(members & 1U);
  }
  return counts;
}

inline constexpr std::array<int, 256> file_counts = make_file_counts();

constexpr int count_of(file_set files) {
  return file_counts[files];
}

static_assert(count_of(file_set{0}) == 0 && count_of(all_files) == 8 &&
              count_of(file_set{0xA5}) == 4 && count_of(file_bit(6)) == 1);

// a1 is dark, and colours alternate along ranks and files.
constexpr bool is_light_square(board_square square) {
  return ((board_file(square) + board_rank(square)) & 1) == 0;
}

static_assert(!is_light_square(board_square_at(0, 1)));
static_assert(is_light_square(board_square_at(7, 1)));
static_assert(!is_light_square(board_square_at(7, 8)));

inline constexpr square_set light_squares = [] {
  square_set light = 0;
  for (board_square square = 0; square < 64; ++square) {
    light |= is_light_square(square) ? square_bit(square) : 0;
  }
  return light;
}();

static_assert(light_squares == 0x55AA55AA55AA55AAU);

// Tables looked up by the vocabulary's own types, so that a colour, a kind,
// a file or a square picks its entry with no conversion at the look-up:
// by_colour (white's entry first), by_kind (in man_kind's order), by_file
// (file a first) and by_square (a1 first). Each is a std::array, whose
// indexing by std::size_t it keeps.
template <typename value, std::size_t size, typename key>
struct keyed_array : std::array<value, size> {
  using std::array<value, size>::operator[];
  constexpr value& operator[](key index) {
    return std::array<value, size>::operator[](static_cast<std::size_t>(index));
  }
  constexpr value const& operator[](key index) const {
    return std::array<value, size>::operator[](static_cast<std::size_t>(index));
  }
};

template <typename value> using by_colour = keyed_array<value, 2, colour>;
template <typename value>
using by_kind = keyed_array<value, kind_count, man_kind>;
template <typename value> using by_file = keyed_array<value, 8, int>;
template <typename value>
using by_square = keyed_array<value, 64, board_square>;

static_assert(by_colour<int>{3, 4}[colour::black] == 4 &&
              by_kind<int>{0, 1, 2, 3, 4, 5}[man_kind::knight] == 4 &&
              by_square<int>{}[63] == 0);

// The side's entry in a plain std::array of two, white's first, as the
// public records keep theirs (position_analysis::colours and the like).
template <typename pair> constexpr auto& entry_of(pair& entries, colour side) {
  return entries[side == colour::white ? 0U : 1U];
}

static_assert([] {
  std::array<int, 2> entries{3, 4};
  return entry_of(entries, colour::black);
}() == 4);

// Ranks 1 and 8, where no pawn can stand.
inline constexpr square_set back_ranks = 0xFF000000000000FFU;

// The pawns' start ranks, and the squares off the edge files, which a set
// shifted a file or two across must be masked with so that no square
// wraps round to the other edge.
inline constexpr square_set rank_2_squares = 0x000000000000FF00U;
inline constexpr square_set rank_7_squares = 0x00FF000000000000U;
inline constexpr square_set not_file_a = 0xFEFEFEFEFEFEFEFEU;
inline constexpr square_set not_file_h = 0x7F7F7F7F7F7F7F7FU;
inline constexpr square_set not_files_ab = 0xFCFCFCFCFCFCFCFCU;
inline constexpr square_set not_files_gh = 0x3F3F3F3F3F3F3F3FU;

static_assert(rank_2_squares == square_bit(board_square_at(0, 2)) * 0xFFU &&
              rank_7_squares == rank_2_squares << 40U &&
              (not_file_a & square_bit(board_square_at(0, 5))) == 0 &&
              (not_files_gh & square_bit(board_square_at(6, 3))) == 0 &&
              (not_files_ab & not_files_gh) == 0x3C3C3C3C3C3C3C3CU);

} // namespace wendle
