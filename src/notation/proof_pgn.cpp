// A proof game as PGN movetext, replayed from the standard start so that
// each move is written in its own position.
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "notation/san.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

void write_proof_game_pgn(proof_game const& game, text_buffer& out) {
  board_position position = standard_start();
  int const plies = std::clamp(game.plies, 0, most_proof_plies);
  for (int ply = 0; ply < plies; ++ply) {
    proof_move const& wanted = game.moves[static_cast<std::size_t>(ply)];
    move_list moves;
    generate_legal_moves(position, moves);
    chess_move const* const move =
        std::find_if(moves.begin(), moves.end(), [&wanted](chess_move legal) {
          man_kind const promotion =
              legal.is_promotion() ? legal.promoted_to() : man_kind::pawn;
          return legal.from() == wanted.from && legal.to() == wanted.to &&
                 promotion == wanted.promotion;
        });
    // A move that is not legal there ends the text: what comes after it
    // would not be a game.
    if (move == moves.end()) {
      return;
    }
    if (ply > 0) {
      out.put(' ');
    }
    if (ply % 2 == 0) {
      out.put_number(ply / 2 + 1);
      out.put(". ");
    }
    write_san(position, *move, out);
    position = position_after(position, *move);
  }
}

} // namespace wendle
