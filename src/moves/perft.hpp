// perft: the number of move sequences of a given length from a position,
// the standard check of a move generator against published counts.
#pragma once

#include "moves/chess_move.hpp"
#include "wendle/board_position.hpp"

#include <cstdint>

namespace wendle {

// The number of legal move sequences of depth moves (1 for depth 0); exact
// wherever each position's moves fit a move_list, as on every position a
// game can reach.
std::uint64_t perft(board_position const& position, int depth);

// perft split by first move: the count below each legal move of the
// position, so that two generators that differ can be told where.
struct divided_count {
  chess_move move;
  std::uint64_t nodes;
};

// Writes up to room entries into found, in the generator's order, and
// returns the number of legal moves (depth at least 1).
int perft_divided(board_position const& position, int depth,
                  divided_count* found, int room);

} // namespace wendle
