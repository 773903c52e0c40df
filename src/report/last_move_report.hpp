// The moves that can have been made last, for --explain: each one taken
// back in a short notation, or why there is none: where each earlier
// position is impossible, its reasons beside the move.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

void write_last_move_explanation(position_explanation const& explanation,
                                 text_buffer& out);

} // namespace wendle
