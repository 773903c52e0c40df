// How far the step and piece-capture stages let each pawn go: no move
// takes a pawn back, so a pawn pushed past the square it must end on is
// lost to the sequence for good.
#pragma once

#include "planner/plan_model.hpp"
#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

namespace wendle {

// The furthest rank (in its side's count) each pawn of state may be pushed
// to while the steps are made: its square in the target where they leave
// it on its file, as no move takes a pawn back; 8 where a step takes it,
// promotes it or moves it off the file.
pawn_places pawn_limits(capture_state const& state,
                        board_position const& target, capture_step const* steps,
                        int count);

// The furthest rank (in side's count) a step stage lets a pawn of the
// side on file go to where a later step moves it: the furthest the target
// holds the side's pawns on that file, or the fourth where it holds none.
// A pawn pushed past the furthest of its side's pawns on its file in the
// target can end there only by leaving the file later, which the steps
// may not give it; on a file where the target holds none of the side's
// pawns, a push to the fourth rank opens lines all the same.
int furthest_rank(board_position const& target, colour side, int file);

} // namespace wendle
