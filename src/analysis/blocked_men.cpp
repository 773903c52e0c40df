// The reasons caged_man and promotions_in_reach. Why each holds is argued
// where its figures are found: the blocked squares in blocked_squares.hpp,
// the origins in men_origins.cpp.

#include "analysis/blocked_men.hpp"

#include "analysis/blocked_squares.hpp"
#include "analysis/men_origins.hpp"

namespace wendle {

square_set judge_blocked_men(board_position const& board,
                             position_analysis& analysis,
                             position_evidence* evidence) {
  square_set const blocked = blocked_squares(board);
  origin_findings const found = find_men_origins(board, blocked);
  for (colour const side : both_colours) {
    reason_set holds = 0;
    if (found.caged[side] != 0) {
      holds = reason_bit(reason::caged_man);
    } else if (found.promotions[side] >
               8 - count_of(board.of(side, man_kind::pawn))) {
      // Each promotion spends one of the colour's pawns.
      holds = reason_bit(reason::promotions_in_reach);
    }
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
  return blocked;
}

} // namespace wendle
