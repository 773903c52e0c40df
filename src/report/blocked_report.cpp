// The blocked squares and caged men an explanation prints.

#include "report/blocked_report.hpp"

#include "report/square_names.hpp"

#include <bit>

namespace wendle {

namespace {

// "Bb1 Ra1", a man's letter, lower case for black, and its square.
void put_men(board_position const& board, square_set squares,
             text_buffer& out) {
  constexpr by_kind<char> letters{'K', 'Q', 'R', 'B', 'N', 'P'};
  for (bool first = true; squares != 0; squares &= squares - 1) {
    board_square const square = std::countr_zero(squares);
    for (colour const side : both_colours) {
      for (int kind = 0; kind < kind_count; ++kind) {
        if ((board.of(side, kind_at(kind)) & square_bit(square)) == 0) {
          continue;
        }
        char const letter = letters[kind_at(kind)];
        out.put(first ? "" : " ");
        out.put(side == colour::white ? letter
                                      : static_cast<char>(letter - 'A' + 'a'));
        put_square_name(square, out);
        first = false;
      }
    }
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
