/*
 * Finds which men attack a square and how far a line piece sees, both from one table of rays built
 * at compile time. attackers_of looks outward from the target: table lookups give knights, king
 * and pawns, and on each ray a slider counts only when it is the first man met. line_reach follows
 * the same rays and keeps the squares before the first man. Both find that man by bit position,
 * which rests on the order of ray_steps.
 */
#include "verdict/attacks.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace {

struct ray_step {
  int file;
  int rank;
};

// The first four run towards higher squares, the last four towards lower
// ones, so the nearest man on a ray is its lowest or its highest bit.
constexpr std::array<ray_step, 8> ray_steps{
    {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}}};

constexpr bool is_straight(std::size_t ray) {
  return ray_steps[ray].file == 0 || ray_steps[ray].rank == 0;
}

// rays[square][ray]: every square from square outward, square itself not.
constexpr std::array<std::array<square_set, 8>, 64> make_rays() {
  std::array<std::array<square_set, 8>, 64> table{};
  for (board_square from = 0; from < 64; ++from) {
    for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
      int file = board_file(from) + ray_steps[ray].file;
      int rank = board_rank(from) + ray_steps[ray].rank;
      while (file >= 0 && file < 8 && rank >= 1 && rank <= 8) {
        table[static_cast<std::size_t>(from)][ray] |=
            square_bit(board_square_at(file, rank));
        file += ray_steps[ray].file;
        rank += ray_steps[ray].rank;
      }
    }
  }
  return table;
}

constexpr std::array<std::array<square_set, 8>, 64> rays = make_rays();

static_assert(rays[0][0] == 0xFEU && rays[0][4] == 0 &&
              rays[63][6] == 0x0040201008040201U);

constexpr std::size_t at(board_square square) {
  return static_cast<std::size_t>(square);
}

} // namespace

// The target indexes the tables, so it must be from 0 to 63; judge_checks takes it from
// countr_zero of a king set and so runs only where each side has one king.
square_set attackers_of(board_position const& position, board_square target,
                        colour attacker) {
  square_set found =
      (knight_moves[at(target)] & position.of(attacker, man_kind::knight)) |
      (king_moves[at(target)] & position.of(attacker, man_kind::king)) |
      (pawn_sources[at(index_of(attacker))][at(target)] &
       position.of(attacker, man_kind::pawn));
  square_set const queens = position.of(attacker, man_kind::queen);
  square_set const straight = position.of(attacker, man_kind::rook) | queens;
  square_set const diagonal = position.of(attacker, man_kind::bishop) | queens;
  if ((straight | diagonal) == 0) {
    return found;
  }
  square_set const occupied = position.occupied();
  auto const& from_target = rays[at(target)];
  for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
    square_set const line = from_target[ray];
    square_set const sliders = (is_straight(ray) ? straight : diagonal) & line;
    // Past this point blockers holds at least this slider, so the bit scan never meets an empty
    // set.
    if (sliders == 0) {
      continue;
    }
    square_set const blockers = occupied & line;
    int const nearest =
        ray < 4 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
    // With a rook on a8 and a pawn on a4, the scan from a1 stops at a4 and adds nothing.
    found |= sliders & square_bit(nearest);
  }
  return found;
}

square_set line_reach(square_set occupied, board_square from, bool straight,
                      bool diagonal) {
  square_set reach = 0;
  auto const& from_square = rays[at(from)];
  for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
    if (!(is_straight(ray) ? straight : diagonal)) {
      continue;
    }
    square_set const line = from_square[ray];
    square_set const blockers = occupied & line;
    // An empty set would give 64 or -1 as nearest, outside the table, so a clear ray is added
    // whole.
    if (blockers == 0) {
      reach |= line;
      continue;
    }
    // From a1 with the first man on a4, the ray a2 to a8 loses a4 and all beyond it, leaving a2
    // and a3.
    int const nearest =
        ray < 4 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
    // The squares of the ray before its first man.
    reach |= line & ~(rays[at(nearest)][ray] | square_bit(nearest));
  }
  return reach;
}
