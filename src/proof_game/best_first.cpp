// The rounds' goal for best_first_search.hpp: the target, estimated by the
// guide, every move allowed on the way. Work counts only moves to positions
// not expanded yet, the unit of the proof-game search's limit; the move
// that reaches the target ends the search even where it brings the plies
// without a capture or a pawn move to 150, as the caller checks the game
// against the rules before handing it out.

#include "proof_game/best_first.hpp"

#include <cstdint>

#include "wendle/proof_game.hpp"

namespace wendle {

namespace {

class target_goal {
public:
  static constexpr bool counts_every_move = false;
  static constexpr bool quiet_run_bars_goal = false;

  target_goal(bound_target const& target, guide_plies& guide,
              bool count_blockers)
      : target_(target), guide_(guide), count_blockers_(count_blockers) {}

  [[nodiscard]] bool reached(chess_move /*move*/,
                             board_position const& after) const {
    return reaches_target(after, target_.position);
  }
  [[nodiscard]] static bool allows(board_position const& /*before*/,
                                   chess_move /*move*/) {
    return true;
  }
  // With count_blockers, each move that clears a line piece's way counts
  // two plies, one of each side, as every other move of the guide does.
  int estimate(board_position const& after) {
    int const plies = guide_(after);
    return count_blockers_ && plies < unreachable_plies
               ? plies + 2 * guide_.blocker_moves(after)
               : plies;
  }
  static void waiting(int /*parent*/, chess_move /*move*/,
                      board_position const& /*after*/, int /*estimate*/) {}

private:
  bound_target const& target_;
  guide_plies& guide_;
  bool count_blockers_;
};

} // namespace

int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, bool count_blockers,
                    std::int64_t& nodes, chess_move* line) {
  target_goal goal(target, guide, count_blockers);
  best_first_search<target_goal> search(run, goal, nodes);
  return search.search({standard_start(), 0, 0}, line);
}

} // namespace wendle
