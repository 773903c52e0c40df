// The capture search's memory across positions (search_memory): the
// verdicts of recent goals, and the state a goal found before stands for,
// from which a short search may reach a goal some moves of a game on.
#pragma once

#include "capture_search/search_goal.hpp"
#include "capture_search/search_state.hpp"

#include <array>
#include <cstdint>

namespace wendle {

using memory_key = std::array<std::uint8_t, 24>;

// What the search of a goal depends on, as search_memory keeps it.
memory_key memory_key_of(goal_facts const& goal, search_state const& start);

// The entry for the goal searched at the limit, or null.
search_memory::entry const* recalled(search_memory const& memory,
                                     memory_key const& key, std::int64_t limit);

// The state a goal found before (old) stands for, toward the goal of key;
// false when it cannot lead there.
bool found_state(memory_key const& old, memory_key const& key,
                 search_state& state);

// Keeps the answer in the memory, in place of its oldest entry.
void remember(search_memory& memory, memory_key const& key, std::int64_t limit,
              capture_search const& answer);

} // namespace wendle
