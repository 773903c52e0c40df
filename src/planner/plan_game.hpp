// The constructive planner: a proof game built from the capture sequence
// the capture search finds for the target, one stage a step, for targets
// whose many promotions put them beyond the reach of one search from the
// start.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/proof_game.hpp"

namespace wendle {

struct plan_request {
  proof_game_table* memory; // the caller's; needed
  long stop_at;             // the work done at which the planner gives up
  int most_plies;           // at most most_proof_plies
};

// A game from the standard start to the target in line (room for
// most_proof_plies moves), its plies returned; -1 where no plan is found
// or a stage fails within the work. Work is counted in nodes in the
// proof-game search's unit (a move looked at), with each state the
// capture search expands as one. A game returned keeps the rules
// (keeps_game_rules) and ends on the target.
int plan_proof_game(plan_request const& request, bound_target const& target,
                    long& nodes, chess_move* line);

} // namespace wendle
