// The blocked squares and caged men an explanation prints.

#include "report/blocked_report.hpp"

#include "report/square_names.hpp"

#include <bit>

namespace wendle {

namespace {

// "Bb1 Ra1": each man of the set, a letter and its square.
void put_men(board_position const& board, square_set squares,
             text_buffer& out) {
  squares &= board.occupied();
  for (bool first = true; squares != 0; squares &= squares - 1) {
    if (!first) {
      out.put(' ');
    }
    put_man_name(board, std::countr_zero(squares), out);
    first = false;
  }
}

} // namespace

void write_blocked_explanation(board_position const& board,
                               position_evidence const& evidence,
                               text_buffer& out) {
  if (evidence.blocked == 0) {
    return;
  }
  out.put("\nblocked squares (held all game by the men there at the start)\n");
  out.put("  ");
  put_men(board, evidence.blocked, out);
  out.put('\n');
  if (evidence.caged != 0) {
    out.put("  caged behind them, from no square they can have come from: ");
    put_men(board, evidence.caged, out);
    out.put('\n');
  }
}

} // namespace wendle
