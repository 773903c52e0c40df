// Whether a sequence of moves from the standard start is a game under the
// rules that end one by themselves.
#pragma once

#include "moves/chess_move.hpp"

namespace wendle {

// Each move must be legal in its position (so no position has the side not
// to move in check), and the game must hold neither 150 plies in a row
// without a capture or a pawn move nor a position (placement, side to
// move, castling rights, en-passant square) met five times: either would
// have ended it.
bool keeps_game_rules(chess_move const* moves, int plies);

} // namespace wendle
