// The origins of the men off the blocked squares.
//
// Why a man's origin must be in its region: a man that is not a pawn keeps
// its kind from the move that made it (the start, or a promotion) to the
// end. Every move it makes stops on a square that no blocked man holds
// (those squares hold their own men all game) and passes only over empty
// squares (a blocked square is never empty). So, moves being the same read
// backwards for every kind but the pawn, the square it was made on and its
// square now are joined by steps of its shape through squares that are
// not blocked: each is in the other's region (region_of). Other men in its
// way are not counted, so the region holds every square it can have come
// from, and more.
//
// Its origin is a start square of its kind and colour that is not blocked
// (a blocked start square holds its first man, which is some other man
// than this one), each giving at most one man; or a square of the far rank
// on which a pawn of its colour can have promoted: not blocked (a pawn
// moving onto it would need it empty, which it never was, or would take
// the man that stands there still), with a square below it, straight or
// diagonal, that is not blocked, for the pawn to have stood on; each
// promotion spends one of the colour's pawns, so none is made where it has
// all eight.

#include "analysis/men_origins.hpp"

#include "analysis/blocked_squares.hpp"

#include <algorithm>
#include <array>

namespace wendle {

namespace {

// The men of one kind, for bishops of one square colour, with the start
// squares that can have given them (two at most).
struct origin_group {
  square_set men;
  square_set starts; // those not blocked
  move_shape shape;
  bool promoted; // whether a promotion can have made one
};

// The far-rank squares on which a pawn of the side can have promoted.
square_set promotion_squares(board_position const& board, colour side,
                             square_set blocked) {
  if (count_of(board.of(side, man_kind::pawn)) >= 8) {
    return 0;
  }
  bool const white = side == colour::white;
  square_set const stood = ~blocked & (white ? rank_7_squares : rank_2_squares);
  // The squares in front of those, straight or one file aside.
  square_set const below =
      stood | ((stood << 1U) & not_file_a) | ((stood >> 1U) & not_file_h);
  return (white ? below << 8U : below >> 8U) & ~blocked;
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
// squares can give). Each start square gives one man among those in its
// region, or none; every other man needs a promotion square's region.
// All ways of filling the two start squares are tried.
int fewest_promotions(origin_group const& group, square_set blocked,
                      square_set pockets, square_set promotion_squares,
                      square_set& caged) {
  // The men each start square's region holds, the lower square's first.
  std::array<square_set, 2> reached{};
  square_set starts = group.starts;
  for (square_set& men : reached) {
    square_set const start = starts & (~starts + 1);
    men = start != 0
              ? region_of(blocked, group.shape, pockets, start) & group.men
              : 0;
    starts &= ~start;
  }
  square_set const by_promotion =
      group.promoted
          ? region_of(blocked, group.shape, pockets, promotion_squares) &
                group.men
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

// The side's men off the blocked squares by kind, bishops by square
// colour, with their start squares off them.
std::array<origin_group, 6> groups_of(board_position const& board, colour side,
                                      square_set blocked) {
  square_set const open = ~blocked;
  int const rank = side == colour::white ? 1 : 8;
  auto const home = [rank, open](int file) {
    return square_bit(board_square_at(file, rank)) & open;
  };
  square_set const bishops = board.of(side, man_kind::bishop) & open;
  // c1 and f8 are dark, f1 and c8 light.
  square_set const bishop_starts = home(2) | home(5);
  return {{
      {board.of(side, man_kind::king) & open, home(4), move_shape::king, false},
      {board.of(side, man_kind::queen) & open, home(3), move_shape::king, true},
      {board.of(side, man_kind::rook) & open, home(0) | home(7),
       move_shape::rook, true},
      {bishops & light_squares, bishop_starts & light_squares,
       move_shape::bishop, true},
      {bishops & ~light_squares, bishop_starts & ~light_squares,
       move_shape::bishop, true},
      {board.of(side, man_kind::knight) & open, home(1) | home(6),
       move_shape::knight, true},
  }};
}

// The men of either colour on their own start squares, by kind.
struct men_at_home {
  square_set kings;
  square_set queens;
  square_set rooks;
  square_set bishops;
};

constexpr square_set king_homes = 0x1000000000000010U;
constexpr square_set queen_homes = 0x0800000000000008U;
constexpr square_set rook_homes = 0x8100000000000081U;
constexpr square_set bishop_homes = 0x2400000000000024U;

men_at_home men_at_home_of(board_position const& board) {
  constexpr square_set white_half = 0x00000000FFFFFFFFU;
  auto const at_home = [&](man_kind kind, square_set homes) {
    return ((board.of(colour::white, kind) & white_half) |
            (board.of(colour::black, kind) & ~white_half)) &
           homes;
  };
  return {at_home(man_kind::king, king_homes),
          at_home(man_kind::queen, queen_homes),
          at_home(man_kind::rook, rook_homes),
          at_home(man_kind::bishop, bishop_homes)};
}

// Whether no man, and no start square that is not blocked, lies in a
// pocket of its kind's shape (back_rank_pockets; knights have none), but
// for men on their own start squares. Then each of those takes its own
// square, and every other man and every other start square it can have
// come from are in the one region its shape crosses, so each of those
// start squares reaches every such man of its kind.
bool none_in_pockets(board_position const& board, square_set blocked,
                     men_at_home const& home) {
  auto const both = [&](man_kind kind) {
    return board.of(colour::white, kind) | board.of(colour::black, kind);
  };
  return clear_of_pockets(
      blocked, {(both(man_kind::king) | both(man_kind::queen) | king_homes |
                 queen_homes) &
                    ~(home.kings | home.queens),
                (both(man_kind::rook) | rook_homes) & ~home.rooks,
                (both(man_kind::bishop) | bishop_homes) & ~home.bishops});
}

} // namespace

bool beyond_the_start(board_position const& board) {
  return std::any_of(
      both_colours.begin(), both_colours.end(), [&](colour side) {
        square_set const bishops = board.of(side, man_kind::bishop);
        square_set const rooks = board.of(side, man_kind::rook);
        square_set const knights = board.of(side, man_kind::knight);
        // Clearing the lowest of three leaves two.
        return more_than_one(board.of(side, man_kind::queen)) ||
               more_than_one(bishops & light_squares) ||
               more_than_one(bishops & ~light_squares) ||
               more_than_one(rooks & (rooks - 1)) ||
               more_than_one(knights & (knights - 1));
      });
}

// The blocked squares are pawns on their start squares and pieces on their
// own start squares, no others; with all of those taken as blocked,
// every pocket of the true ones lies inside a pocket, so a board with no
// man nor start square in one has none in a true one either.
bool origins_clear(board_position const& board, bool beyond_start) {
  if (beyond_start) {
    return false;
  }
  men_at_home const home = men_at_home_of(board);
  square_set const held =
      (board.of(colour::white, man_kind::pawn) & rank_2_squares) |
      (board.of(colour::black, man_kind::pawn) & rank_7_squares) | home.kings |
      home.queens | home.rooks | home.bishops;
  return none_in_pockets(board, held, home);
}

origin_findings find_men_origins(board_position const& board,
                                 square_set blocked) {
  origin_findings found;
  // With no man beyond the start's, the men of a kind off blocked squares
  // are no more than its start squares off them (a blocked start square
  // holds its own first man); with all of them in one region, each takes
  // a start square of its own, and no promotion is needed.
  if (!beyond_the_start(board) &&
      none_in_pockets(board, blocked, men_at_home_of(board))) {
    return found;
  }
  // Each shape's pockets, in move_shape's order.
  std::array<square_set, 4> pockets_of{};
  for (move_shape const shape : {move_shape::king, move_shape::rook,
                                 move_shape::bishop, move_shape::knight}) {
    pockets_of[static_cast<std::size_t>(shape)] =
        back_rank_pockets(blocked, shape, ~square_set{0});
  }
  for (colour const side : both_colours) {
    square_set const promoted = promotion_squares(board, side, blocked);
    int total = 0;
    square_set& caged = found.caged[side];
    for (origin_group const& group : groups_of(board, side, blocked)) {
      // As above, for the group alone: no more men than open start
      // squares, none of them in a pocket.
      auto const& pockets = pockets_of[static_cast<std::size_t>(group.shape)];
      if (group.men == 0 || (count_of(group.men) <= count_of(group.starts) &&
                             ((group.men | group.starts) & pockets) == 0)) {
        continue;
      }
      int const needed =
          fewest_promotions(group, blocked, pockets, promoted, caged);
      total += needed > 0 ? needed : 0;
    }
    found.promotions[side] = caged != 0 ? 0 : total;
  }
  return found;
}

} // namespace wendle
