// A chess position as a plain value: the men on the 64 squares, the side to
// move, the castling rights and the en-passant target square.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>

namespace wendle {

// A square of the whole board: a1 = 0, b1 = 1 ... h8 = 63.
using board_square = int;

// A set of board squares, bit n for square n.
using square_set = std::uint64_t;

enum class colour : std::uint8_t { white, black };

inline constexpr std::array<colour, 2> both_colours{colour::white,
                                                    colour::black};

constexpr colour opponent_of(colour side) {
  return side == colour::white ? colour::black : colour::white;
}

constexpr int index_of(colour side) {
  return side == colour::white ? 0 : 1;
}

enum class man_kind : std::uint8_t { king, queen, rook, bishop, knight, pawn };

inline constexpr int kind_count = 6;
inline constexpr std::size_t man_set_count = std::size_t{2} * kind_count;

constexpr int board_file(board_square square) {
  return square & 7;
}
constexpr int board_rank(board_square square) {
  return (square >> 3) + 1;
}
constexpr board_square board_square_at(int file, int rank) {
  return (rank - 1) * 8 + file;
}
constexpr square_set square_bit(board_square square) {
  return square_set{1} << static_cast<unsigned>(square);
}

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

static_assert(count_of(0) == 0 && count_of(~square_set{0}) == 64 &&
              count_of(0x8000000000000001U) == 2);

// Castling rights as bits, in the order FEN writes them.
enum castling_right : std::uint8_t {
  white_kingside = 1,
  white_queenside = 2,
  black_kingside = 4,
  black_queenside = 8,
};

inline constexpr int no_square = -1;

// Index of a colour's men of one kind among a position's twelve sets.
constexpr std::size_t man_index(colour side, man_kind kind) {
  return static_cast<std::size_t>(index_of(side)) * kind_count +
         static_cast<std::size_t>(kind);
}

struct board_position {
  // men[man_index(colour, kind)]: the squares those men stand on.
  std::array<square_set, man_set_count> men{};
  colour side_to_move = colour::white;
  std::uint8_t castling = 0;
  board_square en_passant = no_square;

  [[nodiscard]] constexpr square_set of(colour side, man_kind kind) const {
    return men[man_index(side, kind)];
  }
  constexpr void place(colour side, man_kind kind, board_square square) {
    men[man_index(side, kind)] |= square_bit(square);
  }
  [[nodiscard]] constexpr square_set all_of(colour side) const {
    auto const* const first = men.begin() + man_index(side, man_kind::king);
    return std::accumulate(first, first + kind_count, square_set{0},
                           std::bit_or<>());
  }
  [[nodiscard]] constexpr square_set occupied() const {
    return all_of(colour::white) | all_of(colour::black);
  }
};

} // namespace wendle
