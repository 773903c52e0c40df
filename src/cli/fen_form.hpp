// wendle --fen FEN: one position's report, as text or as JSON.
#pragma once

#include "cli/command_line.hpp"

namespace wendle {

// Reads the FEN (from standard input for --fen -), analyses it and writes
// the report; returns the status: 0 after the report (with --exit-status
// 0 for possible and legal, 1 for impossible, 2 for undecided), 255 after a
// message on standard error.
int run_fen_form(fen_options const& fen, analysis_settings const& settings,
                 proof_settings const& proof);

} // namespace wendle
