// The explanation of a verdict as JSON, the data of the text report's
// --explain: each reason's sentence with its figures, the blocked squares,
// the capture sequence found or why there is none, and the moves that can
// have been made last. The member names are documented in
// docs/explain-json.md and stay as they are.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

#include <cstddef>

namespace wendle {

// The most the member can take: 26 reason lines, 46 steps, 40 moves and
// the blocked squares, with room to spare.
inline constexpr std::size_t explanation_json_room = 24576;

// ,"explanation":{"reasons":[...],"blocked":{...},"capture_sequence":{...},
// "last_moves":{...}}, from the same analysis as the other members.
void write_explanation_member(board_position const& board,
                              position_analysis const& analysis,
                              position_evidence const& evidence,
                              position_explanation const& explanation,
                              text_buffer& out);

} // namespace wendle
