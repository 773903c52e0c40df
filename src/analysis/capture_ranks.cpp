// Why a position none of whose capture sequences fits the ranks is
// impossible. A game's captures and promotions, in the order they were
// made, are a sequence of the capture model that ends in the position's
// files and pieces (its pieces' captures of pieces put last, which changes
// no file). The capture search, run to the end with past_goal, meets that
// sequence or one that stands for it (capture_search's shortcuts each keep
// a sequence of every game in some form: queens, rooks and knights swapped,
// a piece's capture of a pawn made as soon as the pawn has arrived, a run
// of one colour's pawns on a file moved from its lowest pawn); and the
// looser rank check (sequence_may_fit) refuses a sequence only where no
// game stands behind it in any of those forms, as its file says. So a
// complete search all of whose sequences the check refused finds no game.
// A search stopped at its limit proves nothing, and neither does a check
// that gave up on too many choices (it takes the sequence then).

#include "analysis/capture_ranks.hpp"

#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"

namespace wendle {

namespace {

// The filter's context, which it counts in.
struct rank_check {
  board_position const* target;
  capture_sequence* first_refused;
  mutable long sequences = 0;
  mutable long refused = 0;
};

bool fits_ranks(capture_sequence const& sequence, void const* context) {
  auto const& check = *static_cast<rank_check const*>(context);
  ++check.sequences;
  if (sequence_may_fit(sequence, *check.target)) {
    return true;
  }
  if (check.refused++ == 0 && check.first_refused != nullptr) {
    *check.first_refused = sequence;
  }
  return false;
}

} // namespace

capture_ranks judge_capture_ranks(board_position const& board,
                                  capture_search_request request) {
  capture_sequence* const wanted = request.found;
  capture_sequence found;
  request.found = &found;
  request.memory = nullptr;
  rank_check check{&board, wanted};
  if (wanted != nullptr) {
    *wanted = capture_sequence{};
  }
  capture_search const search =
      search_every_sequence(board, request, fits_ranks, &check);
  return {search.verdict, search.nodes, check.sequences, check.refused};
}

} // namespace wendle
