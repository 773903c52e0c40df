// The proof-game search (wendle/proof_game.hpp) with the planner it tries
// first handed in by the caller, as the capture search takes the filter
// its sequences must pass: the planner builds on this folder's pieces, so
// the search names none of its code (planner/find_proof_game.cpp joins the
// two).
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/proof_game.hpp"

#include <cstdint>

namespace wendle {

struct plan_request {
  proof_game_table* memory; // the caller's; needed
  std::int64_t stop_at;     // the work done at which the planner gives up
  int most_plies;           // at most most_proof_plies
  capture_search_table* search_table; // the caller's, or null
};

// A game from the standard start to the target in line (room for
// most_proof_plies moves), its plies returned, or -1; its work added to
// nodes in the search's unit. A game returned keeps the rules
// (keeps_game_rules) and ends on the target.
using game_planner = int (*)(plan_request const& request,
                             bound_target const& target, std::int64_t& nodes,
                             chess_move* line);

// find_proof_game, with planner, where not null, tried first as it says.
proof_game search_proof_game(proof_game_request const& request,
                             game_planner planner);

} // namespace wendle
