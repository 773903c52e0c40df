// The reasons caged_man and promotions_in_reach. Why each holds is argued
// where its figures are found: the blocked squares in blocked_squares.hpp,
// the origins in men_origins.cpp.

#include "analysis/blocked_men.hpp"

#include "analysis/blocked_squares.hpp"
#include "analysis/men_origins.hpp"

namespace wendle {

namespace {

// The reason the findings give against the colour, or none.
reason_set holding(board_position const& board, origin_findings const& found,
                   colour side) {
  if (found.caged[side] != 0) {
    return reason_bit(reason::caged_man);
  }
  // Each promotion spends one of the colour's pawns.
  bool const short_of_pawns =
      found.promotions[side] > 0 &&
      found.promotions[side] > 8 - count_of(board.of(side, man_kind::pawn));
  return short_of_pawns ? reason_bit(reason::promotions_in_reach) : 0;
}

} // namespace

void judge_blocked_men(board_position const& board, position_analysis& analysis,
                       position_evidence* evidence) {
  // Most boards are seen to have nothing to find at a glance; the evidence
  // lists the blocked squares all the same. The pieces beyond the start's
  // are the promotions the analysis counted.
  bool const beyond = analysis.of(colour::white).promotions > 0 ||
                      analysis.of(colour::black).promotions > 0;
  bool const clear = origins_clear(board, beyond);
  if (clear && evidence == nullptr) {
    return;
  }
  square_set const blocked = blocked_squares(board);
  origin_findings const found =
      clear ? origin_findings{} : find_men_origins(board, blocked);
  for (colour const side : both_colours) {
    reason_set const holds = holding(board, found, side);
    analysis.reasons |= holds;
    if (evidence != nullptr) {
      colour_evidence& share = entry_of(evidence->colours, side);
      share.reasons |= holds;
      share.promotions_in_reach = found.promotions[side];
    }
  }
  if (evidence != nullptr) {
    evidence->blocked = blocked;
    evidence->caged = found.caged[colour::white] | found.caged[colour::black];
  }
}

bool blocked_men_pass(board_position const& board) {
  if (origins_clear(board, beyond_the_start(board))) {
    return true;
  }
  origin_findings const found = find_men_origins(board, blocked_squares(board));
  return holding(board, found, colour::white) == 0 &&
         holding(board, found, colour::black) == 0;
}

std::array<file_set, 2> barred_promotions(board_position const& board) {
  return barred_promotions(blocked_squares(board));
}

} // namespace wendle
