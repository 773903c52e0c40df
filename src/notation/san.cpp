#include "notation/san.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"

#include <array>
#include <cstddef>

namespace wendle {

namespace {

constexpr std::array<char, 6> piece_letters{'K', 'Q', 'R', 'B', 'N', 'P'};

char piece_letter(man_kind kind) {
  return piece_letters[static_cast<std::size_t>(kind)];
}

void put_square(board_square square, text_buffer& out) {
  out.put(file_letter(board_file(square)));
  out.put(static_cast<char>('0' + board_rank(square)));
}

// What tells a piece's move apart from those of the other men of its kind
// that can go to the same square: its file if no other stands on it, else
// its rank if no other stands on that, else both.
void put_from_where_needed(board_position const& position, chess_move move,
                           man_kind moved, text_buffer& out) {
  move_list moves;
  generate_legal_moves(position, moves);
  bool rivals = false;
  bool same_file = false;
  bool same_rank = false;
  for (chess_move const other : moves) {
    if (other.to() != move.to() || other.from() == move.from() ||
        man_on(position, position.side_to_move, other.from()) != moved) {
      continue;
    }
    rivals = true;
    same_file =
        same_file || board_file(other.from()) == board_file(move.from());
    same_rank =
        same_rank || board_rank(other.from()) == board_rank(move.from());
  }
  if (!rivals) {
    return;
  }
  if (!same_file) {
    out.put(file_letter(board_file(move.from())));
  } else if (!same_rank) {
    out.put(static_cast<char>('0' + board_rank(move.from())));
  } else {
    put_square(move.from(), out);
  }
}

void put_check_or_mate(board_position const& after, text_buffer& out) {
  if (!in_check(after)) {
    return;
  }
  move_list replies;
  generate_legal_moves(after, replies);
  out.put(replies.count == 0 ? '#' : '+');
}

} // namespace

void write_san(board_position const& position, chess_move move,
               text_buffer& out) {
  if (move.is_castling()) {
    out.put(move.kind() == move_kind::kingside_castling ? "O-O" : "O-O-O");
  } else {
    man_kind const moved = man_on(position, position.side_to_move, move.from());
    if (moved == man_kind::pawn) {
      // Pawns of one file never share a capture's square, so the file
      // they leave always tells them apart.
      if (move.is_capture()) {
        out.put(file_letter(board_file(move.from())));
      }
    } else {
      out.put(piece_letter(moved));
      put_from_where_needed(position, move, moved, out);
    }
    if (move.is_capture()) {
      out.put('x');
    }
    put_square(move.to(), out);
    if (move.is_promotion()) {
      out.put('=');
      out.put(piece_letter(move.promoted_to()));
    }
  }
  put_check_or_mate(position_after(position, move), out);
}

} // namespace wendle
