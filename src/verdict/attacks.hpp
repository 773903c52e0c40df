// Which men attack a square: tables for the leapers built at compile time,
// rays walked for the sliders.
#pragma once

#include "wendle/board_position.hpp"

#include <array>
#include <cstddef>

namespace attack_detail {

constexpr square_set leaps(board_square from, std::array<int, 16> const& steps,
                           std::size_t count) {
  square_set targets = 0;
  for (std::size_t step = 0; step < count; step += 2) {
    int const file = board_file(from) + steps[step];
    int const rank = board_rank(from) + steps[step + 1];
    if (file >= 0 && file < 8 && rank >= 1 && rank <= 8) {
      targets |= square_bit(board_square_at(file, rank));
    }
  }
  return targets;
}

constexpr std::array<int, 16> knight_steps{1,  2,  2,  1,  2,  -1, 1,  -2,
                                           -1, -2, -2, -1, -2, 1,  -1, 2};
constexpr std::array<int, 16> king_steps{1,  0, 1,  1,  0, 1,  -1, 1,
                                         -1, 0, -1, -1, 0, -1, 1,  -1};
// The squares from which a pawn of the colour attacks: a white pawn takes
// upward, so it attacks a square from the rank below.
constexpr std::array<int, 16> white_pawn_sources{-1, -1, 1, -1};
constexpr std::array<int, 16> black_pawn_sources{-1, 1, 1, 1};

constexpr std::array<square_set, 64> table_of(std::array<int, 16> const& steps,
                                              std::size_t count) {
  std::array<square_set, 64> table{};
  for (board_square square = 0; square < 64; ++square) {
    table[static_cast<std::size_t>(square)] = leaps(square, steps, count);
  }
  return table;
}

} // namespace attack_detail

inline constexpr std::array<square_set, 64> knight_moves =
    attack_detail::table_of(attack_detail::knight_steps, 16);
inline constexpr std::array<square_set, 64> king_moves =
    attack_detail::table_of(attack_detail::king_steps, 16);
// pawn_sources[colour][square]: where that colour's pawns attack it from.
inline constexpr std::array<std::array<square_set, 64>, 2> pawn_sources{
    attack_detail::table_of(attack_detail::white_pawn_sources, 4),
    attack_detail::table_of(attack_detail::black_pawn_sources, 4)};

static_assert(knight_moves[0] == (square_bit(10) | square_bit(17)));
static_assert(king_moves[0] == (square_bit(1) | square_bit(8) | square_bit(9)));
static_assert(pawn_sources[0][board_square_at(4, 4)] ==
              (square_bit(board_square_at(3, 3)) |
               square_bit(board_square_at(5, 3))));

// The men of colour attacker that attack target, its king included.
square_set attackers_of(board_position const& position, board_square target,
                        colour attacker);

// The empty squares a queen, rook or bishop on from reaches along its lines
// (straight, diagonal or both), up to the first man on each.
square_set line_reach(square_set occupied, board_square from, bool straight,
                      bool diagonal);
