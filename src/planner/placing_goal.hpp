// The goal of a placing stage: men of the target (a pair, one a side, or
// the first half of the placing order) brought to their squares
// (plan_stages.hpp), with the men placed by the stages before kept on theirs,
// each man counted by his own route round the pawns and the men placed.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/board_position.hpp"

#include <array>
#include <cstdint>

namespace wendle {

class placing_goal {
public:
  struct wanted_man {
    colour side;
    bound_target::target_man man;
  };
  // The men placed stay on their squares, or their pieces may step aside
  // as long as each is back on its square when the stage ends (a pawn
  // placed never moves: it could not step back).
  enum class placed_men : std::uint8_t { fixed, step_aside };
  // The men a stage may bring to their squares at the most: all of both
  // sides.
  static constexpr int most_wanted = 32;
  placing_goal(bound_target const& target, wanted_man const* wanted, int count,
               square_set placed, placed_men how = placed_men::fixed);

  // As step_goal's.
  [[nodiscard]] int estimate(board_position const& now) const;
  [[nodiscard]] bool reached(chess_move move,
                             board_position const& after) const;
  [[nodiscard]] bool allows(board_position const& before,
                            chess_move move) const;

private:
  // The squares of placed_ that do not hold their target man.
  [[nodiscard]] square_set placed_left(board_position const& now) const;
  // The moves of the nearest man that may go to the wanted man's square.
  [[nodiscard]] int placing_moves(board_position const& now,
                                  wanted_man const& wanted) const;

  bound_target const* target_;
  std::array<wanted_man, most_wanted> wanted_{};
  int wanted_count_;
  square_set placed_;
  placed_men placed_men_;
  // The target's squares of the pawns that give check there: a pawn goes
  // there only by the game's last move.
  square_set last_pushes_;
};

} // namespace wendle
