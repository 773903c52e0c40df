// Squares and file sets as the position reports print them.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/chess_types.hpp"
#include "wendle/text_buffer.hpp"

namespace wendle {

// "e4".
inline void put_square_name(board_square square, text_buffer& out) {
  out.put(file_letter(board_file(square)));
  out.put(static_cast<char>('0' + board_rank(square)));
}

// "Bb1", "pa7": the man on the square, a letter (lower case for black) and
// the square; false, and nothing written, where the square is empty.
inline bool put_man_name(board_position const& board, board_square square,
                         text_buffer& out) {
  constexpr by_kind<char> letters{'K', 'Q', 'R', 'B', 'N', 'P'};
  for (colour const side : both_colours) {
    for (int kind = 0; kind < kind_count; ++kind) {
      if ((board.of(side, kind_at(kind)) & square_bit(square)) != 0) {
        char const letter = letters[kind_at(kind)];
        out.put(side == colour::white ? letter
                                      : static_cast<char>(letter - 'A' + 'a'));
        put_square_name(square, out);
        return true;
      }
    }
  }
  return false;
}

// The letters of the files in the set, "cde" for c, d and e.
inline void put_file_letters(file_set files, text_buffer& out) {
  for (int file = 0; file < 8; ++file) {
    if ((files & (1 << file)) != 0) {
      out.put(file_letter(file));
    }
  }
}

// One character per file, a to h: its letter when in the set, "." if not.
inline void put_file_view(file_set files, text_buffer& out) {
  for (int file = 0; file < 8; ++file) {
    out.put((files & (1 << file)) != 0 ? file_letter(file) : '.');
  }
}

} // namespace wendle
