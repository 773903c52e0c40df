// The moves that can have been made last, for --explain: each one taken
// back in a short notation, or why there is none: where each earlier
// position is impossible, its reasons beside the move.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// A move taken back in the report's notation: "Ng1-f3", "Bc4xf7 (a
// pawn)", "e5xd6 e.p.", "e7-e8=Q", "O-O".
void write_move(retraction const& move, text_buffer& out);

// What became of taking the last move back, where no list of moves says
// it all: "none: ...", "not taken back: ..."; false, writing nothing, when
// moves were listed, each of which can have been made last.
bool write_last_move_words(position_explanation const& explanation,
                           text_buffer& out);

void write_last_move_explanation(position_explanation const& explanation,
                                 text_buffer& out);

} // namespace wendle
