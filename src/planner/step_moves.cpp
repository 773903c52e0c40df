// The step estimates (step_moves.hpp), a man's moves counted on his own:
// a pawn's pushes with a toll for each man on the squares it passes, the
// routes of the men it takes round the pawns (plan_routes.hpp).

#include "planner/step_moves.hpp"

#include "proof_game/plies_bound.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace wendle {

namespace {

// The toll of a man standing where a pawn must pass, or of a pawn of the
// file it takes onto out of its place there: moves to clear the way.
constexpr int in_the_way = 2;

// The fewest moves of the nearest of the side's men of the class to square.
int nearest_of_class(route_cache& routes, board_position const& board,
                     colour side, piece_class wanted, board_square square) {
  int best = unreachable_plies;
  for (square_set men = men_of_class(board, side, wanted); men != 0;
       men &= men - 1) {
    best = std::min(best, routes.moves(kind_of(wanted), std::countr_zero(men),
                                       square, all_pawns(board)));
  }
  return best;
}

// Moves to clear the squares a pawn pushes over, from square (left out)
// the given number of pushes on: a pawn there ends the way (-1), any other
// man costs the toll.
int pushes_cost(board_position const& board, board_square square, colour side,
                int pushes) {
  int const step = pawn_direction(side);
  square_set const pawns = all_pawns(board);
  int cost = pushes;
  for (int push = 1; push <= pushes; ++push) {
    square_set const bit = square_bit(square + push * step);
    if ((pawns & bit) != 0) {
      return -1;
    }
    cost += (board.occupied() & bit) != 0 ? in_the_way : 0;
  }
  return cost;
}

} // namespace

int nearest_piece(route_cache& routes, board_position const& board, colour side,
                  board_square square) {
  int best = unreachable_plies;
  for (int kind = 0; kind < kind_count - 1; ++kind) {
    auto const piece = static_cast<man_kind>(kind);
    for (square_set men = board.of(side, piece); men != 0; men &= men - 1) {
      best = std::min(best, routes.moves(piece, std::countr_zero(men), square,
                                         all_pawns(board)));
    }
  }
  return best;
}

pawn_taking::square_cost pawn_taking::after(int pushes) const {
  int const step = pawn_direction(side);
  board_square const before = square + pushes * step;
  board_square const arrival =
      board_square_at(into.file, board_rank(before)) + step;
  // Further on, a promotion (another step), a pawn in the way, or
  // higher than the pawn may stay.
  int const way = pushes_cost(board, square, side, pushes);
  if (board_rank(arrival) == relative_rank(side, 8) || way < 0 ||
      relative_rank(side, board_rank(arrival)) > landing) {
    return {arrival, -1, true};
  }
  int const fit = fit_pushes(arrival);
  return {arrival, fit < 0 ? -1 : way + fit, false};
}

// The pushes that leave exactly the place's number of the file's pawns
// below arrival and none on it, or -1 where none do. Pawns keep their
// order on a file, so the lowest of them must end below and the rest
// above; a pawn goes only forward, and no further than its limit lets
// it, so a white pawn above arrival that must be below it, a black one
// below that must be above, or a push past the limit rules the square
// out.
int pawn_taking::fit_pushes(board_square arrival) const {
  int const level = board_rank(arrival);
  int pushes = 0;
  int index = 0;
  for (square_set pawns = pawns_on_file(board, into.file); pawns != 0;
       pawns &= pawns - 1, ++index) {
    board_square const held = std::countr_zero(pawns);
    int const rank = board_rank(held);
    bool const below = index < into.place;
    if ((below && rank < level) || (!below && rank > level)) {
      continue;
    }
    colour const owner =
        (board.of(colour::white, man_kind::pawn) & square_bit(held)) != 0
            ? colour::white
            : colour::black;
    if ((owner == colour::white) == below) {
      return -1;
    }
    int const stop = below ? level - 1 : level + 1;
    int const limit = limits[static_cast<std::size_t>(into.file)]
                            [static_cast<std::size_t>(index)];
    if (relative_rank(owner, stop) > limit) {
      return -1;
    }
    pushes += std::abs(stop - rank);
  }
  return pushes;
}

int pawn_capture_moves(route_cache& routes, pawn_taking const& taking,
                       piece_class taken) {
  int best = unreachable_plies;
  for (int pushes = 0;; ++pushes) {
    pawn_taking::square_cost const cost = taking.after(pushes);
    if (cost.last) {
      break;
    }
    if (cost.moves < 0) {
      continue;
    }
    int const victim = nearest_of_class(
        routes, taking.board, opponent_of(taking.side), taken, cost.arrival);
    int const own =
        (taking.board.all_of(taking.side) & square_bit(cost.arrival)) != 0 ? 1
                                                                           : 0;
    best = std::min(best, cost.moves + victim + own + 1);
  }
  return best;
}

// The pawn at square of side takes the pawn at victim: they meet on some
// rank (in side's count) where the victim stands and the taker one below.
// No pawn passes another on its file, so the meeting rank must lie above
// every pawn between them on the victim's file and leave the taker below
// every pawn ahead of it on its own; where none does, the step is lost.
// Between those, the pushes of both number the same for every rank.
int pawn_pawn_moves(board_position const& board, colour side,
                    pawn_pair const& pair) {
  board_square const square = pair.taker;
  board_square const victim = pair.victim;
  auto const rank_of = [side](board_square held) {
    return relative_rank(side, board_rank(held));
  };
  int const from = rank_of(square);
  int const meeting = rank_of(victim);
  int lowest = from + 1;
  int highest = std::min(meeting, pair.landing);
  for (square_set pawns = pawns_on_file(board, board_file(victim)); pawns != 0;
       pawns &= pawns - 1) {
    int const rank = rank_of(std::countr_zero(pawns));
    if (rank > from && rank < meeting) {
      lowest = std::max(lowest, rank + 1);
    }
  }
  for (square_set pawns = pawns_on_file(board, board_file(square)); pawns != 0;
       pawns &= pawns - 1) {
    int const rank = rank_of(std::countr_zero(pawns));
    if (rank > from) {
      highest = std::min(highest, rank);
    }
  }
  return lowest > highest ? unreachable_plies : meeting - from;
}

int promotion_moves(route_cache& routes, board_position const& board,
                    colour side, board_square square, int into,
                    piece_class taken, bool capture) {
  int const step = pawn_direction(side);
  int const pushes =
      7 - relative_rank(side, board_rank(square)) - (capture ? 1 : 0);
  int const way = pushes_cost(board, square, side, pushes);
  if (way < 0) {
    return unreachable_plies;
  }
  board_square const arrival =
      capture ? board_square_at(into, relative_rank(side, 8))
              : square + (pushes + 1) * step;
  if (!capture) {
    // The square promoted on must be empty.
    return way + 1 +
           ((board.occupied() & square_bit(arrival)) != 0 ? in_the_way : 0);
  }
  return way +
         nearest_of_class(routes, board, opponent_of(side), taken, arrival) + 1;
}

int nearest_capture(route_cache& routes, board_position const& board,
                    colour side, piece_class taken) {
  int best = unreachable_plies;
  for (square_set men = men_of_class(board, opponent_of(side), taken); men != 0;
       men &= men - 1) {
    best = std::min(best,
                    nearest_piece(routes, board, side, std::countr_zero(men)));
  }
  return best;
}

bool pawns_can_meet(board_position const& board, capture_step const& step) {
  board_square const square =
      pawn_at_place(board, {step.from, step.from_place});
  board_square const victim = pawn_at_place(board, {step.to, step.place});
  return square == no_square || victim == no_square ||
         pawn_pawn_moves(board, step.side, {square, victim}) <
             unreachable_plies;
}

} // namespace wendle
