#include "moves/perft.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"

#include <numeric>

namespace wendle {

// The recursion goes depth calls deep, each with one move list on the
// stack.
// NOLINTNEXTLINE(misc-no-recursion)
std::uint64_t perft(board_position const& position, int depth) {
  if (depth <= 0) {
    return 1;
  }
  move_list moves;
  generate_legal_moves(position, moves);
  // The moves are legal, so at the last ply each is one sequence: they
  // need not be played.
  if (depth == 1) {
    return static_cast<std::uint64_t>(moves.count);
  }
  // NOLINTNEXTLINE(misc-no-recursion): the same recursion
  auto const below = [&](std::uint64_t nodes, chess_move move) {
    return nodes + perft(position_after(position, move), depth - 1);
  };
  return std::accumulate(moves.begin(), moves.end(), std::uint64_t{0}, below);
}

int perft_divided(board_position const& position, int depth,
                  divided_count* found, int room) {
  move_list moves;
  generate_legal_moves(position, moves);
  int index = 0;
  for (chess_move const move : moves) {
    if (index < room) {
      found[index] = {move, perft(position_after(position, move), depth - 1)};
    }
    ++index;
  }
  return moves.count;
}

} // namespace wendle
