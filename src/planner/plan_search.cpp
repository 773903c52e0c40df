// A stage's goal as best_first_search.hpp takes it: the goal's own
// estimate, test and moves, every move looked at counted as work, and the
// move that would bring the quiet run to 150 plies kept from reaching the
// goal too, as the game goes on after the stage. A stage's line may still
// come back to a position of an earlier stage, which the caller's check of
// the whole game against the rules catches.

#include "planner/plan_search.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "planner/plan_stages.hpp"
#include "proof_game/best_first_search.hpp"
#include "proof_game/plies_bound.hpp"

#include <algorithm>
#include <cstdint>

namespace wendle {

namespace {

template <class Goal> class stage_policy {
public:
  static constexpr bool counts_every_move = true;
  static constexpr bool quiet_run_bars_goal = true;

  explicit stage_policy(Goal& goal) : goal_(goal) {}

  [[nodiscard]] bool reached(chess_move move,
                             board_position const& after) const {
    return goal_.reached(move, after);
  }
  [[nodiscard]] bool allows(board_position const& before,
                            chess_move move) const {
    return goal_.allows(before, move);
  }
  int estimate(board_position const& after) { return goal_.estimate(after); }
  // Keeps the move to the position with the least estimate, where the goal
  // allows a move from it: the caller going on from there has nothing to
  // go on with where it does not (a check answered only by a capture, in a
  // stage that makes none).
  void waiting(int parent, chess_move move, board_position const& after,
               int estimate) {
    if (estimate < closest_estimate_ && can_go_on(after)) {
      closest_estimate_ = estimate;
      closest_parent_ = parent;
      closest_move_ = move;
    }
  }

  // The line to the position nearest the goal, as plan_closest says.
  template <class Search>
  void write_closest(Search const& search, plan_closest& closest,
                     chess_move* line) const {
    if (closest_parent_ >= 0) {
      closest.plies = search.write_line(closest_parent_, closest_move_, line);
      closest.estimate = closest_estimate_;
    }
  }

private:
  [[nodiscard]] bool can_go_on(board_position const& position) const {
    move_list moves;
    generate_legal_moves(position, moves);
    return std::any_of(moves.begin(), moves.end(), [&](chess_move move) {
      return goal_.allows(position, move);
    });
  }

  Goal& goal_;
  // The position put on the heap with the least estimate: the move to it
  // and the expanded position it is played from.
  int closest_estimate_ = unreachable_plies;
  int closest_parent_ = -1;
  chess_move closest_move_{0};
};

} // namespace

template <class Goal>
int plan_search(plan_run const& run, board_position const& start, Goal& goal,
                std::int64_t& nodes, chess_move* line, plan_closest* closest) {
  if (run.first_ply >= run.most_plies) {
    return -1;
  }
  stage_policy<Goal> policy(goal);
  best_first_search<stage_policy<Goal>> search(
      {run.memory, run.stop_at, run.most_plies, run.weight, run.order}, policy,
      nodes);
  int const plies = search.search({start, run.first_ply, run.quiet}, line);
  if (plies < 0 && closest != nullptr) {
    policy.write_closest(search, *closest, line);
  }
  return plies;
}

template int plan_search(plan_run const&, board_position const&, step_goal&,
                         std::int64_t&, chess_move*, plan_closest*);
template int plan_search(plan_run const&, board_position const&,
                         piece_capture_goal&, std::int64_t&, chess_move*,
                         plan_closest*);
template int plan_search(plan_run const&, board_position const&, home_goal&,
                         std::int64_t&, chess_move*, plan_closest*);
template int plan_search(plan_run const&, board_position const&, placing_goal&,
                         std::int64_t&, chess_move*, plan_closest*);

} // namespace wendle
