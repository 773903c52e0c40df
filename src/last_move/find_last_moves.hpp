// Taking the last move back, each earlier position judged by the caller:
// the finder knows the rules of moving, the analysis above it knows what
// makes a position impossible, and hands its checks down as a judge.
#pragma once

#include "wendle/last_move.hpp"

namespace wendle {

// Whether the position before the move (position_before(board, move)) can
// have stood on the board. The finder has already found the side to move
// now, which was not to move then, out of check there.
using retraction_judge = bool (*)(board_position const& board,
                                  board_position const& before,
                                  retraction const& move, void const* context);

// As find_last_moves, keeping only the moves whose earlier position judge
// accepts; context is handed to it unread.
int find_last_moves(board_position const& board, last_move_request request,
                    retraction_judge judge, void const* context);

} // namespace wendle
