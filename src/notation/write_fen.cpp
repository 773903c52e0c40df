// FEN written from a position, and the fields of a record as they were
// read.
#include "notation/write_fen.hpp"

#include "wendle/read_fen.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

namespace {

// The letters of the twelve sets of men, in the position's order of them.
constexpr std::array<char, man_set_count> man_letters{
    'K', 'Q', 'R', 'B', 'N', 'P', 'k', 'q', 'r', 'b', 'n', 'p'};

static_assert(man_letters[man_index(colour::white, man_kind::pawn)] == 'P' &&
              man_letters[man_index(colour::black, man_kind::king)] == 'k');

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
  // Each man's letter is put on its square first, a set at a time: most
  // squares are empty, and asking the sets square by square costs more.
  // The sets are taken last to first, so that on a square two sets share
  // the first one's letter is written.
  std::array<char, 64> letters{};
  for (std::size_t set = man_set_count; set-- > 0;) {
    for (square_set men = position.men[set]; men != 0; men &= men - 1) {
      letters[static_cast<std::size_t>(std::countr_zero(men))] =
          man_letters[set];
    }
  }
  square_set const occupied = position.occupied();
  for (int rank = 8; rank >= 1; --rank) {
    // The rank's men a lowest bit at a time, the gaps between them
    // counted from their files.
    auto row = static_cast<unsigned>((occupied >> (8 * (rank - 1))) & 0xffU);
    int file = 0;
    while (row != 0) {
      int const next = std::countr_zero(row);
      if (next > file) {
        out.put(static_cast<char>('0' + next - file));
      }
      out.put(letters[static_cast<std::size_t>(board_square_at(next, rank))]);
      file = next + 1;
      row &= row - 1;
    }
    if (file < 8) {
      out.put(static_cast<char>('0' + 8 - file));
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

// Declared in the API beside the reader whose fields it writes back; the
// JSON report writes its "fen" member with it.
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
