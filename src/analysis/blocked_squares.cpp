// The blocked squares of a position and the regions of the squares left
// open: each argument is in blocked_squares.hpp.

#include "analysis/blocked_squares.hpp"

#include <array>

namespace wendle {

namespace {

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

// The men blocked by the blocked men beside them, in an order in which
// each one's neighbours are settled before it: the bishops (their
// neighbours are pawn squares), then the queen (hers are the bishops', the
// king's and pawns'). No other man is ever blocked this way: a rook has
// the knight's square beside it, which is never blocked, and a king has
// the queen's, which is blocked only once the king is.
struct cascade_home {
  man_kind kind;
  square_set square;
  square_set around; // its neighbours in its shape
};

constexpr cascade_home home_at(colour side, int file, man_kind kind,
                               move_shape shape) {
  square_set const bit =
      square_bit(board_square_at(file, side == colour::white ? 1 : 8));
  return {kind, bit, steps_of(bit, shape)};
}

// White's first.
constexpr std::array<std::array<cascade_home, 3>, 2> cascade_homes{{
    {{home_at(colour::white, 2, man_kind::bishop, move_shape::bishop),
      home_at(colour::white, 5, man_kind::bishop, move_shape::bishop),
      home_at(colour::white, 3, man_kind::queen, move_shape::king)}},
    {{home_at(colour::black, 2, man_kind::bishop, move_shape::bishop),
      home_at(colour::black, 5, man_kind::bishop, move_shape::bishop),
      home_at(colour::black, 3, man_kind::queen, move_shape::king)}},
}};

static_assert(cascade_homes[1][0].around ==
              (square_bit(board_square_at(1, 7)) |
               square_bit(board_square_at(3, 7))));

// The squares of a set reached along their ranks, through squares of
// open, from those of seeds: a fill by doubling steps each way.
constexpr square_set along_ranks(square_set seeds, square_set open) {
  square_set east = seeds & open;
  square_set pass = open & not_file_a;
  east |= pass & (east << 1U);
  pass &= pass << 1U;
  east |= pass & (east << 2U);
  pass &= pass << 2U;
  east |= pass & (east << 4U);
  square_set west = seeds & open;
  pass = open & not_file_h;
  west |= pass & (west >> 1U);
  pass &= pass >> 1U;
  west |= pass & (west >> 2U);
  pass &= pass >> 2U;
  west |= pass & (west >> 4U);
  return east | west;
}

static_assert(along_ranks(square_bit(3), 0xF7U | square_bit(3)) == 0xFFU);
static_assert(along_ranks(square_bit(3), 0xE6U) == 0);
static_assert(along_ranks(square_bit(1), 0x0FU) == 0x0FU);
static_assert(along_ranks(square_bit(7), 0x8000000000000180U) == 0x80U);

// A castling right and the squares of its king and rook.
struct castling_pin {
  std::uint8_t right;
  square_set men;
};

constexpr square_set pin_of(int king_file, int rook_file, int rank) {
  return square_bit(board_square_at(king_file, rank)) |
         square_bit(board_square_at(rook_file, rank));
}

constexpr std::array<castling_pin, 4> castling_pins{{
    {white_kingside, pin_of(4, 7, 1)},
    {white_queenside, pin_of(4, 0, 1)},
    {black_kingside, pin_of(4, 7, 8)},
    {black_queenside, pin_of(4, 0, 8)},
}};

} // namespace

square_set blocked_squares(board_position const& board) {
  square_set blocked =
      (board.of(colour::white, man_kind::pawn) & rank_2_squares) |
      (board.of(colour::black, man_kind::pawn) & rank_7_squares);
  if (board.castling != 0) {
    square_set const kings_and_rooks =
        ((board.of(colour::white, man_kind::king) |
          board.of(colour::white, man_kind::rook)) &
         0xFFU) |
        ((board.of(colour::black, man_kind::king) |
          board.of(colour::black, man_kind::rook)) &
         (square_set{0xFFU} << 56U));
    for (castling_pin const& pin : castling_pins) {
      bool const held = (board.castling & pin.right) != 0 &&
                        (kings_and_rooks & pin.men) == pin.men;
      blocked |= held ? pin.men : 0;
    }
  }
  for (colour const side : both_colours) {
    for (cascade_home const& home :
         cascade_homes[static_cast<std::size_t>(index_of(side))]) {
      bool const held = (board.of(side, home.kind) & home.square) != 0 &&
                        (home.around & ~blocked) == 0;
      blocked |= held ? home.square : 0;
    }
  }
  return blocked;
}

square_set back_rank_pockets(square_set blocked, move_shape shape,
                             square_set among) {
  square_set const back_open = ~blocked & back_ranks;
  among &= back_open;
  // A knight leaps onto the back ranks from ranks 3 and 6, never blocked.
  if (among == 0 || shape == move_shape::knight) {
    return 0;
  }
  // Those that step straight into ranks 2 and 7 (any step off the back
  // rank lands there), most of them, first; then, for kings, queens and
  // rooks, those that reach such a square along their rank.
  constexpr square_set next_ranks = rank_2_squares | rank_7_squares;
  square_set const stepping = steps_of(~blocked & next_ranks, shape);
  among &= ~stepping;
  if (among == 0 || shape == move_shape::bishop) {
    return among;
  }
  return among & ~along_ranks(stepping & back_open, back_open);
}

bool clear_of_pockets(square_set blocked, shaped_squares const& asked) {
  square_set const back_open = ~blocked & back_ranks;
  square_set kings = asked.kings & back_open;
  square_set rooks = asked.rooks & back_open;
  square_set const bishops = asked.bishops & back_open;
  if ((kings | rooks | bishops) == 0) {
    return true;
  }
  // As back_rank_pockets, for the three shapes at once.
  constexpr square_set next_ranks = rank_2_squares | rank_7_squares;
  square_set const open_next = ~blocked & next_ranks;
  square_set const straight = (open_next << 8U) | (open_next >> 8U);
  square_set const diagonal = bishop_steps(open_next);
  kings &= ~(straight | diagonal);
  rooks &= ~straight;
  if ((bishops & ~diagonal) != 0) {
    return false;
  }
  return (kings == 0 || (kings & ~along_ranks((straight | diagonal) & back_open,
                                              back_open)) == 0) &&
         (rooks == 0 ||
          (rooks & ~along_ranks(straight & back_open, back_open)) == 0);
}

square_set region_of(square_set blocked, move_shape shape, square_set pockets,
                     square_set seeds) {
  seeds &= ~blocked;
  square_set const outside = seeds & ~pockets;
  square_set region = 0;
  if (outside != 0) {
    region = ~blocked & ~pockets;
    if (shape == move_shape::bishop) {
      region &= ((outside & light_squares) != 0 ? light_squares : 0) |
                ((outside & ~light_squares) != 0 ? ~light_squares : 0);
    }
  }
  square_set const inside = seeds & pockets;
  return region |
         (shape == move_shape::bishop ? inside : along_ranks(inside, pockets));
}

} // namespace wendle
