// The best-first rounds of the proof-game search: best_first_search.hpp
// from the standard start to the target, steered by the guide
// (guide_plies.hpp), so that the search leaves a dead end as soon as a
// better position waits elsewhere, where a depth-first round would first
// exhaust the dead end's subtree.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/best_first_search.hpp"
#include "proof_game/guide_plies.hpp"

#include <cstdint>

namespace wendle {

// A game to the target in line (room for most_proof_plies moves), its
// plies returned; -1 where the work runs out (nodes reaching stop_at),
// the memory fills first or no move is left to try. The game repeats no
// position and has fewer than 150 plies in a row without a capture or a pawn
// move but where its last move brings them to 150, which the caller's check of
// the game against the rules catches.
// With count_blockers the estimate is the guide's plus the plies that
// clear line pieces' ways (guide_plies::blocker_moves).
int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, bool count_blockers,
                    std::int64_t& nodes, chess_move* line);

} // namespace wendle
