// The standard starting position, from which games are written and
// replayed.
#include "wendle/proof_game.hpp"

#include <array>
#include <cstddef>

namespace wendle {

// Builds the position file by file from one back-rank table that both sides share, leaving the
// side to move and the en-passant square at board_position's defaults.
board_position standard_start() {
  board_position start;
  constexpr std::array<man_kind, 8> back_rank{
      man_kind::rook, man_kind::knight, man_kind::bishop, man_kind::queen,
      man_kind::king, man_kind::bishop, man_kind::knight, man_kind::rook};
  // Files count from 0 but ranks from 1, so file 4 puts the kings on e1 and e8.
  for (int file = 0; file < 8; ++file) {
    man_kind const piece = back_rank[static_cast<std::size_t>(file)];
    start.place(colour::white, piece, board_square_at(file, 1));
    start.place(colour::white, man_kind::pawn, board_square_at(file, 2));
    start.place(colour::black, man_kind::pawn, board_square_at(file, 7));
    start.place(colour::black, piece, board_square_at(file, 8));
  }
  // Kings and rooks all stand unmoved, so all four rights hold.
  start.castling =
      white_kingside | white_queenside | black_kingside | black_queenside;
  return start;
}

} // namespace wendle
