// The quick pass for a capture sequence: a greedy first try, then (for a
// verdict) the same from the goals the memory holds as found, then a
// limited-discrepancy search from the start over the model's steps, the
// children of each state tried nearest the goal's files first, each
// bounded by the cheap bounds alone. Positions from play mostly have a
// sequence that follows this order with few departures from it, where a
// depth-first search in the same order can sink its work into the subtree
// of one wrong early step. Every step it makes is one of the model's
// (search_steps), and a sequence is taken only when it ends on the goal,
// so what it finds is a sequence the capture search accepts too; what it
// leaves out only costs it sequences, which the capture search after it
// still looks for.

#include "capture_search/witness_pass.hpp"

#include "capture_search/search_bounds.hpp"
#include "capture_search/search_goal.hpp"
#include "capture_search/search_memory.hpp"
#include "capture_search/search_order.hpp"
#include "capture_search/search_state.hpp"
#include "capture_search/search_steps.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace wendle {

namespace {

// Discrepancies allowed in the last round: the cap on work ends the pass
// long before on most boards.
constexpr int most_discrepancies = 12;

// The first try's share of the work (see greedy).
constexpr std::int64_t greedy_nodes = 256;

// The work the first try may take from the state of a goal the memory
// holds as found, for each capture still to make and one more: a move of a
// game is at most one step of the model, which the first try takes among
// its first, and most of the memory's goals lead nowhere near, so a short
// share each loses little and spares much.
constexpr std::int64_t follow_nodes = 8;

class witness_search {
public:
  witness_search(goal_facts const& goal, capture_sequence* found,
                 std::int64_t cap)
      : goal_(goal), reach_(goal), steps_(goal), bounds_(goal), found_(found),
        cap_(cap) {}

  // The first try, then rounds of zero discrepancies, one, two and so on,
  // each a depth-first search that departs from the order of the
  // children at most that many times along a path (see probe). A first
  // try that fails without stopping has been through every path of the
  // steps it and the rounds take, so the rounds are left out.
  outcome run(search_state const& start) {
    greedy_stop_ = std::min(cap_, nodes_ + greedy_nodes);
    outcome const first = greedy(start, 0);
    if (first != outcome::stopped) {
      return first;
    }
    for (int allowed = 0; allowed <= most_discrepancies; ++allowed) {
      outcome const result = probe(start, 0, allowed);
      if (result != outcome::failed) {
        return result;
      }
    }
    return outcome::failed;
  }
  // The first try alone from a state on the way to the goal, stopped
  // after share more states: for the state a goal found before stands
  // for, from which a game's next positions are mostly a step or two of
  // the model away. Only for the verdict, as the steps before that state
  // are not known.
  outcome follow(search_state const& from, std::int64_t share) {
    greedy_stop_ = std::min(cap_, nodes_ + share);
    return greedy(from, 0);
  }
  [[nodiscard]] std::int64_t nodes() const { return std::min(nodes_, cap_); }

private:
  struct next_try {
    search_state state;
    capture_step step;
    int order;
  };
  static constexpr int arena_size = 2048;
  static constexpr std::size_t order_count = 8; // the orders gather gives
  // The arena's slots as bytes, which nothing writes before a child is put
  // there: the pass settles most boards in a few dozen states, and filling
  // the whole arena first would cost more than that.
  struct arena_slot {
    alignas(next_try) std::array<unsigned char, sizeof(next_try)> bytes;
  };
  static_assert(std::is_trivially_copyable_v<next_try>);

  [[nodiscard]] next_try child_at(int index) const {
    next_try child;
    std::memcpy(&child, arena_[static_cast<std::size_t>(index)].bytes.data(),
                sizeof child);
    return child;
  }
  void put_child(int index, next_try const& child) {
    std::memcpy(arena_[static_cast<std::size_t>(index)].bytes.data(), &child,
                sizeof child);
  }

  void record_goal(search_state const& state, int depth) {
    if (found_ != nullptr) {
      reach_.record_goal(state, depth, *found_);
    }
  }

  // States probed and failed, with the discrepancies they were allowed: a
  // state that failed with as many or more fails again, the same children
  // tried in the same order. Cleared only once a pass has gone on this
  // long, as most end sooner.
  struct failed_entry {
    std::uint64_t files;
    std::uint64_t pieces;
    int allowed;
  };
  static constexpr std::size_t table_size = std::size_t{1} << 13U;
  static constexpr std::int64_t table_from = 512;

  failed_entry* entry_for(memo_entry const& key) {
    if (!table_ready_) {
      if (nodes_ < table_from) {
        return nullptr;
      }
      std::fill(table_.begin(), table_.end(), failed_entry{0, 0, -1});
      table_ready_ = true;
    }
    std::uint64_t const mixed =
        key.files * 0x9E3779B97F4A7C15U ^ key.pieces * 0xC2B2AE3D27D4EB4FU;
    return &table_[static_cast<std::size_t>(mixed >> 51U)];
  }

  // Whether the cheap bounds rule the state out. They read its files and
  // pieces alone (the captures left follow from those), so their answer is
  // kept in the table under those, as failing with any discrepancies.
  bool ruled_out(search_state const& state) {
    memo_entry const key = ruled_out_key(key_of(state));
    failed_entry* const slot = entry_for(key);
    if (slot != nullptr && slot->files == key.files &&
        slot->pieces == key.pieces) {
      return true;
    }
    if (!bounds_.hopeless(state, true)) {
      return false;
    }
    if (slot != nullptr) {
      *slot = {key.files, key.pieces, most_discrepancies};
    }
    return true;
  }

  outcome greedy(search_state const& state, int depth);
  int gather(search_state const& state);
  outcome probe(search_state const& state, int depth, int allowed);

  goal_facts const& goal_;
  goal_distance reach_;
  search_steps steps_;
  search_bounds bounds_;
  capture_sequence* found_;
  std::int64_t cap_;
  std::int64_t greedy_stop_ = 0;
  std::int64_t nodes_ = 0;
  int arena_used_ = 0;
  // The children of the states on the path, each state's above its
  // parent's.
  // Left as they are until needed (see arena_slot, table_from).
  std::array<arena_slot, arena_size> arena_;
  // The arena's children in the order tried, each state's run of them in
  // the places of its own children.
  std::array<std::uint16_t, arena_size> ranked_;
  std::array<failed_entry, table_size> table_;
  bool table_ready_ = false;
};

// The first try: a depth-first search that takes each state's steps as
// they come, those that bring the files nearer the goal's first, then
// those that keep them as near, each child bounded when it is reached. It
// makes no list of the children, so a path that heads straight for the
// goal costs little more than its own steps; most boards from play end
// here. Stopped at greedy_stop_, as it can sink its work into the subtree
// of one wrong early step, which the rounds after it are for.
outcome witness_search::greedy(search_state const& state, int depth) {
  if (++nodes_ > greedy_stop_) {
    return outcome::stopped;
  }
  if (reach_.at_goal(state)) {
    record_goal(state, depth);
    return outcome::found;
  }
  if (bounds_.hopeless(state, true)) {
    return outcome::failed;
  }
  return try_in_order(steps_, reach_, state, 2,
                      [&](capture_step const& step, search_state const& child) {
                        if (found_ != nullptr) {
                          found_->steps[static_cast<std::size_t>(depth)] = step;
                        }
                        return greedy(child, depth + 1);
                      });
}

// The children that bring the files no further from the goal's and that
// the cheap bounds leave, above those already in the arena, in the order
// tried: nearer the goal first, then among as near ones those that leave
// a file as the goal has it, then among those pieces taking pawns first
// (those come only at the start or straight after a pawn lands, so a path
// that passes them by has no way back to them), then in the steps' own
// order. The end of the run, or -1 once the cap is spent.
// Children past the arena's room are left out, a loss of reach only.
int witness_search::gather(search_state const& state) {
  int const first = arena_used_;
  int const now = reach_.distance(state);
  steps_.for_each_step(
      state, [&](capture_step const& step, search_state const& made) {
        if (arena_used_ == arena_size) {
          return outcome::stopped;
        }
        search_state const child = follow_up(state, step, made);
        int const next = reach_.distance_after(state, now, step, child);
        if (next > now) {
          return outcome::failed;
        }
        auto const from = static_cast<std::size_t>(step.from);
        auto const into = static_cast<std::size_t>(step.to);
        bool const settles = child.files[into] == goal_.files[into] ||
                             child.files[from] == goal_.files[from];
        int const order = (next < now ? 0 : 4) + (settles ? 0 : 2) +
                          (step.kind == step_kind::piece_takes_pawn ? 0 : 1);
        put_child(arena_used_++, {child, step, order});
        return outcome::failed;
      });
  if (++nodes_ > cap_) {
    return -1;
  }
  // Ranked by counting, which keeps the steps' order among equals: the
  // order is total, as the steps come in a fixed order of the state's
  // files.
  std::array<int, order_count> starts{};
  for (int index = first; index < arena_used_; ++index) {
    ++starts[static_cast<std::size_t>(child_at(index).order)];
  }
  int place = first;
  for (int& start : starts) {
    int const count = start;
    start = place;
    place += count;
  }
  for (int index = first; index < arena_used_; ++index) {
    int& start = starts[static_cast<std::size_t>(child_at(index).order)];
    ranked_[static_cast<std::size_t>(start++)] =
        static_cast<std::uint16_t>(index);
  }
  return arena_used_;
}

outcome witness_search::probe(search_state const& state, int depth,
                              int allowed) {
  if (reach_.at_goal(state)) {
    record_goal(state, depth);
    return outcome::found;
  }
  if (depth == most_capture_steps) {
    return outcome::failed;
  }
  memo_entry const key = key_of(state);
  if (failed_entry const* const seen = entry_for(key);
      seen != nullptr && seen->files == key.files &&
      seen->pieces == key.pieces && seen->allowed >= allowed) {
    return outcome::failed;
  }
  int const first = arena_used_;
  int const end = gather(state);
  outcome result = end < 0 ? outcome::stopped : outcome::failed;
  // The children come in runs of one order each, and the choice is first
  // of a run, then of a child in it: passing over a run the bounds left
  // some child of costs one of the discrepancies allowed, whatever its
  // length, and so does each child of the run passed over. Otherwise a
  // board whose pieces can take pawns on many files would pay for each of
  // them before its first pawn step.
  int runs_passed = 0;
  int passed_in_run = 0;
  int run_order = -1;
  for (int index = first; result == outcome::failed && index < end; ++index) {
    next_try const next = child_at(ranked_[static_cast<std::size_t>(index)]);
    if (next.order != run_order) {
      runs_passed += passed_in_run > 0 ? 1 : 0;
      passed_in_run = 0;
      run_order = next.order;
    }
    int const cost = runs_passed + passed_in_run;
    if (cost > allowed) {
      break;
    }
    // Bounded only when tried: most children of a state never are.
    if (++nodes_ > cap_) {
      result = outcome::stopped;
      break;
    }
    if (!reach_.at_goal(next.state) && ruled_out(next.state)) {
      continue;
    }
    if (found_ != nullptr) {
      found_->steps[static_cast<std::size_t>(depth)] = next.step;
    }
    result = probe(next.state, depth + 1, allowed - cost);
    ++passed_in_run;
  }
  arena_used_ = first;
  if (result == outcome::failed) {
    if (failed_entry* const slot = entry_for(key); slot != nullptr) {
      *slot = {key.files, key.pieces, allowed};
    }
  }
  return result;
}

// Whether the first try reaches the goal from the state of a goal the
// memory holds as found.
bool follows_memory(search_memory const& memory, memory_key const& key,
                    witness_search& search) {
  return follows_found_goals(
      memory, key, [&](search_state const& from, std::int64_t steps) {
        return search.follow(from, follow_nodes * steps) == outcome::found;
      });
}

} // namespace

bool quick_capture_search(board_position const& board,
                          capture_search_request const& request,
                          capture_search& answer) {
  if (request.found != nullptr) {
    *request.found = capture_sequence{};
  }
  // The goals the capture search settles without a search, as it does:
  // nothing taken (no step can be made, so the start is the only state
  // there is), or pieces alone took what is missing.
  if (count_of(board.occupied()) == 32) {
    answer = {
        start_reached(board) ? search_verdict::found : search_verdict::none, 1};
    return true;
  }
  goal_facts goal = goal_of(board, request);
  if (taken_by_pieces(goal, request.found)) {
    answer = {search_verdict::found, 1};
    return true;
  }
  if (request.limit <= 0) {
    return false;
  }
  search_state const start{start_capture_state,
                           {16 - count_of(board.all_of(colour::black)),
                            16 - count_of(board.all_of(colour::white))}};
  // The memory's answer for the goal at this limit, which the search would
  // recall in the same way.
  bool const recalls = request.memory != nullptr && request.found == nullptr;
  memory_key const key = memory_key_of(goal, start);
  if (recalls) {
    if (search_memory::entry const* const known =
            recalled(*request.memory, key, request.limit)) {
      answer = known->answer;
      return true;
    }
  }
  complete_goal(goal);
  witness_search search(goal, request.found,
                        std::min(witness_pass_nodes, request.limit));
  bool const found =
      (recalls && follows_memory(*request.memory, key, search)) ||
      search.run(start) == outcome::found;
  if (!found) {
    if (request.found != nullptr) {
      *request.found = capture_sequence{};
    }
    return false;
  }
  answer = {search_verdict::found, search.nodes()};
  if (recalls) {
    remember(*request.memory, key, request.limit, answer);
  }
  return true;
}

} // namespace wendle
