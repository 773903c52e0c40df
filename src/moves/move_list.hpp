// A fixed-capacity list of moves: generating them allocates nothing.
#pragma once

#include "moves/chess_move.hpp"

#include <algorithm>
#include <array>

namespace wendle {

// No position a game can reach has more than 218 legal moves (a published
// figure), so 256 hold them all. A board a game cannot reach, with a dozen
// queens say, can have more: those beyond the room are counted but not
// kept, so that complete() tells the caller that the list is cut short.
struct move_list {
  static constexpr int room = 256;

  keyed_array<chess_move, room, int>
      moves; // left uninitialised: only count used
  int count = 0;

  constexpr void add(chess_move move) {
    if (count < room) {
      moves[count] = move;
    }
    ++count;
  }
  [[nodiscard]] constexpr bool complete() const { return count <= room; }
  [[nodiscard]] constexpr int size() const { return std::min(count, room); }
  [[nodiscard]] constexpr chess_move const* begin() const {
    return moves.data();
  }
  [[nodiscard]] constexpr chess_move const* end() const {
    return moves.data() + size();
  }
};

} // namespace wendle
