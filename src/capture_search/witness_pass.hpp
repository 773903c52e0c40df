// A quick pass that looks for a capture sequence before the capture
// search: a greedy try, the memory's found goals followed, and a
// limited-discrepancy search over the cheap bounds alone, with a small cap
// on its work; before it, the answers the search gives without searching.
// It can find a sequence but never rule one out, so where it finds none
// the capture search decides as it would without it.
#pragma once

#include "wendle/capture_search.hpp"

#include <cstdint>

namespace wendle {

// States the pass may expand for one position at most.
inline constexpr std::int64_t witness_pass_nodes = 20000;

// Whether the board (one king a side, its pawns on ranks 2 to 7) is
// settled before the capture search: the goals the search settles without
// a search, and those the memory holds at the request's limit, get the
// answer the search would give; otherwise a sequence the pass found within
// its cap and the request's limit. The answer goes to answer, the sequence
// to *request.found when that is not null (for a goal taken by pieces
// alone too), and a found goal is told to request.memory when that is not
// null and no sequence is asked for. False leaves the board to the search,
// with *request.found empty.
bool quick_capture_search(board_position const& board,
                          capture_search_request const& request,
                          capture_search& answer);

} // namespace wendle
