/*
 * Builds the report by appending each part to one buffer, so the call order is the layout.
 */
#include "eight_squares/pawn_report.hpp"

#include "eight_squares/board.hpp"
#include "eight_squares/origins.hpp"

namespace wendle {

void write_pawn_report(eight_pawns const& pawns, int bound, text_buffer& out) {
  out.put("Number of captures>=");
  // A total of 16 arrives here as -16, while pawns.capture_bound keeps 16.
  out.put_number(bound);
  out.put('\n');
  write_diagram(pawns, out);
  write_fen(pawns, out);
  out.put('\n');
  write_origins(pawns, out);
}

} // namespace wendle
