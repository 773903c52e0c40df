#include "reports/board.hpp"

#include "analysis/position.hpp"
#include "output/standard_output.hpp"

#include <algorithm>
#include <bit>
#include <iterator>

namespace wendle {

namespace {

constexpr char empty_cell = '.';

// The board grid is file-major: file f, rank r is cell f * 8 + (r - 1).
constexpr int cell_of(int file, int rank) {
  return file * 8 + rank - 1;
}

// Gaps run from 1 to 8, so each is one digit.
void print_gap(int gap) {
  if (gap != 0) {
    standard_output.put(static_cast<char>('0' + gap));
  }
}

constexpr char mark_of(FileSet candidates) {
  if (set_size(candidates) != 1) {
    return 'O';
  }
  return file_letter(std::countr_zero(static_cast<unsigned>(candidates)));
}

static_assert(mark_of(1) == 'a' && mark_of(128) == 'h');
static_assert(mark_of(0) == 'O' && mark_of(3) == 'O');

} // namespace

void print_board() {
  std::fill(std::begin(position.board), std::end(position.board), empty_cell);
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    Square const square = position.squares[pawn];
    position.board[cell_of(file_of(square), rank_of(square))] =
        mark_of(position.candidates[pawn]);
  }
  for (int rank = 8; rank >= 1; --rank) {
    for (int file = 0; file < 8; ++file) {
      standard_output.put(position.board[cell_of(file, rank)]);
    }
    standard_output.put('\n');
  }
}

void print_fen() {
  for (int rank = 8; rank >= 1; --rank) {
    int gap = 0;
    for (int file = 0; file < 8; ++file) {
      if (position.board[cell_of(file, rank)] == empty_cell) {
        ++gap;
        continue;
      }
      print_gap(gap);
      standard_output.put('P');
      gap = 0;
    }
    if (rank > 1) {
      print_gap(gap);
      standard_output.put('/');
    } else if (gap != 0) {
      // Rank 1 is always empty of pawns; the kings make the board legal.
      standard_output.put("K6k");
    }
  }
  standard_output.put('\n');
}

} // namespace wendle
