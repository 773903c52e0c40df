// The rounds' goal for best_first_search.hpp: the target, estimated by the
// guide, every move allowed on the way. Work counts only moves to positions
// not expanded yet, the unit of the proof-game search's limit; the move
// that reaches the target ends the search even where it brings the plies
// without a capture or a pawn move to 150, as the caller checks the game
// against the rules before handing it out.

#include "proof_game/best_first.hpp"

#include "wendle/proof_game.hpp"

namespace wendle {

namespace {

class target_goal {
public:
  static constexpr bool counts_every_move = false;
  static constexpr bool quiet_run_bars_goal = false;

  target_goal(bound_target const& target, guide_plies& guide)
      : target_(target), guide_(guide) {}

  [[nodiscard]] bool reached(chess_move /*move*/,
                             board_position const& after) const {
    return reaches_target(after, target_.position);
  }
  [[nodiscard]] static bool allows(board_position const& /*before*/,
                                   chess_move /*move*/) {
    return true;
  }
  int estimate(board_position const& after) { return guide_(after); }
  static void waiting(int /*parent*/, chess_move /*move*/,
                      board_position const& /*after*/, int /*estimate*/) {}

private:
  bound_target const& target_;
  guide_plies& guide_;
};

} // namespace

int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, long& nodes, chess_move* line) {
  target_goal goal(target, guide);
  best_first_search<target_goal> search(run, goal, nodes);
  return search.search({standard_start(), 0, 0}, line);
}

} // namespace wendle
