// The capture search's memory: across positions (search_memory), the
// verdicts of recent goals and the state a goal found before stands for,
// from which a short search may reach a goal some moves of a game on;
// within one search, the states found to fail (failed_states) and the
// steps known to lead nowhere from the states on the path (hopeless_steps).
#pragma once

#include "capture_search/search_goal.hpp"
#include "capture_search/search_state.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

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

// The states a search has found to fail, each kept exactly (a state is
// found only under its own whole key), in the caller's table
// (capture_search_table), made once a thread and never per position. A
// state searched through and one the bounds rule out (ruled_out_mark) have
// a half of the table each: there are many more of the second, which
// would otherwise push out the first. A new entry takes its slot from the
// one before. Each search stamps its entries, so that a search never reads
// another's and the table is cleared only when the stamps run out. One
// search at a time on a thread uses it: a search never runs inside
// another. The passes before the complete search use 2^15 entries of it
// alone, slotted as in a table of that size, so that they stay cheap and
// find the same sequences whatever the table's size. Without a table it
// keeps nothing.
class failed_states {
public:
  explicit failed_states(capture_search_table* table) : table_(table) {}
  // Makes the table ready for a new search: new stamps for both halves;
  // false when the caller has given no table.
  bool open();
  // Forgets the states searched through (the steps tried have changed);
  // those the bounds rule out stay.
  void forget_searched();
  // The whole table from now on.
  void use_whole() { whole_ = true; }
  [[nodiscard]] bool holds(memo_entry const& key) const;
  void keep(memo_entry const& key);

private:
  [[nodiscard]] std::size_t slot_of(memo_entry const& key) const;
  capture_search_table* table_;
  bool open_ = false;
  std::array<std::uint16_t, 2> stamps_{}; // searched through, ruled out
  bool whole_ = false;
};

// Steps known to lead only to states with no continuation to the goal,
// for each state on the path searched, by its depth: those the bounds
// ruled out among its children, and those known so of its parent that
// change none of the files the step to it changes.
class hopeless_steps {
public:
  // The start's: none.
  void start() {
    firsts_[0] = 0;
    counts_[0] = 0;
    added_[0] = 0;
  }
  [[nodiscard]] bool holds(int depth, capture_step const& step) const;
  // Adds a step to the state's at depth; settle() makes them searchable.
  void add(int depth, capture_step const& step);
  void settle(int depth);
  // The child's, at depth + 1, reached from the state at depth by step;
  // none when inherit is false.
  void pass_on(int depth, capture_step const& step, bool inherit);

private:
  static constexpr int room = 16384;
  // What a child may need besides the list it is given.
  static constexpr int reserve = 2048;
  std::optional<std::array<std::uint32_t, room>> codes_;
  std::array<int, most_capture_steps + 2> firsts_{};
  std::array<int, most_capture_steps + 2> counts_{};
  std::array<int, most_capture_steps + 2> added_{};
};

} // namespace wendle
