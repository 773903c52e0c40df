#include "proof_game/best_first_store.hpp"

#include "moves/play_move.hpp"
#include "proof_game/position_key.hpp"

#include <algorithm>

namespace wendle {

namespace {

using waiting = proof_game_table::waiting;

// The heap's order: the least score on top; of equal scores, the least
// tie (drawn from the position the move leads to), then the move from the
// position expanded last, then the least move bits. No two waiting moves
// share parent and move, so the order is total: the heap's top never
// depends on how the library builds the heap.
constexpr bool later(waiting const& first, waiting const& second) {
  if (first.score != second.score) {
    return first.score > second.score;
  }
  if (first.tie != second.tie) {
    return first.tie > second.tie;
  }
  if (first.parent != second.parent) {
    return first.parent < second.parent;
  }
  return first.move > second.move;
}

} // namespace

bool resets_quiet(board_position const& before, chess_move move) {
  return move.is_capture() ||
         man_on(before, before.side_to_move, move.from()) == man_kind::pawn;
}

best_first_store::best_first_store(proof_game_table& table) : table_(table) {
  // Only the keys need clearing: both counts begin at 0, so old positions and moves are
  // overwritten before they are read.
  std::fill(table_.expanded_keys.begin(), table_.expanded_keys.end(), 0);
}

void best_first_store::start(expanded const& first) {
  table_.expanded_positions[0] = first;
  expanded_count_ = 1;
  (void)seen_or_mark(position_key(first.position));
}

bool best_first_store::seen_or_mark(std::uint64_t key) {
  // Key 0 marks a free slot; a position whose key is 0 is taken as seen.
  if (key == 0) {
    return true;
  }
  // The mask wraps the probe correctly only when the number of slots is a power of two, and a
  // search for an absent key ends only at a free slot.
  std::size_t const mask = table_.expanded_keys.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    std::uint64_t& held = table_.expanded_keys[slot];
    if (held == key) {
      return true;
    }
    if (held == 0) {
      held = key;
      return false;
    }
  }
}

bool best_first_store::seen(std::uint64_t key) const {
  std::size_t const mask = table_.expanded_keys.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    std::uint64_t const held = table_.expanded_keys[slot];
    if (held == key || held == 0) {
      return held == key;
    }
  }
}

void best_first_store::wait(int score, std::uint16_t tie, int parent,
                            chess_move move) {
  table_.waiting_moves[waiting_count_++] = {score, parent, move.bits, tie};
  std::push_heap(
      table_.waiting_moves.begin(),
      table_.waiting_moves.begin() + static_cast<long>(waiting_count_), later);
}

bool best_first_store::next_expanded(int& index) {
  for (;;) {
    if (waiting_count_ == 0 ||
        expanded_count_ == table_.expanded_positions.size()) {
      return false;
    }
    std::pop_heap(table_.waiting_moves.begin(),
                  table_.waiting_moves.begin() +
                      static_cast<long>(waiting_count_),
                  later);
    waiting const next = table_.waiting_moves[--waiting_count_];
    expanded const& parent = at(next.parent);
    chess_move const move{next.move};
    board_position const after = position_after(parent.position, move);
    // Several waiting moves may lead to one position, as wait looks for no duplicates; the first
    // popped takes it and later ones are dropped here.
    if (seen_or_mark(position_key(after))) {
      continue;
    }
    index = static_cast<int>(expanded_count_++);
    table_.expanded_positions[static_cast<std::size_t>(index)] = {
        after, next.parent, next.move,
        static_cast<std::int16_t>(parent.ply + 1),
        static_cast<std::int16_t>(
            resets_quiet(parent.position, move) ? 0 : parent.quiet + 1)};
    return true;
  }
}

int best_first_store::write_line(int parent, chess_move last,
                                 chess_move* line) const {
  int const plies = at(parent).ply + 1;
  line[plies - 1] = last;
  // The line is filled from its end: with parent at ply 2, last goes to line[2], then line[1] and
  // line[0] follow. Index 0 has no move of its own.
  for (int index = parent; index > 0;) {
    expanded const& node = at(index);
    line[node.ply - 1] = chess_move{node.move};
    index = node.parent;
  }
  return plies;
}

} // namespace wendle
