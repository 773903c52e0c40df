// The estimates of a step stage count the moves of both sides that the
// step's one move needs before it: a pawn's pushes to where it takes or
// promotes, and the shortest route (on an empty board) of the man it takes
// to the square it takes on, or of the piece that takes a pawn to that
// pawn. Men in the way are not counted but by a small toll, so the
// estimate is no bound; the stage's search only looks for some game, and
// every game is checked move by move before it is handed out.

#include "planner/plan_stages.hpp"

#include "capture_search/file_codes.hpp"
#include "core/attacks.hpp"
#include "moves/legal_moves.hpp"
#include "moves/play_move.hpp"
#include "planner/plan_routes.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace wendle {

namespace {

// The toll of a man standing where a pawn must pass, or of a pawn of the
// file it takes onto out of its place there: moves to clear the way.
constexpr int in_the_way = 2;

// The toll in plies of a king shut out of its square (king_shut_out): a
// man that shuts it out steps away and back, a move each way, with the
// other side's moves between; a toll of 8 (on the open lines of a uniform
// sample, in the second try only: 129 games against 123 with none, 125 in
// the first try only, 113 in both) steers the search round such boards
// without ruling them out.
constexpr int shut_king_toll = 8;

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

// A place among a file's pawns, from rank 1 upward.
struct file_place {
  int file;
  int place;
};

// The square of the pawn at the place; no_square.
board_square pawn_at_place(board_position const& board, file_place where) {
  square_set pawns = pawns_on_file(board, where.file);
  for (int skipped = 0; skipped < where.place && pawns != 0; ++skipped) {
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
int pushes_cost(board_position const& board, board_square square, colour side,
                int pushes) {
  int const step = pawn_direction(side);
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

// The furthest rank (in side's count) a step stage lets a pawn of the
// side on file go to where a later step moves it: the furthest the target
// holds the side's pawns on that file, or the fourth where it holds none.
// A pawn pushed past the furthest of its side's pawns on its file in the
// target can end there only by leaving the file later, which the steps
// may not give it; on a file where the target holds none of the side's
// pawns, a push to the fourth rank opens lines all the same.
int furthest_rank(board_position const& target, colour side, int file) {
  int furthest = 4;
  bool held = false;
  for (square_set pawns =
           pawns_on_file(target, file) & target.of(side, man_kind::pawn);
       pawns != 0; pawns &= pawns - 1) {
    int const rank = relative_rank(side, board_rank(std::countr_zero(pawns)));
    furthest = held ? std::max(furthest, rank) : rank;
    held = true;
  }
  return furthest;
}

// Where a pawn takes onto another file after some pushes, for a step that
// takes a piece.
struct pawn_taking {
  board_position const& board;
  board_position const& target;
  pawn_places const& limits;
  int landing; // the furthest rank it may take on, in its side's count
  colour side;
  board_square square;
  file_place into;

  // The square taken on after the pushes, and the moves of its own and
  // the file's pawns that it costs: -1 where that square is ruled out,
  // last where no square after it can be either.
  struct square_cost {
    board_square arrival;
    int moves;
    bool last;
  };
  [[nodiscard]] square_cost after(int pushes) const {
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

private:
  // The pushes that leave exactly the place's number of the file's pawns
  // below arrival and none on it, or -1 where none do. Pawns keep their
  // order on a file, so the lowest of them must end below and the rest
  // above; a pawn goes only forward, and no further than its limit lets
  // it, so a white pawn above arrival that must be below it, a black one
  // below that must be above, or a push past the limit rules the square
  // out.
  [[nodiscard]] int fit_pushes(board_square arrival) const {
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
};

// A pawn takes a man of the other side of class taken: the least over the
// squares it may take on.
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
struct pawn_pair {
  board_square taker;
  board_square victim;
  int landing = 8; // the furthest rank the taker may take on, in its count
};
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

// Whether the pawns of a later step that takes a pawn can still meet, as
// they stand now: the pawns at the step's places, which the steps before it
// may shift, so this is a guess.
bool pawns_can_meet(board_position const& board, capture_step const& step) {
  board_square const square =
      pawn_at_place(board, {step.from, step.from_place});
  board_square const victim = pawn_at_place(board, {step.to, step.place});
  return square == no_square || victim == no_square ||
         pawn_pawn_moves(board, step.side, {square, victim}) <
             unreachable_plies;
}

// The furthest rank (in its side's count) each pawn of state may be pushed
// to while the steps are made: its square in the target where they leave
// it on its file, as no move takes a pawn back; 8 where a step takes it,
// promotes it or moves it off the file.
pawn_places pawn_limits(plan_state const& state, board_position const& target,
                        capture_step const* steps, int count) {
  pawn_places const places = places_after(state, steps, count);
  pawn_places limits{};
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    // The target's pawns of the file, from rank 1 upward.
    std::array<board_square, 8> held{};
    int count_held = 0;
    for (square_set pawns = pawns_on_file(target, file);
         pawns != 0 && count_held < 8; pawns &= pawns - 1) {
      held[static_cast<std::size_t>(count_held++)] = std::countr_zero(pawns);
    }
    limits[index].fill(8);
    unsigned const code = state.files[index];
    for (int place = 0; place < file_code::length(code); ++place) {
      int const final = places[index][static_cast<std::size_t>(place)];
      colour const owner = file_code::colour_at(code, place) != 0
                               ? colour::black
                               : colour::white;
      // A sequence that leads to the target leaves the pawn where the
      // target holds one of its colour; anything else is left free.
      if (final != off_file && final < count_held &&
          (target.of(owner, man_kind::pawn) &
           square_bit(held[static_cast<std::size_t>(final)])) != 0) {
        limits[index][static_cast<std::size_t>(place)] =
            static_cast<std::uint8_t>(relative_rank(
                owner, board_rank(held[static_cast<std::size_t>(final)])));
      }
    }
  }
  return limits;
}

// The place among its file's pawns of the pawn on square.
int place_on_file(board_position const& board, board_square square) {
  return count_of(pawns_on_file(board, board_file(square)) &
                  (square_bit(square) - 1));
}

// Whether the side's king, away from its target square, is shut out of it
// by the men that stand on their own target squares (and the pawns) and by
// the squares the other side's such men attack. The home stage makes no
// capture, so one of those men must step away and back first: moves the
// guide does not see, as it counts each man's route alone.
bool king_shut_out(board_position const& now, board_position const& target,
                   colour side) {
  square_set const king = now.of(side, man_kind::king);
  square_set const goal = target.of(side, man_kind::king);
  if (king == 0 || goal == 0 || (king & goal) != 0) {
    return false;
  }
  constexpr std::array<man_kind, 4> pieces{man_kind::queen, man_kind::rook,
                                           man_kind::bishop, man_kind::knight};
  square_set const home = std::accumulate(
      pieces.begin(), pieces.end(), all_pawns(now),
      [&](square_set men, man_kind kind) {
        return men |
               (now.of(colour::white, kind) & target.of(colour::white, kind)) |
               (now.of(colour::black, kind) & target.of(colour::black, kind));
      });
  colour const other = opponent_of(side);
  square_set const guards = home & now.all_of(other);
  square_set reached = king;
  for (square_set frontier = king; frontier != 0;) {
    square_set next = 0;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      next |= king_moves[static_cast<std::size_t>(std::countr_zero(left))];
    }
    next &= ~reached & ~home;
    if ((next & goal) != 0) {
      return false;
    }
    reached |= next;
    frontier = 0;
    for (square_set left = next; left != 0; left &= left - 1) {
      board_square const square = std::countr_zero(left);
      if ((attackers_of(now, square, other) & guards) == 0) {
        frontier |= square_bit(square);
      }
    }
  }
  return true;
}

// Whether the side to move has a legal move that neither captures nor
// promotes.
bool has_quiet_answer(board_position const& position) {
  move_list moves;
  generate_legal_moves(position, moves);
  return std::any_of(moves.begin(), moves.end(), [](chess_move move) {
    return !move.is_capture() && !move.is_promotion();
  });
}

} // namespace

square_set checking_pawns(board_position const& target) {
  colour const checked = target.side_to_move;
  square_set const king = target.of(checked, man_kind::king);
  if (king == 0) {
    return 0;
  }
  colour const other = opponent_of(checked);
  return attackers_of(target, std::countr_zero(king), other) &
         target.of(other, man_kind::pawn);
}

stage_goal stage_goal::of_step(bound_target const& target,
                               capture_step const& step,
                               plan_state const& before, plan_state const& next,
                               capture_step const* later, int later_count,
                               checks given, step_limits const* ranks,
                               later_pawns pawns) {
  stage_goal goal(target);
  goal.furthest_ = pawn_limits(before, target.position, &step, later_count + 1);
  // A pawn a later step moves goes no further than furthest_rank lets it;
  // the step's own pawns (the one that moves and the one it takes) are free.
  bool const held_back = ranks == nullptr || pawns == later_pawns::held_back;
  for (int file = 0; file < 8 && held_back; ++file) {
    auto const index = static_cast<std::size_t>(file);
    unsigned const code = before.files[index];
    for (int place = 0; place < file_code::length(code); ++place) {
      std::uint8_t& limit =
          goal.furthest_[index][static_cast<std::size_t>(place)];
      if (limit == 8) {
        limit = static_cast<std::uint8_t>(furthest_rank(
            target.position,
            file_code::colour_at(code, place) != 0 ? colour::black
                                                   : colour::white,
            file));
      }
    }
  }
  if (step.kind != step_kind::piece_takes_pawn) {
    goal.furthest_[step.from][step.from_place] = 8;
  }
  if (step.kind == step_kind::pawn_takes_pawn) {
    goal.furthest_[step.to][step.place] = 8;
  }
  if (step.kind == step_kind::pawn_takes_pawn ||
      step.kind == step_kind::pawn_takes_piece) {
    goal.landing_furthest_ = pawn_limits(next, target.position, later,
                                         later_count)[step.to][step.place];
  }
  if (ranks != nullptr) {
    for (std::size_t file = 0; file < 8; ++file) {
      for (std::size_t place = 0; place < 8; ++place) {
        std::uint8_t& limit = goal.furthest_[file][place];
        limit = std::min(limit, ranks->furthest[file][place]);
      }
    }
    goal.landing_furthest_ =
        std::min<int>(goal.landing_furthest_, ranks->landing);
  }
  goal.checks_ = given;
  goal.step_ = step;
  goal.next_ = next;
  goal.later_ = later;
  goal.later_count_ = later_count;
  return goal;
}

stage_goal stage_goal::of_piece_capture(bound_target const& target, colour side,
                                        piece_class taken,
                                        plan_state const& next, checks given) {
  stage_goal goal(target);
  goal.checks_ = given;
  goal.kind_ = kind::piece_capture;
  goal.furthest_ = pawn_limits(next, target.position, nullptr, 0);
  goal.step_.side = side;
  goal.step_.taken = taken;
  goal.next_ = next;
  return goal;
}

stage_goal stage_goal::of_home(bound_target const& target, estimates how) {
  stage_goal goal(target);
  goal.kind_ = kind::home;
  goal.estimates_ = how;
  goal.last_pushes_ = checking_pawns(target.position);
  return goal;
}

stage_goal stage_goal::of_placing(bound_target const& target,
                                  wanted_man const* wanted, int count,
                                  square_set placed, placed_men how) {
  stage_goal goal(target);
  goal.kind_ = kind::place;
  goal.wanted_count_ = std::min(count, 2);
  std::copy(wanted, wanted + goal.wanted_count_, goal.wanted_.begin());
  goal.placed_ = placed;
  goal.placed_men_ = how;
  goal.last_pushes_ = checking_pawns(target.position);
  return goal;
}

square_set stage_goal::placed_left(board_position const& now) const {
  square_set held = 0;
  for (colour const side : both_colours) {
    for (int index = 0; index < kind_count; ++index) {
      auto const man = static_cast<man_kind>(index);
      held |= now.of(side, man) & target_->position.of(side, man);
    }
  }
  return placed_ & ~held;
}

// A pawn goes only up its file, so the nearest pawn below the square
// (in its side's count) with no pawn between; a piece by its route round
// the pawns and the men already placed, which do not move again.
int stage_goal::placing_moves(board_position const& now,
                              wanted_man const& wanted) const {
  auto const square =
      static_cast<board_square>(static_cast<std::uint8_t>(wanted.man.square));
  if ((now.of(wanted.side, wanted.man.kind) & square_bit(square)) != 0) {
    return 0;
  }
  square_set const movable = now.of(wanted.side, wanted.man.kind) & ~placed_;
  if (wanted.man.kind == man_kind::pawn) {
    int const step = pawn_direction(wanted.side);
    // Each man on the way costs a move to clear it.
    int in_way = 0;
    for (int pushes = 1;; ++pushes) {
      board_square const from = square - pushes * step;
      if (from < 0 || from > 63 || (back_ranks & square_bit(from)) != 0 ||
          (all_pawns(now) & square_bit(from)) != 0) {
        return (movable & square_bit(from)) != 0 ? pushes + in_way
                                                 : unreachable_plies;
      }
      in_way += (now.occupied() & square_bit(from + step)) != 0 ? 1 : 0;
    }
  }
  square_set const walls = all_pawns(now) | placed_;
  if (wanted.man.kind == man_kind::bishop) {
    // Only a bishop of the square's colour can get there.
    bool const light = is_light_square(square);
    return blocked_route_moves(
        man_kind::bishop, movable & (light ? light_squares : ~light_squares),
        square, {walls, now.occupied() & ~walls});
  }
  return blocked_route_moves(wanted.man.kind, movable, square,
                             {walls, now.occupied() & ~walls});
}

int stage_goal::estimate(board_position const& now) {
  if (kind_ == kind::home) {
    int const guide = guide_(now);
    if (guide >= unreachable_plies) {
      return guide;
    }
    if (estimates_ == estimates::guide) {
      return guide;
    }
    int const shut =
        (king_shut_out(now, target_->position, colour::white) ? 1 : 0) +
        (king_shut_out(now, target_->position, colour::black) ? 1 : 0);
    return std::min(guide + shut_king_toll * shut, unreachable_plies);
  }
  if (kind_ == kind::place) {
    int moves = 0;
    for (int index = 0; index < wanted_count_; ++index) {
      moves += placing_moves(now, wanted_[static_cast<std::size_t>(index)]);
    }
    // A placed man that stepped aside takes a move to step back at least.
    moves += count_of(placed_left(now));
    return std::min(moves, unreachable_plies);
  }
  if (kind_ == kind::piece_capture) {
    return nearest_capture(routes_, now, step_.side, step_.taken);
  }
  if (step_.kind == step_kind::piece_takes_pawn) {
    board_square const victim = pawn_at_place(now, {step_.to, step_.place});
    return victim == no_square
               ? unreachable_plies
               : nearest_piece(routes_, now, step_.side, victim);
  }
  board_square const square =
      pawn_at_place(now, {step_.from, step_.from_place});
  if (square == no_square) {
    return unreachable_plies;
  }
  return moves_from(now, square);
}
int stage_goal::moves_from(board_position const& now, board_square square) {
  switch (step_.kind) {
  case step_kind::pawn_takes_pawn: {
    board_square const victim = pawn_at_place(now, {step_.to, step_.place});
    return victim == no_square
               ? unreachable_plies
               : pawn_pawn_moves(now, step_.side,
                                 {square, victim, landing_furthest_});
  }
  case step_kind::pawn_takes_piece:
    return pawn_capture_moves(routes_,
                              {now,
                               target_->position,
                               furthest_,
                               landing_furthest_,
                               step_.side,
                               square,
                               {step_.to, step_.place}},
                              step_.taken);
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
  // Every man placed before is on his square at the end (the move that
  // places the last man may move none of them, any more than the moves on
  // the way), and no check is left that only a capture answers: the
  // stages after this one make none.
  if (kind_ == kind::place) {
    return !move.is_capture() && !move.is_promotion() &&
           placed_left(after) == 0 &&
           std::all_of(wanted_.begin(), wanted_.begin() + wanted_count_,
                       [&](wanted_man const& wanted) {
                         return (after.of(wanted.side, wanted.man.kind) &
                                 square_bit(wanted.man.square)) != 0;
                       }) &&
           (!in_check(after) || has_quiet_answer(after));
  }
  // A step that gives check may leave the other side only captures or
  // promotions to answer it, which the next stage may not make.
  return (move.is_capture() || move.is_promotion()) &&
         plan_state_of(after) == next_ &&
         relative_rank(opponent_of(after.side_to_move),
                       board_rank(move.to())) <= landing_furthest_ &&
         (!in_check(after) ||
          (checks_ == checks::answerable && has_quiet_answer(after)));
}

// Castling would move a rook that may have been placed; a placed pawn
// that moved could never step back.
bool stage_goal::moves_placed_man(man_kind moved, chess_move move) const {
  return (kind_ == kind::place && move.is_castling()) ||
         ((placed_ & square_bit(move.from())) != 0 &&
          (placed_men_ == placed_men::fixed || moved == man_kind::pawn));
}

// No stage captures or promotes on its way; a step or piece-capture stage
// keeps each pawn within its limit, and a step stage loses no later step.
bool stage_goal::allows(board_position const& before, chess_move move) const {
  man_kind const moved = man_on(before, before.side_to_move, move.from());
  if (move.is_capture() || move.is_promotion() ||
      moves_placed_man(moved, move)) {
    return false;
  }
  // A pawn that checks the king in the target gave that check by the
  // game's last move, the move that reaches the target (reached comes
  // first): on its square sooner, it would check the king at home, which
  // must then leave and cannot step back into check, or keep the king
  // out, and no move of these stages takes it away again.
  if (moved == man_kind::pawn && (last_pushes_ & square_bit(move.to())) != 0) {
    return false;
  }
  if ((kind_ != kind::step && kind_ != kind::piece_capture) ||
      moved != man_kind::pawn) {
    return true;
  }
  // No move takes a pawn back, so one pushed past the square the target
  // holds it on, where the steps leave it on its file, never gets there;
  // the others keep furthest_rank's guess or the ranks' limits (of_step).
  if (relative_rank(before.side_to_move, board_rank(move.to())) >
      furthest_[static_cast<std::size_t>(board_file(move.from()))]
               [static_cast<std::size_t>(place_on_file(before, move.from()))]) {
    return false;
  }
  if (kind_ != kind::step) {
    return true;
  }
  // A pawn move that puts a pawn past the pawn a later step has it take
  // (or be taken by) loses that step for good: pawns go only forward.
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
