/*
 * Replays the moves from the standard start and refuses the game at the first one that is illegal
 * or reaches a limit. A key is kept for each position, so that repetitions can be counted over the
 * whole game. The limits are tested after each move, the last included.
 */
#include "proof_game/game_rules.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/position_key.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace wendle {

bool keeps_game_rules(chess_move const* moves, int plies) {
  constexpr int quiet_limit = 150;
  constexpr long repetition_limit = 5;
  // Keeps the indices within keys, which has one slot more than the plies for the start position;
  // zero plies pass.
  if (plies < 0 || plies > most_proof_plies) {
    return false;
  }
  std::array<std::uint64_t, most_proof_plies + 1> keys{};
  board_position position = standard_start();
  keys[0] = position_key(position);
  int quiet = 0;
  for (int ply = 0; ply < plies; ++ply) {
    chess_move const move = moves[ply];
    move_list legal;
    generate_legal_moves(position, legal);
    if (std::find(legal.begin(), legal.end(), move) == legal.end()) {
      return false;
    }
    bool const resets =
        move.is_capture() ||
        man_on(position, position.side_to_move, move.from()) == man_kind::pawn;
    quiet = resets ? 0 : quiet + 1;
    position = position_after(position, move);
    // Ply 0 fills slot 1, and the count below then covers slots 0 and 1.
    auto const index = static_cast<std::size_t>(ply) + 1;
    keys[index] = position_key(position);
    // The key stands for the position: two positions that differ have
    // the same key with a chance of one in 2^64.
    if (quiet >= quiet_limit || std::count(keys.begin(), keys.begin() + ply + 2,
                                           keys[index]) >= repetition_limit) {
      return false;
    }
  }
  return true;
}

} // namespace wendle
