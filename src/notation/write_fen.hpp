// Writing FEN: the piece-placement field and the first four fields of a
// position, one writer for every output that prints them.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// The piece-placement field, rank 8 first:
// "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR". At most 71 characters.
void write_placement(board_position const& position, text_buffer& out);

// The first four fields, single-spaced, with en_passant as the en-passant
// field ("-" for no_square) whatever square the position holds: which
// square a FEN names is the caller's convention. At most 90 characters.
void write_fen_fields_with(board_position const& position,
                           board_square en_passant, text_buffer& out);

} // namespace wendle
