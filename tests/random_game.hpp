// Seeded random games from the standard start with the project's own move
// generator, each move chosen uniformly among the legal ones: positions
// with a known game behind them.
#pragma once

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "wendle/proof_game.hpp"

#include <cstdint>
#include <vector>

namespace wendle {

// xorshift32: the same games on every machine for the same seed.
struct random_draws {
  std::uint32_t state;

  std::uint32_t below(std::uint32_t bound) {
    state ^= state << 13U;
    state ^= state >> 17U;
    state ^= state << 5U;
    return state % bound;
  }
};

// The positions of a game of at most plies moves, the start first; shorter
// when a position has no legal move.
inline std::vector<board_position> random_game(random_draws& draws, int plies) {
  std::vector<board_position> positions{standard_start()};
  for (int ply = 0; ply < plies; ++ply) {
    move_list moves;
    generate_legal_moves(positions.back(), moves);
    if (moves.count == 0) {
      break;
    }
    chess_move const move = *(
        moves.begin() + draws.below(static_cast<std::uint32_t>(moves.size())));
    positions.push_back(position_after(positions.back(), move));
  }
  return positions;
}

} // namespace wendle
