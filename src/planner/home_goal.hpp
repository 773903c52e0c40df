// The goal of the home stage: the target itself (plan_stages.hpp),
// estimated by the proof-game search's guide, with captures and promotions
// left out on the way.
#pragma once

#include "moves/chess_move.hpp"
#include "proof_game/guide_plies.hpp"
#include "proof_game/plies_bound.hpp"
#include "wendle/board_position.hpp"
#include "wendle/proof_game.hpp"

#include <cstdint>

namespace wendle {

class home_goal {
public:
  // How the stage estimates: by the guide alone, or with a toll for each
  // king shut out of its square.
  enum class estimates : std::uint8_t { guide, guide_and_shut_kings };
  explicit home_goal(bound_target const& target,
                     estimates how = estimates::guide);

  // As step_goal's.
  int estimate(board_position const& now);
  [[nodiscard]] bool reached(chess_move /*move*/,
                             board_position const& after) const {
    return reaches_target(after, target_->position);
  }
  [[nodiscard]] bool allows(board_position const& before,
                            chess_move move) const;

private:
  bound_target const* target_;
  guide_plies guide_;
  estimates estimates_;
  // The target's squares of the pawns that give check there: a pawn goes
  // there only by the game's last move.
  square_set last_pushes_;
};

} // namespace wendle
