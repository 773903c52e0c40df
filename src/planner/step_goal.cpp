// A step stage's goal (step_goal.hpp).

#include "planner/step_goal.hpp"

#include "capture_model/file_codes.hpp"
#include "moves/play_move.hpp"
#include "planner/pawn_files.hpp"
#include "planner/pawn_limits.hpp"
#include "planner/step_moves.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace wendle {

step_goal::step_goal(bound_target const& target, capture_step const& step,
                     capture_state const& before, capture_state const& next,
                     capture_step const* later, int later_count,
                     step_checks given, step_limits const* ranks,
                     later_pawns pawns)
    : checks_(given), step_(step), next_(next), later_(later),
      later_count_(later_count),
      furthest_(pawn_limits(before, target.position, &step, later_count + 1)) {
  // A pawn a later step moves goes no further than furthest_rank lets it;
  // the step's own pawns (the one that moves and the one it takes) are free.
  bool const held_back = ranks == nullptr || pawns == later_pawns::held_back;
  for (int file = 0; file < 8 && held_back; ++file) {
    auto const index = static_cast<std::size_t>(file);
    unsigned const code = before.files[index];
    for (int place = 0; place < file_code::length(code); ++place) {
      std::uint8_t& limit = furthest_[index][static_cast<std::size_t>(place)];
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
    furthest_[step.from][step.from_place] = 8;
  }
  if (step.kind == step_kind::pawn_takes_pawn) {
    furthest_[step.to][step.place] = 8;
  }
  if (step.kind == step_kind::pawn_takes_pawn ||
      step.kind == step_kind::pawn_takes_piece) {
    landing_furthest_ = pawn_limits(next, target.position, later,
                                    later_count)[step.to][step.place];
  }
  if (ranks != nullptr) {
    for (std::size_t file = 0; file < 8; ++file) {
      for (std::size_t place = 0; place < 8; ++place) {
        std::uint8_t& limit = furthest_[file][place];
        limit = std::min(limit, ranks->furthest[file][place]);
      }
    }
    landing_furthest_ = std::min<int>(landing_furthest_, ranks->landing);
  }
}

int step_goal::estimate(board_position const& now) {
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

int step_goal::moves_from(board_position const& now, board_square square) {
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

bool step_goal::reached(chess_move move, board_position const& after) const {
  return makes_step(move, after, next_, landing_furthest_, checks_);
}

// No stage captures or promotes on its way. No move takes a pawn back, so
// one pushed past the square the target holds it on, where the steps leave
// it on its file, never gets there; the others keep furthest_rank's guess
// or the ranks' limits (the constructor).
bool step_goal::allows(board_position const& before, chess_move move) const {
  if (move.is_capture() || move.is_promotion()) {
    return false;
  }
  if (man_on(before, before.side_to_move, move.from()) != man_kind::pawn) {
    return true;
  }
  if (!within_limits(before, move, furthest_)) {
    return false;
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
