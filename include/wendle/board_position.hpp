// A chess position as a plain value: the men on the 64 squares, the side to
// move, the castling rights and the en-passant target square.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/chess_types.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>

namespace wendle {

// Castling rights as bits, in the order FEN writes them.
enum castling_right : std::uint8_t {
  white_kingside = 1,
  white_queenside = 2,
  black_kingside = 4,
  black_queenside = 8,
};

inline constexpr std::size_t man_set_count = std::size_t{2} * kind_count;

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
