#pragma once

#include "eight_squares/eight_pawns.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// One line per pawn, in square order, with its candidate and group sets,
// then an empty line.
void write_origins(eight_pawns const& pawns, text_buffer& out);

} // namespace wendle
