// The bounds of the capture search: tests that every continuation of a
// state to the goal obeys, so that a state failing one is ruled out with
// no sequence lost.
#pragma once

#include "capture_search/column_bound.hpp"
#include "capture_search/search_goal.hpp"
#include "capture_search/search_state.hpp"

#include <optional>

namespace wendle {

class search_bounds {
public:
  explicit search_bounds(goal_facts const& goal) : goal_(goal) {}

  // Whether no continuation of the state reaches the goal. cheap_only
  // leaves out the column bound, the costly one; slack() is then 0.
  [[nodiscard]] bool hopeless(search_state const& state, bool cheap_only);
  // Whether every pawn capture of the capture's side from its file onto
  // the file it lands on (as capture's, whatever it takes there) leaves a
  // state that no continuation takes to the goal, whatever it takes and
  // wherever on the files the pawns are.
  [[nodiscard]] bool move_hopeless(search_state const& state,
                                   capture_step const& capture) const;
  // How loosely the column bound held the last state it passed.
  [[nodiscard]] int slack() const { return slack_; }

private:
  goal_facts const& goal_;
  int slack_ = 0;
  // Made when first needed: a search that a first greedy pass settles
  // never pays for its tables.
  std::optional<column_bound::bound> columns_;
};

} // namespace wendle
