/*
 * Prints squares and file sets as stored, so the lines follow the order solve_captures sorted the
 * pawns into.
 */
#include "eight_squares/origins.hpp"

#include "report/square_names.hpp"

namespace wendle {

void write_origins(eight_pawns const& pawns, text_buffer& out) {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    out.put('P');
    put_square_name(pawns.squares[pawn], out);
    out.put(": ");
    put_file_view(pawns.candidates[pawn], out);
    out.put("  ");
    // Every group is 0 when solve_captures returned -1.
    put_file_view(pawns.groups[pawn], out);
    out.put('\n');
  }
  out.put('\n');
}

} // namespace wendle
