// The best-first rounds of the proof-game search: the position with the
// least score (plies so far plus weight times the guide's estimate of the
// plies left) is expanded next, wherever it lies in the tree, so that the
// search leaves a dead end as soon as a better position waits elsewhere,
// where a depth-first round would first exhaust the dead end's subtree.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/guide_plies.hpp"
#include "wendle/proof_game.hpp"

namespace wendle {

struct best_first_run {
  proof_game_table* memory;
  long stop_at;   // the work done at which the rounds give up
  int most_plies; // no line is longer
  int weight;
};

// A game to the target in line (room for most_proof_plies moves), its
// plies returned; -1 where the work runs out (nodes reaching stop_at) or
// the memory fills first. The game repeats no position and has fewer than
// 150 plies in a row without a capture or a pawn move.
int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, long& nodes, chess_move* line);

} // namespace wendle
