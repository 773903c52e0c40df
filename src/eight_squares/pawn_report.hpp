// The eight-square form's whole report.
#pragma once

#include "eight_squares/eight_pawns.hpp"
#include "wendle/text_buffer.hpp"

#include <cstddef>

namespace wendle {

// Room for the longest report, 324 bytes: the bound's line (24 at most, a
// total of 40 files), the diagram (72), the FEN field (34 at most, with
// eight pawns on ranks 2 to 7), the origin lines (8 of 24) and two empty
// lines.
inline constexpr std::size_t pawn_report_room = 512;

// The bound's line, the diagram, the FEN field and the origin lines of
// pawns as solve_captures left them, bound being what it returned.
void write_pawn_report(eight_pawns const& pawns, int bound, text_buffer& out);

} // namespace wendle
