// The blocked squares of a position and the floods through the squares
// left open: each argument is in blocked_squares.hpp.

#include "analysis/blocked_squares.hpp"

#include <array>

namespace wendle {

namespace {

constexpr square_set not_file_a = 0xFEFEFEFEFEFEFEFEU;
constexpr square_set not_file_h = 0x7F7F7F7F7F7F7F7FU;
constexpr square_set not_files_ab = 0xFCFCFCFCFCFCFCFCU;
constexpr square_set not_files_gh = 0x3F3F3F3F3F3F3F3FU;

constexpr square_set rook_steps(square_set from) {
  return (from << 8U) | (from >> 8U) | ((from << 1U) & not_file_a) |
         ((from >> 1U) & not_file_h);
}

constexpr square_set bishop_steps(square_set from) {
  return ((from << 9U) & not_file_a) | ((from << 7U) & not_file_h) |
         ((from >> 7U) & not_file_a) | ((from >> 9U) & not_file_h);
}

constexpr square_set knight_leaps(square_set from) {
  return ((from << 17U) & not_file_a) | ((from << 15U) & not_file_h) |
         ((from << 10U) & not_files_ab) | ((from << 6U) & not_files_gh) |
         ((from >> 15U) & not_file_a) | ((from >> 17U) & not_file_h) |
         ((from >> 6U) & not_files_ab) | ((from >> 10U) & not_files_gh);
}

constexpr square_set steps_of(square_set from, move_shape shape) {
  switch (shape) {
  case move_shape::king:
    return rook_steps(from) | bishop_steps(from);
  case move_shape::rook:
    return rook_steps(from);
  case move_shape::bishop:
    return bishop_steps(from);
  case move_shape::knight:
    return knight_leaps(from);
  }
  return 0;
}

static_assert(steps_of(square_bit(0), move_shape::king) ==
              (square_bit(1) | square_bit(8) | square_bit(9)));
static_assert(steps_of(square_bit(board_square_at(2, 1)), move_shape::bishop) ==
              (square_bit(board_square_at(1, 2)) |
               square_bit(board_square_at(3, 2))));
static_assert(steps_of(square_bit(board_square_at(7, 1)), move_shape::knight) ==
              (square_bit(board_square_at(6, 3)) |
               square_bit(board_square_at(5, 2))));
static_assert(steps_of(square_bit(63), move_shape::rook) ==
              (square_bit(62) | square_bit(55)));

// A piece start square of white's first rank, as file and kind; black's
// are the same files on rank 8. Knights are left out: they are never
// blocked.
struct home_square {
  int file;
  man_kind kind;
  move_shape shape;
};

constexpr std::array<home_square, 6> blockable_homes{{
    {0, man_kind::rook, move_shape::rook},
    {2, man_kind::bishop, move_shape::bishop},
    {3, man_kind::queen, move_shape::king},
    {4, man_kind::king, move_shape::king},
    {5, man_kind::bishop, move_shape::bishop},
    {7, man_kind::rook, move_shape::rook},
}};

struct castling_pin {
  std::uint8_t right;
  board_square king;
  board_square rook;
};

constexpr std::array<castling_pin, 4> castling_pins{{
    {white_kingside, board_square_at(4, 1), board_square_at(7, 1)},
    {white_queenside, board_square_at(4, 1), board_square_at(0, 1)},
    {black_kingside, board_square_at(4, 8), board_square_at(7, 8)},
    {black_queenside, board_square_at(4, 8), board_square_at(0, 8)},
}};

} // namespace

square_set blocked_squares(board_position const& board) {
  constexpr square_set rank_2 = 0x000000000000FF00U;
  constexpr square_set rank_7 = 0x00FF000000000000U;
  square_set blocked = (board.of(colour::white, man_kind::pawn) & rank_2) |
                       (board.of(colour::black, man_kind::pawn) & rank_7);
  for (castling_pin const& pin : castling_pins) {
    colour const side = pin.king < 32 ? colour::white : colour::black;
    square_set const pinned = square_bit(pin.king) | square_bit(pin.rook);
    square_set const present =
        (board.of(side, man_kind::king) | board.of(side, man_kind::rook)) &
        pinned;
    if ((board.castling & pin.right) != 0 && present == pinned) {
      blocked |= pinned;
    }
  }
  // A pass can block a man whose neighbours the pass before blocked (a
  // queen after the bishop beside it), so passes go on until one adds
  // nothing.
  for (bool grew = true; grew;) {
    grew = false;
    for (colour const side : both_colours) {
      int const rank = side == colour::white ? 1 : 8;
      for (home_square const& home : blockable_homes) {
        board_square const square = board_square_at(home.file, rank);
        square_set const bit = square_bit(square);
        if ((blocked & bit) != 0 || (board.of(side, home.kind) & bit) == 0) {
          continue;
        }
        square_set const around = steps_of(bit, home.shape);
        if ((around & ~blocked) == 0) {
          blocked |= bit;
          grew = true;
        }
      }
    }
  }
  return blocked;
}

square_set flood(square_set seed, square_set open, move_shape shape,
                 square_set wanted) {
  square_set reached = seed & open;
  for (;;) {
    if ((wanted & ~reached) == 0) {
      return reached;
    }
    square_set const next = reached | (steps_of(reached, shape) & open);
    if (next == reached) {
      return reached;
    }
    reached = next;
  }
}

} // namespace wendle
