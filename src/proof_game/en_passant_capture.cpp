#include "proof_game/en_passant_capture.hpp"

#include "core/attacks.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"

#include <algorithm>

namespace wendle {

bool has_en_passant_capture(board_position const& position) {
  if (position.en_passant == no_square) {
    return false;
  }
  // Most double steps leave no pawn beside the one that stepped: the
  // generator is asked only when one of the side to move stands there.
  colour const mover = position.side_to_move;
  square_set const takers =
      pawn_sources[static_cast<std::size_t>(index_of(mover))]
                  [static_cast<std::size_t>(position.en_passant)] &
      position.of(mover, man_kind::pawn);
  if (takers == 0) {
    return false;
  }
  move_list moves;
  generate_legal_moves(position, moves);
  return std::any_of(moves.begin(), moves.end(), [](chess_move move) {
    return move.kind() == move_kind::en_passant;
  });
}

} // namespace wendle
