// Best-first as in best_first.cpp: a heap of waiting moves by score, each
// kept with the expanded position it is played from, and each position
// expanded at most once (their keys are kept), so the line to any expanded
// position passes no position twice. A stage's line may still come back
// to a position of an earlier stage, which the caller's check of the whole
// game against the rules catches. A move that would bring the plies
// without a capture or a pawn move to 150 is not kept.

#include "proof_game/plan_search.hpp"

#include "proof_game/plan_stages.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/position_key.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

namespace {

using waiting = proof_game_table::waiting;
using expanded = proof_game_table::expanded;

constexpr int quiet_limit = 150;

constexpr bool later(waiting const& first, waiting const& second) {
  return first.score > second.score;
}

bool resets_quiet(board_position const& before, chess_move move) {
  return move.is_capture() ||
         man_on(before, before.side_to_move, move.from()) == man_kind::pawn;
}

class stage_search {
public:
  stage_search(plan_run const& run, stage_goal& goal, long& nodes)
      : run_(run), memory_(*run.memory), goal_(goal), nodes_(nodes) {
    std::fill(memory_.expanded_keys.begin(), memory_.expanded_keys.end(), 0);
  }

  int search(board_position const& start, chess_move* line);

private:
  bool seen_or_mark(std::uint64_t key);
  [[nodiscard]] bool seen(std::uint64_t key) const;
  // Pushes the moves of the expanded position at index; the index of the
  // position the goal is reached from, -1 when the work runs out, or -2.
  int expand(int index);
  // Takes the next position to expand from the heap; false when none is
  // left or the memory is full.
  bool next_expanded(int& index);
  int write_line(int parent, chess_move last, chess_move* line) const;

  plan_run run_;
  proof_game_table& memory_;
  stage_goal& goal_;
  long& nodes_;
  std::size_t expanded_count_ = 0;
  std::size_t waiting_count_ = 0;
  chess_move found_move_{0};
};

bool stage_search::seen_or_mark(std::uint64_t key) {
  // Key 0 marks a free slot; a position whose key is 0 is taken as seen.
  if (key == 0) {
    return true;
  }
  std::size_t const mask = memory_.expanded_keys.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    std::uint64_t& held = memory_.expanded_keys[slot];
    if (held == key) {
      return true;
    }
    if (held == 0) {
      held = key;
      return false;
    }
  }
}

bool stage_search::seen(std::uint64_t key) const {
  std::size_t const mask = memory_.expanded_keys.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    std::uint64_t const held = memory_.expanded_keys[slot];
    if (held == key || held == 0) {
      return held == key;
    }
  }
}

int stage_search::expand(int index) {
  expanded const& from =
      memory_.expanded_positions[static_cast<std::size_t>(index)];
  move_list moves;
  generate_legal_moves(from.position, moves);
  int const ply = from.ply + 1;
  for (chess_move const move : moves) {
    if (nodes_ >= run_.stop_at) {
      return -1;
    }
    ++nodes_;
    board_position const after = position_after(from.position, move);
    if (goal_.reached(move, after)) {
      found_move_ = move;
      return index;
    }
    int const quiet = resets_quiet(from.position, move) ? 0 : from.quiet + 1;
    if (ply >= run_.most_plies || quiet >= quiet_limit ||
        waiting_count_ == memory_.waiting_moves.size() ||
        !goal_.allows(from.position, move) || seen(position_key(after))) {
      continue;
    }
    int const estimate = goal_.estimate(after);
    if (estimate >= unreachable_plies) {
      continue;
    }
    memory_.waiting_moves[waiting_count_++] = {
        ply - run_.first_ply + run_.weight * estimate, index, move.bits};
    std::push_heap(memory_.waiting_moves.begin(),
                   memory_.waiting_moves.begin() +
                       static_cast<long>(waiting_count_),
                   later);
  }
  return -2;
}

bool stage_search::next_expanded(int& index) {
  for (;;) {
    if (waiting_count_ == 0 ||
        expanded_count_ == memory_.expanded_positions.size()) {
      return false;
    }
    std::pop_heap(memory_.waiting_moves.begin(),
                  memory_.waiting_moves.begin() +
                      static_cast<long>(waiting_count_),
                  later);
    waiting const next = memory_.waiting_moves[--waiting_count_];
    expanded const& parent =
        memory_.expanded_positions[static_cast<std::size_t>(next.parent)];
    chess_move const move{next.move};
    board_position const after = position_after(parent.position, move);
    if (seen_or_mark(position_key(after))) {
      continue;
    }
    index = static_cast<int>(expanded_count_++);
    memory_.expanded_positions[static_cast<std::size_t>(index)] = {
        after, next.parent, next.move,
        static_cast<std::int16_t>(parent.ply + 1),
        static_cast<std::int16_t>(
            resets_quiet(parent.position, move) ? 0 : parent.quiet + 1)};
    return true;
  }
}

int stage_search::write_line(int parent, chess_move last,
                             chess_move* line) const {
  int const plies =
      memory_.expanded_positions[static_cast<std::size_t>(parent)].ply + 1;
  line[plies - 1] = last;
  for (int index = parent; index > 0;) {
    expanded const& node =
        memory_.expanded_positions[static_cast<std::size_t>(index)];
    line[node.ply - 1] = chess_move{node.move};
    index = node.parent;
  }
  return plies;
}

int stage_search::search(board_position const& start, chess_move* line) {
  memory_.expanded_positions[0] = {start, -1, 0,
                                   static_cast<std::int16_t>(run_.first_ply),
                                   static_cast<std::int16_t>(run_.quiet)};
  expanded_count_ = 1;
  (void)seen_or_mark(position_key(start));
  for (int index = 0;;) {
    int const found = expand(index);
    if (found >= 0) {
      return write_line(found, found_move_, line);
    }
    if (found == -1 || !next_expanded(index)) {
      return -1;
    }
  }
}

} // namespace

int plan_search(plan_run const& run, board_position const& start,
                stage_goal& goal, long& nodes, chess_move* line) {
  if (run.first_ply >= run.most_plies) {
    return -1;
  }
  stage_search search(run, goal, nodes);
  return search.search(start, line);
}

} // namespace wendle
