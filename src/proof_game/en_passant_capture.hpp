// Whether an en-passant square matters: whether the side to move can take
// there. The two FEN conventions differ exactly when it cannot.
#pragma once

#include "wendle/board_position.hpp"

namespace wendle {

// Whether the side to move has a legal en-passant capture.
bool has_en_passant_capture(board_position const& position);

} // namespace wendle
