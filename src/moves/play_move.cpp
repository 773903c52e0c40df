#include "moves/play_move.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

// rights_kept[square]: the castling rights that survive a move from or to
// square. A right needs its king and its rook on their home squares since
// the start, so a move from one loses it, and so does a capture on the
// rook's square.
constexpr by_square<std::uint8_t> rights_kept = [] {
  by_square<std::uint8_t> kept{};
  kept.fill(white_kingside | white_queenside | black_kingside |
            black_queenside);
  auto const lose = [&kept](board_square square, unsigned rights) {
    kept[square] = static_cast<std::uint8_t>(kept[square] & ~rights);
  };
  lose(board_square_at(4, 1), white_kingside | white_queenside);
  lose(board_square_at(7, 1), white_kingside);
  lose(board_square_at(0, 1), white_queenside);
  lose(board_square_at(4, 8), black_kingside | black_queenside);
  lose(board_square_at(7, 8), black_kingside);
  lose(board_square_at(0, 8), black_queenside);
  return kept;
}();

static_assert(rights_kept[4] == (black_kingside | black_queenside));
static_assert(rights_kept[63] ==
              (white_kingside | white_queenside | black_queenside));

} // namespace

man_kind man_on(board_position const& position, colour side,
                board_square square) {
  for (int kind = 0; kind < kind_count - 1; ++kind) {
    man_kind const man = kind_at(kind);
    if ((position.of(side, man) & square_bit(square)) != 0) {
      return man;
    }
  }
  return man_kind::pawn;
}

board_position position_after(board_position const& position, chess_move move) {
  board_position after = position;
  colour const mover = position.side_to_move;
  colour const waiting = opponent_of(mover);
  board_square const from = move.from();
  board_square const arrival = move.to();
  man_kind const moved = man_on(position, mover, from);
  // Forward for the mover's pawns: up the board for white.
  int const forward = mover == colour::white ? 8 : -8;

  after.men[man_index(mover, moved)] &= ~square_bit(from);
  if (move.kind() == move_kind::en_passant) {
    after.men[man_index(waiting, man_kind::pawn)] &=
        ~square_bit(arrival - forward);
  } else if (move.is_capture()) {
    square_set const taken = ~square_bit(arrival);
    for (int kind = 0; kind < kind_count; ++kind) {
      after.men[man_index(waiting, kind_at(kind))] &= taken;
    }
  }
  after.place(mover, move.is_promotion() ? move.promoted_to() : moved, arrival);

  // The rook's part of castling: from the corner to the square the king
  // passed over.
  if (move.is_castling()) {
    bool const kingside = move.kind() == move_kind::kingside_castling;
    board_square const corner = kingside ? from + 3 : from - 4;
    board_square const passed = kingside ? from + 1 : from - 1;
    after.men[man_index(mover, man_kind::rook)] &= ~square_bit(corner);
    after.place(mover, man_kind::rook, passed);
  }

  after.castling = static_cast<std::uint8_t>(
      after.castling & rights_kept[from] & rights_kept[arrival]);
  after.en_passant =
      move.kind() == move_kind::double_step ? from + forward : no_square;
  after.side_to_move = waiting;
  return after;
}

} // namespace wendle
