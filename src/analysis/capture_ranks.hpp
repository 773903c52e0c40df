// The rule of the capture sequences' ranks: a position is impossible when
// the capture search, run over every sequence of the model, finds none
// whose pawns can be given ranks that a game keeps.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

namespace wendle {

struct capture_ranks {
  // none: the search was complete and no sequence fits the ranks.
  search_verdict verdict = search_verdict::undecided;
  std::int64_t nodes = 0;     // states the search expanded
  std::int64_t sequences = 0; // sequences it found, whose ranks were tried
  std::int64_t refused = 0;   // of them, those no ranks fit
};

// request.found receives the first sequence found whose ranks do not fit
// (when not null), or is left empty. request.memory, when not null, keeps
// the last sequence found to fit, which settles the positions after it
// whose pawns have only pushed without a search.
capture_ranks judge_capture_ranks(board_position const& board,
                                  capture_search_request request);

} // namespace wendle
