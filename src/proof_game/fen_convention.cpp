// The first four FEN fields of a position of a game in either convention
// for the en-passant square: as the position holds it, or only where the
// side to move can take there.
#include "notation/write_fen.hpp"
#include "proof_game/en_passant_capture.hpp"
#include "wendle/proof_game.hpp"

namespace wendle {

void write_fen_fields(board_position const& position, text_buffer& out,
                      en_passant_field en_passant) {
  bool const shown = en_passant == en_passant_field::as_held ||
                     has_en_passant_capture(position);
  write_fen_fields_with(position, shown ? position.en_passant : no_square, out);
}

} // namespace wendle
