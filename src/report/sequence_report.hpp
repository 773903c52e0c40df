// The capture sequence behind a verdict, for --explain: one sequence of
// captures and promotions that reaches a possible position, step by step
// with the files each step changes, or why there is none, as the analysis
// that judged the position found it.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

void write_capture_explanation(position_analysis const& analysis,
                               position_evidence const& evidence,
                               position_explanation const& explanation,
                               text_buffer& out);

} // namespace wendle
