// Taking the last move back with the analysis's checks as the judge of
// each earlier position: the whole analysis but its two costliest checks,
// or, for the analysis itself, which has already analysed the board and
// found no reason against it, only the checks the move can change.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/last_move.hpp"

namespace wendle {

// As find_last_moves, given the board's own analysis. Where that analysis
// found no reason and its pawn that has just stepped two squares is the
// request's, the same moves in the same order as find_last_moves, for less
// work; otherwise find_last_moves itself.
int find_last_moves(board_position const& board, last_move_request request,
                    position_analysis const& analysis);

} // namespace wendle
