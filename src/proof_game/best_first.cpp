// Best-first: a heap of waiting moves by score, each move kept with the
// expanded position it is played from, so that only expanded positions
// are stored whole. A position is expanded at most once (the keys of the
// expanded ones are kept), so a line to any expanded position passes no
// position twice: the game found holds no repetition at all. A move that
// would bring the plies without a capture or a pawn move to 150 is not
// kept, so the game keeps that rule too. Either way the caller checks the
// game against the rules before handing it out.

#include "proof_game/best_first.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/position_key.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

namespace {

using waiting = proof_game_table::waiting;
using expanded = proof_game_table::expanded;

constexpr int quiet_limit = 150;

// The heap's order: the least score on top.
constexpr bool later(waiting const& first, waiting const& second) {
  return first.score > second.score;
}

class best_first {
public:
  best_first(best_first_run const& run, bound_target const& target,
             guide_plies& guide, long& nodes)
      : run_(run), memory_(*run.memory), target_(target), guide_(guide),
        nodes_(nodes) {
    std::fill(memory_.expanded_keys.begin(), memory_.expanded_keys.end(), 0);
  }

  int search(chess_move* line);

private:
  // Whether key was expanded, and if not, marks it (when there is room).
  bool seen_or_mark(std::uint64_t key);
  // Whether key was expanded.
  [[nodiscard]] bool seen(std::uint64_t key) const;
  // Pushes the moves of the expanded position at index; the index of the
  // position that is the target, or -1.
  int expand(int index);
  int write_line(int parent, chess_move last, chess_move* line) const;

  best_first_run run_;
  proof_game_table& memory_;
  bound_target const& target_;
  guide_plies& guide_;
  long& nodes_;
  std::size_t expanded_count_ = 0;
  std::size_t waiting_count_ = 0;
  chess_move found_move_{0};
};

bool best_first::seen_or_mark(std::uint64_t key) {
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

bool best_first::seen(std::uint64_t key) const {
  std::size_t const mask = memory_.expanded_keys.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    std::uint64_t const held = memory_.expanded_keys[slot];
    if (held == key || held == 0) {
      return held == key;
    }
  }
}

int best_first::expand(int index) {
  expanded const& from =
      memory_.expanded_positions[static_cast<std::size_t>(index)];
  move_list moves;
  generate_legal_moves(from.position, moves);
  int const ply = from.ply + 1;
  for (chess_move const move : moves) {
    if (nodes_ >= run_.stop_at) {
      return -1;
    }
    board_position const after = position_after(from.position, move);
    if (reaches_target(after, target_.position)) {
      found_move_ = move;
      return index;
    }
    // A position expanded already has had its moves put in the heap, and
    // is not expanded twice: a second line to it adds nothing.
    if (seen(position_key(after))) {
      continue;
    }
    ++nodes_;
    bool const resets =
        move.is_capture() || man_on(from.position, from.position.side_to_move,
                                    move.from()) == man_kind::pawn;
    int const quiet = resets ? 0 : from.quiet + 1;
    if (ply >= run_.most_plies || quiet >= quiet_limit ||
        waiting_count_ == memory_.waiting_moves.size()) {
      continue;
    }
    int const estimate = guide_(after);
    if (estimate >= unreachable_plies) {
      continue;
    }
    memory_.waiting_moves[waiting_count_++] = {ply + run_.weight * estimate,
                                               index, move.bits};
    std::push_heap(memory_.waiting_moves.begin(),
                   memory_.waiting_moves.begin() +
                       static_cast<long>(waiting_count_),
                   later);
  }
  return -2;
}

int best_first::write_line(int parent, chess_move last,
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

int best_first::search(chess_move* line) {
  board_position const start = standard_start();
  memory_.expanded_positions[0] = {start, -1, 0, 0, 0};
  expanded_count_ = 1;
  (void)seen_or_mark(position_key(start));
  for (int index = 0;;) {
    int const found = expand(index);
    if (found >= 0) {
      return write_line(found, found_move_, line);
    }
    if (found == -1) {
      return -1;
    }
    // The next position not yet expanded, by score.
    for (;;) {
      if (waiting_count_ == 0 ||
          expanded_count_ == memory_.expanded_positions.size()) {
        return -1;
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
      bool const resets = move.is_capture() ||
                          man_on(parent.position, parent.position.side_to_move,
                                 move.from()) == man_kind::pawn;
      index = static_cast<int>(expanded_count_++);
      memory_.expanded_positions[static_cast<std::size_t>(index)] = {
          after, next.parent, next.move,
          static_cast<std::int16_t>(parent.ply + 1),
          static_cast<std::int16_t>(resets ? 0 : parent.quiet + 1)};
      break;
    }
  }
}

} // namespace

int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, long& nodes, chess_move* line) {
  best_first search(run, target, guide, nodes);
  return search.search(line);
}

} // namespace wendle
