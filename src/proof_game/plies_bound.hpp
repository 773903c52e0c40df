// A lower bound on the plies a game needs to turn one position into the
// target: admissible (never more than the fewest plies of any game between
// them), so that a search that prunes where it exceeds the plies left
// loses no game.
#pragma once

#include "wendle/board_position.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// Larger than any game the search tries.
inline constexpr int unreachable_plies = 1000;

// The target's men listed once, so that the bound need not take its sets
// apart at every position.
struct bound_target {
  struct target_man {
    std::int8_t square;
    man_kind kind;
  };
  board_position position;
  std::array<std::array<target_man, 16>, 2> men{};
  std::array<int, 2> counts{};
  // Pieces of each kind a side has, bishops by the colour of their
  // squares (king, queen, rook, light bishop, dark bishop, knight, pawn).
  std::array<std::array<int, 7>, 2> kinds{};
  // No game reaches it: more than 16 men or not one king a side, a pawn on
  // rank 1 or 8, a castling right whose king or rook is away.
  bool hopeless = false;
};

bound_target make_bound_target(board_position const& target);

// The fewest plies from now to the target as far as the bound sees, or
// unreachable_plies when it sees that no game gets there.
int plies_bound(board_position const& now, bound_target const& target);

} // namespace wendle
