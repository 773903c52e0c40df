// The analysis of a board as a report for people: the verdict, each
// reason in words with its figures, a line per colour, the pawns on a
// diagram and the origin files of every pawn.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <string_view>

namespace wendle {

// What a proof-game search adds: whether it proved the position legal, and
// its lines, which follow the verdict.
struct proof_lines {
  bool legal = false;
  std::string_view text;
};

// evidence is what the same analysis found each reason on.
void write_text_report(fen_fields const& fields, board_position const& board,
                       position_analysis const& analysis,
                       position_evidence const& evidence, text_buffer& out,
                       proof_lines const& proof = {});

} // namespace wendle
