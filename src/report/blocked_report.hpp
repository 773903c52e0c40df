// The blocked squares behind a verdict, for --explain: the squares held
// all game by the men that stood there at the start, and the men caged
// behind them, as the analysis found them.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// Nothing where the analysis found no blocked square, or did not look for
// them (a cheaper check proved the position impossible first).
void write_blocked_explanation(board_position const& board,
                               position_evidence const& evidence,
                               text_buffer& out);

} // namespace wendle
