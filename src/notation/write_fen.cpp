// FEN written from a position, and the fields of a record as they were
// read.
#include "notation/write_fen.hpp"

#include "moves/play_move.hpp"
#include "wendle/json_report.hpp"

#include <array>
#include <cstddef>

namespace wendle {

namespace {

constexpr std::array<char, 6> white_letters{'K', 'Q', 'R', 'B', 'N', 'P'};

// The FEN letter of the man of side on square, which side holds.
char letter_on(board_position const& position, colour side,
               board_square square) {
  char const letter =
      white_letters[static_cast<std::size_t>(man_on(position, side, square))];
  return side == colour::white ? letter : static_cast<char>(letter - 'A' + 'a');
}

void put_castling(std::uint8_t rights, text_buffer& out) {
  if (rights == 0) {
    out.put('-');
    return;
  }
  constexpr std::array<char, 4> letters{'K', 'Q', 'k', 'q'};
  for (unsigned bit = 0; bit < 4; ++bit) {
    if ((rights & (1U << bit)) != 0) {
      out.put(letters[bit]);
    }
  }
}

} // namespace

void write_placement(board_position const& position, text_buffer& out) {
  // Most squares are empty: the men's kinds are looked up only where a man
  // stands.
  square_set const white = position.all_of(colour::white);
  square_set const black = position.all_of(colour::black);
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      board_square const square = board_square_at(file, rank);
      square_set const bit = square_bit(square);
      if (((white | black) & bit) == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) {
        out.put(static_cast<char>('0' + empty));
        empty = 0;
      }
      colour const side = (white & bit) != 0 ? colour::white : colour::black;
      out.put(letter_on(position, side, square));
    }
    if (empty > 0) {
      out.put(static_cast<char>('0' + empty));
    }
    if (rank > 1) {
      out.put('/');
    }
  }
}

void write_fen_fields_with(board_position const& position,
                           board_square en_passant, text_buffer& out) {
  write_placement(position, out);
  out.put(position.side_to_move == colour::white ? " w " : " b ");
  put_castling(position.castling, out);
  out.put(' ');
  if (en_passant == no_square) {
    out.put('-');
    return;
  }
  out.put(file_letter(board_file(en_passant)));
  out.put(static_cast<char>('0' + board_rank(en_passant)));
}

void write_fen_fields(fen_fields const& fields, text_buffer& out) {
  out.put(fields.placement);
  out.put(' ');
  out.put(fields.side_to_move);
  out.put(' ');
  out.put(fields.castling);
  out.put(' ');
  out.put(fields.en_passant);
}

} // namespace wendle
