// The capture search's memory across positions and within one search.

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

namespace {

constexpr unsigned table_bits = capture_search_table::bits;
constexpr unsigned small_bits = 15;

// New stamps for a search, which no entry in the table has (0 is none):
// both where asked, else the one of the states searched through. Where
// the stamps run out, or the table has never been searched, every entry's
// is cleared and both of the search's are new, so that no entry written
// before the clearing is read later as the search's own, nor as another
// search's that is given its stamp.
void restamp(capture_search_table& table, std::array<std::uint16_t, 2>& stamps,
             bool both) {
  if (table.next_stamp == 0 || table.next_stamp >= 0xFFFEU) {
    std::memset(table.stamps.data(), 0, sizeof table.stamps);
    table.next_stamp = 1;
    both = true;
  }
  if (both) {
    stamps[1] = table.next_stamp++;
  }
  stamps[0] = table.next_stamp++;
}

} // namespace

bool failed_states::open() {
  if (table_ == nullptr) {
    return false;
  }
  restamp(*table_, stamps_, true);
  open_ = true;
  return true;
}

void failed_states::forget_searched() {
  if (open_) {
    restamp(*table_, stamps_, false);
  }
}

// The half by the mark, then the top bits of a mix.
std::size_t failed_states::slot_of(memo_entry const& key) const {
  std::uint64_t const mixed =
      key.files * 0x9E3779B97F4A7C15U ^ key.pieces * 0xC2B2AE3D27D4EB4FU;
  unsigned const bits = (whole_ ? table_bits : small_bits) - 1;
  std::size_t const half = (key.files >> 63U) != 0 ? std::size_t{1} << bits : 0;
  return half + static_cast<std::size_t>(mixed >> (64U - bits));
}

bool failed_states::holds(memo_entry const& key) const {
  std::size_t const slot = slot_of(key);
  memo_entry const& seen = table_->states[slot];
  return table_->stamps[slot] == stamps_[(key.files >> 63U) != 0 ? 1 : 0] &&
         seen.files == key.files && seen.pieces == key.pieces;
}

void failed_states::keep(memo_entry const& key) {
  std::size_t const slot = slot_of(key);
  table_->states[slot] = key;
  table_->stamps[slot] = stamps_[(key.files >> 63U) != 0 ? 1 : 0];
}

namespace {

// The files a step changes: a piece taking a pawn, the pawn's; a
// promotion, the promoting pawn's only; a pawn's capture, the one it
// leaves and the one it lands on.
constexpr std::uint32_t files_changed(capture_step const& step) {
  switch (step.kind) {
  case step_kind::piece_takes_pawn:
    return 1U << step.to;
  case step_kind::promotion:
  case step_kind::promotion_capture:
    return 1U << step.from;
  default:
    return (1U << step.from) | (1U << step.to);
  }
}

// A step as one number, every field in it, with the files it changes on
// top: two steps have the same number only when they are the same step.
constexpr unsigned files_at = 22;
constexpr std::uint32_t code_of(capture_step const& step) {
  auto const field = [](auto value, unsigned shift) {
    return static_cast<std::uint32_t>(value) << shift;
  };
  return field(files_changed(step), files_at) | field(step.kind, 19) |
         field(index_of(step.side), 18) | field(step.from, 15) |
         field(step.from_place, 12) | field(step.to, 9) | field(step.place, 6) |
         field(step.taken, 3) | field(step.promoted, 0);
}

} // namespace

bool hopeless_steps::holds(int depth, capture_step const& step) const {
  auto const level = static_cast<std::size_t>(depth);
  if (counts_[level] == 0) {
    return false;
  }
  auto const* const first =
      codes_->data() + static_cast<std::size_t>(firsts_[level]);
  return std::binary_search(first, first + counts_[level], code_of(step));
}

void hopeless_steps::add(int depth, capture_step const& step) {
  auto const level = static_cast<std::size_t>(depth);
  int const end = firsts_[level] + counts_[level] + added_[level];
  if (end < room - reserve) {
    if (!codes_) {
      codes_.emplace();
    }
    (*codes_)[static_cast<std::size_t>(end)] = code_of(step);
    ++added_[level];
  }
}

void hopeless_steps::settle(int depth) {
  auto const level = static_cast<std::size_t>(depth);
  if (added_[level] == 0) {
    return;
  }
  auto* const first = codes_->data() + static_cast<std::size_t>(firsts_[level]);
  auto* const last = first + counts_[level] + added_[level];
  std::sort(first, last);
  counts_[level] = static_cast<int>(std::unique(first, last) - first);
  added_[level] = 0;
}

// Why a step passes on (C's being known to lead nowhere is a verdict of
// the bounds, which read only the files, the pieces and the captures
// left, so the argument is about those): let C be known to lead from state
// S to a state with no continuation to the goal, and A the step from S to the
// child, on none of the files C changes. Where the search makes C after A, S,
// A, C is the state S, C, A: the two change different files, and add to and
// take from the counts alike in either order. A can follow C: its pawns
// and places are on files C leaves alone, the men it takes are still
// there (S, A, C has every count at 0 or more), and its side has a
// capture left for it (S, A, C leaves it none fewer than 0). So a
// continuation from S, A, C would be one from S, C (by A, then it), and
// there is none: C leads nowhere from the child either, and the same
// holds again for the child's children.
void hopeless_steps::pass_on(int depth, capture_step const& step,
                             bool inherit) {
  auto const level = static_cast<std::size_t>(depth);
  int const first = firsts_[level] + counts_[level];
  firsts_[level + 1] = first;
  counts_[level + 1] = 0;
  added_[level + 1] = 0;
  if (!inherit || counts_[level] == 0) {
    return;
  }
  std::uint32_t const changed = files_changed(step) << files_at;
  auto const* const from =
      codes_->data() + static_cast<std::size_t>(firsts_[level]);
  auto* const into = codes_->data() + static_cast<std::size_t>(first);
  int const most = room - reserve - first;
  int kept = 0;
  for (int index = 0; index < counts_[level] && kept < most; ++index) {
    if ((from[index] & changed) == 0) {
      into[kept++] = from[index];
    }
  }
  counts_[level + 1] = kept;
}

} // namespace wendle
