// Best-first on the store best_first.cpp uses (best_first_store.hpp): each
// position expanded at most once, so the line to any expanded position
// passes no position twice. A stage's line may still come back
// to a position of an earlier stage, which the caller's check of the whole
// game against the rules catches. A move that would bring the plies
// without a capture or a pawn move to 150 is not kept.

#include "planner/plan_search.hpp"

#include "planner/plan_stages.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/best_first_store.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/position_key.hpp"

#include <algorithm>

namespace wendle {

namespace {

class stage_search {
public:
  stage_search(plan_run const& run, stage_goal& goal, long& nodes)
      : run_(run), store_(*run.memory), goal_(goal), nodes_(nodes) {}

  int search(board_position const& start, chess_move* line);
  // The line to the position nearest the goal, as plan_closest says.
  void write_closest(plan_closest& closest, chess_move* line) const;

private:
  // Pushes the moves of the expanded position at index; the index of the
  // position the goal is reached from, -1 when the work runs out, or -2.
  int expand(int index);
  // Whether the goal allows a move from the position: the caller going on
  // from the closest position has nothing to go on with where it does
  // not (a check answered only by a capture, in a stage that makes none).
  [[nodiscard]] bool can_go_on(board_position const& position) const;

  plan_run run_;
  best_first_store store_;
  stage_goal& goal_;
  long& nodes_;
  chess_move found_move_{0};
  // The position put on the heap with the least estimate: the move to it
  // and the expanded position it is played from.
  int closest_estimate_ = unreachable_plies;
  int closest_parent_ = -1;
  chess_move closest_move_{0};
};

void stage_search::write_closest(plan_closest& closest,
                                 chess_move* line) const {
  if (closest_parent_ >= 0) {
    closest.plies = store_.write_line(closest_parent_, closest_move_, line);
    closest.estimate = closest_estimate_;
  }
}

bool stage_search::can_go_on(board_position const& position) const {
  move_list moves;
  generate_legal_moves(position, moves);
  return std::any_of(moves.begin(), moves.end(), [&](chess_move move) {
    return goal_.allows(position, move);
  });
}

int stage_search::expand(int index) {
  best_first_store::expanded const& from = store_.at(index);
  move_list moves;
  generate_legal_moves(from.position, moves);
  int const ply = from.ply + 1;
  for (chess_move const move : moves) {
    if (nodes_ >= run_.stop_at) {
      return -1;
    }
    ++nodes_;
    board_position const after = position_after(from.position, move);
    // A move that brings the quiet run to the limit would end the game,
    // the move that reaches the goal as much as any other.
    int const quiet = resets_quiet(from.position, move) ? 0 : from.quiet + 1;
    if (quiet >= quiet_limit) {
      continue;
    }
    if (goal_.reached(move, after)) {
      found_move_ = move;
      return index;
    }
    if (ply >= run_.most_plies || store_.waiting_full() ||
        !goal_.allows(from.position, move) ||
        store_.seen(position_key(after))) {
      continue;
    }
    int const estimate = goal_.estimate(after);
    if (estimate >= unreachable_plies) {
      continue;
    }
    store_.wait(ply - run_.first_ply + run_.weight * estimate, index, move);
    if (estimate < closest_estimate_ && can_go_on(after)) {
      closest_estimate_ = estimate;
      closest_parent_ = index;
      closest_move_ = move;
    }
  }
  return -2;
}

int stage_search::search(board_position const& start, chess_move* line) {
  store_.start({start, -1, 0, static_cast<std::int16_t>(run_.first_ply),
                static_cast<std::int16_t>(run_.quiet)});
  for (int index = 0;;) {
    int const found = expand(index);
    if (found >= 0) {
      return store_.write_line(found, found_move_, line);
    }
    if (found == -1 || !store_.next_expanded(index)) {
      return -1;
    }
  }
}

} // namespace

int plan_search(plan_run const& run, board_position const& start,
                stage_goal& goal, long& nodes, chess_move* line,
                plan_closest* closest) {
  if (run.first_ply >= run.most_plies) {
    return -1;
  }
  stage_search search(run, goal, nodes);
  int const plies = search.search(start, line);
  if (plies < 0 && closest != nullptr) {
    search.write_closest(*closest, line);
  }
  return plies;
}

} // namespace wendle
