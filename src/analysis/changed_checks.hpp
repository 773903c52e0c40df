// The checks of the analysis that taking a move back can change, run on
// the earlier position alone.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/last_move.hpp"

namespace wendle {

// Whether the position before the move (position_before(board, move))
// passes every check of the analysis but the side not to move's being in
// check, which the caller looks at first. The board's own analysis found no
// reason, and its pawn that has just stepped two squares, if any, is the
// one whose double step the move is; the checks whose inputs the move
// leaves as they are give what they gave on the board.
bool changed_checks_pass(board_position const& board,
                         position_analysis const& analysis,
                         board_position const& before, retraction const& move);

} // namespace wendle
