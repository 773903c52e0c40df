// The best-first search of the proof-game rounds (best_first.cpp) and of
// the planner's stages (planner/plan_search.cpp): the position with the
// least score (plies since the start plus weight times the goal's estimate
// of the plies left) is expanded next, wherever it lies in the tree, so
// that the search leaves a dead end as soon as a better position waits
// elsewhere. What it looks for, how it estimates, which moves it may make
// and how it counts its work are the goal's; the loop, the store and the
// line it writes are the same for every goal.
//
// Each position is expanded at most once (best_first_store.hpp), so the
// line to any expanded position passes no position twice. A move that
// would bring the plies without a capture or a pawn move to 150 is not
// kept, so no line that goes on past it breaks that rule.
#pragma once

#include "moves/chess_move.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/best_first_store.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/position_key.hpp"
#include "wendle/proof_game.hpp"

#include <cstdint>

namespace wendle {

struct best_first_run {
  proof_game_table* memory;
  std::int64_t stop_at; // the work done at which the search gives up
  int most_plies;       // no line is longer
  int weight;
  // Which order equal scores are taken in: each value another, each a
  // function of the positions alone.
  std::uint64_t order = 0;
};

// The rank among equal scores of the position of key, in the order named:
// well spread, so that a new order shuffles the ties anew.
constexpr std::uint16_t tie_of(std::uint64_t key, std::uint64_t order) {
  return static_cast<std::uint16_t>(
      position_key_detail::mixed(key ^ position_key_detail::mixed(order)) >>
      48U);
}

// Where a search starts: the position, the plies of the game before it and
// the plies since the last capture or pawn move there.
struct best_first_start {
  board_position position;
  int ply;
  int quiet;
};

// Goal, the search's say in what it does with each move it looks at:
//
//   static constexpr bool counts_every_move: whether every move looked at
//     is a node of work; where not, only a move to a position not expanded
//     yet that does not reach the goal is (the proof-game search's unit).
//   static constexpr bool quiet_run_bars_goal: whether a move that brings
//     the quiet run to 150 plies is kept from reaching the goal; where not,
//     the caller checks the game against the rules itself.
//   bool reached(chess_move move, board_position const& after): whether
//     the move, which leads to after, reaches the goal.
//   bool allows(board_position const& before, chess_move move): whether a
//     move that does not reach the goal may be made on the way to it.
//   int estimate(board_position const& after): the plies it sees left,
//     unreachable_plies where it sees none.
//   void waiting(int parent, chess_move move, board_position const& after,
//                int estimate): told of each move put on the heap, with the
//     expanded position it is played from.
template <class Goal> class best_first_search {
public:
  best_first_search(best_first_run const& run, Goal& goal, std::int64_t& nodes)
      : run_(run), store_(*run.memory), goal_(goal), nodes_(nodes) {}

  // The line from start to the goal, each move at its ply of the game
  // (start.ply on); the game's plies, or -1 where the work (nodes reaching
  // stop_at) or the memory runs out first, or no move is left to try.
  int search(best_first_start const& start, chess_move* line);
  // The line to the move last, played from the expanded position parent,
  // written as search writes its line; the game's plies.
  int write_line(int parent, chess_move last, chess_move* line) const {
    return store_.write_line(parent, last, line);
  }

private:
  // How the expansion of a position ended: one of its moves (found_move_)
  // reached the goal, the work ran out, or every move was looked at and
  // those kept wait on the heap.
  enum class expansion : std::uint8_t { goal_reached, work_out, moves_kept };
  expansion expand(int index);
  // Looks at a move of the expanded position from, at index: true where it
  // reaches the goal; else puts it on the heap where it may be kept.
  bool look_at(int index, best_first_store::expanded const& from,
               chess_move move);

  best_first_run run_;
  best_first_store store_;
  Goal& goal_;
  std::int64_t& nodes_;
  int first_ply_ = 0;
  chess_move found_move_{0};
};

template <class Goal>
typename best_first_search<Goal>::expansion
best_first_search<Goal>::expand(int index) {
  best_first_store::expanded const& from = store_.at(index);
  move_list moves;
  generate_legal_moves(from.position, moves);
  for (chess_move const move : moves) {
    if (nodes_ >= run_.stop_at) {
      return expansion::work_out;
    }
    if (look_at(index, from, move)) {
      found_move_ = move;
      return expansion::goal_reached;
    }
  }
  return expansion::moves_kept;
}

template <class Goal>
bool best_first_search<Goal>::look_at(int index,
                                      best_first_store::expanded const& from,
                                      chess_move move) {
  if constexpr (Goal::counts_every_move) {
    ++nodes_;
  }
  board_position const after = position_after(from.position, move);
  int const quiet = resets_quiet(from.position, move) ? 0 : from.quiet + 1;
  // The move would end the game, the move that reaches the goal as much as
  // any other.
  if constexpr (Goal::quiet_run_bars_goal) {
    if (quiet >= quiet_limit) {
      return false;
    }
  }
  if (goal_.reached(move, after)) {
    return true;
  }
  // A position expanded already has had its moves put on the heap, and is
  // not expanded twice: a second line to it adds nothing. Where only new
  // positions count, the test comes before the count; where every move
  // does, after the cheaper tests.
  if constexpr (!Goal::counts_every_move) {
    if (store_.seen(position_key(after))) {
      return false;
    }
    ++nodes_;
  }
  int const ply = from.ply + 1;
  if (ply >= run_.most_plies || quiet >= quiet_limit || store_.waiting_full() ||
      !goal_.allows(from.position, move)) {
    return false;
  }
  if constexpr (Goal::counts_every_move) {
    if (store_.seen(position_key(after))) {
      return false;
    }
  }
  int const estimate = goal_.estimate(after);
  if (estimate < unreachable_plies) {
    store_.wait(ply - first_ply_ + run_.weight * estimate,
                tie_of(position_key(after), run_.order), index, move);
    goal_.waiting(index, move, after, estimate);
  }
  return false;
}

template <class Goal>
int best_first_search<Goal>::search(best_first_start const& start,
                                    chess_move* line) {
  first_ply_ = start.ply;
  store_.start({start.position, -1, 0, static_cast<std::int16_t>(start.ply),
                static_cast<std::int16_t>(start.quiet)});
  for (int index = 0;;) {
    expansion const end = expand(index);
    if (end == expansion::goal_reached) {
      return store_.write_line(index, found_move_, line);
    }
    if (end == expansion::work_out || !store_.next_expanded(index)) {
      return -1;
    }
  }
}

} // namespace wendle
