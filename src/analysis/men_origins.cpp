// The origins of the men off the blocked squares.
//
// Why a man's origin must be in its flood: a man that is not a pawn keeps
// its kind from the move that made it (the start, or a promotion) to the
// end. Every move it makes stops on a square that no blocked man holds
// (those squares hold their own men all game) and passes only over empty
// squares (a blocked square is never empty). So, moves being the same read
// backwards for every kind but the pawn, the square it was made on is
// reached from its square now by steps of its shape through squares that
// are not blocked: flood(). Other men in its way are not counted, so the
// flood holds every square it can have come from, and more.
//
// Its origin is a start square of its kind and colour that is not blocked
// (a blocked start square holds its first man, which is some other man
// than this one), each giving at most one man; or a square of the far rank
// on which a pawn of its colour can have promoted: not blocked (a pawn
// moving there would take a man that stands there now, or pass onto a
// square never empty), with a square below it, straight or diagonal, that
// is not blocked for the pawn to have stood on; each promotion spends one
// of the colour's pawns, so none is made where it has all eight.

#include "analysis/men_origins.hpp"

#include "analysis/blocked_squares.hpp"

#include <array>

namespace wendle {

namespace {

// The men of one kind, for bishops of one square colour, with the start
// squares that can have given them (two at most).
struct origin_group {
  square_set men;
  std::array<board_square, 2> starts;
  move_shape shape;
  bool promoted; // whether a promotion can have made one
};

// The far-rank squares on which a pawn of the side can have promoted.
square_set promotion_squares(board_position const& board, colour side,
                             square_set blocked) {
  if (count_of(board.of(side, man_kind::pawn)) >= 8) {
    return 0;
  }
  int const last = side == colour::white ? 8 : 1;
  int const before = side == colour::white ? 7 : 2;
  square_set squares = 0;
  for (int file = 0; file < 8; ++file) {
    board_square const square = board_square_at(file, last);
    bool from_below = false;
    for (int from = file - 1; from <= file + 1; ++from) {
      from_below = from_below ||
                   (from >= 0 && from < 8 &&
                    (blocked & square_bit(board_square_at(from, before))) == 0);
    }
    if (from_below && (blocked & square_bit(square)) == 0) {
      squares |= square_bit(square);
    }
  }
  return squares;
}

// take(man) for no man (0), then for each square of the set alone.
template <typename Take>
void for_each_choice(square_set men, Take const& take) {
  take(square_set{0});
  for (; men != 0; men &= men - 1) {
    take(men & (~men + 1));
  }
}

// The fewest of the group's men that promotions must have given, or -1
// where they cannot all have origins; caged receives, then, the men
// without one (those no origin reaches, or failing such, those only start
// squares can give). Each start square gives one man among those its
// flood reaches, or none; every other man needs a promotion square in its
// flood. All ways of filling the two start squares are tried.
int fewest_promotions(origin_group const& group, square_set open,
                      square_set promotion_squares, square_set& caged) {
  std::array<square_set, 2> reached{};
  for (std::size_t start = 0; start < group.starts.size(); ++start) {
    board_square const square = group.starts[start];
    if (square != no_square) {
      reached[start] =
          flood(square_bit(square), open, group.shape, group.men) & group.men;
    }
  }
  square_set const by_promotion =
      group.promoted
          ? flood(promotion_squares, open, group.shape, group.men) & group.men
          : 0;
  int fewest = -1;
  for_each_choice(reached[0], [&](square_set first) {
    for_each_choice(reached[1] & ~first, [&](square_set second) {
      square_set const rest = group.men & ~first & ~second;
      if ((rest & ~by_promotion) == 0) {
        int const count = count_of(rest);
        fewest = fewest < 0 || count < fewest ? count : fewest;
      }
    });
  });
  if (fewest < 0) {
    square_set const unreached =
        group.men & ~(reached[0] | reached[1] | by_promotion);
    caged |= unreached != 0 ? unreached : group.men & ~by_promotion;
  }
  return fewest;
}

} // namespace

origin_findings find_men_origins(board_position const& board,
                                 square_set blocked) {
  origin_findings found;
  square_set const open = ~blocked;
  for (colour const side : both_colours) {
    int const rank = side == colour::white ? 1 : 8;
    // The start square on the file, where it is not blocked.
    auto const home = [rank, blocked](int file) {
      board_square const square = board_square_at(file, rank);
      return (blocked & square_bit(square)) == 0 ? square : no_square;
    };
    square_set const promoted = promotion_squares(board, side, blocked);
    square_set const bishops = board.of(side, man_kind::bishop) & open;
    // c1 and f8 are dark, f1 and c8 light.
    bool const c_file_light = is_light_square(board_square_at(2, rank));
    board_square const light_start = c_file_light ? home(2) : home(5);
    board_square const dark_start = c_file_light ? home(5) : home(2);
    std::array<origin_group, 6> const groups{{
        {board.of(side, man_kind::king) & open,
         {home(4), no_square},
         move_shape::king,
         false},
        {board.of(side, man_kind::queen) & open,
         {home(3), no_square},
         move_shape::king,
         true},
        {board.of(side, man_kind::rook) & open,
         {home(0), home(7)},
         move_shape::rook,
         true},
        {bishops & light_squares,
         {light_start, no_square},
         move_shape::bishop,
         true},
        {bishops & ~light_squares,
         {dark_start, no_square},
         move_shape::bishop,
         true},
        {board.of(side, man_kind::knight) & open,
         {home(1), home(6)},
         move_shape::knight,
         true},
    }};
    int total = 0;
    square_set& caged = found.caged[side];
    for (origin_group const& group : groups) {
      if (group.men == 0) {
        continue;
      }
      int const needed = fewest_promotions(group, open, promoted, caged);
      total += needed > 0 ? needed : 0;
    }
    found.promotions[side] = caged != 0 ? 0 : total;
  }
  return found;
}

} // namespace wendle
