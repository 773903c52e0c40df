// A quick pass that looks for a capture sequence before the capture
// search: a limited-discrepancy search over the cheap bounds alone, with a
// small cap on its work. It can find a sequence but never rule one out, so
// where it finds none the capture search decides as it would without it.
#pragma once

#include "wendle/capture_search.hpp"

namespace wendle {

// States the pass may expand for one position at most.
inline constexpr long witness_pass_nodes = 20000;

// Whether the pass found a sequence for the board (one king a side, its
// pawns on ranks 2 to 7) within its cap and the request's limit; written
// to *request.found when that is not null, and the verdict told to
// request.memory when that is not null and no sequence is asked for.
// nodes gets the states expanded. Where the memory already holds the goal
// at the request's limit, or the goal is settled without a search, the pass
// leaves it to the capture search, which answers those at once.
bool witness_found(board_position const& board,
                   capture_search_request const& request, long& nodes);

} // namespace wendle
