// A capture sequence of a kind the caller names: the search goes past the
// sequences a filter refuses to the next one it finds. For the planner,
// which wants a sequence it can play; not a verdict, as a filter may refuse
// every sequence of a position that has some.
#pragma once

#include "wendle/capture_search.hpp"

#include <cstdint>

namespace wendle {

using sequence_filter = bool (*)(capture_sequence const& sequence,
                                 void const* context);

// Whether a sequence accept takes was found within request.limit states,
// written to *request.found (which must not be null); nodes gets the
// states expanded. request.memory is not read.
bool find_accepted_sequence(board_position const& board,
                            capture_search_request request,
                            sequence_filter accept, void const* context,
                            std::int64_t& nodes);

} // namespace wendle
