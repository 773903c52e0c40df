// The constructive planner: a proof game built from the capture sequence
// the capture search finds for the target, one stage a step, for targets
// whose many promotions put them beyond the reach of one search from the
// start. The proof-game search tries it first (find_proof_game.cpp).
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/proof_search.hpp"

#include <cstdint>

namespace wendle {

// A game from the standard start to the target in line (room for
// most_proof_plies moves), its plies returned; -1 where no plan is found
// or a stage fails within the work. Work is counted in nodes in the
// proof-game search's unit (a move looked at), with each state the
// capture search expands as one. A game returned keeps the rules
// (keeps_game_rules) and ends on the target. A game_planner.
int plan_proof_game(plan_request const& request, bound_target const& target,
                    std::int64_t& nodes, chess_move* line);

} // namespace wendle
