// How the capture search and its quick pass head for the goal: how far a
// state's files are from the goal's, whether a state is at the goal, the
// order of the greedy first try's steps, and the states of goals the
// memory holds as found, which that try may also start from.
#pragma once

#include "capture_search/search_goal.hpp"
#include "capture_search/search_memory.hpp"
#include "capture_search/search_state.hpp"
#include "capture_search/search_steps.hpp"

#include <cstddef>
#include <cstdint>

namespace wendle {

class goal_distance {
public:
  explicit goal_distance(goal_facts const& goal) : goal_(goal) {}

  // How far the files are from the goal's: pawns to take out plus pawns to
  // bring in, file by file. Only for the order in which steps are tried.
  [[nodiscard]] int distance(search_state const& state) const {
    int total = 0;
    for (std::size_t file = 0; file < 8; ++file) {
      total += file_distance(state.files[file], file);
    }
    return total;
  }

  // A step changes the file its pawn moves from and the file it ends on,
  // and no other, so the distance after it is the one before (now),
  // changed on those.
  [[nodiscard]] int distance_after(search_state const& before, int now,
                                   capture_step const& step,
                                   search_state const& after) const {
    auto const from = static_cast<std::size_t>(step.from);
    auto const into = static_cast<std::size_t>(step.to);
    int total = now + file_distance(after.files[from], from) -
                file_distance(before.files[from], from);
    if (into != from) {
      total += file_distance(after.files[into], into) -
               file_distance(before.files[into], into);
    }
    return total;
  }

  // Pieces taken by pieces come last: such a capture only lowers a count,
  // and a count that is higher for longer never forbids a step. So the
  // goal is reached once the files are the goal's and no count is below
  // it; the captures still to make are then exactly the surplus pieces.
  [[nodiscard]] bool at_goal(search_state const& state) const {
    if (state.files != goal_.files) {
      return false;
    }
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
        if (state.pieces[side][kind] < goal_.pieces[side][kind]) {
          return false;
        }
      }
    }
    return true;
  }

  // The end of a sequence at the goal, reached at depth: its count of
  // steps and those surplus pieces, each side's as the other takes them.
  void record_goal(search_state const& state, int depth,
                   capture_sequence& found) const {
    found.count = depth;
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
        found.by_pieces[side][kind] = static_cast<std::uint8_t>(
            state.pieces[1 - side][kind] - goal_.pieces[1 - side][kind]);
      }
    }
  }

private:
  [[nodiscard]] int file_distance(unsigned code, std::size_t file) const {
    unsigned const wanted = goal_.files[file];
    return file_code::length(code) + file_code::length(wanted) -
           2 * file_code::match(code, wanted).both;
  }

  goal_facts const& goal_;
};

// The greedy first try's order of the state's steps, without a list of
// them: those that bring the files nearer the goal's first, then those that
// keep them as near, then (when passes is 3) the rest, each in the steps'
// own order. try_child(step, child) for each, until one gives other than
// outcome::failed, which is returned.
template <typename Try>
outcome try_in_order(search_steps const& steps, goal_distance const& goal,
                     search_state const& state, int passes,
                     Try const& try_child) {
  int const now = goal.distance(state);
  for (int pass = 0; pass < passes; ++pass) {
    outcome const result = steps.for_each_step(
        state, [&](capture_step const& step, search_state const& made) {
          search_state const child = follow_up(state, step, made);
          int const next = goal.distance_after(state, now, step, child);
          if ((next < now ? 0 : next == now ? 1 : 2) != pass) {
            return outcome::failed;
          }
          return try_child(step, child);
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// Whether try_from(from, steps) is true for the state of some goal the
// memory holds as found, toward the goal of key; the most recent such
// goals first. steps: the captures still to make from that state, and one
// more, for the share of work a try from it may take.
template <typename Try>
bool follows_found_goals(search_memory const& memory, memory_key const& key,
                         Try const& try_from) {
  auto const count = static_cast<int>(memory.entries.size());
  for (int back = 1; back <= count; ++back) {
    search_memory::entry const& old = memory.entries[static_cast<std::size_t>(
        (memory.next - back + count) % count)];
    search_state from;
    if (old.limit == 0 || old.answer.verdict != search_verdict::found ||
        !found_state(old.goal, key, from)) {
      continue;
    }
    std::int64_t const steps = 1 + from.budget[0] + from.budget[1];
    if (try_from(from, steps)) {
      return true;
    }
  }
  return false;
}

} // namespace wendle
