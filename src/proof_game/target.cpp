// The game's two ends: the standard start, and when a position is the
// target.
#include "proof_game/en_passant_capture.hpp"
#include "wendle/proof_game.hpp"

#include <array>
#include <cstddef>

namespace wendle {

// Sets up the position every game begins from and decides when a position counts as the target;
// the search asks this before it checks the plies left, so a target reached on the last ply still
// counts.
board_position standard_start() {
  board_position start;
  constexpr std::array<man_kind, 8> back_rank{
      man_kind::rook, man_kind::knight, man_kind::bishop, man_kind::queen,
      man_kind::king, man_kind::bishop, man_kind::knight, man_kind::rook};
  for (int file = 0; file < 8; ++file) {
    man_kind const piece = back_rank[static_cast<std::size_t>(file)];
    start.place(colour::white, piece, board_square_at(file, 1));
    start.place(colour::white, man_kind::pawn, board_square_at(file, 2));
    start.place(colour::black, man_kind::pawn, board_square_at(file, 7));
    start.place(colour::black, piece, board_square_at(file, 8));
  }
  start.castling =
      white_kingside | white_queenside | black_kingside | black_queenside;
  return start;
}

bool reaches_target(board_position const& reached,
                    board_position const& target) {
  // The sets hold kinds of men, not their origins, so two knights that have swapped squares still
  // match.
  if (reached.men != target.men ||
      reached.side_to_move != target.side_to_move ||
      reached.castling != target.castling) {
    return false;
  }
  if (target.en_passant != no_square) {
    return reached.en_passant == target.en_passant;
  }
  // A target without an en-passant square accepts whatever square is recorded, provided no capture
  // there exists: after 1. e4 no black pawn can take, so it matches.
  return !has_en_passant_capture(reached);
}

} // namespace wendle
