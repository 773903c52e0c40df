#include "core/attacks.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

namespace {

// The attackers, with the squares that block lines asked of
// occupied_squares(sliders) only when the attacker has sliders: a
// position's own men are counted once for all, and only if needed. Kept
// inline in both callers, so that the analysis's attackers_of costs what
// it did when it was the only one (bench/batch_cost.sh).
template <typename occupancy>
[[gnu::always_inline]] inline square_set
attackers_with(board_position const& position, board_square target,
               colour attacker, occupancy const& occupied_squares) {
  square_set found =
      (knight_moves[target] & position.of(attacker, man_kind::knight)) |
      (king_moves[target] & position.of(attacker, man_kind::king)) |
      (pawn_sources[attacker][target] & position.of(attacker, man_kind::pawn));
  square_set const queens = position.of(attacker, man_kind::queen);
  square_set const straight = position.of(attacker, man_kind::rook) | queens;
  square_set const diagonal = position.of(attacker, man_kind::bishop) | queens;
  if ((straight | diagonal) == 0) {
    return found;
  }
  square_set const occupied = occupied_squares(straight | diagonal);
  auto const& from_target = rays[target];
  for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
    square_set const line = from_target[ray];
    square_set const sliders =
        (is_straight_ray(ray) ? straight : diagonal) & line;
    if (sliders == 0) {
      continue;
    }
    found |= sliders & square_bit(nearest_on_ray(occupied & line, ray));
  }
  return found;
}

} // namespace

square_set attackers_of(board_position const& position, board_square target,
                        colour attacker) {
  return attackers_with(
      position, target, attacker,
      [&position](square_set /*sliders*/) { return position.occupied(); });
}

square_set attackers_of(board_position const& position, square_set occupied,
                        board_square target, colour attacker) {
  // The sliders block too, should occupied leave one out.
  return attackers_with(
      position, target, attacker,
      [occupied](square_set sliders) { return occupied | sliders; });
}

square_set line_attacks(square_set occupied, board_square from, bool straight,
                        bool diagonal) {
  square_set reach = 0;
  auto const& from_square = rays[from];
  for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
    if (!(is_straight_ray(ray) ? straight : diagonal)) {
      continue;
    }
    square_set const line = from_square[ray];
    square_set const blockers = occupied & line;
    if (blockers == 0) {
      reach |= line;
      continue;
    }
    // The squares of the ray up to its first man, that man's included.
    reach |= line & ~rays[nearest_on_ray(blockers, ray)][ray];
  }
  return reach;
}

} // namespace wendle
