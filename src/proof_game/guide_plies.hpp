// An estimate of the plies from a position to the target that steers the
// rounds accepting a longer game. Unlike plies_bound it is no bound: it
// takes men as they stand for the routes (pawns already on their target
// squares as walls), matches men to target men one to one, and counts
// the captures still to make, so it may exceed the plies a game needs.
// The rounds it steers only look for some game, and every game found is
// checked move by move, so a wrong estimate costs time, never a wrong
// game.
#pragma once

#include "proof_game/plies_bound.hpp"
#include "wendle/board_position.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

class guide_plies {
public:
  explicit guide_plies(bound_target const& target) : target_(&target) {}

  // The estimate, or unreachable_plies where it sees no game.
  int operator()(board_position const& now);
  // The moves that clear the way of line pieces one move, on an empty
  // board, from a target square of their kind: of the men between a piece
  // and the square (the cheapest piece for each square), one that stands
  // on its own target square steps out and back, two moves, any other
  // steps aside, one. The guide's routes go through men, so where a search
  // stalls short of the target with a piece shut off its square, this is
  // what it does not see.
  [[nodiscard]] int blocker_moves(board_position const& now) const;

private:
  // For each target man (white's, then black's, in bound_target order),
  // the fewest moves of its kind from each square to its square, with
  // the walls as the only men on the board; no_route where none.
  struct route_maps {
    square_set walls = ~square_set{0};
    std::array<std::array<std::uint8_t, 64>, 32> moves{};
  };
  static constexpr std::size_t map_slots = 8;

  route_maps const& maps_for(square_set walls);
  // victims: set to the other side's moves to bring men where the side's
  // pawns capture.
  int side_moves(board_position const& now, colour side, route_maps const& maps,
                 int& victims) const;
  int pawn_moves(board_position const& now, colour side, int captures,
                 square_set walls, int& victims) const;
  int castling_saves(board_position const& now, colour side,
                     route_maps const& maps) const;
  int piece_moves(board_position const& now, colour side, man_kind kind,
                  int captures, route_maps const& maps) const;

  bound_target const* target_;
  std::array<route_maps, map_slots> slots_{};
  std::size_t next_slot_ = 0;
};

} // namespace wendle
