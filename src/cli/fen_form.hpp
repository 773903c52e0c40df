// wendle --fen FEN: one position's report, as text or as JSON.
#pragma once

#include "cli/command_line.hpp"
#include "cli/position_proof.hpp"
#include "report/explain_json.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <cstddef>

namespace wendle {

// Room for the report of any position: the text report (96 origin lines
// at most) with the explanation's 46 steps and 40 last moves at most, or
// the JSON object with a proof game and the explanation's members.
inline constexpr std::size_t fen_report_room = 32768 + explanation_json_room;

struct fen_report_form {
  bool json = false;
  bool explain = false;
};

struct fen_report {
  position_analysis analysis;
  bool legal = false; // a proof game was found
  bool table_lacking =
      false; // --prove's table could not be had: nothing written
};

// The report --fen prints of a position read, the proof-game search's
// result with it where asked; the analysis and the game's finding, for the
// caller's status.
fen_report write_fen_report(fen_reading const& reading, fen_report_form form,
                            analysis_settings const& settings,
                            proof_settings const& proof_request,
                            text_buffer& out);

// Reads the FEN (from standard input for --fen -), analyses it and writes
// the report; returns the status: 0 after the report (with --exit-status
// 0 for possible and legal, 1 for impossible, 2 for undecided), 255 after a
// message on standard error.
int run_fen_form(fen_options const& fen, analysis_settings const& settings,
                 proof_settings const& proof);

} // namespace wendle
