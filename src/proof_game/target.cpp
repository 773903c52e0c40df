// When a position of a game is the target.
#include "proof_game/en_passant_capture.hpp"
#include "wendle/proof_game.hpp"

namespace wendle {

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
