// The order the placing stages bring the target's men to their squares
// in, side by side (plan_game.cpp): pawns first, the furthest advanced
// first, then the pieces by peeling the target; kings, and pawns that
// check in the target, are left to the last stage.
#pragma once

#include "planner/placing_goal.hpp"
#include "proof_game/plies_bound.hpp"

#include <array>

namespace wendle {

struct placing_order {
  std::array<std::array<placing_goal::wanted_man, 16>, 2> men{};
  std::array<int, 2> counts{};
};
placing_order order_of_placing(bound_target const& target);

} // namespace wendle
