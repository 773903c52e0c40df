#include "eight_squares/board.hpp"

#include "notation/write_fen.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace wendle {

namespace {

// The diagram as it is printed, rank 8 first, each row its eight cells and
// a line end: drawn whole and written in one piece, not cell by cell.
constexpr std::size_t row_length = 9;

using diagram_text = std::array<char, 8 * row_length>;

constexpr diagram_text make_empty_diagram() {
  diagram_text text{};
  for (std::size_t cell = 0; cell < text.size(); ++cell) {
    text[cell] = cell % row_length == 8 ? '\n' : '.';
  }
  return text;
}

constexpr diagram_text empty_diagram = make_empty_diagram();

constexpr std::size_t cell_of(board_square square) {
  return static_cast<std::size_t>(8 - board_rank(square)) * row_length +
         static_cast<std::size_t>(board_file(square));
}

static_assert(cell_of(board_square_at(0, 8)) == 0 &&
              cell_of(board_square_at(7, 1)) == 70 &&
              empty_diagram[8] == '\n' && empty_diagram[70] == '.');

constexpr char mark_of(file_set candidates) {
  if (count_of(candidates) != 1) {
    return 'O';
  }
  return file_letter(lowest_file(candidates));
}

static_assert(mark_of(1) == 'a' && mark_of(128) == 'h');
static_assert(mark_of(0) == 'O' && mark_of(3) == 'O');

} // namespace

void write_diagram(eight_pawns const& pawns, text_buffer& out) {
  diagram_text diagram = empty_diagram;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    diagram[cell_of(pawns.squares[pawn])] = mark_of(pawns.candidates[pawn]);
  }
  out.put(std::string_view(diagram.data(), diagram.size()));
}

void write_fen(eight_pawns const& pawns, text_buffer& out) {
  board_position board;
  for (board_square const square : pawns.squares) {
    board.place(colour::white, man_kind::pawn, square);
  }
  // Rank 1 is always empty of pawns; the kings make the board legal.
  board.place(colour::white, man_kind::king, board_square_at(0, 1));
  board.place(colour::black, man_kind::king, board_square_at(7, 1));
  write_placement(board, out);
  out.put('\n');
}

} // namespace wendle
