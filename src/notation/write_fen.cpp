// The first four FEN fields of a position.
#include "moves/play_move.hpp"
#include "proof_game/en_passant_capture.hpp"
#include "wendle/proof_game.hpp"

#include <array>
#include <cstddef>

namespace wendle {

namespace {

constexpr std::array<char, 6> white_letters{'K', 'Q', 'R', 'B', 'N', 'P'};

// The FEN letter of the man on square, 0 for an empty square.
char letter_on(board_position const& position, board_square square) {
  square_set const bit = square_bit(square);
  if ((position.all_of(colour::white) & bit) != 0) {
    return white_letters[static_cast<std::size_t>(
        man_on(position, colour::white, square))];
  }
  if ((position.all_of(colour::black) & bit) != 0) {
    char const letter = white_letters[static_cast<std::size_t>(
        man_on(position, colour::black, square))];
    return static_cast<char>(letter - 'A' + 'a');
  }
  return 0;
}

void put_placement(board_position const& position, text_buffer& out) {
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      char const letter = letter_on(position, board_square_at(file, rank));
      if (letter == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) {
        out.put(static_cast<char>('0' + empty));
        empty = 0;
      }
      out.put(letter);
    }
    if (empty > 0) {
      out.put(static_cast<char>('0' + empty));
    }
    if (rank > 1) {
      out.put('/');
    }
  }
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

void write_fen_fields(board_position const& position, text_buffer& out,
                      en_passant_field en_passant) {
  put_placement(position, out);
  out.put(position.side_to_move == colour::white ? " w " : " b ");
  put_castling(position.castling, out);
  out.put(' ');
  bool const shown = position.en_passant != no_square &&
                     (en_passant == en_passant_field::as_held ||
                      has_en_passant_capture(position));
  if (!shown) {
    out.put('-');
    return;
  }
  out.put(file_letter(board_file(position.en_passant)));
  out.put(static_cast<char>('0' + board_rank(position.en_passant)));
}

} // namespace wendle
