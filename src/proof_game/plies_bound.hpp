// A lower bound on the plies a game needs to turn one position into the
// target: admissible (never more than the fewest plies of any game between
// them), so that a search that prunes where it exceeds the plies left
// loses no game.
#pragma once

#include "wendle/board_position.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// Larger than any game the search tries.
inline constexpr int unreachable_plies = 1000;

// The target's men listed once, so that the bound need not take its sets
// apart at every position.
struct bound_target {
  struct target_man {
    std::int8_t square;
    man_kind kind;
  };
  board_position position;
  std::array<std::array<target_man, 16>, 2> men{};
  std::array<int, 2> counts{};
  // Pieces of each kind a side has, bishops by the colour of their
  // squares (king, queen, rook, light bishop, dark bishop, knight, pawn).
  std::array<std::array<int, 7>, 2> kinds{};
  // No game reaches it: more than 16 men or not one king a side, a pawn on
  // rank 1 or 8, a castling right whose king or rook is away.
  bool hopeless = false;
};

bound_target make_bound_target(board_position const& target);

// The fewest plies from now to the target as far as the bound sees, or
// unreachable_plies when it sees that no game gets there.
int plies_bound(board_position const& now, bound_target const& target);

// The parts of the bound that the search's guide (guide_plies.hpp) shares.

// Whether now can still become the target at all, by the men's numbers and
// the castling rights.
bool counts_allow(board_position const& now, bound_target const& target);

// The side's moves, beyond its men's routes, that losing the castling
// rights now held and the target lacks takes, where king and rook are in
// place both now and in the target.
int lost_rights_moves(board_position const& now, board_position const& target,
                      colour side);

// Plies for white's and black's moves with the sides taking turns from
// the side to move now to the target's.
int plies_for(int white_moves, int black_moves, colour now, colour then);

// The fewest moves of a piece (not a pawn) between two squares on an empty
// board; unreachable_plies for a bishop's other colour.
int piece_distance(man_kind kind, board_square from, board_square arrival);

} // namespace wendle
