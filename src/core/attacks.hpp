// Which men attack a square: tables for the leapers built at compile time,
// rays walked for the sliders. The move generator reads the same tables, so
// each rule of how men attack is written here once.
#pragma once

#include "wendle/board_position.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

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

constexpr by_square<square_set> table_of(std::array<int, 16> const& steps,
                                         std::size_t count) {
  by_square<square_set> table{};
  for (board_square square = 0; square < 64; ++square) {
    table[square] = leaps(square, steps, count);
  }
  return table;
}

} // namespace attack_detail

inline constexpr by_square<square_set> knight_moves =
    attack_detail::table_of(attack_detail::knight_steps, 16);
inline constexpr by_square<square_set> king_moves =
    attack_detail::table_of(attack_detail::king_steps, 16);
// pawn_sources[colour][square]: where that colour's pawns attack it from.
inline constexpr by_colour<by_square<square_set>> pawn_sources{
    attack_detail::table_of(attack_detail::white_pawn_sources, 4),
    attack_detail::table_of(attack_detail::black_pawn_sources, 4)};

static_assert(knight_moves[0] == (square_bit(10) | square_bit(17)));
static_assert(king_moves[0] == (square_bit(1) | square_bit(8) | square_bit(9)));
static_assert(pawn_sources[colour::white][board_square_at(4, 4)] ==
              (square_bit(board_square_at(3, 3)) |
               square_bit(board_square_at(5, 3))));

// The eight directions a queen moves in. The first four run towards higher
// squares, the last four towards lower ones, so the nearest man on a ray is
// its lowest or its highest bit.
struct ray_step {
  int file;
  int rank;
};

inline constexpr std::array<ray_step, 8> ray_steps{
    {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}}};

constexpr bool is_straight_ray(std::size_t ray) {
  return ray_steps[ray].file == 0 || ray_steps[ray].rank == 0;
}

namespace attack_detail {

constexpr by_square<std::array<square_set, 8>> make_rays() {
  by_square<std::array<square_set, 8>> table{};
  for (board_square from = 0; from < 64; ++from) {
    for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
      int file = board_file(from) + ray_steps[ray].file;
      int rank = board_rank(from) + ray_steps[ray].rank;
      while (file >= 0 && file < 8 && rank >= 1 && rank <= 8) {
        table[from][ray] |= square_bit(board_square_at(file, rank));
        file += ray_steps[ray].file;
        rank += ray_steps[ray].rank;
      }
    }
  }
  return table;
}

} // namespace attack_detail

// rays[square][ray]: every square from square outward, square itself not.
inline constexpr by_square<std::array<square_set, 8>> rays =
    attack_detail::make_rays();

static_assert(rays[0][0] == 0xFEU && rays[0][4] == 0 &&
              rays[63][6] == 0x0040201008040201U);

// The man of men (not empty, all on the ray) nearest the ray's start.
constexpr board_square nearest_on_ray(square_set men, std::size_t ray) {
  return ray < 4 ? std::countr_zero(men) : 63 - std::countl_zero(men);
}

// The men of colour attacker that attack target, its king included.
square_set attackers_of(board_position const& position, board_square target,
                        colour attacker);

// The same with the lines blocked by occupied alone, not by the position's
// men: where the king would stand if it had left its square, say.
square_set attackers_of(board_position const& position, square_set occupied,
                        board_square target, colour attacker);

// The squares a queen, rook or bishop on from attacks along its lines
// (straight, diagonal or both): each ray up to and with its first man.
square_set line_attacks(square_set occupied, board_square from, bool straight,
                        bool diagonal);

// The squares a man of the kind on square attacks, the men on occupied in
// the way: a leaper's table, or a line piece's lines each up to and with
// its first man. None for a pawn, whose attacks depend on its colour
// (pawn_sources). The line pieces share one call, so that each caller
// holds one copy of the ray walk.
inline square_set attacks(man_kind kind, board_square square,
                          square_set occupied) {
  switch (kind) {
  case man_kind::king:
    return king_moves[square];
  case man_kind::knight:
    return knight_moves[square];
  case man_kind::pawn:
    return 0;
  case man_kind::queen:
  case man_kind::rook:
  case man_kind::bishop:
    break;
  }
  return line_attacks(occupied, square, kind != man_kind::bishop,
                      kind != man_kind::rook);
}

} // namespace wendle
