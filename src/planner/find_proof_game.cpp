// The library's find_proof_game (wendle/proof_game.hpp): the proof-game
// search (proof_game/proof_search.hpp) with the planner (plan_game.hpp)
// handed in to go first, the one place the two meet, so that the search's
// folder includes nothing of the planner's, which builds on it.

#include "planner/plan_game.hpp"
#include "proof_game/proof_search.hpp"
#include "wendle/proof_game.hpp"

namespace wendle {

proof_game find_proof_game(proof_game_request const& request) {
  return search_proof_game(request, plan_proof_game);
}

} // namespace wendle
