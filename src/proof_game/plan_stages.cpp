// The estimates of a step stage count the moves of both sides that the
// step's one move needs before it: a pawn's pushes to where it takes or
// promotes, and the shortest route (on an empty board) of the man it takes
// to the square it takes on, or of the piece that takes a pawn to that
// pawn. Men in the way are not counted but by a small toll, so the
// estimate is no bound; the stage's search only looks for some game, and
// every game is checked move by move before it is handed out.

#include "proof_game/plan_stages.hpp"

#include "moves/play_move.hpp"
#include "proof_game/plan_routes.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace wendle {

namespace {

// The toll of a man standing where a pawn must pass, or of a pawn of the
// file it takes onto out of its place there: moves to clear the way.
constexpr int in_the_way = 2;

man_kind kind_of(piece_class wanted) {
  switch (wanted) {
  case piece_class::queen:
    return man_kind::queen;
  case piece_class::rook:
    return man_kind::rook;
  case piece_class::knight:
    return man_kind::knight;
  default:
    return man_kind::bishop;
  }
}

square_set pawns_on_file(board_position const& board, int file) {
  square_set const column = square_set{0x0101010101010101U}
                            << static_cast<unsigned>(file);
  return (board.of(colour::white, man_kind::pawn) |
          board.of(colour::black, man_kind::pawn)) &
         column;
}

// The square of the pawn at place (from rank 1 upward) on file; no_square.
board_square pawn_at_place(board_position const& board, int file, int place) {
  square_set pawns = pawns_on_file(board, file);
  for (int skipped = 0; skipped < place && pawns != 0; ++skipped) {
    pawns &= pawns - 1;
  }
  return pawns == 0 ? no_square : std::countr_zero(pawns);
}

square_set all_pawns(board_position const& board) {
  return board.of(colour::white, man_kind::pawn) |
         board.of(colour::black, man_kind::pawn);
}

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

// The fewest moves of the nearest of the side's pieces or king to square.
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

// Moves to clear the squares a pawn pushes over, from square (left out)
// the given number of pushes on: a pawn there ends the way (-1), any other
// man costs the toll.
int pushes_cost(board_position const& board, board_square square, int step,
                int pushes) {
  square_set const pawns = board.of(colour::white, man_kind::pawn) |
                           board.of(colour::black, man_kind::pawn);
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

// A pawn at square of side takes on file into, at the place there that
// place names, a man of the other side of class taken: the least over the
// squares it may take on.
int pawn_capture_moves(route_cache& routes, board_position const& board,
                       colour side, board_square square, int into, int place,
                       piece_class taken) {
  int const step = pawn_direction(side);
  int const last = relative_rank(side, 8);
  int best = unreachable_plies;
  for (int pushes = 0;; ++pushes) {
    board_square const before = square + pushes * step;
    board_square const arrival =
        board_square_at(into, board_rank(before)) + step;
    if (board_rank(arrival) == last) {
      break; // that would be a promotion, another step
    }
    int const way = pushes_cost(board, square, step, pushes);
    if (way < 0) {
      break;
    }
    square_set const below =
        pawns_on_file(board, into) & (square_bit(arrival) - 1);
    int const misplaced = std::abs(count_of(below) - place);
    int const victim =
        nearest_of_class(routes, board, opponent_of(side), taken, arrival);
    int const own = (board.all_of(side) & square_bit(arrival)) != 0 ? 1 : 0;
    best = std::min(best, way + in_the_way * misplaced + victim + own + 1);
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
                    board_square square, board_square victim) {
  auto const rank_of = [side](board_square at) {
    return relative_rank(side, board_rank(at));
  };
  int const from = rank_of(square);
  int const to = rank_of(victim);
  int lowest = from + 1;
  int highest = to;
  for (square_set pawns = pawns_on_file(board, board_file(victim)); pawns != 0;
       pawns &= pawns - 1) {
    int const rank = rank_of(std::countr_zero(pawns));
    if (rank > from && rank < to) {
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
  return lowest > highest ? unreachable_plies : to - from;
}

int promotion_moves(route_cache& routes, board_position const& board,
                    colour side, board_square square, int into,
                    piece_class taken, bool capture) {
  int const step = pawn_direction(side);
  int const pushes =
      7 - relative_rank(side, board_rank(square)) - (capture ? 1 : 0);
  int const way = pushes_cost(board, square, step, pushes);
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

// Whether the pawns of a later step that takes a pawn can still meet, as
// they stand now: the pawns at the step's places, which the steps before it
// may shift, so this is a guess.
bool pawns_can_meet(board_position const& board, capture_step const& step) {
  board_square const square = pawn_at_place(board, step.from, step.from_place);
  board_square const victim = pawn_at_place(board, step.to, step.place);
  return square == no_square || victim == no_square ||
         pawn_pawn_moves(board, step.side, square, victim) < unreachable_plies;
}

} // namespace

stage_goal stage_goal::step(bound_target const& target,
                            capture_step const& step, plan_state const& next,
                            capture_step const* later, int later_count) {
  stage_goal goal(target);
  goal.step_ = step;
  goal.next_ = next;
  goal.later_ = later;
  goal.later_count_ = later_count;
  return goal;
}

stage_goal stage_goal::piece_capture(bound_target const& target, colour side,
                                     piece_class taken,
                                     plan_state const& next) {
  stage_goal goal(target);
  goal.kind_ = kind::piece_capture;
  goal.step_.side = side;
  goal.step_.taken = taken;
  goal.next_ = next;
  return goal;
}

stage_goal stage_goal::home(bound_target const& target) {
  stage_goal goal(target);
  goal.kind_ = kind::home;
  return goal;
}

int stage_goal::estimate(board_position const& now) {
  if (kind_ == kind::home) {
    return guide_(now);
  }
  if (kind_ == kind::piece_capture) {
    return nearest_capture(routes_, now, step_.side, step_.taken);
  }
  if (step_.kind == step_kind::piece_takes_pawn) {
    board_square const victim = pawn_at_place(now, step_.to, step_.place);
    return victim == no_square
               ? unreachable_plies
               : nearest_piece(routes_, now, step_.side, victim);
  }
  board_square const square = pawn_at_place(now, step_.from, step_.from_place);
  if (square == no_square) {
    return unreachable_plies;
  }
  return moves_from(now, square);
}
int stage_goal::moves_from(board_position const& now, board_square square) {
  switch (step_.kind) {
  case step_kind::pawn_takes_pawn: {
    board_square const victim = pawn_at_place(now, step_.to, step_.place);
    return victim == no_square
               ? unreachable_plies
               : pawn_pawn_moves(now, step_.side, square, victim);
  }
  case step_kind::pawn_takes_piece:
    return pawn_capture_moves(routes_, now, step_.side, square, step_.to,
                              step_.place, step_.taken);
  case step_kind::promotion:
  case step_kind::promotion_capture:
    return promotion_moves(routes_, now, step_.side, square, step_.to,
                           step_.taken,
                           step_.kind == step_kind::promotion_capture);
  default:
    return unreachable_plies;
  }
}

bool stage_goal::reached(chess_move move, board_position const& after) const {
  if (kind_ == kind::home) {
    return reaches_target(after, target_->position);
  }
  return (move.is_capture() || move.is_promotion()) &&
         plan_state_of(after) == next_;
}

bool stage_goal::allows(board_position const& before, chess_move move) const {
  if (move.is_capture() || move.is_promotion()) {
    return false;
  }
  // A pawn move that puts a pawn past the pawn a later step has it take
  // (or be taken by) loses that step for good: pawns go only forward.
  if (kind_ != kind::step ||
      man_on(before, before.side_to_move, move.from()) != man_kind::pawn) {
    return true;
  }
  board_position const after = position_after(before, move);
  for (int index = 0; index < later_count_; ++index) {
    capture_step const& step = later_[index];
    if (step.kind == step_kind::pawn_takes_pawn &&
        pawns_can_meet(before, step) && !pawns_can_meet(after, step)) {
      return false;
    }
  }
  return true;
}

} // namespace wendle
