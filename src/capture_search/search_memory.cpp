// The capture search's memory across positions.

#include "capture_search/search_memory.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace wendle {

memory_key memory_key_of(goal_facts const& goal, search_state const& start) {
  memory_key key{};
  std::memcpy(key.data(), goal.files.data(), 8);
  std::memcpy(key.data() + 8, goal.pieces.data(), sizeof goal.pieces);
  static_assert(sizeof goal.pieces == 10);
  key[18] = goal.fixed_bottom;
  key[19] = goal.fixed_top;
  key[20] = static_cast<std::uint8_t>(start.budget[0]);
  key[21] = static_cast<std::uint8_t>(start.budget[1]);
  key[22] = goal.barred[0];
  key[23] = goal.barred[1];
  return key;
}

search_memory::entry const* recalled(search_memory const& memory,
                                     memory_key const& key,
                                     std::int64_t limit) {
  auto const same = [&](search_memory::entry const& each) {
    return each.limit == limit && each.goal == key;
  };
  auto const* const found =
      std::find_if(memory.entries.begin(), memory.entries.end(), same);
  return found == memory.entries.end() ? nullptr : found;
}

// The state a goal found before stands for: its files and exactly its
// pieces, with the captures each side has still to make to reach this
// goal; false when it cannot lead here. Some sequence reaches that state
// (one to the old goal, then the surplus pieces taken by pieces), and it
// leaves alone the old goal's pawns that never moved; so when this goal's
// such pawns are among those, a continuation from the state that leaves
// them alone as well makes a sequence for this goal.
bool found_state(memory_key const& old, memory_key const& key,
                 search_state& state) {
  constexpr std::size_t fixed_at = 18;
  constexpr std::size_t budget_at = 20;
  // That sequence promotes on none of the old goal's barred files either,
  // which must hold this goal's.
  constexpr std::size_t barred_at = 22;
  constexpr std::array<std::size_t, 4> subsets{fixed_at, fixed_at + 1,
                                               barred_at, barred_at + 1};
  if (std::any_of(subsets.begin(), subsets.end(), [&](std::size_t byte) {
        return (key[byte] & ~old[byte]) != 0;
      })) {
    return false;
  }
  for (std::size_t side = 0; side < 2; ++side) {
    state.budget[side] = key[budget_at + side] - old[budget_at + side];
    if (state.budget[side] < 0) {
      return false;
    }
  }
  // A goal some moves on is worth the try as well as the next move's: the
  // positions of one game may come some moves apart, and each move is one
  // step of the model at most; the search from the state is given work in
  // proportion to the captures still to make (follows_found).
  std::memcpy(state.files.data(), old.data(), 8);
  std::memcpy(state.pieces.data(), old.data() + 8, sizeof state.pieces);
  // Pieces may take any pawn first: the order the search keeps from the
  // start only saves work, and this search need not be complete.
  state.opening = 0;
  state.landed_file = -1;
  return true;
}

void remember(search_memory& memory, memory_key const& key, std::int64_t limit,
              capture_search const& answer) {
  auto const next = static_cast<std::size_t>(memory.next);
  memory.entries[next] = {key, limit, answer};
  memory.next = (memory.next + 1) % static_cast<int>(memory.entries.size());
}

} // namespace wendle
