// Taking the last move back where it is forced, and analysing each earlier
// position whole: its capture search, and the same retraction again, to a
// fixed depth.
#pragma once

#include "wendle/analyse_position.hpp"

namespace wendle {

// Whether every move that can have been made last leads from a position
// the analysis proves impossible, on a board whose own analysis (given)
// has found no reason; false also where the last move is not forced
// enough to be worth taking back (see the definition). An explanation,
// when not null, gets the moves and each earlier position's reasons when
// the answer is true, and is left as it was otherwise.
bool every_earlier_position_fails(board_position const& board,
                                  position_analysis const& analysis,
                                  analysis_settings const& settings,
                                  position_explanation* explanation);

} // namespace wendle
