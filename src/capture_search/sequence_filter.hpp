// A capture sequence of a kind the caller names: the search goes past the
// sequences a filter refuses to the next one it finds. For the planner,
// which wants a sequence it can play, and for a verdict over every
// sequence of the model, where the filter refuses only sequences no game
// can have.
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

// The same search as a verdict: found where accept takes a sequence, none
// where the search was complete and accept refused every sequence it
// found, undecided where it stopped at request.limit. Past a goal whose
// sequence accept refuses it goes on: more steps can come back to the
// goal's files (pawns taking pieces, each onto a file another pawn
// leaves), and that is another sequence. request.found must not be null;
// request.memory is not read.
capture_search search_every_sequence(board_position const& board,
                                     capture_search_request request,
                                     sequence_filter accept,
                                     void const* context);

} // namespace wendle
