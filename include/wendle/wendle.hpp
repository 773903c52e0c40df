// Wendle as a library: read a FEN, analyse the position, print the verdict.
//
//   fen_reading const reading = read_fen(text);          // wendle/read_fen.hpp
//   if (!reading.ok()) { describe_fen_error(reading.error, out); }
//   position_evidence evidence;   // what the reports print besides the verdict
//   position_analysis const analysis =
//       analyse_position(reading.position, {}, evidence);
//   analysis.impossible(), analysis.has(reason::pawn_captures), ...
//   write_position_json(reading.fields, analysis, evidence, out);
//                                 // wendle/json_report.hpp
//
// Everything here is a plain value or a pure function of one: safe on many
// threads at once. An analysis allocates nothing a position: what it needs
// it keeps on the calling thread's stack (up to some 1.7 MB, so that a
// thread that calls it needs 4 MB; a thread's default stack is the
// process's ulimit -s, 8 MB on most systems, but may be less), but for the
// capture search's table of failed states, 9 MB a thread, allocated by the
// first search on the thread that runs long and freed when the thread
// ends. Without memory for it the search runs without, and may stop at
// its limit where it would have decided.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/json_report.hpp"
#include "wendle/pawn_origins.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/reasons.hpp"
#include "wendle/text_buffer.hpp"
#include "wendle/version.hpp"
