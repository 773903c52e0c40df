// The bound, side by side: each side's fewest moves, then the plies those
// moves need with the sides taking turns.
//
// A side's moves are at least the sum, over its target men not yet in
// place, of the fewest moves some man of its own now needs to become that
// man on its square, on an empty board. In any game to the target each
// target man is one man of now (men keep their identity, a pawn that
// promotes included), distinct men for distinct target men, and every move
// of that man is a move of its side; the distance on an empty board is no
// more than the man's moves, since men in the way only lengthen routes, and
// taking the least over all men of now is no more than the distance of the
// man the game uses. Castling moves two men at once and the king two
// squares, so it takes off two where it can still happen.

#include "proof_game/plies_bound.hpp"

#include "core/attacks.hpp"
#include "core/table_index.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

namespace {

constexpr int absolute(int value) {
  return value < 0 ? -value : value;
}

// knight_distance[from][to]: the fewest knight moves on an empty board,
// found a layer at a time from the leaps of attacks.hpp.
constexpr std::array<std::array<std::uint8_t, 64>, 64> knight_distance = [] {
  std::array<std::array<std::uint8_t, 64>, 64> table{};
  for (board_square from = 0; from < 64; ++from) {
    square_set reached = square_bit(from);
    square_set frontier = reached;
    for (std::uint8_t moves = 1; frontier != 0; ++moves) {
      square_set next = 0;
      for (square_set left = frontier; left != 0; left &= left - 1) {
        next |= knight_moves[at(std::countr_zero(left))];
      }
      frontier = next & ~reached;
      reached |= frontier;
      for (square_set left = frontier; left != 0; left &= left - 1) {
        table[at(from)][at(std::countr_zero(left))] = moves;
      }
    }
  }
  return table;
}();

static_assert(knight_distance[0][63] == 6 && knight_distance[0][9] == 4 &&
              knight_distance[board_square_at(6, 1)][board_square_at(5, 3)] ==
                  1);

// The kind's slot in bound_target::kinds.
constexpr std::size_t slot_of(man_kind kind, board_square square) {
  switch (kind) {
  case man_kind::king:
    return 0;
  case man_kind::queen:
    return 1;
  case man_kind::rook:
    return 2;
  case man_kind::bishop:
    return is_light_square(square) ? 3 : 4;
  case man_kind::knight:
    return 5;
  case man_kind::pawn:
    break;
  }
  return 6;
}

// The fewest moves of a pawn between two squares: one rank forward a move,
// a file aside only with a capture (at most captures of them), and one
// move saved by a double step from the starting rank where at least two
// ranks are gained without capturing. A pawn never goes back.
int pawn_distance(int captures, colour side, board_square from,
                  board_square arrival) {
  bool const white = side == colour::white;
  int const ranks = white ? board_rank(arrival) - board_rank(from)
                          : board_rank(from) - board_rank(arrival);
  int const files = absolute(board_file(from) - board_file(arrival));
  if (ranks < files || files > captures) {
    return unreachable_plies;
  }
  bool const double_step =
      board_rank(from) == (white ? 2 : 7) && ranks - files >= 2;
  return ranks - (double_step ? 1 : 0);
}

// The fewest moves of a pawn to the last rank, with nothing in the way: no
// promotion route is shorter.
int promotion_floor(colour side, board_square from) {
  bool const white = side == colour::white;
  int const ranks = white ? 8 - board_rank(from) : board_rank(from) - 1;
  return ranks - (board_rank(from) == (white ? 2 : 7) ? 1 : 0);
}

// A pawn that becomes a piece of kind on arrival: its route to a promotion
// square, then the piece's from there.
int promotion_distance(int captures, colour side, board_square from,
                       man_kind kind, board_square arrival) {
  int const last_rank = side == colour::white ? 8 : 1;
  int best = unreachable_plies;
  for (int file = 0; file < 8; ++file) {
    board_square const corner = board_square_at(file, last_rank);
    int const route = pawn_distance(captures, side, from, corner) +
                      piece_distance(kind, corner, arrival);
    best = std::min(best, route);
  }
  return best;
}

// The fewest moves of any man of side now to become the target's man of
// kind on square.
int fewest_moves_to(int captures, board_position const& now, colour side,
                    man_kind kind, board_square square) {
  int best = unreachable_plies;
  for (square_set men = now.of(side, kind); men != 0; men &= men - 1) {
    board_square const from = std::countr_zero(men);
    best = std::min(best, kind == man_kind::pawn
                              ? pawn_distance(captures, side, from, square)
                              : piece_distance(kind, from, square));
  }
  if (kind == man_kind::pawn || kind == man_kind::king) {
    return best;
  }
  for (square_set pawns = now.of(side, man_kind::pawn); pawns != 0;
       pawns &= pawns - 1) {
    board_square const from = std::countr_zero(pawns);
    if (promotion_floor(side, from) < best) {
      best = std::min(best,
                      promotion_distance(captures, side, from, kind, square));
    }
  }
  return best;
}

constexpr std::uint8_t rights_of(colour side) {
  return side == colour::white ? (white_kingside | white_queenside)
                               : (black_kingside | black_queenside);
}

// The side's fewest moves to the target; unreachable_plies where none.
int side_moves(board_position const& now, bound_target const& target,
               colour side) {
  auto const index = static_cast<std::size_t>(index_of(side));
  colour const other = opponent_of(side);
  // Each capture takes one man of the other side, and nothing else does.
  int const captures = count_of(now.all_of(other)) -
                       target.counts[static_cast<std::size_t>(index_of(other))];
  int total = 0;
  for (int man = 0; man < target.counts[index]; ++man) {
    auto const& wanted = target.men[index][static_cast<std::size_t>(man)];
    if ((now.of(side, wanted.kind) & square_bit(wanted.square)) != 0) {
      continue;
    }
    total += fewest_moves_to(captures, now, side, wanted.kind, wanted.square);
    if (total >= unreachable_plies) {
      return unreachable_plies;
    }
  }
  square_set const king = now.of(side, man_kind::king);
  if ((king & target.position.of(side, man_kind::king)) != 0) {
    total += lost_rights_moves(now, target.position, side);
  } else if ((now.castling & rights_of(side)) != 0) {
    total = std::max(0, total - 2);
  }
  // Every capture is a move of the side that makes it.
  return std::max(total, captures);
}

} // namespace

// The fewest moves of a piece (not a pawn) between two squares on an empty
// board: a king's steps, a knight's table, and for the sliders one move
// along a line and two otherwise (a bishop only on its own colour).
int piece_distance(man_kind kind, board_square from, board_square arrival) {
  if (from == arrival) {
    return 0;
  }
  int const files = absolute(board_file(from) - board_file(arrival));
  int const ranks = absolute(board_rank(from) - board_rank(arrival));
  bool const straight = files == 0 || ranks == 0;
  bool const diagonal = files == ranks;
  switch (kind) {
  case man_kind::king:
    return std::max(files, ranks);
  case man_kind::queen:
    return straight || diagonal ? 1 : 2;
  case man_kind::rook:
    return straight ? 1 : 2;
  case man_kind::bishop:
    if (is_light_square(from) != is_light_square(arrival)) {
      return unreachable_plies;
    }
    return diagonal ? 1 : 2;
  case man_kind::knight:
    return knight_distance[at(from)][at(arrival)];
  case man_kind::pawn:
    break;
  }
  return unreachable_plies;
}

// Castling rights a side still has now and the target lacks, where king
// and rooks are in place both now and in the target (so their distances
// count nothing): each such right is lost by the king moving and coming
// back (two moves), by its rook doing so (two), or by the rook leaving or
// being taken and another man coming to the corner (one at least); so
// one move each, two for both, beyond what the distances count. Castling
// itself is such a king move, and brings the king back in two more.
int lost_rights_moves(board_position const& now, board_position const& target,
                      colour side) {
  std::uint8_t const lost =
      static_cast<std::uint8_t>(now.castling & ~target.castling) &
      rights_of(side);
  if (lost == 0) {
    return 0;
  }
  square_set const rooks_now = now.of(side, man_kind::rook);
  square_set const rooks_then = target.of(side, man_kind::rook);
  int const home_rank = side == colour::white ? 1 : 8;
  int moves = 0;
  for (bool const kingside : {true, false}) {
    std::uint8_t const right = static_cast<std::uint8_t>(
        rights_of(side) & (kingside ? (white_kingside | black_kingside)
                                    : (white_queenside | black_queenside)));
    square_set const corner =
        square_bit(board_square_at(kingside ? 7 : 0, home_rank));
    if ((lost & right) != 0 && (rooks_now & rooks_then & corner) != 0) {
      ++moves;
    }
  }
  return moves;
}

// Whether now can still become the target at all: men only disappear, a
// piece the target has beyond now's comes from a pawn promoting (and that
// pawn is no longer one), and castling rights only disappear.
bool counts_allow(board_position const& now, bound_target const& target) {
  if ((target.position.castling & ~now.castling) != 0) {
    return false;
  }
  // A target with an en-passant square is reached right after the double
  // step over it, so until then the pawn that makes it stands on its
  // starting square, where no pawn ever comes back to. Only a position
  // right after that same step can be the target itself.
  board_square const passed = target.position.en_passant;
  if (passed != no_square && now.en_passant != passed) {
    colour const stepped = opponent_of(target.position.side_to_move);
    board_square const start = passed + (stepped == colour::white ? -8 : 8);
    if ((now.of(stepped, man_kind::pawn) & square_bit(start)) == 0) {
      return false;
    }
  }
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    std::array<int, 7> have{};
    for (int kind = 0; kind < kind_count; ++kind) {
      for (square_set men = now.of(side, static_cast<man_kind>(kind)); men != 0;
           men &= men - 1) {
        ++have[slot_of(static_cast<man_kind>(kind), std::countr_zero(men))];
      }
    }
    int promotions = 0;
    for (std::size_t slot = 1; slot < 6; ++slot) {
      promotions += std::max(0, target.kinds[index][slot] - have[slot]);
    }
    if (promotions > have[6] - target.kinds[index][6]) {
      return false;
    }
  }
  return true;
}

// Plies for white's and black's moves with the sides taking turns from
// the side to move now; a game's length has the parity that turns the side
// to move now into the target's.
int plies_for(int white_moves, int black_moves, colour now, colour then) {
  bool const white_first = now == colour::white;
  int plies = std::max({0, white_first ? 2 * white_moves - 1 : 2 * white_moves,
                        white_first ? 2 * black_moves : 2 * black_moves - 1});
  if ((plies % 2 == 1) != (now != then)) {
    ++plies;
  }
  return plies;
}

bound_target make_bound_target(board_position const& target) {
  bound_target made;
  made.position = target;
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    made.hopeless = made.hopeless || count_of(target.all_of(side)) > 16 ||
                    count_of(target.of(side, man_kind::king)) != 1;
    if (made.hopeless) {
      return made;
    }
    for (int kind = 0; kind < kind_count; ++kind) {
      auto const man = static_cast<man_kind>(kind);
      for (square_set men = target.of(side, man); men != 0; men &= men - 1) {
        board_square const square = std::countr_zero(men);
        made.men[index][static_cast<std::size_t>(made.counts[index]++)] = {
            static_cast<std::int8_t>(square), man};
        ++made.kinds[index][slot_of(man, square)];
      }
    }
  }
  square_set const pawns = target.of(colour::white, man_kind::pawn) |
                           target.of(colour::black, man_kind::pawn);
  // A right needs its king and rook on their home squares.
  constexpr std::array<std::uint8_t, 4> rights{white_kingside, white_queenside,
                                               black_kingside, black_queenside};
  constexpr std::array<board_square, 4> corners{7, 0, 63, 56};
  constexpr std::array<board_square, 4> kings{4, 4, 60, 60};
  for (std::size_t right = 0; right < rights.size(); ++right) {
    colour const side = right < 2 ? colour::white : colour::black;
    bool const in_place =
        (target.of(side, man_kind::king) & square_bit(kings[right])) != 0 &&
        (target.of(side, man_kind::rook) & square_bit(corners[right])) != 0;
    made.hopeless =
        made.hopeless || ((target.castling & rights[right]) != 0 && !in_place);
  }
  made.hopeless = made.hopeless || (pawns & back_ranks) != 0;
  return made;
}

int plies_bound(board_position const& now, bound_target const& target) {
  if (target.hopeless || !counts_allow(now, target)) {
    return unreachable_plies;
  }
  int const white = side_moves(now, target, colour::white);
  int const black = side_moves(now, target, colour::black);
  if (white >= unreachable_plies || black >= unreachable_plies) {
    return unreachable_plies;
  }
  return plies_for(white, black, now.side_to_move,
                   target.position.side_to_move);
}

} // namespace wendle
